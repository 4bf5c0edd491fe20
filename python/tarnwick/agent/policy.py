"""Which element a step means: the agent's resolution policy.

1. Element steps whose target holds a relation ("below Orders") or an
   ordinal ("the second link") go to Level 2, the reading-order matrix,
   first; the rest go to Level 1, matching by text and attributes. Each is
   the other's fallback. A target that Level 1 finds exactly as written is a
   name, not a phrase ("type Ann into First Name" means the field labelled
   First Name). "Next to" is beside on either side, the right first (a
   row's checkbox stands before its name).
2. A page-read match found only through an attribute (a `type`, an id, a
   class) yields to an element that the browser's lookups name exactly so:
   people name elements by their text and labels ("type alice into search"
   means the field labelled Search, not another whose type is "search").
3. A kind word ("Search button") prefers candidates of that kind among
   equally good matches; an ordinal counts among them, and asking for the
   fifth of two is not found rather than the last.
4. When neither level finds it, the browser's own accessible-name lookups
   may, with a unique match; for a step with a relation, only with one that
   lies in that direction of the anchor. They also settle a kind word that
   the page read cannot: when the levels found only elements of another
   kind, a unique element of the asked kind by that name wins ("Remember me
   checkbox" is the checkbox, not the link beside it).

Every choice is a plain match, explainable: `Choice.reason` says why.
"""

from __future__ import annotations

import re
from dataclasses import dataclass, field
from typing import Any

from playwright.sync_api import ElementHandle, Error

from tarnwick.agent.accessible import Found, find_by_accessible_name, label_in_page
from tarnwick.agent.innermost import innermost
from tarnwick.agent.intent import ORDINAL_NAMES, Intent
from tarnwick.agent.kinds import ACTION_KINDS, describe, is_of_kind, kind_of, kind_word
from tarnwick.agent.reading import PageRead, Record
from tarnwick.engine.core import vocabulary
from tarnwick.engine.spatial.gridfinder import MatrixResolver, parse_target
from tarnwick.engine.strategies.textfinder import DOMStrategy, exact_matches_element, strip_type_descriptors
from tarnwick.records import ParsedInstruction

TEXT, LAYOUT, ACCESSIBLE = "text", "layout", "accessible"

# The matrix's own type word for what an action needs.
_LAYOUT_TYPES = {"type": "input", "select": "select"}



@dataclass
class Choice:
    level: str | None  # TEXT, LAYOUT, ACCESSIBLE, or None when nothing was found
    record: Record | None = None  # the page-read record chosen (Levels 1 and 2)
    handle: ElementHandle | None = None  # the element found by the browser's lookup
    candidates: list[Record] = field(default_factory=list)
    reason: str = ""
    how: str = ""  # the browser lookup that found it (accessible level)
    frame: Any = None  # the frame the record came from, None for the main one

    @property
    def found(self) -> bool:
        return self.level is not None

    @property
    def label(self) -> str:
        """The chosen element as a person names it."""
        if self.record is not None:
            return describe(self.record)
        return self.reason


def resolve_element(
    intent: Intent, instruction: ParsedInstruction, read: PageRead, page: Any
) -> Choice:
    choice = innermost(_resolve(intent, instruction, read, page), intent, read)
    if choice.record is not None:
        choice.frame = read.frame_of(choice.record)
    return choice


