"""A read's record lists keep their converted records between calls: never
an answer from records the list no longer holds, and a read moved by a
scroll answers from its own boxes."""

import copy
import pickle

from tarnwick.agent.reading import ReadRecords
from tarnwick.engine.strategies.textfinder import DOMStrategy, _keep_moved

from .records import el, txt


def click(target, elements):
    instruction = {"action": "click", "target": target, "value": None, "ordinal": 1}
    return DOMStrategy().resolve(instruction, elements, None)


def value_next_to_total(texts):
    return DOMStrategy()._resolve_extract_spatial_text("next to Total", texts, None).get("extracted")


def test_a_changed_list_is_converted_again():
    save, drop = el("Save", xpath="/html[1]/body[1]/button[1]"), el("Drop", xpath="/html[1]/body[1]/button[2]")
    elements = ReadRecords([save, drop])
    assert click("Save", elements)["element"] is save
    # Each change to the list: a record replaced, one added, one removed.
    elements[0] = renamed = el("Save", x=300, xpath="/html[1]/body[1]/button[3]")
    assert click("Save", elements)["element"] is renamed
    elements.append(other := el("Keep", xpath="/html[1]/body[1]/button[4]"))
    assert click("Keep", elements)["element"] is other
    del elements[1:]
    assert click("Keep", elements)["element"] is None
    assert click("Save", elements)["element"] is renamed


def placed(*corners):
    """Total, $1, $2 and $3 at the given corners: one read of a page."""
    names = ("Total", "$1", "$2", "$3")
    return ReadRecords(txt(name, x=x, y=y, xpath=f"/html[1]/body[1]/p[{i + 1}]/span[1]")
                       for i, (name, (x, y)) in enumerate(zip(names, corners)))


def test_a_moved_read_answers_from_its_own_boxes():
    before = placed((0, 0), (120, 0), (0, 200), (0, 400))
    assert value_next_to_total(before) == "$1"
    # Each record's box in the moved list is what counts, whatever moved; a
    # read moved again before any call used it answers from its own too.
    after = placed((0, 0), (120, 200), (120, 0), (0, 400))
    again = placed((0, 400), (120, 200), (0, 200), (120, 400))
    _keep_moved(before, after)
    _keep_moved(after, again)
    assert value_next_to_total(again) == "$3"
    assert value_next_to_total(after) == "$2"
    assert value_next_to_total(before) == "$1"
    # Lists of another length do not pair up and keep nothing.
    stray = placed((0, 0), (0, 200), (120, 0))
    _keep_moved(before, stray)
    assert value_next_to_total(stray) == "$2"


def test_copies_are_plain_lists():
    elements = ReadRecords([el("Save")])
    click("Save", elements)
    for copied in (copy.copy(elements), copy.deepcopy(elements), pickle.loads(pickle.dumps(elements))):
        assert type(copied) is list and copied == elements
