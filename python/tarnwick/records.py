"""The records that cross tarnwick's engine modules, for type checkers.

Records are plain dicts at run time; these TypedDicts give their keys and
value types, as the C++ core defines them once (engine/core/include/
tarnwick/core/schema.hpp). Keys marked NotRequired are present only on some
paths, and key order is the order given here.
"""

from __future__ import annotations

from typing import NotRequired, TypedDict, Union


class BoundingBox(TypedDict):
    """CSS pixels: the top-left corner and the size."""

    x: float
    y: float
    width: float
    height: float


class ElementDescriptor(TypedDict):
    """One element a step can act on."""

    tag: str
    text: str
    attributes: dict[str, str]  # the computed label under "_label"
    bounding_box: BoundingBox
    is_visible: bool
    is_enabled: bool
    is_editable_field: NotRequired[bool]  # editable custom fields only
    xpath: str
    _frame: NotRequired[int]  # set by the agent on records of child frames


class TextElement(TypedDict):
    """One visible text of the page."""

    tag: str
    text: str
    has_direct_text: bool
    attributes: dict[str, str]
    bounding_box: BoundingBox
    is_visible: bool
    is_enabled: bool
    xpath: str
    _frame: NotRequired[int]  # set by the agent on records of child frames


class LabelCandidate(TypedDict):
    """A short heading or label that can title the field below it."""

    text: str
    bounding_box: BoundingBox


ParsedInstruction = TypedDict(
    "ParsedInstruction",
    {
        "action": str,
        "target": Union[str, None],  # None for dialog actions
        "value": Union[str, None],
        "ordinal": NotRequired[int],  # click and extract_text only
        "_literal_target": bool,
    },
)
"""One step, parsed."""


Element = Union[ElementDescriptor, TextElement]


class ResolutionResult(TypedDict):
    """What every resolver answers; `element` and `candidates` are the
    caller's own records."""

    resolved: bool
    verified: NotRequired[bool]  # verification paths
    confidence: float  # 1.0 or 0.0
    element: Element | None
    state: NotRequired[dict[str, object]]  # verification paths
    extracted: NotRequired[str]  # extraction paths
    anchor_text: NotRequired[str]  # relational results of the spatial resolver
    ordinal: NotRequired[int]
    type_relaxed: NotRequired[bool]
    actual_type: NotRequired[str | None]
    candidates: list[Element]


class Position(TypedDict):
    """A matrix entry's geometry: corner, size, centre and far edges."""

    x: float
    y: float
    w: float
    h: float
    cx: float
    cy: float
    x2: float
    y2: float


class MatrixEntry(TypedDict):
    """One entry of the spatial matrix, in reading order."""

    index: int
    tag: str
    element_type: str
    text: str
    label: str
    searchable: str
    is_enabled: bool
    is_anchor_only: bool
    order_in_type: int
    position: Position
    element: Element


class ResultRecord(TypedDict):
    """One test's outcome, as the reporter collects it."""

    nodeid: str
    file: str
    test: str
    status: str  # "passed", "failed" or "skipped"
    duration: float
    message: str
    when: str


class StepRecord(TypedDict):
    """One executed step, as the agent records it."""

    instruction: str
    status: str
    message: NotRequired[str | None]
    screenshot: NotRequired[str | None]  # Base64 PNG
    duration: NotRequired[float | None]  # seconds


class Attempt(TypedDict):
    """An earlier attempt of a test that was run again, as the report shows it."""

    status: str
    duration: float
    message: str
    when: str
    steps: NotRequired[list[StepRecord]]


class RunEnd(TypedDict):
    """How a run ended: `stop` is "" (completed), "interrupted" (Ctrl-C) or
    "stopped" (-x, --maxfail, pytest.exit), with pytest's reason in `detail`."""

    stop: str
    detail: str
    planned: list[str]  # node ids collected to run, in order
    ran: list[str]  # node ids that finished or have a result
    running: list[str]  # started and never finished
