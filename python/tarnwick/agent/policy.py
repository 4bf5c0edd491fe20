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
from typing import Any, cast

from playwright.sync_api import ElementHandle, Error

from tarnwick.agent.accessible import Found, find_by_accessible_name, label_in_page
from tarnwick.agent.intent import ORDINAL_NAMES, Intent
from tarnwick.agent.kinds import describe, kind_of
from tarnwick.agent.reading import PageRead, Record
from tarnwick.engine.spatial.gridfinder import _RELATIONS, MatrixResolver, _normalize, _parse_target
from tarnwick.engine.spatial.gridmaker import _searchable
from tarnwick.engine.strategies.textfinder import (
    DOMStrategy,
    _exact_matches_element,
    _strip_type_descriptors,
)
from tarnwick.records import ElementDescriptor, ParsedInstruction

TEXT, LAYOUT, ACCESSIBLE = "text", "layout", "accessible"

# What each element action can act on, preferred like a kind word.
_ACTION_KINDS = {"type": frozenset({"field"}), "select": frozenset({"dropdown"})}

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
    choice = _resolve(intent, instruction, read, page)
    if choice.record is not None:
        choice.frame = read.frame_of(choice.record)
    return choice


def _resolve(
    intent: Intent, instruction: ParsedInstruction, read: PageRead, page: Any
) -> Choice:
    order = (LAYOUT, TEXT) if intent.wants_layout else (TEXT,)
    if intent.wants_layout:
        named = _written_name(intent, instruction, read)
        if named is not None:
            return named
    notes = []
    for level in order:
        choice = _text_level(intent, instruction, read) if level == TEXT else _layout_level(intent, read)
        if choice.found:
            record = choice.record
            if intent.kinds and record is not None and kind_of(record) not in intent.kinds:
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
            choice = _layout_level(intent, widened)
            if choice.found:
                return choice
    found = find_by_accessible_name(page, intent)
    if found is not None:
        if intent.relation is None or _lies_in_relation(found, intent, read):
            return _found_by_browser(found)
        notes.append(f'the only "{intent.name}" is not {intent.relation} its anchor')
    return Choice(None, reason="; ".join(notes))


def _lies_in_relation(found: Found, intent: Intent, read: PageRead) -> bool:
    """Whether the element a browser lookup found by name lies where the
    step's relation puts it: the lookups know names, not places, and a
    person who wrote "below Orders" did not mean one above."""
    strategy = _parse_target(intent.target)[1]
    anchor = _anchor_entry(_matrix(read), intent.target)
    try:
        box = found.handle.bounding_box()
    except Error:  # the element went away: the next attempt looks again
        return False
    if anchor is None or box is None or strategy is None:
        return False
    a = anchor["position"]
    left, top, right, bottom = box["x"], box["y"], box["x"] + box["width"], box["y"] + box["height"]
    beside = top < a["y2"] and bottom > a["y"]
    return {
        "below": top >= a["y2"] - 1,
        "above": bottom <= a["y"] + 1,
        "right": beside and left >= a["x2"] - 1,
        "next_to": beside and (left >= a["x2"] - 1 or right <= a["x"] + 1),  # either side
        "left": beside and right <= a["x"] + 1,
    }.get(strategy, True)  # "near" names no side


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
    wanted = _strip_type_descriptors(intent.target).lower().replace("_", " ").replace("-", " ")
    attrs = record.get("attributes") or {}
    names = [record.get("text")] + [attrs.get(a) for a in _NAME_ATTRIBUTES]
    if intent.action in ("type", "select"):
        names.append(attrs.get("_label"))
    if exact:
        return any(wanted == str(n).lower().strip() for n in names if n)
    return any(wanted in str(n).lower() for n in names if n)


def _matched_by_value(record: Record, intent: Intent) -> bool:
    if kind_of(record) != "field":
        return False
    wanted = _strip_type_descriptors(intent.target).lower()
    if wanted not in str(record.get("text") or "").lower():
        return False
    attrs = record.get("attributes") or {}
    names = [attrs.get(a) for a in ("aria-label", "placeholder", "title")]
    return not any(wanted in str(n).lower() for n in names if n)


def _prefer(pool: list[Record], kinds: frozenset[str]) -> list[Record]:
    if kinds:
        kinded = [r for r in pool if kind_of(r) in kinds]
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
    pool = _prefer(result["candidates"], _ACTION_KINDS.get(intent.action, frozenset()))
    if intent.action in ("click", "hover"):
        # What a field holds is not its name: "click alice" means the link
        # alice, not the search box into which alice was typed.
        pool = [r for r in pool if not _matched_by_value(r, intent)] or pool
    # Level 1 matched all of them equally well (all exactly, or all in part);
    # those that bear the target in a name go before those that bear it in
    # an id or a class.
    pool = _prefer(pool, intent.kinds)
    core = _strip_type_descriptors(intent.target)
    exact = _exact_matches_element(core, result["element"], intent.action == "type")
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
    if intent.relation in _ROW_RELATIONS:
        choice = _same_row(intent, read, _ROW_RELATIONS[intent.relation])
        if intent.relation == "next to" and not _of_kind(choice, intent):
            # Beside is either side: a row's checkbox stands before its name.
            # The left answers when the right has nothing, or nothing of the
            # asked kind (an icon further along the row is no checkbox).
            left = _same_row(intent, read, "left of")
            if left.found and (not choice.found or _of_kind(left, intent)):
                choice = left
        return choice
    phrase = _in_matrix_words(intent.layout_target)
    if intent.relation is None and intent.action in _LAYOUT_TYPES and _parse_target(phrase)[2] is None:
        # "type 3 into the second Quantity": the second field, not the second
        # of everything that mentions Quantity.
        phrase = f"{_LAYOUT_TYPES[intent.action]} {phrase}"
    result = _matrix(read).resolve(_phrase(intent, phrase))
    record = result["element"]
    if not result["resolved"] or record is None or not _bears_named_words(record, phrase):
        return Choice(None)
    candidates = result["candidates"]
    preferred = _prefer(_prefer(candidates, _ACTION_KINDS.get(intent.action, frozenset())), intent.kinds)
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
_MATRIX_WORDS = re.compile(r"\b(check ?box|radio button|radio)\b", re.IGNORECASE)


