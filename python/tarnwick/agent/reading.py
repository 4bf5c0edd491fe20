"""Reading the page: the records every level resolves against."""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Any

from tarnwick.engine.browser.pagereader import DOMParser
from tarnwick.engine.spatial.gridmaker import MatrixBuilder

Record = dict[str, Any]


@dataclass
class PageRead:
    """One read of the page: interactable elements and visible texts, and
    the reading-order matrix built from them when a step first needs it."""

    elements: list[Record]
    texts: list[Record]
    _matrix: list[Record] | None = field(default=None, repr=False)

    @property
    def matrix(self) -> list[Record]:
        if self._matrix is None:
            self._matrix = MatrixBuilder(self.elements, self.texts).build()
        return self._matrix


def read_page(page: Any) -> PageRead:
    elements, texts = DOMParser(page).extract_interactable_elements()
    return PageRead(elements, texts)
