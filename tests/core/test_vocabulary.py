"""The words of a step live in one home; each layer reads its own tables
from it. Rows the agent adds must leave the engines' tables as their rules
give them, words and order."""

from tarnwick.agent.intent import STEP_KINDS
from tarnwick.agent.kinds import KIND_ROLES, KIND_WORDS
from tarnwick.engine.agent import stepreader
from tarnwick.engine.agent.stepreader import InstructionParser
from tarnwick.engine.core import vocabulary
from tarnwick.engine.spatial import gridfinder
from tarnwick.engine.strategies import textfinder


def test_the_engines_tables_are_their_rules_words_in_their_order():
    assert list(gridfinder._RELATIONS.items()) == [
        ("next to", "next_to"), ("below", "below"), ("under", "below"), ("above", "above"),
        ("left of", "left"), ("right of", "right"), ("near", "near"),
    ]  # fmt: skip
    assert list(gridfinder._ORDINALS.items()) == [
        ("first", 1), ("second", 2), ("third", 3), ("fourth", 4), ("fifth", 5),
        ("1st", 1), ("2nd", 2), ("3rd", 3), ("4th", 4), ("5th", 5),
    ]  # fmt: skip
    assert list(gridfinder._TYPE_KEYWORDS.items()) == [
        ("button", "button"), ("btn", "button"), ("link", "link"), ("anchor", "link"), ("input", "input"),
        ("field", "input"), ("textbox", "input"), ("select", "select"), ("dropdown", "select"),
    ]  # fmt: skip
    assert list(stepreader._ORDINALS) == ["first", "second", "third", "fourth", "fifth"]
    assert len(textfinder._TYPE_DESCRIPTORS) == 18 and "anchor" not in textfinder._TYPE_DESCRIPTORS


def test_the_relation_words_each_layer_reads():
    parser = InstructionParser()
    # The parser opens a spatial check with every relation phrase; the
    # validator knows five (no "under", no "near").
    for phrase in (r.phrase for r in vocabulary.relations()):
        assert parser.parse(f"verify text {phrase} Total is $5")["action"] == "verify_spatial_text"
        checked = not parser.validate(f"verify text {phrase} Total is $5")
        assert checked is (phrase not in ("under", "near"))
    # The check beside a label reads a direction for all but "near".
    assert {r.phrase for r in vocabulary.relations() if textfinder.spatial_phrase(f"{r.phrase} Total")} == {
        "next to", "below", "under", "above", "left of", "right of"
    }


def test_the_agents_words_and_roles():
    assert len(KIND_WORDS) == 34 and KIND_WORDS["toggle"] == {"switch", "checkbox"}
    # Kinds a person names map to the roles the browser computes.
    assert KIND_WORDS["item"] == {"menu item", "option"} and KIND_WORDS["editor"] == {"editor"}
    assert {KIND_ROLES[k] for k in ("slider", "column header", "row")} == {("slider",), ("columnheader",), ("row",)}
    assert KIND_ROLES["dialog"] == ("dialog", "alertdialog")
    # A kind is named in messages by its own word, the first that asks for it.
    first_word = {}
    for word, kinds in KIND_WORDS.items():
        first_word.setdefault(kinds, word)
    assert first_word[frozenset({"field", "editor"})] == "field" and first_word[frozenset({"dropdown"})] == "dropdown"
    # A field is whatever Level 1 lets a type step act on.
    assert set(KIND_ROLES["field"]) == textfinder._TYPEABLE_ROLES
    assert KIND_ROLES["dropdown"] == ("combobox", "listbox")


def test_every_action_has_its_kind_of_step():
    kinds = {kind: {a for a, k in STEP_KINDS.items() if k == kind} for kind in set(STEP_KINDS.values())}
    assert kinds["dialog"] == {"accept_dialog", "dismiss_dialog", "verify_dialog"}
    assert kinds["page"] == {"navigate", "press_key", "sendkeys", "wait"}
    assert kinds["element"] == {"click", "type", "select", "hover", "extract_text"}
    assert set(STEP_KINDS) == set(InstructionParser.SUPPORTED_ACTIONS) | {"navigate", "wait"}
