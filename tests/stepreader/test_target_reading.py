"""What the parser says beyond the parsed record: the agent's reading of a
target, a quoted expected text that holds " is ", warnings where a step's
split is ambiguous, and the action a misspelled first word may have meant."""

import pytest

from tarnwick.engine.agent.stepreader import InstructionParser

PARSER = InstructionParser()


@pytest.mark.parametrize(
    "step, target, value",
    [
        # A quoted expected text that runs to the end may hold " is ".
        ('verify text next to "Summary" is "Search is slow"', "next to Summary", "Search is slow"),
        ('verify text below Total is  "5 is the price"', "below Total", "5 is the price"),
        ('verify text below "Status is" is "OK"', "below Status is", "OK"),
        # Every other step splits at the last " is ", as before.
        ("verify text next to Summary is Search is slow", "next to Summary is Search", "slow"),
        ('verify text below "A is B" is 5', "below A is B", "5"),
        ('verify text below Total is "5" each', "below Total", "5 each"),
        ('verify text below Total is "$5"', "below Total", "$5"),
    ],
)
def test_the_expected_text_of_a_check_beside_a_label(step, target, value):
    parsed = PARSER.parse(step)
    assert (parsed["action"], parsed["target"], parsed["value"]) == ("verify_spatial_text", target, value)


@pytest.mark.parametrize(
    "step, target, ordinal, relation, anchor, kinds, name, written",
    [
        ("click the second Edit button", "Edit button", 2, None, None, {"button"}, "Edit", "the second Edit button"),
        ("click second Edit", "Edit", 2, None, None, set(), "Edit", "second Edit"),
        ("click first", "", 1, None, None, set(), "", "first"),
        # Ordinals written with digits are ordinals too.
        ("click 1st button", "button", 1, None, None, {"button"}, "", "1st button"),
        ("type 3 into the second Quantity", "Quantity", 2, None, None, set(), "Quantity", "second Quantity"),
        ("click Delete button next to Bob", "Delete button next to Bob", None, "next to", "Bob", {"button"},
         "Delete", "Delete button next to Bob"),
        ("click Save Below the Orders", "Save Below the Orders", None, "below", "the Orders", set(), "Save",
         "Save Below the Orders"),
        # Relation phrases are whole words: "Nearby" is no "near".
        ("click Nearby stores", "Nearby stores", None, None, None, set(), "Nearby stores", "Nearby stores"),
        ("click Remember me check box", "Remember me check box", None, None, None, {"checkbox", "switch"},
         "Remember me", "Remember me check box"),
        ("extract text from the third row", "row", 3, None, None, {"row"}, "", "the third row"),
        ("verify text below Total is $5", "below Total", None, "below", "Total", set(), "", "below Total"),
    ],
)
def test_the_agent_reading_of_a_target(step, target, ordinal, relation, anchor, kinds, name, written):
    reading = PARSER.read(step)
    assert reading.instruction == PARSER.parse(step)
    assert (reading.target, reading.ordinal, reading.relation, reading.anchor) == (target, ordinal, relation, anchor)
    assert (reading.kinds, reading.name, reading.written) == (kinds, name, written)
    assert reading.literal is reading.instruction["_literal_target"]


def test_quotes_make_a_name_of_words_that_read_as_an_ordinal_or_a_relation():
    # The parser takes "Second" for the ordinal; the quotes say it is a name.
    second = PARSER.read('click "Second Hand"')
    assert (second.target, second.ordinal, second.literal, second.name) == ("Second Hand", None, True, "Second Hand")
    beside = PARSER.read('click "Next to last"')
    assert (beside.relation, beside.name) == (None, "Next to last")


def test_a_step_no_rule_accepts_is_rejected_by_read_as_by_parse():
    with pytest.raises(ValueError) as parsed:
        PARSER.parse("tap Login")
    with pytest.raises(ValueError) as read:
        PARSER.read("tap Login")
    assert str(read.value) == str(parsed.value)
    with pytest.raises(TypeError, match="instruction must be str, not NoneType"):
        PARSER.read(None)


@pytest.mark.parametrize(
    "step, warning",
    [
        ("type a into b into Name", "the step has ' into ' 2 times and splits at the first: type 'a' into 'b into Name'"),
        ("select x from y from z", "the step has ' from ' 2 times and splits at the first: select 'x' from 'y from z'"),
        (
            "verify text next to Summary is Search is slow",
            "the step has ' is ' 2 times and splits at the last: 'next to Summary is Search' is 'slow'; "
            "quote the expected text to split at another",
        ),
    ],
)
def test_a_split_at_one_of_several_separators_is_a_warning(step, warning):
    assert PARSER.warnings(step) == [f"Ambiguous split \u2014 {warning}"]


@pytest.mark.parametrize(
    "step",
    [
        'verify text next to "Summary" is "Search is slow"',  # the quotes settle it
        "verify text below Total is $5",
        "type standard_user into Username",
        "click Save",
        "tap Login",  # rejected: the rejection says so
        "",
    ],
)
def test_no_warning_where_the_split_is_clear(step):
    assert PARSER.warnings(step) == []


@pytest.mark.parametrize(
    "step, meant",
    [
        ("clik Login", "click"),
        ("Clik Login", "click"),
        ("cilck Login", "click"),
        ("slect Blue from Colour", "select"),
        ("extrct text from the second row", "extract text"),
        ("acept dialog", "accept dialog"),
        ("fnd exact text Welcome", "find exact text"),
        ("fnd text Welcome", "find text"),
        ("verfy text Welcome is present", "verify text"),
        ("verfy Login is present", "verify"),
        ("wiat 500", "wait"),
        # Known first words, and words too unlike any action, get none.
        ("tap Login", None),
        ("click Login", None),
        ("back", None),
        ("xyzzy", None),
        ("", None),
    ],
)
def test_the_action_a_misspelled_first_word_may_mean(step, meant):
    assert PARSER.suggest_action(step) == meant