def _resolve(
    intent: Intent, instruction: ParsedInstruction, read: PageRead, page: Any
) -> Choice:
    if intent.relation is None and intent.kinds and not intent.name.strip():
        return _the_one_of_kind(intent, read)
    order = (LAYOUT, TEXT) if intent.wants_layout else (TEXT,)
    if intent.wants_layout:
        named = _written_name(intent, instruction, read)
        if named is not None:
            return named
    notes = []
    for level in order:
        if level == TEXT:
            choice = _text_level(intent, instruction, read)
        else:
            choice = _of_named_kind(_layout_level(intent, read), intent)
        if choice.found:
            record = choice.record
            if intent.kinds and record is not None and not is_of_kind(record, intent.kinds):
                return _of_asked_kind(intent, page) or choice
            if level == TEXT and record is not None and not intent.kinds and not _named(record, intent):
                by_name = find_by_accessible_name(page, intent, whole_only=True)
                return choice if by_name is None else _found_by_browser(by_name)
            return choice
        if choice.reason:
            notes.append(choice.reason)
    if intent.relation is not None:
        widened = _with_label_from_page(intent, read, page)
        if widened is not None:
            choice = _of_named_kind(_layout_level(intent, widened), intent)
            if choice.found:
                return choice
    if intent.relation is None and intent.action in _LAYOUT_TYPES:
        field = _field_named_otherwise(intent, read)
        if field is not None:
            return field
    found = find_by_accessible_name(page, intent)
    if found is not None:
        if intent.relation is None or _lies_in_relation(found, intent, read):
            return _found_by_browser(found)
        notes.append(f'the only "{intent.name}" is not {intent.relation} its anchor')
    return Choice(None, reason="; ".join(notes))


def _the_one_of_kind(intent: Intent, read: PageRead) -> Choice:
    """A step that names only a kind ("select Oldest from the dropdown",
    "type … into the editor", "click the second tab") means the one such
    element the page shows, or the one its ordinal counts to."""
    shown = [r for r in read.elements if r.get("is_visible") and is_of_kind(r, intent.kinds)]
    word = kind_word(intent.kinds)
    if intent.ordinal is None and len(shown) > 1:
        names = ", ".join(describe(r) for r in shown[:3])
        return Choice(None, candidates=shown, reason=f"the page shows {len(shown)} of them ({names}): say which")
    wanted = intent.ordinal or 1
    if wanted > len(shown):
        return Choice(None, candidates=shown, reason=f"the page shows {len(shown)} {word} elements")
    record = shown[wanted - 1]
    which = f"the {ORDINAL_NAMES[wanted]} of {len(shown)}" if intent.ordinal else "the only one on the page"
    return Choice(TEXT, record=record, candidates=shown, reason=f"{describe(record)} is {which}")


def _field_named_otherwise(intent: Intent, read: PageRead) -> Choice | None:
    """A field that no label names, named as a person reads the page: by
    its name attribute ("select done from state"), or by the text right
    before it on its row, such as the header cell of a form laid out as a
    table (`<th>Severity</th><td><select>`)."""
    kinds = ACTION_KINDS[intent.action]
    wanted = intent.name.strip().lower()
    by_name = [
        r for r in read.elements
        if is_of_kind(r, kinds) and str((r.get("attributes") or {}).get("name") or "").strip().lower() == wanted
    ]
    if len(by_name) == 1:
        return Choice(TEXT, record=by_name[0], candidates=by_name,
                      reason=f'{describe(by_name[0])} has the name "{intent.name}"')
    if by_name or intent.ordinal is not None:
        return None
    phrase = f"{_LAYOUT_TYPES[intent.action]} right of {intent.name}"
    result = _matrix(read).resolve(_phrase(intent, phrase))
    record, candidates = result["element"], result["candidates"]
    # Only the element right beside the text: a field further along the
    # row is another's.
    if not result["resolved"] or record is None or not candidates or candidates[0] is not record:
        return None
    if not is_of_kind(record, kinds) or result.get("type_relaxed"):
        return None
    return Choice(LAYOUT, record=record, candidates=candidates,
                  reason=f'{describe(record)} stands right beside "{result.get("anchor_text", intent.name)}"')


def _of_named_kind(choice: Choice, intent: Intent) -> Choice:
    """A place or a count ("the first input below Sign in", "the third
    checkbox") names its kind outright: an element of another kind found
    there is not what the step means, so nothing is found."""
    record = choice.record
    if record is None or not intent.kinds or is_of_kind(record, intent.kinds):
        return choice
    where = f" {intent.relation} its anchor" if intent.relation else ""
    return Choice(None, candidates=choice.candidates,
                  reason=f"no {kind_word(intent.kinds)}{where}: the element there is {describe(record)}")


