"""What a field shows is what a check reads, and a step that names a kind
of element never takes another: the two ways a step could pass on
something a person would not call right (issue.html: an issue page whose
Severity dropdown shows "major")."""

import pytest

from tarnwick import StepFailed


@pytest.mark.parametrize(
    "step, passes",
    [
        # A dropdown shows its selected option, never the text of them all.
        ("verify text next to Severity is major", True),
        ("verify text next to Severity is minor", False),
        ("verify text next to Severity is critical", False),
        ("verify text minor is present", False),
        ("verify minor is present", False),
        ("verify major is present", True),
        # A text field or text area shows its value, beside its label and
        # anywhere on the page.
        ("verify text next to Title is Crash on save", True),
        ("verify text next to Notes is Seen twice", True),
        ("verify text Crash on save is visible", True),
        ("verify text next to Title is Freeze on load", False),
        # Whole words: a part of a word is not the value.
        ("verify text next to Title is crash", True),
        ("verify text next to Title is Cras", False),
        # A placeholder on screen is a text a check may start from, never
        # a value.
        ("verify text right of Email address is Viewer", True),
        ("verify text below Status is Email address", False),
        # A list box showing several chosen items shows them all as its
        # value: one of them alone is not what it shows.
        ("verify text below Products is Pears", False),
        ("verify text below Products is Pears, Apples", True),
        ("verify text below Region is South", True),
        # A label's own field holds the value below it, past a help text.
        ("verify text below Slug is spring-planting", True),
        ("verify text below Slug is autumn-planting", False),
    ],
)
def test_a_check_reads_what_a_field_shows(open_agent, step, passes):
    agent = open_agent("issue.html", timeout=5 if passes else 1)
    if passes:
        agent.run(step)
    else:
        with pytest.raises(StepFailed):
            agent.run(step)


def test_a_value_typed_after_the_page_was_read_is_what_a_check_reads(open_agent):
    agent = open_agent("issue.html", timeout=5)
    agent.run("verify text next to Title is Crash on save")
    agent.run("type Freeze on load into the input next to Title")
    agent.run("verify text next to Title is Freeze on load")
    agent.run("select critical from the dropdown next to Severity")
    agent.run("verify text next to Severity is critical")
    assert agent.explain("extract text next to Severity")["extracted"] == "critical"


def test_a_named_kind_is_never_swapped_for_another(open_agent):
    agent = open_agent("issue.html", timeout=0.5)
    # Below "Sign in" there is a link and no input: nothing is typed.
    with pytest.raises(StepFailed, match="no input below its anchor: the element there is link"):
        agent.run("type admin into the first input below Sign in")
    assert agent.page.url.endswith("issue.html")


def test_typing_into_an_element_that_takes_no_text_fails(open_agent):
    agent = open_agent("issue.html", timeout=5)
    with pytest.raises(StepFailed, match="cannot type into a link: it takes no text"):
        agent.run("type admin into the link below Sign in")


@pytest.mark.parametrize(
    "step, field, value",
    [
        # The header cell beside a field that no label names.
        ("select critical from Severity", "sev", "critical"),
        ("type Hang on open into Title", "summary", "Hang on open"),
        ("select done from Status", "state", "done"),
        # The field's name attribute is one of its names too.
        ("select done from state", "state", "done"),
        ("type Hang on open into summary", "summary", "Hang on open"),
    ],
)
def test_a_field_is_named_by_the_text_beside_it_and_by_its_name(open_agent, step, field, value):
    agent = open_agent("issue.html", timeout=5)
    agent.run(step)
    assert agent.page.eval_on_selector(f"[name={field}]", "el => el.value") == value


def test_a_box_is_typed_into_by_the_value_it_shows(open_agent):
    # A file list's rename box, holding the name to change.
    agent = open_agent("issue.html", timeout=5)
    agent.run("type reports into New Folder")
    assert agent.page.locator(".rename").input_value() == "reports"
