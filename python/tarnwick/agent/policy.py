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
from dataclasses import replace
from typing import Any

from playwright.sync_api import Error

from tarnwick.agent.accessible import Found, find_by_accessible_name, label_in_page
from tarnwick.agent.choice import (
    ACCESSIBLE, LAYOUT, LAYOUT_TYPES, RELATIONS, TEXT, Choice, along_row, matrix, matrix_phrase, phrases_along,
)
from tarnwick.agent.glyphs import drawn_glyph
from tarnwick.agent.innermost import innermost
from tarnwick.agent.intent import ORDINAL_NAMES, Intent
from tarnwick.agent.kinds import ACTION_KINDS, describe, is_of_kind, kind_of
from tarnwick.agent.named_otherwise import (
    by_glyph, by_icon_name, field_by_layout, field_by_name_attribute, field_by_shown_value, list_by_label,
    of_named_kind, the_one_of_kind, with_list_label,
)
from tarnwick.agent.reading import PageRead, Record
from tarnwick.agent.seen import list_labels, with_controls
from tarnwick.engine.core import vocabulary
from tarnwick.engine.spatial.gridfinder import parse_target
from tarnwick.engine.strategies.textfinder import DOMStrategy, exact_matches_element, strip_type_descriptors
from tarnwick.records import ParsedInstruction



def resolve_element(
    intent: Intent, instruction: ParsedInstruction, read: PageRead, page: Any
) -> Choice:
    read = with_controls(read, page)
    choice = innermost(_resolve(intent, instruction, read, page), intent, read)
    if choice.record is not None:
        choice.frame = read.frame_of(choice.record)
        if choice.record.get("tag") == "select":
            choice.record = with_list_label(choice.record, list_labels(read, page))
    return choice


def _resolve(
    intent: Intent, instruction: ParsedInstruction, read: PageRead, page: Any
) -> Choice:
    if intent.relation is None and intent.kinds and not intent.name.strip():
        # A kind word may be a name too ("click Select"): an element that
        # bears it exactly comes first.
        named = None if intent.ordinal is not None else _written_name(intent, instruction, read)
        return named or the_one_of_kind(intent, read)
    if drawn_glyph(intent.name):
        # "the x" is the cross, never a word that happens to hold an x.
        # Until one shows (a dialog still opening), nothing is found and
        # the step waits.
        glyph = by_glyph(intent, read, page)
        return glyph or Choice(None, reason=f'no control shows "{intent.name}"')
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
            choice = of_named_kind(_layout_level(intent, read), intent)
        if choice.found:
            record = choice.record
            if intent.kinds and record is not None and not is_of_kind(record, intent.kinds):
                return _of_asked_kind(intent, page) or choice
            if level == TEXT and record is not None and not intent.kinds and not _named(record, intent):
                by_label = list_by_label(intent, read, page)
                if by_label is not None:
                    return by_label
                by_name = find_by_accessible_name(page, intent, whole_only=True)
                return choice if by_name is None else _found_by_browser(by_name)
            return choice
        if choice.reason:
            notes.append(choice.reason)
    if intent.relation is not None:
        widened = _with_label_from_page(intent, read, page)
        if widened is not None:
            choice = of_named_kind(_layout_level(intent, widened), intent)
            if choice.found:
                return choice
    icon = by_glyph(intent, read, page) or by_icon_name(intent, read, page)
    if icon is not None:
        return icon
    if intent.relation is None and intent.kinds and intent.name.strip() and intent.name != intent.target:
        # A kind word Level 1 does not know ("the Title column header"):
        # the name alone, taken only from an element of that kind.
        asked = _asking(instruction, intent.name, intent.ordinal or 1)
        alone = _text_level(replace(intent, target=intent.name), asked, read)
        if alone.record is not None and is_of_kind(alone.record, intent.kinds):
            return alone
    fields = intent.relation is None and intent.action in LAYOUT_TYPES
    field = (
        field_by_name_attribute(intent, read) or list_by_label(intent, read, page) or field_by_shown_value(intent, read, page)
    ) if fields else None
    if field is not None:
        return field
    found = find_by_accessible_name(page, intent)
    if found is not None:
        if intent.relation is None or _lies_in_relation(found, intent, read):
            return _found_by_browser(found)
        notes.append(f'the only "{intent.name}" is not {intent.relation} its anchor')
    # Last, a field named only by where it stands: the browser's lookups
    # know labels a page read may miss (a label around its field).
    field = field_by_layout(intent, read) if fields else None
    return field or Choice(None, reason="; ".join(notes))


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
    resolver = matrix(read)
    return any(resolver.lies_in(phrase, box) for phrase in phrases_along(intent))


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


def _ordinalmatrix_phrase(intent: Intent, of: int) -> str:
    return f", the {ORDINAL_NAMES[intent.ordinal]} of {of}" if intent.ordinal else ""


