"""explain(): what the agent would do, without waiting or acting."""

import pytest


@pytest.mark.parametrize(
    "step, level, tag, text, reason",
    [
        ("click Checkout button", "text", "button", "Checkout", 'button "Checkout" matches "Checkout button"'),
        ("click the second link below Orders", "layout", "a", "Order 2", 'link "Order 2" is the second below "Orders"'),
        ("click Remove next to Pears", "layout", "button", "Remove", 'button "Remove" is next to "Pears"'),
        ("click Shipping details", "accessible", "summary", "Shipping details", "the browser finds one element by"),
    ],
)
def test_explain_names_the_level_and_the_element(open_agent, step, level, tag, text, reason):
    agent = open_agent("shop.html")
    answer = agent.explain(step)
    assert answer["action"] == "click" and answer["level"] == level
    element = answer["element"]
    assert (element["tag"], element["text"]) == (tag, text)
    assert {"attributes", "bounding_box", "xpath"} <= set(element)
    assert answer["reason"].startswith(reason)
    assert agent._steps == [] and agent.page.inner_text("#result") == ""  # nothing was done


def test_explain_checks_and_extractions(open_agent):
    agent = open_agent("shop.html")
    verified = agent.explain("verify text next to Total is $29.00")
    assert verified["verified"] is True and verified["element"]["text"] == "$29.00"
    assert agent.explain("verify Pay later button is enabled")["verified"] is False
    extracted = agent.explain("extract text right of Shipping")
    assert extracted["extracted"] == "$2.00" and extracted["level"] == "text"


def test_explain_says_why_not(open_agent):
    agent = open_agent("shop.html")
    assert agent.explain("click Nowhere") == {
        "action": "click", "level": None, "element": None, "candidates": [],
        "reason": 'no element matches "Nowhere"; nothing on the page has a name like it',
    }
    assert agent.explain("tap Login")["reason"].startswith("Unrecognised instruction: 'tap Login'")
    assert agent.explain("navigate /x")["reason"].startswith("opens /x relative to http://127.0.0.1")


def test_explain_right_after_a_click_reads_the_page_it_opened(open_agent):
    # The new document is still arriving when the click returns: explain
    # waits for it rather than explain a half-loaded page.
    agent = open_agent()
    agent.page.set_content('<a href="/slow-forms">Slow form</a>')
    agent.run("click Slow form")
    answer = agent.explain("click Save profile button")
    assert answer["level"] == "text" and answer["element"]["text"] == "Save profile"
