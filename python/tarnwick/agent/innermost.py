"""The control behind a wrapper.

Component libraries wrap every control in elements of their own: a field's
frame holds its label and its input, a card holds its button, a row of
options holds its check boxes. Such a wrapper may carry the control's name
too (a label given to the frame), and a page read can find it first; but a
person types into the input and clicks the button. When the chosen element
is no control itself and holds controls of what the step needs, the one
among them that bears the step's name is taken, else the only one there is.
A <label> is left as it is: clicking it is how a person ticks the box it
names.
"""

from __future__ import annotations

from dataclasses import replace
from typing import TYPE_CHECKING

from tarnwick.agent.kinds import ACTION_KINDS, describe, is_of_kind, kind_of
from tarnwick.agent.reading import PageRead, Record

if TYPE_CHECKING:
    from tarnwick.agent.intent import Intent
    from tarnwick.agent.policy import Choice

_NATIVE = frozenset({"input", "select", "textarea", "button", "a", "label", "option"})

# What a click means when the step names no kind.
_CLICKED = frozenset({"button", "link", "checkbox", "radio", "switch", "tab", "option", "menu item", "dropdown"})

_NAMES = ("aria-label", "_label", "title", "value", "placeholder")


def innermost(choice: Choice, intent: Intent, read: PageRead) -> Choice:
    record = choice.record
    if record is None or str(record.get("tag") or "") in _NATIVE:
        return choice
    kinds = intent.kinds or ACTION_KINDS.get(intent.action) or _CLICKED
    held = [r for r in inside(record, read) if is_of_kind(r, kinds) and r.get("is_visible")]
    if not held:
        return choice
    named = [r for r in held if _bears(r, intent.name)]
    pool = named or held
    if len(pool) != 1:
        return choice
    control = pool[0]
    reason = f"{choice.reason}; the {kind_of(control)} inside it is {describe(control)}"
    return replace(choice, record=control, reason=reason)


def inside(record: Record, read: PageRead) -> list[Record]:
    """The read's elements within the record's element."""
    path = str(record.get("xpath") or "") + "/"
    frame = record.get("_frame")
    return [r for r in read.elements if r.get("_frame") == frame and str(r.get("xpath") or "").startswith(path)]


def _bears(record: Record, name: str) -> bool:
    """Whether the control shows or is labelled with the name, whole (a
    required field's label may end with an asterisk)."""
    wanted = " ".join(name.split()).lower()
    if not wanted:
        return False
    attrs = record.get("attributes") or {}
    texts = [record.get("text")] + [attrs.get(a) for a in _NAMES]
    return any(" ".join(str(t).split()).lower().rstrip("*").strip() == wanted for t in texts if t)