def _in_matrix_words(phrase: str) -> str:
    return _MATRIX_WORDS.sub("input", phrase, count=1)


def _matrix(read: PageRead) -> MatrixResolver:
    """The matrix read as people name things: "Total:" is the label Total,
    "A Wizard of Earthsea" keeps its article when it is a name, and a link's
    own words name it before a label the page reader gave it from nearby
    text."""
    return MatrixResolver(read.matrix, label_anchors=True, own_text_first=True)


def _of_kind(choice: Choice, intent: Intent) -> bool:
    """A found choice of the asked kind (any kind when the step names none)."""
    return choice.record is not None and (not intent.kinds or kind_of(choice.record) in intent.kinds)


def _bears_named_words(record: Record, phrase: str) -> bool:
    """Whether the answer carries the words the phrase names the element by
    ("Add to cart" in "first Add to cart button"). The matrix falls back to
    every element of the type when none carries them; for a step that is
    "not there yet", and the step waits."""
    words = _parse_target(phrase)
    named = words[4] if words[4] is not None else words[5]  # search text, or target text
    if not named:
        return True
    # Matrix answers are interactable elements, never texts.
    return _normalize(named) in _normalize(_searchable(cast(ElementDescriptor, record)))


# Relations along a row. The matrix lets a row relation reach 40 pixels
# above and below the anchor, which in a table of short rows takes in the
# neighbouring rows; a person means the anchor's own row.
_ROW_RELATIONS = {"next to": "right of", "right of": "right of", "left of": "left of"}


def _same_row(intent: Intent, read: PageRead, side: str) -> Choice:
    """Row relations: every element on `side` ("right of", "left of") of the
    anchor, nearest first, those sharing a line of pixels with the anchor
    before the rest; then the kind preferences and the ordinal."""
    phrase = _in_matrix_words(intent.target.replace(intent.relation or "", side, 1))
    resolver = _matrix(read)
    result = resolver.resolve(_phrase(intent, phrase))
    found, anchor_text = result["element"], _parse_target(phrase)[0]
    if not result["resolved"] or found is None or not _bears_named_words(found, phrase) or anchor_text is None:
        return Choice(None)
    anchor = _anchor_entry(resolver, phrase)
    if anchor is None:  # the resolver found one a moment ago, on the same matrix
        return Choice(None)
    top, bottom = anchor["position"]["y"], anchor["position"]["y2"]

    def in_row(record: Record) -> bool:
        box = record.get("bounding_box")
        return box is not None and box["y"] < bottom and box["y"] + box["height"] > top

    candidates = result["candidates"]
    pool = [r for r in candidates if in_row(r)] or candidates
    pool = _prefer(_prefer(pool, _ACTION_KINDS.get(intent.action, frozenset())), intent.kinds)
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
    anchor_text = _parse_target(phrase)[0]
    if not anchor_text:
        return []
    relation = _RELATION_WORDS.search(phrase)
    written = phrase[relation.end():].strip().lower() if relation else anchor_text
    return [anchor_text] if written == anchor_text else [anchor_text, written]


def _anchor_entry(resolver: MatrixResolver, phrase: str) -> Any:
    """The matrix entry of the phrase's anchor, found as the resolver finds it."""
    for spelling in _anchor_spellings(phrase):
        entry = resolver._find_anchor(spelling)
        if entry is not None:
            return entry
    return None


def _with_label_from_page(intent: Intent, read: PageRead, page: Any) -> PageRead | None:
    """The read with the relation's anchor added from the page itself when
    the read has no entry for it (a filter list's <summary> heading); None
    when it has one, or the page shows no such label either."""
    spellings = _anchor_spellings(intent.target)
    if not spellings or _anchor_entry(_matrix(read), intent.target) is not None:
        return None
    label = label_in_page(page, spellings)
    return None if label is None else PageRead(read.elements, [*read.texts, label], read.frames)


# The relation words as the matrix reads them, longest first.
_RELATION_WORDS = re.compile(
    "|".join(re.escape(w) for w in sorted(_RELATIONS, key=len, reverse=True)), re.IGNORECASE
)


def _written_name(intent: Intent, instruction: ParsedInstruction, read: PageRead) -> Choice | None:
    """Level 1's answer when it matches the whole target as written exactly."""
    result = DOMStrategy().resolve(_asking(instruction, intent.written, 1), read.elements, read.texts)
    record = result["element"]
    if not result["resolved"] or record is None:
        return None
    core = _strip_type_descriptors(intent.written)
    if not _exact_matches_element(core, record, intent.action == "type"):
        return None
    return Choice(
        TEXT,
        record=record,
        candidates=result["candidates"],
        reason=f'{describe(record)} is named "{core}" exactly',
    )
