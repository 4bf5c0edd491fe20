"""Kinds of element: what a step's kind word asks for, what a record is, and
how a record is named in messages (`button "Log in"`).

A kind word is a preference, never a filter: "click Login button" takes the
button among the elements named "Login", but a link styled as a button is
still clicked when it is the only "Login" there is.
"""

from __future__ import annotations

from typing import Any, Mapping

from tarnwick.engine.core import vocabulary

Record = Mapping[str, Any]

# Kind word (one or two words, lower case) -> the kinds it accepts, from the
# vocabulary. A kind's own word comes first among the words for it: messages
# name a kind by the first word that asks for it.
KIND_WORDS: dict[str, frozenset[str]] = {
    k.word: k.kinds
    for k in sorted(vocabulary.kind_words(), key=lambda k: k.word not in k.kinds)
    if k.kinds
}

# ARIA role -> the kind it names outright.
_ROLE_KINDS: dict[str, str] = {r.role: r.kind for r in vocabulary.roles()}

# What each element action can act on, preferred like a kind word.
ACTION_KINDS = {"type": frozenset({"field", "editor"}), "select": frozenset({"dropdown"})}

_BUTTON_INPUT_TYPES = {"submit", "button", "reset", "image"}

# Kind -> the ARIA roles the browser's own lookup tries for it; a field is
# anything a type step acts on.
KIND_ROLES: dict[str, tuple[str, ...]] = {
    kind: tuple(r.role for r in vocabulary.roles() if (r.typeable if kind == "field" else r.kind == kind))
    for kind in _ROLE_KINDS.values()
}


def kind_of(record: Record) -> str:
    """The kind of a page-read record: "button", "link", "field", "checkbox",
    …, or its tag for anything else ("div", "span", "h2")."""
    attrs = record.get("attributes") or {}
    role = str(attrs.get("role") or "").strip().lower()
    tag = str(record.get("tag") or "")
    if "contenteditable" in attrs or (role == "textbox" and tag not in ("input", "textarea")):
        # Editable content that is no form field: a rich-text or code editor.
        return "editor"
    if role in _ROLE_KINDS:
        return _ROLE_KINDS[role]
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


def kind_word(kinds: frozenset[str]) -> str | None:
    """The word that names these kinds in messages: the first that asks
    for exactly them."""
    return next((word for word, accepted in KIND_WORDS.items() if accepted == kinds), None)


# A link or a button in a header cell of a table is the column header a
# person clicks (to sort by it): the cell itself is rarely what takes the
# click.
_HEADER_CELL = ("/thead[", "/th[")


def is_of_kind(record: Record, kinds: frozenset[str]) -> bool:
    """Whether the record is one of `kinds`."""
    kind = kind_of(record)
    if kind in kinds:
        return True
    if kind not in ("link", "button"):
        return False
    if "menu item" in kinds:
        # Many menus are lists of plain links and buttons: a person calls
        # each an item all the same.
        return True
    path = str(record.get("xpath") or "")
    return "column header" in kinds and any(cell in path for cell in _HEADER_CELL)


_NAMING_ATTRIBUTES = ("aria-label", "_label", "placeholder", "title", "alt", "value", "name", "id", "_icon")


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
