"""Elements a step names otherwise than by a name Level 1 or the matrix
match: by a kind alone ("the dropdown"), by a name attribute, the value a text
field shows or the text beside a field with no label, by a glyph; and the rule that a kind named
with a place or a count is kept."""

from __future__ import annotations

from typing import Any, cast

from playwright.sync_api import Error

from tarnwick.agent.choice import (
    LAYOUT, LAYOUT_TYPES, TEXT, Choice, along_row, matrix, matrix_phrase, phrases_along,
)
from tarnwick.agent.glyphs import glyph_named, shows
from tarnwick.agent.innermost import inside
from tarnwick.agent.intent import ORDINAL_NAMES, Intent
from tarnwick.agent.kinds import ACTION_KINDS, describe, is_of_kind, kind_word
from tarnwick.agent.reading import PageRead, Record
from tarnwick.agent.scripts import page_script
from tarnwick.agent.seen import list_labels, record_key, shown_values


def the_one_of_kind(intent: Intent, read: PageRead) -> Choice:
    """A step that names only a kind ("select Oldest from the dropdown",
    "type … into the editor", "click the second tab") means the one such
    element the page shows, or the one its ordinal counts to."""
    # A wrapper around a control of the kind is not one more of them.
    shown: list[Record] = [r for r in read.elements if r.get("is_visible") and is_of_kind(r, intent.kinds)
             and not any(is_of_kind(c, intent.kinds | {"field"}) for c in inside(r, read))]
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


def field_by_name_attribute(intent: Intent, read: PageRead) -> Choice | None:
    """The one field whose name attribute is the step's name ("select done
    from state"): a developer's name, but one a person reads in a form's
    address or its messages."""
    kinds = ACTION_KINDS[intent.action]
    wanted = intent.name.strip().lower()
    by_name: list[Record] = [
        r for r in read.elements
        if is_of_kind(r, kinds) and str((r.get("attributes") or {}).get("name") or "").strip().lower() == wanted
    ]
    if intent.ordinal is not None:
        return None
    return _the_one(by_name, f'has the name "{intent.name}"')


def list_by_label(intent: Intent, read: PageRead, page: Any) -> Choice | None:
    """For a select step, the one list a <label> names with the step's name
    as a whole ("select Two from Choice 3"), as the browser's label lookup
    would find it, from what the read brought along."""
    if intent.action != "select" or intent.ordinal is not None:
        return None
    wanted = " ".join(intent.name.split()).lower()
    labels = list_labels(read, page)
    named: list[Record] = [
        r for r in read.elements
        if r.get("tag") == "select" and r.get("is_visible")
        and any(text.lower() == wanted for text in labels.get(record_key(r), ()))
    ]
    return _the_one([with_list_label(r, labels) for r in named], f'has the label "{intent.name}"')


def with_list_label(record: Record, labels: dict[tuple[Any, str], list[str]]) -> Record:
    """A list as its <label> names it, not by the text above it that the
    page read gave it."""
    tied = labels.get(record_key(record)) if record.get("tag") == "select" else None
    if not tied:
        return record
    return cast(Record, {**record, "attributes": {**(record.get("attributes") or {}), "_label": tied[0]}})


def field_by_shown_value(intent: Intent, read: PageRead, page: Any) -> Choice | None:
    """For a type step, the one text field that shows the step's name as
    its value: a box a script opened holding a name to change ("type
    reports into Untitled Folder", a new folder's name box). Only typing
    goes by it: a value once typed is no name to click by."""
    if intent.action != "type" or intent.ordinal is not None:
        return None
    wanted = " ".join(intent.name.split()).lower()
    values = shown_values(read, page)
    showing: list[Record] = [
        r for r in read.elements
        if r.get("tag") in ("input", "textarea") and r.get("is_visible")
        and " ".join(values.get(record_key(r), "").split()).lower() == wanted
    ]
    return _the_one(showing, f'shows "{intent.name}"')


def _the_one(found: list[Record], why: str) -> Choice | None:
    """The choice of the one element found so, or none when it is not one."""
    if len(found) != 1:
        return None
    return Choice(TEXT, record=found[0], candidates=found, reason=f"{describe(found[0])} {why}")


def field_by_layout(intent: Intent, read: PageRead) -> Choice | None:
    """A field that no label names, named as a person reads the page: by
    the text right before it on its row, such as the header cell of a form
    laid out as a table (`<th>Severity</th><td><select>`), else by the text
    straight above it."""
    if intent.ordinal is not None:
        return None
    kinds = ACTION_KINDS[intent.action]
    for relation, where in (("right of", "right beside"), ("below", "straight below")):
        phrase = f"{LAYOUT_TYPES[intent.action]} {relation} {intent.name}"
        result = matrix(read).resolve(matrix_phrase(intent, phrase))
        record, candidates = result["element"], result["candidates"]
        # Only the element next to the text: a field further on is another's.
        if not result["resolved"] or record is None or not candidates or candidates[0] is not record:
            continue
        if not is_of_kind(record, kinds) or result.get("type_relaxed"):
            continue
        return Choice(LAYOUT, record=record, candidates=candidates,
                      reason=f'{describe(record)} stands {where} "{result.get("anchor_text", intent.name)}"')
    return None


