"""The resolver's public calls and the readings a person expects, which are
options whose defaults are the plain rules: a target phrase by name, the
anchor a phrase names, whether a box measured elsewhere lies in a relation,
the anchor's own row, and answers that must bear their free words."""

import pytest
from spatial_support import element, resolver, text_element

from tarnwick.engine.spatial.gridfinder import MatrixResolver, _parse_target, parse_target
from tarnwick.engine.spatial.gridmaker import MatrixBuilder


@pytest.mark.parametrize(
    "phrase",
    ["second Delete button below the Orders", "third input", "link next to A Wizard of Earthsea", "Save", "2nd field"],
)
def test_the_target_phrase_by_name_is_the_parts_reading(phrase):
    anchor, strategy, type_filter, ordinal, search_text, target_text = _parse_target(phrase)
    read = parse_target(phrase)
    assert (read.anchor, read.relation, read.kind, read.ordinal) == (anchor, strategy, type_filter, ordinal)
    assert read.words == (search_text if search_text is not None else target_text)


def test_the_written_anchor_keeps_its_article():
    assert parse_target("Edit next to A Wizard of Earthsea").written_anchor == "a wizard of earthsea"
    assert parse_target("Edit next to A Wizard of Earthsea").anchor == "wizard of earthsea"
    assert parse_target("third input").written_anchor is None


# A table of short rows: Ann's Delete sits 25 px above Bob's, within the
# relation's 40 px reach of Bob's row.
ROWS = [
    element("button", "Delete", x=300, y=100, h=20, xpath="/html[1]/body[1]/button[1]"),
    element("button", "Delete", x=200, y=125, h=20, xpath="/html[1]/body[1]/button[2]"),
]
ROW_TEXTS = [text_element("Ann", x=0, y=100), text_element("Bob", x=0, y=125)]


def matrix_resolver(**options):
    return MatrixResolver(MatrixBuilder(ROWS, ROW_TEXTS).build(), **options)


def test_own_row_keeps_a_row_relation_on_the_anchors_row():
    plain = matrix_resolver().resolve({"target": "Delete button next to Bob"})
    assert plain["element"] is ROWS[0]  # the first in reading order within reach
    own = matrix_resolver(own_row=True).resolve({"target": "Delete button next to Bob"})
    assert own["element"] is ROWS[1] and own["candidates"] == [ROWS[1]]
    # "right of" lists every element there; on the row, only Bob's.
    assert matrix_resolver(own_row=True).resolve({"target": "button right of Bob"})["candidates"] == [ROWS[1]]
    # Below is no row relation: the option leaves it alone.
    below = matrix_resolver(own_row=True).resolve({"target": "button below Ann"})
    assert below["candidates"] == matrix_resolver().resolve({"target": "button below Ann"})["candidates"]


def test_own_row_falls_back_to_the_reach_when_nothing_is_on_the_row():
    r = matrix_resolver(own_row=True)
    matrix = r.matrix
    lifted = [e for e in matrix if e["text"] != "Delete" or e["element"] is ROWS[0]]
    r.matrix = lifted
    assert r.resolve({"target": "Delete button next to Bob"})["element"] is ROWS[0]


@pytest.mark.parametrize(
    "phrase, plain, required",
    [
        ("first Add to cart button", "Delete", None),  # no button says "add to cart"
        ("first Delete button", "Delete", "Delete"),
        ("Add to cart button right of Ann", "Delete", None),
        ("Delete button right of Ann", "Delete", "Delete"),
    ],
)
def test_words_required_leaves_a_phrase_whose_words_nothing_bears_unresolved(phrase, plain, required):
    def found(**options):
        result = matrix_resolver(**options).resolve({"target": phrase})
        return result["element"]["text"] if result["resolved"] else None

    assert (found(), found(words_required=True)) == (plain, required)


def test_the_anchor_of_a_phrase_is_found_as_resolve_finds_it():
    matrix, r = resolver([element("button", "Edit", x=300, y=0)], [text_element("A Wizard of Earthsea", y=0)])
    assert r.anchor_of("Edit next to A Wizard of Earthsea") is None  # the article dropped: no such text
    labelled = MatrixResolver(matrix, label_anchors=True)
    assert labelled.anchor_of("Edit next to A Wizard of Earthsea")["text"] == "A Wizard of Earthsea"
    assert labelled.anchor_of("third input") is None
    assert labelled.anchor_of("Edit below Nowhere") is None


# Orders at (100, 100)-(200, 120).
ORDERS = [text_element("Orders", x=100, y=100, w=100, h=20)]


@pytest.mark.parametrize(
    "phrase, box, lies",
    [
        ("Save below Orders", {"x": 110, "y": 140, "width": 50, "height": 20}, True),
        ("Save below Orders", {"x": 110, "y": 119.5, "width": 50, "height": 20}, False),  # reaches into it
        ("Save below Orders", {"x": 110, "y": 40, "width": 50, "height": 20}, False),
        ("Save below Orders", {"x": 600, "y": 140, "width": 50, "height": 20}, False),  # not under it
        ("Save above Orders", {"x": 110, "y": 40, "width": 50, "height": 20}, True),
        ("Save right of Orders", {"x": 300, "y": 100, "width": 50, "height": 20}, True),
        ("Save right of Orders", {"x": 300, "y": 130, "width": 50, "height": 20}, True),  # within reach
        ("Save left of Orders", {"x": 10, "y": 100, "width": 50, "height": 20}, True),
        ("Save near Orders", {"x": 300, "y": 300, "width": 50, "height": 20}, True),
        ("Save near Orders", {"x": 900, "y": 900, "width": 50, "height": 20}, False),
        ("Save below Nowhere", {"x": 110, "y": 140, "width": 50, "height": 20}, False),
        ("Save", {"x": 110, "y": 140, "width": 50, "height": 20}, False),
    ],
)
def test_whether_a_box_lies_in_the_relation(phrase, box, lies):
    _, r = resolver([], ORDERS)
    assert r.lies_in(phrase, box) is lies


def test_own_row_asks_a_box_beside_the_anchor_to_share_its_row():
    matrix, _ = resolver([], ORDERS)
    beside = {"x": 300, "y": 130, "width": 50, "height": 20}
    assert MatrixResolver(matrix).lies_in("Save right of Orders", beside)
    assert not MatrixResolver(matrix, own_row=True).lies_in("Save right of Orders", beside)
    assert MatrixResolver(matrix, own_row=True).lies_in("Save right of Orders", {**beside, "y": 105})


@pytest.mark.parametrize(
    "box, error, message",
    [
        (None, TypeError, "box must be a dict, not NoneType"),
        ({"x": 1, "y": 2, "width": 3}, ValueError, "box has no 'height'"),
        ({"x": "1", "y": 2, "width": 3, "height": 4}, TypeError, r"box\['x'\] must be a number, not str"),
    ],
)
def test_a_malformed_box_is_refused_by_name(box, error, message):
    _, r = resolver([], ORDERS)
    with pytest.raises(error, match=message):
        r.lies_in("Save below Orders", box)
