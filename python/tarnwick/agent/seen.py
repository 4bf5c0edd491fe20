"""The page read as a person sees it, from one page script a frame
(seen.js): fields by the value they show, for checks; and for element
steps, the controls the page read does not take (an editor, a slider drawn
by a component library, a calendar's day) and the names of icon-only
controls as their icon set calls the icon.

A check sees every field by the value it shows.

The page read keeps a list's text as the text of all its options, and the
text of a cell that holds the list likewise; a text field's value is in no
text element at all. A person reads neither way: a list shows its selected
option, a text field or text area shows what it holds. A check compares
with what a person reads, so before it looks, each field's record takes
the value the field shows now (one page script a frame: a value typed since
the read counts), a text around a list reads the chosen option in place of
all of them, and every text field that holds a value shows it as a text of
its own, where the field is drawn ("the text next to Title" is the title in
its input box; "verify Crash on save is present" finds it there). Texts
kept for screen readers only are not seen, an empty field's placeholder is
a label a check may start from, and a required field's label is read
without its asterisk.
"""

from __future__ import annotations

from typing import Any, cast

from playwright.sync_api import Error

from tarnwick.agent.reading import PageRead, Record
from tarnwick.agent.scripts import page_script
from tarnwick.engine.browser.pagereader import INTERACTABLE_SELECTOR
from tarnwick.records import ElementDescriptor, TextElement

_Key = tuple[int | None, str]  # (the record's frame, its element path)


def as_shown(read: PageRead, page: Any) -> PageRead:
    values, chosen = _shown_values(read, page)
    elements: list[ElementDescriptor] = []
    fields: list[tuple[Record, str]] = []  # (field as read, the value it shows)
    for record in read.elements:
        value = values.get(record_key(record))
        if value is None or record.get("tag") not in ("select", "input", "textarea"):
            elements.append(record)
            continue
        elements.append(cast(ElementDescriptor, {**record, "text": value}))
        fields.append((record, value))
    lists = _lists_by_holder(fields)
    texts = [_as_read(_with_values_shown(text, lists)) for text in read.texts if not _visually_hidden(text)]
    texts = _chosen_as_one(texts, chosen)
    texts += [_value_as_text(record, value) for record, value in fields if _reads_as_text(record, value)]
    texts += [_placeholder_as_text(record) for record, value in fields if _placeholder_shown(record, value)]
    return PageRead(elements, texts, read.frames)


def with_controls(read: PageRead, page: Any) -> PageRead:
    """The read and the controls it does not take, for element steps; the
    elements inside an open popup are marked `_in_popup`. A one-call read
    brings both along (reading.py); another read asks the page."""
    controls: list[ElementDescriptor] = []
    popups: set[_Key] = set()
    for index, (key, frame) in enumerate(_frames(read, page)):
        # What the read brought along, or the page's answer now.
        seen = (read.seen[index] if index < len(read.seen) else None) or _look(frame)
        for record in seen["controls"]:
            if key is not None:
                record["_frame"] = key
            controls.append(record)
        popups |= {(key, path) for path in seen["popups"]}
    if not controls and not popups:
        return read
    # An element the read holds already (a clickable icon's wrapper) is
    # not added twice: it only takes the icon's name.
    icons = {record_key(c): c["attributes"]["_icon"] for c in controls if "_icon" in c["attributes"]}
    known = {record_key(r) for r in read.elements}
    elements = [_marked(_with_icon(r, icons), popups) for r in read.elements]
    elements += [_marked(c, popups) for c in controls if record_key(c) not in known]
    return PageRead(elements, read.texts, read.frames)


def _with_icon(record: ElementDescriptor, icons: dict[_Key, str]) -> ElementDescriptor:
    icon = icons.get(record_key(record))
    if icon is None:
        return record
    return cast(ElementDescriptor, {**record, "attributes": {**(record.get("attributes") or {}), "_icon": icon}})


def _marked(record: ElementDescriptor, popups: set[_Key]) -> ElementDescriptor:
    frame, path = record_key(record)
    if not any(frame == f and path.startswith(p + "/") for f, p in popups):
        return record
    return cast(ElementDescriptor, {**record, "_in_popup": True})


def record_key(record: Record) -> _Key:
    """Where a record is, as the page scripts' answers name it: its frame and path."""
    return record.get("_frame"), str(record.get("xpath") or "")


def _frames(read: PageRead, page: Any) -> list[tuple[int | None, Any]]:
    """Each frame with the key its records carry (None: the main one)."""
    frames = read.frames or [page.main_frame]
    return [(index if frame.parent_frame is not None else None, frame) for index, frame in enumerate(frames)]


def _look(frame: Any) -> dict[str, Any]:
    try:
        return dict(frame.evaluate(page_script("seen"), INTERACTABLE_SELECTOR))
    except Error:  # a frame gone since the read: it shows nothing now
        return {"values": [], "controls": [], "popups": [], "chosen": [], "labels": []}


def _shown_values(read: PageRead, page: Any) -> tuple[dict[_Key, str], dict[_Key, list[str]]]:
    """What each field shows, and the chosen items of each list box that
    shows several, under the key of the row that holds them."""
    values: dict[_Key, str] = {}
    chosen: dict[_Key, list[str]] = {}
    for key, frame in _frames(read, page):
        seen = _look(frame)
        for path, value in seen["values"]:
            values.setdefault((key, path), value)
        for path, items in seen.get("chosen", []):
            chosen.setdefault((key, path), [_squeezed(item) for item in items])
    return values, chosen


