"""What a step that finds nothing says about the page, on hand-made reads."""

import pytest

from tarnwick.agent.intent import read_step
from tarnwick.agent.messages import not_found
from tarnwick.agent.reading import PageRead
from tarnwick.engine.agent.stepreader import InstructionParser


def element(tag, text="", **attributes):
    return {"tag": tag, "text": text, "attributes": attributes}


SHOP = [
    element("button", "Remove"), element("button", "Remove"), element("button", "Checkout"),
    element("button", "Pay later"), element("a", "Help", **{"class": "btn"}), element("a", "Order 1"),
    element("input", _label="Username"), element("input", type="password", _label="Password"),
    element("div", "", role="button"),  # a control without a name
]


@pytest.mark.parametrize(
    "step, page, said",
    [
        # Something alike: the nearest, whatever its kind.
        ("click Chekout button", SHOP, 'nearest: button "Checkout"'),
        # Nothing alike, but the kind asked for is there: the nearest of it, each name once.
        ("click Frobnicate button", SHOP, 'nearest: button "Remove", button "Pay later", button "Checkout"'),
        ("click Frobnicate link", SHOP, 'nearest: link "Order 1", link "Help"'),
        # Typing and selecting need a field and a dropdown.
        ("type bob into Frobnicate", SHOP, 'nearest: field "Username", field "Password"'),
        ("select Blue from Frobnicate", SHOP, "the page has no dropdown"),
        ("click Frobnicate checkbox", SHOP, "the page has no checkbox"),
        ("click Frobnicate button", [element("div", "", role="button")], "the page's buttons have no names"),
        # No kind asked for and nothing alike.
        ("click Frobnicate", SHOP, "nothing on the page has a name like it"),
        ("click Frobnicate button", [], "the page has no interactable elements"),
    ],
)
def test_not_found_says_what_the_page_has_instead(step, page, said):
    _, intent = read_step(InstructionParser(), step)
    message = not_found(PageRead(page, []), intent, "")
    assert message.partition("; ")[2] == said


def test_notes_stay_between_the_target_and_the_hint():
    _, intent = read_step(InstructionParser(), "click Frobnicate checkbox")
    assert not_found(PageRead(SHOP, []), intent, "hidden") == (
        'no element matches checkbox "Frobnicate" (hidden); the page has no checkbox')
    assert not_found(None, intent, "") == 'no element matches checkbox "Frobnicate"'
