import tarnwick.records


SPATIAL_TOLERANCE: int = 40

NEAR_MAX_PIXELS: int = 300

NEAR_MAX_DOM_STEPS: int = 10

_RELATIONS: dict = ...

_ORDINALS: dict = ...

_TYPE_KEYWORDS: dict = ...

def _parse_target(target: str) -> tuple[str | None, str | None, str | None, int | None, str | None, str | None]:
    """
    (anchor_text, strategy, type_filter, ordinal, search_text, target_text) of a phrase.
    """

def _normalize(text: str) -> str: ...

def _overlaps_vertically(a: tarnwick.records.MatrixEntry, b: tarnwick.records.MatrixEntry) -> bool: ...

def _overlaps_horizontally(a: tarnwick.records.MatrixEntry, b: tarnwick.records.MatrixEntry) -> bool: ...

def _centre_distance(a: tarnwick.records.MatrixEntry, b: tarnwick.records.MatrixEntry) -> float: ...

def _dom_distance(xpath_a: str, xpath_b: str) -> int: ...

class MatrixResolver:
    """
    Finds elements using spatial relationships — proximity, direction, ordinal.
    """

    def __init__(self, matrix: list[tarnwick.records.MatrixEntry], *, label_anchors: bool = False, own_text_first: bool = False) -> None:
        """
        label_anchors: an anchor also names a label ending in a colon ("Total:"), and, when none is found without it, the phrase's leading article is kept ("next to A Wizard of Earthsea").
        own_text_first: free words narrow to elements whose own text holds them before those that hold them only in a label.
        """

    @property
    def label_anchors(self) -> bool: ...

    @property
    def own_text_first(self) -> bool: ...

    @property
    def matrix(self) -> list[tarnwick.records.MatrixEntry]: ...

    @matrix.setter
    def matrix(self, matrix: list[tarnwick.records.MatrixEntry], /) -> None: ...

    def resolve(self, parsed_instruction: tarnwick.records.ParsedInstruction) -> tarnwick.records.ResolutionResult: ...

    def _find_anchor(self, anchor_text: str) -> tarnwick.records.MatrixEntry | None: ...

    def _rank(self, candidates: list[tarnwick.records.MatrixEntry], anchor: tarnwick.records.MatrixEntry, strategy: str | None, ordinal: int | None) -> list[tarnwick.records.MatrixEntry]: ...

    def _resolve_ordinal(self, ordinal: int, type_filter: str | None, search_text: str | None = None) -> tarnwick.records.ResolutionResult: ...
