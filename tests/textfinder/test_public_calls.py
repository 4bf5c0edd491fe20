"""The calls the agent makes by public name: the spatial phrase read, and the
check of the text beside a label with the strategy's options."""

import pytest

from tarnwick.engine.strategies.textfinder import DOMStrategy, spatial_phrase

from .records import same, txt

ROW = "/html[1]/body[1]/table[1]/tr[1]"


@pytest.mark.parametrize(
    "target, direction, anchor, written",
    [
        ("next to the Total", "right", "Total", "the Total"),
        ("Right Of  An Order", "right", "Order", "An Order"),
        ("under a Total", "below", "Total", "a Total"),
        ("above Theme", "above", "Theme", "Theme"),  # "The" only as a word of its own
        ("left of the", "left", "the", "the"),
    ],
)
def test_the_spatial_phrase(target, direction, anchor, written):
    phrase = spatial_phrase(target)
    assert (phrase.direction, phrase.anchor, phrase.written_anchor) == (direction, anchor, written)


@pytest.mark.parametrize("target", ["near Price", "below", "Total below", "", "nextto Total"])
def test_a_phrase_without_a_direction_reads_as_none(target):
    assert spatial_phrase(target) is None


def test_the_public_check_is_the_parts_with_the_strategys_options():
    label = txt("Total:", x=0, y=0, xpath=ROW + "/td[1]/span[1]")
    value = txt("$5.00", x=200, y=0, xpath=ROW + "/td[2]/span[1]")
    texts = [label, value]
    plain = DOMStrategy()
    assert plain.verify_spatial_text("next to Total", "$5", texts) == plain._resolve_verify_spatial_text(
        "next to Total", "$5", texts
    )
    assert plain.verify_spatial_text("next to Total", "$5", texts)["resolved"] is False  # "Total:" is no "Total"
    found = DOMStrategy(label_anchors=True).verify_spatial_text("next to Total", "$5", texts, None)
    assert found["verified"] is True and same(found["candidates"], [value])
