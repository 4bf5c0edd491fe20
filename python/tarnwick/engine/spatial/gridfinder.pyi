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

class TargetPhrase:
    """A target phrase as the resolver reads it ("second link below Orders")."""

    @property
    def anchor(self) -> str | None:
        """
        The anchor after the relation phrase, lower-cased, without a leading article; None without a relation phrase, "" when nothing follows it.
        """

    @property
    def written_anchor(self) -> str | None:
        """The anchor lower-cased with its article ("a wizard of earthsea")."""

    @property
    def relation(self) -> str | None:
        """The relation: "next_to", "below", "above", "left", "right" or "near"."""

    @property
    def kind(self) -> str | None:
        """
        The element type a type word asks for: "button", "link", "input" or "select".
        """

    @property
    def ordinal(self) -> int | None:
        """The ordinal word's number; None without one."""

    @property
    def words(self) -> str | None:
        """The free words that name the element itself; None without any."""

def parse_target(target: str) -> TargetPhrase:
    """The anchor, relation, kind, ordinal and free words of a target phrase."""

class MatrixResolver:
    """
    Finds elements using spatial relationships — proximity, direction, ordinal.
    """

    def __init__(self, matrix: list[tarnwick.records.MatrixEntry], *, label_anchors: bool = False, own_text_first: bool = False, own_row: bool = False, words_required: bool = False, kind_before_relation: bool = False) -> None:
        """
        label_anchors: an anchor also names a label ending in a colon ("Total:"), and, when none is found without it, the phrase's leading article is kept ("next to A Wizard of Earthsea").
        own_text_first: free words narrow to elements whose own text holds them before those that hold them only in a label.
        own_row: next to, left of and right of an anchor mean on its own row: of the elements the relation's tolerance takes in, those sharing a line of pixels with the anchor, when there are any.
        words_required: the answer must bear the free words that name it ("Add to cart" in "first Add to cart button"); else the phrase is unresolved.
        kind_before_relation: a type word names the element only before the relation phrase; in the anchor it is part of the anchor's name ("dropdown below Select Kernel").
        """

    @property
    def label_anchors(self) -> bool: ...

    @property
    def own_text_first(self) -> bool: ...

    @property
    def own_row(self) -> bool: ...

    @property
    def words_required(self) -> bool: ...

    @property
    def kind_before_relation(self) -> bool: ...

    @property
    def matrix(self) -> list[tarnwick.records.MatrixEntry]: ...

    @matrix.setter
    def matrix(self, matrix: list[tarnwick.records.MatrixEntry], /) -> None: ...

    def resolve(self, parsed_instruction: tarnwick.records.ParsedInstruction) -> tarnwick.records.ResolutionResult: ...

    def anchor_of(self, target: str) -> tarnwick.records.MatrixEntry | None:
        """
        The matrix entry a target phrase's anchor names, found as resolve finds it; None when the phrase names no anchor or the matrix has none by that name.
        """

    def anchors_of(self, target: str) -> list[tarnwick.records.MatrixEntry]:
        """
        Every matrix entry a target phrase's anchor names, the one anchor_of answers first: a text may stand twice on a page.
        """

    def lies_in(self, target: str, box: tarnwick.records.BoundingBox, anchor: tarnwick.records.MatrixEntry | None = None) -> bool:
        """
        Whether a box measured on the page (an element found elsewhere) lies in the phrase's relation to its anchor (or to `anchor`, one of the entries anchors_of answers), as an element of the matrix there would; False when the phrase names no relation or the anchor is not found.
        """

    def _find_anchor(self, anchor_text: str) -> tarnwick.records.MatrixEntry | None: ...

    def _rank(self, candidates: list[tarnwick.records.MatrixEntry], anchor: tarnwick.records.MatrixEntry, strategy: str | None, ordinal: int | None) -> list[tarnwick.records.MatrixEntry]: ...

    def _resolve_ordinal(self, ordinal: int, type_filter: str | None, search_text: str | None = None) -> tarnwick.records.ResolutionResult: ...
