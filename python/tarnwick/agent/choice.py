"""A choice of element and the words the layout levels share: what each
level found and why, and how the reading-order matrix is asked."""

from __future__ import annotations

import re
from dataclasses import dataclass, field
from typing import Any

from playwright.sync_api import ElementHandle

from tarnwick.agent.intent import Intent
from tarnwick.agent.kinds import describe
from tarnwick.agent.reading import PageRead, Record
from tarnwick.engine.core import vocabulary
from tarnwick.engine.spatial.gridfinder import MatrixResolver
from tarnwick.records import ParsedInstruction

TEXT, LAYOUT, ACCESSIBLE = "text", "layout", "accessible"

# The matrix's own type word for what an action needs.
LAYOUT_TYPES = {"type": "input", "select": "select"}


@dataclass
class Choice:
    level: str | None  # TEXT, LAYOUT, ACCESSIBLE, or None when nothing was found
    record: Record | None = None  # the page-read record chosen (Levels 1 and 2)
    handle: ElementHandle | None = None  # the element found by the browser's lookup
    candidates: list[Record] = field(default_factory=list)
    reason: str = ""
    how: str = ""  # the browser lookup that found it (accessible level)
    frame: Any = None  # the frame the record came from, None for the main one

    @property
    def found(self) -> bool:
        return self.level is not None

    @property
    def label(self) -> str:
        """The chosen element as a person names it."""
        if self.record is not None:
            return describe(self.record)
        return self.reason


def matrix(read: PageRead) -> MatrixResolver:
    """The matrix read as people name things: "Total:" is the label Total,
    "A Wizard of Earthsea" keeps its article when it is a name, a link's own
    words name it before a label the page reader gave it from nearby text,
    beside an anchor is on its row, and an answer bears the words that name
    it (the matrix would otherwise offer every element of the type, for a
    step whose element is not there yet), and a kind word in the anchor is
    part of its name ("the dropdown below Select Kernel")."""
    return MatrixResolver(
        read.matrix, label_anchors=True, own_text_first=True, own_row=True, words_required=True,
        kind_before_relation=True,
    )


def matrix_phrase(intent: Intent, phrase: str) -> ParsedInstruction:
    """The step as the matrix is asked it: only the phrase counts there."""
    return {"action": intent.action, "target": phrase, "value": None, "_literal_target": False}


# The relations along a row, by the side they look on, and the phrase that
# looks along each side ("right of" for the right).
RELATIONS = {r.phrase: r for r in vocabulary.relations()}
_SIDES = {r.strategy: r.phrase for r in RELATIONS.values() if r.strategy in ("left", "right")}
_OTHER_SIDE = {"right": "left", "left": "right"}


def along_row(relation: str) -> bool:
    return RELATIONS[relation].direction in _SIDES


def phrases_along(intent: Intent) -> list[str]:
    """The target as the matrix is asked it along each side the relation
    means: a row relation asks along its side for every element there (the
    matrix's "next to" gives only the first), and one that names either side
    asks along the other side too."""
    relation = intent.relation or ""
    row = RELATIONS.get(relation)
    if row is None or row.direction not in _SIDES:
        return [intent.target]
    sides = [row.direction] + ([_OTHER_SIDE[row.direction]] if row.either_side else [])
    said = re.compile(rf"\b{re.escape(relation)}\b", re.IGNORECASE)
    return [said.sub(_SIDES[side], intent.target, count=1) for side in sides]