def list_labels(read: PageRead, page: Any) -> dict[_Key, list[str]]:
    """The texts of the <label>s that name each list, by (frame, element
    path): what the read brought along, or the page's answer now."""
    labels: dict[_Key, list[str]] = {}
    for index, (key, frame) in enumerate(_frames(read, page)):
        seen = (read.seen[index] if index < len(read.seen) else None) or _look(frame)
        for path, text in seen.get("labels") or []:
            labels.setdefault((key, path), []).append(_squeezed(text))
    return labels


def shown_values(read: PageRead, page: Any) -> dict[_Key, str]:
    """What each field of the read shows now, by (frame, element path)."""
    return _shown_values(read, page)[0]


def _chosen_as_one(texts: list[TextElement], chosen: dict[_Key, list[str]]) -> list[TextElement]:
    """A list box's chosen items (chips) as the one value they are: a text
    of the whole row, "Pears, Apples", in place of the text of each item.
    It is `_whole`: a check reads all of it, so "Pears" is not what the box
    shows when Apples is chosen too."""
    if not chosen:
        return texts
    out: list[TextElement] = []
    for text in texts:
        frame, path = record_key(text)
        row = next(((frame, p) for f, p in chosen if f == frame and path.startswith(p + "/")), None)
        if row is None:
            out.append(text)
        elif not any(record_key(t) == row for t in out):
            out.append(cast(TextElement, {**text, "xpath": row[1], "text": ", ".join(chosen[row]),
                                          "bounding_box": _row_box(texts, row), "_whole": True}))
    return out


def _row_box(texts: list[TextElement], row: _Key) -> dict[str, float]:
    """The box around the row's item texts."""
    frame, path = row
    boxes = [t["bounding_box"] for t in texts
             if record_key(t)[0] == frame and str(t.get("xpath") or "").startswith(path + "/") and t.get("bounding_box")]
    left, top = min(b["x"] for b in boxes), min(b["y"] for b in boxes)
    right, bottom = max(b["x"] + b["width"] for b in boxes), max(b["y"] + b["height"] for b in boxes)
    return {"x": left, "y": top, "width": right - left, "height": bottom - top}


def _squeezed(text: Any) -> str:
    return " ".join(str(text or "").split())


_Lists = dict[_Key, list[tuple[Record, str]]]


def _lists_by_holder(fields: list[tuple[Record, str]]) -> _Lists:
    """The lists among the fields, under the key of every element that
    holds them (each ancestor path of theirs), in page order: a text finds
    the lists inside it in one look, not by going through every field."""
    holders: _Lists = {}
    for record, value in fields:
        if record.get("tag") != "select":
            continue
        frame, path = record_key(record)
        for end, char in enumerate(path):
            if char == "/":
                holders.setdefault((frame, path[:end]), []).append((record, value))
    return holders


def _with_values_shown(text: TextElement, lists: _Lists) -> TextElement:
    """The text of an element that holds lists, with each list's options
    replaced by the option it shows."""
    inside = lists.get(record_key(text))
    if not inside:
        return text
    shown = _squeezed(text.get("text"))
    for record, value in inside:
        options = _squeezed(record.get("text"))
        if options:
            shown = shown.replace(options, value, 1)
    return cast(TextElement, {**text, "text": shown})


def _visually_hidden(record: Record) -> bool:
    """A text kept for screen readers only, clipped to a pixel or none
    ("Current page status:" before a status badge): no one sees it."""
    box = record.get("bounding_box") or {}
    return bool(box) and (box.get("width", 0) <= 1 or box.get("height", 0) <= 1)


def _as_read(text: TextElement) -> TextElement:
    """A label as a person reads it: the asterisk that marks a required
    field is no part of its name ("Slug*" is the label Slug)."""
    said = str(text.get("text") or "")
    if not said.endswith("*") or not said.rstrip("*").strip():
        return text
    return cast(TextElement, {**text, "text": said.rstrip("*").rstrip()})


def _placeholder_shown(record: Record, value: str) -> bool:
    return not value and bool(record.get("is_visible")) and bool((record.get("attributes") or {}).get("placeholder"))


def _placeholder_as_text(record: Record) -> TextElement:
    """An empty field's placeholder, as a text a check may start from ("the
    text right of Email address"); kept under the field's own tag, so that
    it is never read as a value (it is a hint, not what the field holds)."""
    placeholder = str((record.get("attributes") or {}).get("placeholder"))
    return cast(TextElement, {**_value_as_text(record, placeholder), "tag": record.get("tag")})


def _reads_as_text(record: Record, value: str) -> bool:
    return record.get("tag") != "select" and bool(value.strip()) and bool(record.get("is_visible"))


def _value_as_text(record: Record, value: str) -> TextElement:
    # A text of its own, as the checks take texts: an inline run where the
    # field is drawn.
    shown: dict[str, Any] = {
        "tag": "span", "text": value, "has_direct_text": True,
        "attributes": record.get("attributes") or {}, "bounding_box": record.get("bounding_box"),
        "is_visible": True, "is_enabled": record.get("is_enabled", True), "xpath": record.get("xpath"),
    }
    if "_frame" in record:
        shown["_frame"] = record["_frame"]
    return cast(TextElement, shown)