def _lies_in_relation(found: Found, intent: Intent, read: PageRead) -> bool:
    """Whether the element a browser lookup found by name lies where the
    step's relation puts it: the lookups know names, not places, and a
    person who wrote "below Orders" did not mean one above."""
    try:
        box = found.handle.bounding_box()
    except Error:  # the element went away: the next attempt looks again
        return False
    if box is None:
        return False
    resolver = _matrix(read)
    return any(resolver.lies_in(phrase, box) for phrase in _phrases_along(intent))


def _of_asked_kind(intent: Intent, page: Any) -> Choice | None:
    found = find_by_accessible_name(page, intent, roles_only=True)
    return None if found is None else _found_by_browser(found)


def _found_by_browser(found: Found) -> Choice:
    return Choice(ACCESSIBLE, handle=found.handle, how=found.how, reason=f"the browser finds one element by {found.how}")


# Surfaces by which people name an element, as opposed to attributes that
# only a developer sees.
_NAME_ATTRIBUTES = ("aria-label", "placeholder", "alt", "title", "value")


def _named(record: Record, intent: Intent, exact: bool = False) -> bool:
    """Whether the record carries the target in its text or a naming
    attribute (its field label too, for typing and selecting): as all of
    it when `exact`, else as a part."""
    wanted = strip_type_descriptors(intent.target).lower().replace("_", " ").replace("-", " ")
    attrs = record.get("attributes") or {}
    names = [record.get("text")] + [attrs.get(a) for a in _NAME_ATTRIBUTES]
    if intent.action in ("type", "select"):
        names.append(attrs.get("_label"))
    if exact:
        return any(wanted == str(n).lower().strip() for n in names if n)
    return any(wanted in str(n).lower() for n in names if n)


def _matched_by_value(record: Record, intent: Intent) -> bool:
    if kind_of(record) not in ("field", "editor"):
        return False
    wanted = strip_type_descriptors(intent.target).lower()
    if wanted not in str(record.get("text") or "").lower():
        return False
    attrs = record.get("attributes") or {}
    names = [attrs.get(a) for a in ("aria-label", "placeholder", "title")]
    return not any(wanted in str(n).lower() for n in names if n)


def _prefer(pool: list[Record], kinds: frozenset[str]) -> list[Record]:
    if kinds:
        kinded = [r for r in pool if is_of_kind(r, kinds)]
        if kinded:
            return kinded
    return pool


def _ordinal_phrase(intent: Intent, of: int) -> str:
    return f", the {ORDINAL_NAMES[intent.ordinal]} of {of}" if intent.ordinal else ""


def _asking(instruction: ParsedInstruction, target: str, ordinal: int) -> ParsedInstruction:
    """The step as Level 1 is asked it: the agent's reading of the target."""
    asked = instruction.copy()
    asked["target"] = target
    asked["ordinal"] = ordinal
    return asked


def _phrase(intent: Intent, phrase: str) -> ParsedInstruction:
    """The step as the matrix is asked it: only the phrase counts there."""
    return {"action": intent.action, "target": phrase, "value": None, "_literal_target": False}


