import tarnwick.records


_TYPE_DESCRIPTORS: set = ...

_MATCH_ATTRIBUTES: list = ...

_TEXT_ONLY_TAGS: set = ...

_DOM_DISTANCE_THRESHOLD: int = 10

_TYPEABLE_TAGS: set = ...

_TYPEABLE_ROLES: set = ...

_SELECTABLE_TAGS: set = ...

def _strip_type_descriptors(target: str) -> str:
    """
    Removes element-type words (button, field, ...) from both ends of a target phrase.
    """

def strip_type_descriptors(target: str) -> str:
    """
    Removes element-type words (button, field, ...) from both ends of a target phrase.
    """

class SpatialPhrase:
    """A spatial phrase read: "next to the Total"."""

    @property
    def direction(self) -> str:
        """"right", "left", "below" or "above"."""

    @property
    def anchor(self) -> str:
        """The anchor, without its leading article."""

    @property
    def written_anchor(self) -> str:
        """The anchor as written, article kept."""

def spatial_phrase(target: str) -> SpatialPhrase | None:
    """
    The direction and anchor of a spatial phrase such as "next to the Total", as the text beside a label is looked for; None when it names no direction.
    """

def _searchable_strings(element: tarnwick.records.ElementDescriptor | tarnwick.records.TextElement, include_label: bool = False) -> list[str]:
    """
    The human-readable strings of an element a target is matched against, in order.
    """

def _matches_element(target: str, element: tarnwick.records.ElementDescriptor | tarnwick.records.TextElement, include_label: bool = False) -> bool:
    """
    Whether some lower-cased surface of the element contains the normalised target.
    """

def _exact_matches_element(target: str, element: tarnwick.records.ElementDescriptor | tarnwick.records.TextElement, include_label: bool = False) -> bool:
    """
    Whether some lower-cased, trimmed surface of the element equals the normalised target.
    """

def exact_matches_element(target: str, element: tarnwick.records.ElementDescriptor | tarnwick.records.TextElement, include_label: bool = False) -> bool:
    """
    Whether some lower-cased, trimmed surface of the element equals the normalised target.
    """

def _dom_distance(xpath_a: str, xpath_b: str) -> int:
    """Tree steps between two elements given their absolute element paths."""

def _filter_by_action(action: str, elements: list[tarnwick.records.ElementDescriptor]) -> list[tarnwick.records.ElementDescriptor]:
    """The elements an action can act on, or all of them when none qualifies."""

def _keep_moved(before: list, after: list) -> None:
    """
    Gives a read's list `after`, the records of `before` with their boxes moved, what `before` kept of its conversions.
    """

class DOMStrategy:
    """Resolves a parsed instruction against a list of live DOM elements."""

    def __init__(self, *, anchor_centre: bool = False, label_anchors: bool = False, anchor_with_text: bool = False) -> None:
        """
        anchor_centre: a text above, below or beside a spatial anchor is also in line with it when the anchor's centre lies within the text's extent (a short heading over a wide paragraph), and an element around the anchor never is.
        label_anchors: a spatial anchor also names a label ending in a colon ("Total:"), and, when none is found without it, the anchor's leading article is kept ("A Wizard of Earthsea").
        anchor_with_text: of several anchors, of those that have a text in the direction the one whose nearest text is nearest, rather than the smallest.
        """

    @property
    def anchor_centre(self) -> bool: ...

    @property
    def label_anchors(self) -> bool: ...

    @property
    def anchor_with_text(self) -> bool: ...

    def resolve(self, parsed_instruction: tarnwick.records.ParsedInstruction, dom_elements: list[tarnwick.records.ElementDescriptor], text_elements: list[tarnwick.records.TextElement] | None = None) -> tarnwick.records.ResolutionResult:
        """
        Resolves the instruction's target; verification, text-finding and spatial-text actions are routed to their own operations. Returns a result dict.
        """

    def _resolve_find_text(self, target: str, text_elements: list[tarnwick.records.TextElement]) -> tarnwick.records.ResolutionResult:
        """
        Resolve by contains match — passes if target is a substring of any text element.
        """

    def _resolve_find_exact_text(self, target: str, text_elements: list[tarnwick.records.TextElement]) -> tarnwick.records.ResolutionResult:
        """
        Resolve by exact equality — element text must equal target (case-insensitive).
        """

    def _resolve_verify(self, action: str, target: str, dom_elements: list[tarnwick.records.ElementDescriptor]) -> tarnwick.records.ResolutionResult:
        """
        Find target element then assert its state matches the requested condition.
        """

    def _resolve_verify_text(self, action: str, target: str, text_elements: list[tarnwick.records.TextElement]) -> tarnwick.records.ResolutionResult:
        """Find text element containing target then assert its state."""

    def _resolve_extract_spatial_text(self, target: str, text_elements: list[tarnwick.records.TextElement], dom_elements: list[tarnwick.records.ElementDescriptor] | None = None) -> tarnwick.records.ResolutionResult:
        """Reads the text nearest an anchor in a direction ("left of Qty")."""

    def _resolve_verify_spatial_text(self, target: str, expected: str, text_elements: list[tarnwick.records.TextElement], dom_elements: list[tarnwick.records.ElementDescriptor] | None = None) -> tarnwick.records.ResolutionResult:
        """
        Checks the text nearest an anchor in a direction ("below Total") against the expected text.
        """

    def verify_spatial_text(self, target: str, expected: str, text_elements: list[tarnwick.records.TextElement], dom_elements: list[tarnwick.records.ElementDescriptor] | None = None) -> tarnwick.records.ResolutionResult:
        """
        Checks the text nearest an anchor in a direction ("below Total") against the expected text.
        """