def _asking(instruction: ParsedInstruction, target: str, ordinal: int) -> ParsedInstruction:
    """The step as Level 1 is asked it: the agent's reading of the target."""
    asked = instruction.copy()
    asked["target"] = target
    asked["ordinal"] = ordinal
    return asked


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
    # An open popup (a menu, a list of options) is what a person looks at
    # first: its "History" before the page's own.
    pool = [r for r in pool if r.get("_in_popup")] or pool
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
    reason = f'{describe(record)} matches "{intent.target}" by text or attributes{_ordinalmatrix_phrase(intent, len(pool))}'
    return Choice(TEXT, record=record, candidates=pool, reason=reason)


def _layout_level(intent: Intent, read: PageRead) -> Choice:
    if intent.relation is not None and along_row(intent.relation):
        sides = phrases_along(intent)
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
    if intent.relation is None and intent.action in LAYOUT_TYPES and parse_target(phrase).kind is None:
        # "type 3 into the second Quantity": the second field, not the second
        # of everything that mentions Quantity.
        phrase = f"{LAYOUT_TYPES[intent.action]} {phrase}"
    result = matrix(read).resolve(matrix_phrase(intent, phrase))
    record = result["element"]
    if not result["resolved"] or record is None:
        return Choice(None)
    candidates = result["candidates"]
    preferred = _prefer(_prefer(candidates, ACTION_KINDS.get(intent.action, frozenset())), intent.kinds)
    if intent.ordinal is None and intent.relation is not None and not along_row(intent.relation):
        # Below or above a label, a person means what stands in its column:
        # a field that starts under the label, before a nearer one that ends
        # just short of it (the filter box of the column before).
        preferred = _in_column(preferred, matrix(read).anchor_of(intent.layout_target))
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


# Kind words the matrix has no type for and that no type word stands in
# for (a tab, an option, a switch drawn by a component library): left out of
# the phrase, so that the matrix offers every element in the step's place,
# and the kind decides among them.
_KIND_ONLY = re.compile(
    r"^\s*(?:the\s+)?((?:" + "|".join(re.escape(w) for w in vocabulary.ordinals()) + r")\s+)?(?:"
    + "|".join(re.escape(k.word) for k in sorted(vocabulary.kind_words(), key=lambda k: -len(k.word))
               if k.kinds and not k.matrix_type and not k.matrix_word and not k.type_descriptor
               and not k.kinds & {"field", "dropdown", "button", "link"})
    + r")\s+(?=(?:" + "|".join(re.escape(r) for r in sorted(RELATIONS, key=len, reverse=True)) + r"|right of|left of)\b)",
    re.IGNORECASE,
)


def _in_column(pool: list[Record], anchor: Any) -> list[Record]:
    """The records of the pool that overlap the anchor's extent across the
    page, in their order; the whole pool when none does."""
    if anchor is None or not anchor.get("element"):
        return pool
    box = anchor["element"].get("bounding_box") or {}
    left, right = box.get("x", 0), box.get("x", 0) + box.get("width", 0)

    def overlaps(record: Record) -> bool:
        other = record.get("bounding_box") or {}
        return other.get("x", 0) < right and other.get("x", 0) + other.get("width", 0) > left

    return [r for r in pool if overlaps(r)] or pool


def _in_matrix_words(phrase: str) -> str:
    phrase = _KIND_ONLY.sub(lambda m: m.group(1) or "", phrase, count=1)
    return _MATRIX_WORD.sub(lambda m: _MATRIX_WORDS[m.group(1).lower()], phrase, count=1)


def _of_kind(choice: Choice, intent: Intent) -> bool:
    """A found choice of the asked kind (any kind when the step names none)."""
    return choice.record is not None and (not intent.kinds or is_of_kind(choice.record, intent.kinds))


def _beside(intent: Intent, read: PageRead, phrase: str) -> Choice:
    """Every element on one side of the anchor along its row, nearest first;
    then the kind preferences and the ordinal."""
    result = matrix(read).resolve(matrix_phrase(intent, _in_matrix_words(phrase)))
    if not result["resolved"] or result["element"] is None:
        return Choice(None)
    pool = _prefer(_prefer(result["candidates"], ACTION_KINDS.get(intent.action, frozenset())), intent.kinds)
    wanted = intent.ordinal or 1
    if wanted > len(pool):
        return Choice(None, candidates=pool, reason=f"only {len(pool)} {intent.relation} \"{result['anchor_text']}\"")
    record = pool[wanted - 1]
    relaxed = " (no element of the asked type there)" if result.get("type_relaxed") else ""
    reason = f'{describe(record)} is {intent.relation} "{result["anchor_text"]}"{_ordinalmatrix_phrase(intent, len(pool))}{relaxed}'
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
    if not spellings or matrix(read).anchor_of(intent.target) is not None:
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