def _text_level(intent: Intent, instruction: ParsedInstruction, read: PageRead) -> Choice:
    result = DOMStrategy().resolve(_asking(instruction, intent.target, intent.ordinal or 1), read.elements, read.texts)
    if not result["resolved"] or result["element"] is None:
        return Choice(None)
    pool = _prefer(result["candidates"], ACTION_KINDS.get(intent.action, frozenset()))
    if intent.action in ("click", "hover"):
        # What a field holds is not its name: "click alice" means the link
        # alice, not the search box into which alice was typed.
        pool = [r for r in pool if not _matched_by_value(r, intent)] or pool
    # Level 1 matched all of them equally well (all exactly, or all in part);
    # those that bear the target in a name go before those that bear it in
    # an id or a class.
    pool = _prefer(pool, intent.kinds)
    core = strip_type_descriptors(intent.target)
    exact = exact_matches_element(core, result["element"], intent.action == "type")
    pool = [r for r in pool if _named(r, intent, exact)] or pool
    wanted = intent.ordinal or 1
    if wanted > len(pool):
        return Choice(
            None,
            candidates=pool,
            reason=f'asked for the {ORDINAL_NAMES[wanted]} "{intent.target}" but the page has {len(pool)}',
        )
    record = pool[wanted - 1]
    reason = f'{describe(record)} matches "{intent.target}" by text or attributes{_ordinal_phrase(intent, len(pool))}'
    return Choice(TEXT, record=record, candidates=pool, reason=reason)


def _layout_level(intent: Intent, read: PageRead) -> Choice:
    if intent.relation is not None and _along_row(intent.relation):
        sides = _phrases_along(intent)
        choice = _beside(intent, read, sides[0])
        for other in sides[1:]:
            # Beside is either side: a row's checkbox stands before its name.
            # The other side answers when this one has nothing, or nothing of
            # the asked kind (an icon further along the row is no checkbox).
            if _of_kind(choice, intent):
                break
            there = _beside(intent, read, other)
            if there.found and (not choice.found or _of_kind(there, intent)):
                choice = there
        return choice
    phrase = _in_matrix_words(intent.layout_target)
    if intent.relation is None and intent.action in _LAYOUT_TYPES and parse_target(phrase).kind is None:
        # "type 3 into the second Quantity": the second field, not the second
        # of everything that mentions Quantity.
        phrase = f"{_LAYOUT_TYPES[intent.action]} {phrase}"
    result = _matrix(read).resolve(_phrase(intent, phrase))
    record = result["element"]
    if not result["resolved"] or record is None:
        return Choice(None)
    candidates = result["candidates"]
    preferred = _prefer(_prefer(candidates, ACTION_KINDS.get(intent.action, frozenset())), intent.kinds)
    if intent.ordinal is None and preferred and record not in preferred:
        record = preferred[0]
    if "anchor_text" in result:
        relaxed = " (no element of the asked type there)" if result.get("type_relaxed") else ""
        which = ORDINAL_NAMES[intent.ordinal] if intent.ordinal else "nearest"
        reason = f'{describe(record)} is the {which} {intent.relation} "{result["anchor_text"]}"{relaxed}'
    else:
        reason = f"{describe(record)} is the {ORDINAL_NAMES[intent.ordinal or 1]} of {len(candidates)} in reading order"
    return Choice(LAYOUT, record=record, candidates=candidates, reason=reason)


# Kind words the matrix has no type for, as its own type word: a checkbox
# or a radio button is an input there (the kind preference then picks it
# among the inputs); left as they are, they would be words of a name.
_MATRIX_WORDS = {k.word: k.matrix_word for k in vocabulary.kind_words() if k.matrix_word}
_MATRIX_WORD = re.compile(
    r"\b(" + "|".join(re.escape(w) for w in sorted(_MATRIX_WORDS, key=len, reverse=True)) + r")\b", re.IGNORECASE
)


def _in_matrix_words(phrase: str) -> str:
    return _MATRIX_WORD.sub(lambda m: _MATRIX_WORDS[m.group(1).lower()], phrase, count=1)


def _matrix(read: PageRead) -> MatrixResolver:
    """The matrix read as people name things: "Total:" is the label Total,
    "A Wizard of Earthsea" keeps its article when it is a name, a link's own
    words name it before a label the page reader gave it from nearby text,
    beside an anchor is on its row, and an answer bears the words that name
    it (the matrix would otherwise offer every element of the type, for a
    step whose element is not there yet)."""
    return MatrixResolver(read.matrix, label_anchors=True, own_text_first=True, own_row=True, words_required=True)


