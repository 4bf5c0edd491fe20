"""Every action of the step language, run through WebAgent.run on the test
app in real Chromium."""

import pytest

from agent_app import result_text

from tarnwick import WebAgent

# Each way a page names a field, and the step that types into it.
FIELDS = [
    ("type Ann into First Name", "first", "Ann"),  # <label for>, and "First" is no ordinal here
    ('type Lee into "Last Name"', "last", "Lee"),
    ("type Annie into Nickname", "nick", "Annie"),  # wrapping <label>
    ("type ann@example.test into Email address", "email", "ann@example.test"),  # aria-label
    ("type 555 into Phone", "phone", "555"),  # aria-labelledby
    ("type Oslo into City field", "city", "Oslo"),  # placeholder
    ("type 0150 into Postcode", "zip", "0150"),  # title
    ("type Acme into Company", "company", "Acme"),  # text just before it
    ("type Hi there into Notes", "notes", "Hi there"),  # <textarea> with <label for>
]


@pytest.mark.parametrize("step, name, value", FIELDS, ids=[f[1] for f in FIELDS])
def test_type_finds_fields_labelled_every_way(open_agent, step, name, value):
    agent = open_agent("forms.html")
    agent.run(step)
    assert agent.page.input_value(f"[name={name}]") == value


def test_a_form_filled_and_submitted(open_agent):
    agent = open_agent("forms.html")
    agent.run_steps(
        """
        # every kind of control on one form
        type Ann into First Name
        select Blue from Colour
        select Large from Size
        click Remember me checkbox
        type I like tests into Bio
        click Save profile button
        """
    )
    assert result_text(agent) == "first=Ann; colour=b; size=Large; remember=on; bio=I like tests"
    assert [s["status"] for s in agent._steps] == ["passed"] * 6
    # A list is named by its label, whether the label points at it or holds it.
    assert [s["message"] for s in agent._steps[1:3]] == ['dropdown "Colour"', 'dropdown "Size"']


@pytest.mark.parametrize(
    "option, value",
    [("Green", "g"), ("b", "b"), ("  Red ", "r"), ("green", "g")],
    ids=["label", "value", "spaces", "case"],
)
def test_select_by_label_then_value(open_agent, option, value):
    agent = open_agent("forms.html")
    agent.run(f"select {option} from Colour")
    assert agent.page.input_value("#colour") == value


def test_an_editor_is_typed_into_by_the_name_of_its_section(open_agent):
    agent = open_agent("forms.html")
    agent.run("type Leaves make good compost. into Body")
    assert agent.page.inner_text("#body-editor") == "Leaves make good compost."


def test_a_kind_word_in_the_anchor_is_part_of_its_name(open_agent):
    agent = open_agent("forms.html")
    agent.run("select No Kernel from the dropdown below Select Kernel")
    assert agent.page.input_value("#kernel") == "No Kernel"


@pytest.mark.parametrize(
    "step, result",
    [
        ("click Search button", "searched"),  # the button, not the search field
        ("click Cancel", "cancelled"),
    ],
)
def test_click(open_agent, step, result):
    agent = open_agent("forms.html")
    agent.run(step)
    assert result_text(agent) == result


@pytest.mark.parametrize(
    "step, result",
    [
        ("click the second link below Orders", "order 2"),
        ("click third Order", "order 3"),
        ("click the second Remove button", "removed pears"),
        ("click Remove button next to Pears", "removed pears"),
        ("click Help button", "help"),  # a link styled as a button is still the Help
        ("click Shipping details", ""),  # a <summary>, which the page read does not hold
        ("hover Account menu", "menu open"),
    ],
)
def test_click_and_hover_on_the_shop(open_agent, step, result):
    agent = open_agent("shop.html")
    agent.run(step)
    assert result_text(agent) == result


def test_shadow_dom_elements_are_acted_on_in_their_own_root(open_agent):
    agent = open_agent("widgets.html")
    agent.run("type 3 into the second Quantity")
    agent.run("click the second Add to basket button")
    assert result_text(agent) == "added 2 x3"


def test_keys_go_to_the_focused_element(open_agent):
    agent = open_agent("widgets.html")
    agent.run("click Key log")
    agent.run("press enter")
    agent.run("sendkeys Control+A")
    agent.run("sendkeys Shift+Tab")
    assert result_text(agent) == "Enter Ctrl+Control Ctrl+A Shift Tab"


def test_navigate_resolves_against_the_configured_address(open_agent, app_url):
    agent = open_agent("shop.html")
    agent.run("navigate forms.html")
    assert agent.page.url == app_url + "forms.html"
    agent.run(f"navigate {app_url}shop.html#top")
    agent.run("click Edit profile")
    agent.page.wait_for_url("**/forms.html")
    agent.run('verify text "Profile" is visible')


@pytest.mark.parametrize(
    "address, opened",
    [("/shop.html", "shop.html"), ("forms.html", "app/forms.html"), ("../forms.html", "forms.html"),
     ("?q=lamp", "app/?q=lamp")],
)
def test_navigate_reads_an_address_as_a_link_on_the_configured_page_would(app_url, address, opened):
    # URL names a folder (its trailing slash): a path from the root replaces
    # its path, a relative one goes inside it, as the README says.
    agent = WebAgent(url=app_url + "app/")
    try:
        agent.run("navigate /shop.html")  # the current page is no base: URL is
        agent.run(f"navigate {address}")
        assert agent.page.url == app_url + opened
    finally:
        agent.close()


def test_extract_returns_the_text(open_agent):
    agent = open_agent("shop.html")
    assert agent.run("extract text next to Total") == "$29.00"
    assert agent.run("extract text below Subtotal") == "Shipping"
    # A short heading's own paragraph, not the next box's narrower title.
    assert agent.run("extract text below Note") == "Gift wrap is free this week."
    # A term of a description list is no text element of the page read.
    assert agent.run("extract text below Courier") == "Nordic Post"
    assert agent.run("extract text from second Order") == "Order 2"
    agent.run("navigate forms.html")
    agent.run("type Oslo into City")
    assert agent.run("extract text from City") == "Oslo"  # a field gives its value
    agent.run("type Ann into First Name")
    assert agent.run("extract text from First Name") == "Ann"  # and so does its label
    assert agent.run("click Cancel") is None


def test_wait_pauses(open_agent):
    agent = open_agent("shop.html")
    agent.run("wait 150")
    assert agent._steps[-1]["duration"] >= 0.15


def test_typing_into_a_code_editor_replaces_its_text(open_agent):
    # Filling the editor's clipped input-capture field would insert the text
    # before what the editor holds; a person's keys replace it.
    agent = open_agent("editor.html")
    agent.run("type select title from books into Query")
    assert agent.page.inner_text("#doc") == "select title from books"
    agent.run("type Dune into Title")  # a field a person sees is filled as before
    assert agent.page.input_value("#title") == "Dune"
