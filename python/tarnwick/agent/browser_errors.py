"""What a Playwright error means to a step.

Playwright raises a few classes (`Error`, `TimeoutError`, and for a page,
context or browser that went away `TargetClosedError`) and says the rest in
its messages. Each meaning is decided here, by class first and by the
message only where Playwright gives no class for it:

- closed: the page, its context or the browser is gone (or crashed);
- stale: the element was detached, or its document replaced;
- interrupted: a navigation replaced the document under a call;
- not fillable: the element takes no text (fill refuses it);
- action done: the action happened and only what it started (a navigation,
  the page's handling of it) outlasted the step;
- not actionable: why an action timed out, from Playwright's call log.
"""

from __future__ import annotations

import re

from playwright._impl import _errors as playwright_errors
from playwright.sync_api import Error, TimeoutError

# Raised by Playwright though its sync API does not export it; where a
# version lacks it, the messages decide.
_TARGET_CLOSED: type | None = getattr(playwright_errors, "TargetClosedError", None)


def _says(error: BaseException, *phrases: str) -> bool:
    text = str(error)
    return any(phrase in text for phrase in phrases)


def closed(error: BaseException) -> bool:
    """The page, its context or the browser is gone."""
    if _TARGET_CLOSED is not None and isinstance(error, _TARGET_CLOSED):
        return True
    return isinstance(error, Error) and (
        _says(error, "has been closed", "Target closed") or "crashed" in str(error).lower()
    )


def stale(error: BaseException) -> bool:
    """The element is no longer in the page: read it again."""
    return isinstance(error, Error) and _says(error, "not attached", "Execution context was destroyed")


def interrupted(error: BaseException) -> bool:
    """A navigation replaced the document while the browser answered (said
    in the first line: a call log may mention navigations it waited for)."""
    what = first_line(error)
    return isinstance(error, Error) and ("destroyed" in what or "navigat" in what)


def not_fillable(error: BaseException) -> bool:
    """The element takes no text: fill refused it."""
    return isinstance(error, Error) and _says(error, "Element is not an <input>", "cannot be filled")


_ACTION_DONE = re.compile(r"- \w+ action done")
_ACTION_UNDER_WAY = re.compile(r"- performing \w+ action\s*$")


def action_done(error: BaseException) -> bool:
    """The action happened: only the navigation it started outlasted the
    step, or the page was still handling its input (a click whose handler
    builds a whole panel) when the step's time ran out. Trying again would
    act twice."""
    if not isinstance(error, TimeoutError):
        return False
    log = str(error)
    return bool(_ACTION_DONE.search(log) or _ACTION_UNDER_WAY.search(log))


_INTERCEPTS = re.compile(r"(<.*?>.*?) intercepts pointer events")

# The last waiting reason of Playwright's call log -> what it means.
_NOT_READY = (
    ("element is not enabled", "is disabled"),
    ("element is not editable", "is read-only"),
    ("element is not visible", "is not visible"),
    ("element is not stable", "keeps moving"),
    ("element is outside of the viewport", "is outside the page"),
)


# What a timed-out action says when Playwright's log gives no reason (a short
# try on a busy machine ends before Playwright learns one).
NO_REASON = "did not become ready in time"


def why_not_actionable(error: BaseException, name: str) -> str:
    """Why an action on the element `name` timed out, from Playwright's call log."""
    log = str(error)
    covered = _INTERCEPTS.findall(log)
    if covered:
        return f"{name} is covered by {covered[-1]}"
    for marker, reason in _NOT_READY:
        if marker in log:
            return f"{name} {reason}"
    return f"{name} {NO_REASON}"


def first_line(error: BaseException) -> str:
    """The line of an error that says what failed (Playwright's messages end
    in a call log)."""
    text = str(error).strip()
    return text.splitlines()[0] if text else type(error).__name__