def _of_kind(choice: Choice, intent: Intent) -> bool:
    """A found choice of the asked kind (any kind when the step names none)."""
    return choice.record is not None and (not intent.kinds or is_of_kind(choice.record, intent.kinds))


# The relations along a row, by the side they look on, and the phrase that
# looks along each side ("right of" for the right).
_RELATIONS = {r.phrase: r for r in vocabulary.relations()}
_SIDES = {r.strategy: r.phrase for r in _RELATIONS.values() if r.strategy in ("left", "right")}
_OTHER_SIDE = {"right": "left", "left": "right"}


def _along_row(relation: str) -> bool:
    return _RELATIONS[relation].direction in _SIDES


def _phrases_along(intent: Intent) -> list[str]:
    """The target as the matrix is asked it along each side the relation
    means: a row relation asks along its side for every element there (the
    matrix's "next to" gives only the first), and one that names either side
    asks along the other side too."""
    relation = intent.relation or ""
    row = _RELATIONS.get(relation)
    if row is None or row.direction not in _SIDES:
        return [intent.target]
    sides = [row.direction] + ([_OTHER_SIDE[row.direction]] if row.either_side else [])
    said = re.compile(rf"\b{re.escape(relation)}\b", re.IGNORECASE)
    return [said.sub(_SIDES[side], intent.target, count=1) for side in sides]


def _beside(intent: Intent, read: PageRead, phrase: str) -> Choice:
    """Every element on one side of the anchor along its row, nearest first;
    then the kind preferences and the ordinal."""
    result = _matrix(read).resolve(_phrase(intent, _in_matrix_words(phrase)))
    if not result["resolved"] or result["element"] is None:
        return Choice(None)
    pool = _prefer(_prefer(result["candidates"], ACTION_KINDS.get(intent.action, frozenset())), intent.kinds)
    wanted = intent.ordinal or 1
    if wanted > len(pool):
        return Choice(None, candidates=pool, reason=f"only {len(pool)} {intent.relation} \"{result['anchor_text']}\"")
    record = pool[wanted - 1]
    relaxed = " (no element of the asked type there)" if result.get("type_relaxed") else ""
    reason = f'{describe(record)} is {intent.relation} "{result["anchor_text"]}"{_ordinal_phrase(intent, len(pool))}{relaxed}'
    return Choice(LAYOUT, record=record, candidates=pool, reason=reason)


def _anchor_spellings(phrase: str) -> list[str]:
    """The phrase's anchor as the resolver looks for it: without a leading
    article, else as written ("A Wizard of Earthsea"); none without one."""
    target = parse_target(phrase)
    if not target.anchor:
        return []
    return list(dict.fromkeys([target.anchor, target.written_anchor or target.anchor]))


def _with_label_from_page(intent: Intent, read: PageRead, page: Any) -> PageRead | None:
    """The read with the relation's anchor added from the page itself when
    the read has no entry for it (a filter list's <summary> heading); None
    when it has one, or the page shows no such label either."""
    spellings = _anchor_spellings(intent.target)
    if not spellings or _matrix(read).anchor_of(intent.target) is not None:
        return None
    label = label_in_page(page, spellings)
    return None if label is None else PageRead(read.elements, [*read.texts, label], read.frames)


def _written_name(intent: Intent, instruction: ParsedInstruction, read: PageRead) -> Choice | None:
    """Level 1's answer when it matches the whole target as written exactly."""
    result = DOMStrategy().resolve(_asking(instruction, intent.written, 1), read.elements, read.texts)
    record = result["element"]
    if not result["resolved"] or record is None:
        return None
    core = strip_type_descriptors(intent.written)
    if not exact_matches_element(core, record, intent.action == "type"):
        return None
    return Choice(
        TEXT,
        record=record,
        candidates=result["candidates"],
        reason=f'{describe(record)} is named "{core}" exactly',
    )
