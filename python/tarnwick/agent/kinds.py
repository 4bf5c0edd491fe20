"""Kinds of element: what a step's kind word asks for, what a record is, and
how a record is named in messages (`button "Log in"`).

A kind word is a preference, never a filter: "click Login button" takes the
button among the elements named "Login", but a link styled as a button is
still clicked when it is the only "Login" there is.
"""

from __future__ import annotations

from typing import Any, Mapping

Record = Mapping[str, Any]

# Kind word (one or two words, lower case) -> the kinds it accepts.
KIND_WORDS: dict[str, frozenset[str]] = {
    "button": frozenset({"button"}),
    "btn": frozenset({"button"}),
    "link": frozenset({"link"}),
    "anchor": frozenset({"link"}),
    "checkbox": frozenset({"checkbox", "switch"}),
    "check box": frozenset({"checkbox", "switch"}),
    "radio": frozenset({"radio"}),
    "radio button": frozenset({"radio"}),
    "switch": frozenset({"switch", "checkbox"}),
    "toggle": frozenset({"switch", "checkbox"}),
    "field": frozenset({"field"}),
    "input": frozenset({"field"}),
    "textbox": frozenset({"field"}),
    "text box": frozenset({"field"}),
    "text field": frozenset({"field"}),
    "textarea": frozenset({"field"}),
    "box": frozenset({"field", "checkbox"}),
    "dropdown": frozenset({"dropdown"}),
    "drop-down": frozenset({"dropdown"}),
    "select": frozenset({"dropdown"}),
    "combobox": frozenset({"dropdown"}),
    "tab": frozenset({"tab"}),
    "image": frozenset({"image"}),
    "icon": frozenset({"image", "button"}),
    "img": frozenset({"image"}),
    "picture": frozenset({"image"}),
    "option": frozenset({"option"}),
    "menu item": frozenset({"menu item"}),
}

# ARIA roles that name a kind outright.
_ROLE_KINDS = {
    "button": "button",
    "link": "link",
    "checkbox": "checkbox",
    "menuitemcheckbox": "checkbox",
    "radio": "radio",
    "menuitemradio": "radio",
    "switch": "switch",
    "tab": "tab",
    "combobox": "dropdown",
    "listbox": "dropdown",
    "textbox": "field",
    "searchbox": "field",
    "spinbutton": "field",
    "menuitem": "menu item",
    "option": "option",
    "img": "image",
}

_BUTTON_INPUT_TYPES = {"submit", "button", "reset", "image"}

# Kind -> the ARIA roles the browser's own lookup tries for it.
KIND_ROLES: dict[str, tuple[str, ...]] = {
    "button": ("button",),
    "link": ("link",),
    "checkbox": ("checkbox", "menuitemcheckbox"),
    "switch": ("switch",),
    "radio": ("radio", "menuitemradio"),
    "field": ("textbox", "searchbox", "spinbutton", "combobox"),
    "dropdown": ("combobox", "listbox"),
    "tab": ("tab",),
    "image": ("img",),
    "option": ("option",),
    "menu item": ("menuitem",),
}


def split_kind(target: str) -> tuple[str, frozenset[str]]:
    """(name, kinds): the target without a kind word at its end (or, failing
    that, its start), and the kinds that word accepts; no kind word gives
    (target, empty set). A target that is only a kind word keeps it as name."""
    words = target.split()
    lowered = [w.lower() for w in words]
    for size in (2, 1):
        if len(words) > size:
            tail = " ".join(lowered[-size:])
            if tail in KIND_WORDS:
                return " ".join(words[:-size]), KIND_WORDS[tail]
    for size in (2, 1):
        if len(words) > size:
            head = " ".join(lowered[:size])
            if head in KIND_WORDS:
                return " ".join(words[size:]), KIND_WORDS[head]
    if len(words) in (1, 2) and " ".join(lowered) in KIND_WORDS:
        return "", KIND_WORDS[" ".join(lowered)]
    return target.strip(), frozenset()


def kind_of(record: Record) -> str:
    """The kind of a page-read record: "button", "link", "field", "checkbox",
    …, or its tag for anything else ("div", "span", "h2")."""
    attrs = record.get("attributes") or {}
    role = str(attrs.get("role") or "").strip().lower()
    if role in _ROLE_KINDS:
        return _ROLE_KINDS[role]
    tag = str(record.get("tag") or "")
    if tag == "input":
        input_type = str(attrs.get("type") or "text").lower()
        if input_type in _BUTTON_INPUT_TYPES:
            return "button"
        if input_type in ("checkbox", "radio"):
            return input_type
        return "field"
    if tag == "textarea" or record.get("is_editable_field"):
        return "field"
    if tag == "select":
        return "dropdown"
    if tag == "a":
        return "link"
    if tag == "img":
        return "image"
    return tag or "element"


_NAMING_ATTRIBUTES = ("aria-label", "_label", "placeholder", "title", "alt", "value", "name", "id")


def name_of(record: Record) -> str:
    """What a person would call the element: its text, else its label or
    other naming attribute (a dropdown's text is its options, so its label
    comes first)."""
    attrs = record.get("attributes") or {}
    text = " ".join(str(record.get("text") or "").split())
    candidates = [str(attrs.get(key) or "").strip() for key in _NAMING_ATTRIBUTES]
    if kind_of(record) == "dropdown":
        candidates = candidates[:2] + [text] + candidates[2:]
    else:
        candidates.insert(0, text)
    return next((c[:80] for c in candidates if c), "")


def describe(record: Record) -> str:
    """`button "Log in"`, `field "Username"`, `div` (nameless)."""
    name = name_of(record)
    kind = kind_of(record)
    return f'{kind} "{name}"' if name else kind
