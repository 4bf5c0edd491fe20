"""Steps that act on the page rather than on one element: navigate, press,
sendkeys, wait and the dialog steps. Each returns what it did, in words, or
raises ActionProblem."""

from __future__ import annotations

import re
from typing import Any
from urllib.parse import urljoin, urlsplit

from playwright.sync_api import Error, Page, TimeoutError

from tarnwick.agent import browser_errors
from tarnwick.agent.actions import ActionProblem
from tarnwick.agent.dialogs import ArmedAnswer, DialogWatcher, SeenDialog
from tarnwick.agent.waiting import Deadline

# Key names as people write them -> Playwright's names.
_KEY_NAMES = {
    name.lower(): name
    for name in (
        "Enter", "Tab", "Escape", "Backspace", "Delete", "Insert", "Space", "Home", "End",
        "PageUp", "PageDown", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
        "Shift", "Control", "Alt", "Meta", "ControlOrMeta", "CapsLock",
        *(f"F{n}" for n in range(1, 13)),
    )
}  # fmt: skip
_KEY_NAMES.update(
    {
        "esc": "Escape", "return": "Enter", "del": "Delete", "ctrl": "Control", "cmd": "Meta",
        "command": "Meta", "option": "Alt", "up": "ArrowUp", "down": "ArrowDown",
        "left": "ArrowLeft", "right": "ArrowRight", "pgup": "PageUp", "pgdn": "PageDown",
        "spacebar": "Space",
    }
)  # fmt: skip


def key_name(key: str) -> str | None:
    """Playwright's name of a key or combination ("ctrl+a" -> "Control+a"),
    or None when `key` is not one."""
    parts = key.split("+") if key != "+" else ["+"]
    named = []
    for part in parts:
        if part.lower() in _KEY_NAMES:
            named.append(_KEY_NAMES[part.lower()])
        elif len(part) == 1:
            named.append(part)
        else:
            return None
    return "+".join(named)


def navigate(page: Page, base_url: str | None, target: str, timeout_ms: float) -> str:
    address = target.strip()
    if not urlsplit(address).scheme:
        base = base_url or (page.url if page.url != "about:blank" else None)
        if base is None:
            raise ActionProblem(
                f'cannot open the relative address "{address}": set URL in tarnwick.web.config.py '
                "or pass url= to WebAgent",
                final=True,
            )
        address = urljoin(base, address)
    try:
        response = page.goto(address, timeout=timeout_ms)
    except TimeoutError:
        raise ActionProblem(f"{address} did not load within {timeout_ms / 1000:g} s", final=True) from None
    except Error as e:
        raise ActionProblem(f"could not open {address}: {browser_errors.first_line(e)}", final=True) from None
    status = f" ({response.status})" if response is not None and response.status >= 400 else ""
    return f"opened {page.url}{status}"


def _press(page: Page, dialogs: DialogWatcher, name: str, timeout_ms: float) -> None:
    """Presses a key on the focused element, through its handle, so that a
    navigation the key starts (Enter in a form) is waited for as a click's
    is; with nothing focused, on the page."""
    focused = page.evaluate_handle("document.activeElement").as_element()
    if focused is None or focused.evaluate("el => el === document.body"):
        dialogs.perform(page.keyboard, "press", name)
    else:
        dialogs.perform(focused, "press", name, timeout=timeout_ms)


def press(page: Page, dialogs: DialogWatcher, key: str, timeout_ms: float) -> str:
    name = key_name(key.strip())
    if name is None:
        raise ActionProblem(f'"{key}" is not a key name (such as Enter, Tab, Escape, ArrowDown, Control+A)', final=True)
    _press(page, dialogs, name, timeout_ms)
    return f"pressed {name}"


def sendkeys(page: Page, dialogs: DialogWatcher, keys: str, timeout_ms: float) -> str:
    """Key combinations ("Control+A", "Shift+Tab Enter") are pressed in turn;
    any other text is typed."""
    tokens = keys.split()
    names = [key_name(t) for t in tokens]
    if tokens and all(names) and any("+" in t or t.lower() in _KEY_NAMES for t in tokens):
        for name in names:
            _press(page, dialogs, str(name), timeout_ms)
        return "pressed " + " ".join(str(n) for n in names)
    dialogs.perform(page.keyboard, "type", keys)
    return f'typed "{keys}"'


def wait(page: Page, milliseconds: str, validation_issue: str | None) -> str:
    if validation_issue is not None or not re.fullmatch(r"[0-9]+", milliseconds):
        raise ActionProblem(validation_issue or f"wait needs milliseconds, not {milliseconds!r}", final=True)
    page.wait_for_timeout(int(milliseconds))
    return f"waited {int(milliseconds)} ms"


def answer_dialog(dialogs: DialogWatcher, answer: ArmedAnswer, deadline: Deadline) -> str:
    """Answers the open dialog; with none open, arms the answer for the next
    one (a step written before the action that opens it)."""
    if dialogs.open_dialog is not None:
        seen = dialogs.answer(answer.accept)
        return f'{seen.outcome} {seen.type} "{seen.message}"'
    earlier = dialogs.armed
    if earlier is not None and not dialogs.wait_for_dialog(deadline.remaining()):
        raise ActionProblem(f"the answer armed by {unused(earlier)} is still waiting for a dialog", final=True)
    dialogs.arm(answer)
    return f"will {'accept' if answer.accept else 'dismiss'} the next dialog"


def unused(answer: ArmedAnswer) -> str:
    """The step that armed an answer, as a failure names it."""
    where = f" ({answer.location})" if answer.location else ""
    return f'"{answer.step}"{where}'


def verify_dialog(dialogs: DialogWatcher, expected: str, since: int, deadline: Deadline) -> str:
    """The open dialog says `expected` (as part of its message, ignoring case
    and spacing); failing an open one, the last dialog since the step
    numbered `since` (answered by an armed answer, or without a step);
    failing that, the next dialog to open within the step's time."""
    seen: SeenDialog | None = dialogs.open_dialog
    if seen is None:
        recent = dialogs.seen[since:]
        if recent or dialogs.wait_for_dialog(deadline.remaining()):
            seen = dialogs.seen[-1]
    if seen is None:
        raise ActionProblem(f"no dialog opened within {deadline.seconds:g} s")
    if _squeezed(expected) not in _squeezed(seen.message):
        raise ActionProblem(f'expected a dialog saying "{expected.strip()}", the {seen.type} says "{seen.message}"')
    return f'the {seen.type} says "{seen.message}"'


def _squeezed(text: str) -> str:
    return " ".join(text.split()).casefold()
