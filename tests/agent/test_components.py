"""Controls of component-library pages as a person names them
(components.html): icon-only buttons by their glyph or their icon's name,
a calendar's day, kinds by the roles the
browser computes, the control behind a wrapper, a switch whose input is
drawn over by its own box, a page's only dropdown or editor."""

import pytest

from agent_app import result_text


@pytest.mark.parametrize(
    "step, result",
    [
        # Icon-only controls: by the glyph they show, or by the purpose
        # their accessible name opens with; in the row of their anchor.
        ("click the x next to Orchard", "close Orchard"),
        ("click the ⋯ button next to Garden", "more Garden"),
        ("click the more button next to Orchard", "more Orchard"),
        ("click the plus button next to Home", "add child"),
        ("click the second ×", "close Orchard"),
        # A tab is not a button, nor a button a tab.
        ("click New entry button", "button New entry"),
        ("click New entry tab", "tab New entry"),
        # An icon known by its tooltip, beside the one of two "notes.md"
        # that holds it (the tab, not the file list).
        ("click the close button next to notes.md", "Close notes.md"),
        # A menu's submenu item without a role, not the item that starts
        # with its name.
        ("click New", "submenu New"),
        # A button inside a clickable card is what a person clicks.
        ("click Publish", "publish"),
        # A switch whose input lies under its drawn track.
        ("click the switch next to Show the banner", "banner true"),
        ("click Show the banner switch", "banner true"),
        # The header of a column that sorts by it.
        ("click Title column header", "sort title"),
        # An icon by the name its icon set gives it, in its place.
        ("click the sort icon left of Price", "sort Price"),
        ("click the first sort icon", "sort Amount"),
        # A calendar's day: a table cell that takes the focus, not the
        # number shown as a heading elsewhere.
        ("click 10", "day 10"),
    ],
)
def test_a_control_is_found_as_a_person_names_it(open_agent, step, result):
    agent = open_agent("components.html", timeout=5)
    agent.run(step)
    assert result_text(agent) == result


def test_a_wrapper_gives_way_to_its_field(open_agent):
    agent = open_agent("components.html", timeout=5)
    agent.run("type Pip into Nickname")
    assert agent.page.input_value("#nick") == "Pip"
    assert agent.explain("type Pip into Nickname")["element"]["tag"] == "input"


def test_a_field_below_a_header_is_the_one_in_its_column(open_agent):
    # The filter box of the column before ends just short of the header,
    # on the same line as the one under it.
    agent = open_agent("components.html", timeout=5)
    agent.run("type Delta into the field below Customer")
    assert agent.page.input_value("#filter-customer") == "Delta"
    assert agent.page.input_value("#filter-order") == ""


def test_a_kind_alone_means_the_one_such_element(open_agent):
    agent = open_agent("components.html", timeout=5)
    agent.run("select Oldest from the dropdown")
    assert agent.page.input_value("select") == "Oldest"
    agent.run("type Leaves make good compost. into the editor")
    assert agent.page.inner_text("#body") == "Leaves make good compost."
    said = agent.explain("click the button")
    assert said["element"] is None and "say which" in said["reason"]


def test_text_kept_for_screen_readers_is_not_what_a_person_reads(open_agent):
    agent = open_agent("components.html", timeout=5)
    agent.run("verify text below Status is LIVE")
    assert agent.explain("extract text below Status")["extracted"] == "LIVE"


def test_the_x_is_a_cross_even_before_one_shows(open_agent):
    # Until the dialog opens, nothing on the page shows a cross: the step
    # waits for one rather than take a caption that holds an x.
    agent = open_agent("late_dialog.html", timeout=5)
    agent.run("click New order")
    agent.run("click the x")
    assert result_text(agent) == "closed"
    assert not agent.page.is_checked("#tax")


def test_a_step_waits_for_the_server_answer_its_click_asked_for(open_agent):
    # Until the server answers, the one box under Customer is the table's
    # filter: typing there would be a wrong choice a person never makes.
    agent = open_agent("server_dialog.html?delay=800", timeout=5)
    agent.run("click New order")
    agent.run("type Juniper Cafe into Customer")
    agent.run("click Save order")
    assert result_text(agent) == "saved Juniper Cafe"
    assert agent.page.input_value("#filter") == ""