def of_named_kind(choice: Choice, intent: Intent) -> Choice:
    """A place or a count ("the first input below Sign in", "the third
    checkbox") names its kind outright: an element of another kind found
    there is not what the step means, so nothing is found."""
    record = choice.record
    if record is None or not intent.kinds or is_of_kind(record, intent.kinds):
        return choice
    where = f" {intent.relation} its anchor" if intent.relation else ""
    return Choice(None, candidates=choice.candidates,
                  reason=f"no {kind_word(intent.kinds)}{where}: the element there is {describe(record)}")


def by_glyph(intent: Intent, read: PageRead, page: Any) -> Choice | None:
    """An icon-only control the step names by its glyph ("the x next to
    Garden", "the ⋯ button"): among the controls that show it or bear a
    name of its purpose, the one in the step's place (nearest the anchor
    first), or the one its ordinal counts to; None when the name is no
    glyph's."""
    glyph = glyph_named(intent.name)
    if glyph is None:
        return None
    # An icon is clicked, whether the page made it a button or a link.
    kinds = intent.kinds | {"link"} if "button" in intent.kinds else intent.kinds
    pool: list[Record] = [r for r in read.elements
                          if r.get("is_visible") and shows(r, glyph) and (not kinds or is_of_kind(r, kinds))]
    return _in_place(pool, intent, read, page, "control showing")


def by_icon_name(intent: Intent, read: PageRead, page: Any) -> Choice | None:
    """An icon-only control named by the icon it draws as its icon set
    calls it ("the sort icon left of Amount": Font Awesome's sort icon),
    the name whole; placed and counted as a glyph is."""
    wanted = " ".join(intent.name.lower().split()).replace(" ", "-")
    if not wanted:
        return None
    pool: list[Record] = [r for r in read.elements
                          if r.get("is_visible") and (r.get("attributes") or {}).get("_icon") == wanted]
    return _in_place(pool, intent, read, page, "icon drawn as")


def _in_place(pool: list[Record], intent: Intent, read: PageRead, page: Any, what: str) -> Choice | None:
    """Of the controls that answer to the step's name, the one in its place
    (nearest the anchor first) or the one its ordinal counts to; None when
    none, or several with nothing to tell them apart."""
    where = ""
    if intent.relation is not None:
        resolver = matrix(read)
        phrases = [p for p in phrases_along(intent) if resolver.anchor_of(p) is not None]
        if not phrases:
            return None
        # The same name may stand twice (a file's name in the list and on
        # its tab): the anchor is the first with such a control in place.
        # Beside a control that holds its own (a tab and its close icon) is
        # first of all inside it.
        anchors = resolver.anchors_of(phrases[0])
        beside = along_row(intent.relation)
        placed: list[Record] = []
        for anchor in anchors:
            placed = [r for r in pool if (beside and _holds(anchor, r))
                      or any(resolver.lies_in(p, r["bounding_box"], anchor) for p in phrases)]
            if placed:
                break
        else:
            anchor = anchors[0]
        pool = sorted(placed, key=lambda r: (not (beside and _holds(anchor, r)), _distance(r, anchor["element"])))
        where = f' {intent.relation} "{anchor["text"]}"'
    if intent.ordinal is None and intent.relation is None and len(pool) > 1:
        # Of several, the one a click can reach: a dialog's cross over the
        # page's own.
        pool = _reachable(pool, page)
    wanted = intent.ordinal or 1
    if not pool or (intent.ordinal is None and intent.relation is None and len(pool) > 1) or wanted > len(pool):
        return None
    record = pool[wanted - 1]
    which = f"the {ORDINAL_NAMES[wanted]}" if intent.ordinal else ("the nearest" if where else "the only")
    return Choice(LAYOUT if where else TEXT, record=record, candidates=pool,
                  reason=f'{describe(record)} is {which} {what} "{intent.name}"{where}')


def _reachable(pool: list[Record], page: Any) -> list[Record]:
    in_main = [r for r in pool if r.get("_frame") is None]
    asked = [[r.get("xpath"), *_centre(r)] for r in in_main]
    try:
        reached = page.main_frame.evaluate(page_script("uncovered"), asked)
    except Error:  # the page changed: the next attempt reads again
        return pool
    return [r for r, ok in zip(in_main, reached) if ok] + [r for r in pool if r.get("_frame") is not None]


def _centre(record: Record) -> tuple[float, float]:
    box = record.get("bounding_box") or {}
    return box.get("x", 0) + box.get("width", 0) / 2, box.get("y", 0) + box.get("height", 0) / 2


def _holds(anchor: Any, record: Record) -> bool:
    """Whether the record lies inside the anchor, a control of the page (a
    text holds no control)."""
    element = anchor["element"]
    if anchor.get("is_anchor_only") or not element.get("xpath") or element.get("_frame") != record.get("_frame"):
        return False
    return str(record.get("xpath") or "").startswith(str(element["xpath"]) + "/")


def _distance(record: Record, anchor: Any) -> float:
    (cx, cy), (ax, ay) = _centre(record), _centre(anchor)
    return abs(cx - ax) + abs(cy - ay)
