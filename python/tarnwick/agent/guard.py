"""A bound on how long the browser may take to answer.

Playwright's actions have timeouts, but reading a page (a script evaluated in
it, or element after element) does not: a page whose own script loops
forever never answers, and the call would wait for ever. Within `bounded`,
an alarm interrupts any browser call that outlives the bound with
PageStuck. It works in the main thread, where pytest runs tests; elsewhere
the bound is not kept.

Slow is not stuck. On a busy machine one try of a step (a read, a cascade of
lookups) can outlast the step's time while the browser answers call after
call; a bound may be `patient` with such work: past it, the alarm waits
while the browser keeps answering (the agent marks each answer with
`answered`) and interrupts only a call that stays unanswered for SILENCE
seconds. An interrupted call is still not a stuck page: `answers` then asks
the page a trivial question, which a page whose script never ends, or a
frozen browser server, does not answer either.
"""

from __future__ import annotations

import contextlib
import signal
import threading
import time
from typing import Any, Callable, Iterator

from playwright.sync_api import Error

from tarnwick.agent import browser_errors


class PageStuck(BaseException):
    """The browser did not answer in time. A BaseException, so that no
    per-element guard of the page reader mistakes it for one failing
    element and goes on asking."""


# How long past a step's own time its browser calls may go on: a try under
# way when the time ran out finishes (its Playwright timeouts fire first).
OVERRUN = 2.0
# How long one call may stay unanswered before the page is asked whether it
# answers at all: more than a busy machine makes of any one read or lookup.
SILENCE = 3.0
# How long an interrupted page then has to answer a trivial question.
PROBE = 2.0
# However patient a bound, past it by this much the call is interrupted.
_PATIENCE_LIMIT = 60.0

# After the first alarm, it rings again at this interval until the bound is
# left, in case the first one was swallowed on its way up (or, for a patient
# bound, to look again whether the browser still answers).
_REPEAT = 0.25

_last_answer = time.monotonic()
_patience: Callable[[], bool] | None = None


def answered() -> None:
    """The browser just answered a call: it is working, however slowly."""
    global _last_answer
    _last_answer = time.monotonic()


def silence() -> float:
    """Seconds since the browser last answered."""
    return time.monotonic() - _last_answer


def _ring(signum: int, frame: object) -> None:
    if _patience is not None and _patience():
        return
    raise PageStuck()


@contextlib.contextmanager
def bounded(seconds: float, patient: Callable[[], bool] | None = None) -> Iterator[None]:
    """Interrupts the block with PageStuck once it has run `seconds`; with
    `patient`, only when `patient()` says false, or the browser has been
    silent for SILENCE seconds, or the patience limit has passed."""
    global _patience
    if seconds <= 0 or threading.current_thread() is not threading.main_thread():
        yield
        return
    previous_handler = signal.signal(signal.SIGALRM, _ring)
    previous_delay, previous_interval = signal.setitimer(signal.ITIMER_REAL, seconds, _REPEAT)
    started = time.monotonic()
    previous_patience = _patience
    if patient is not None:
        last = started + seconds + _PATIENCE_LIMIT
        _patience = lambda: silence() < SILENCE and time.monotonic() < last and patient()  # noqa: E731
    else:
        _patience = None
    answered()
    try:
        yield
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous_handler)
        _patience = previous_patience
        if previous_delay:
            # Someone else's alarm (pytest-timeout, say) keeps its time.
            left = max(previous_delay - (time.monotonic() - started), 0.001)
            signal.setitimer(signal.ITIMER_REAL, left, previous_interval)


def answers(page: Any, within: float = PROBE) -> bool:
    """Whether the page's main document answers a trivial script within
    `within` seconds. Errors of a closed page reach the caller; a document
    replaced under the probe (a navigation under way) is a page that answers."""
    try:
        with bounded(within):
            page.main_frame.evaluate("1")
        return True
    except PageStuck:
        return False
    except Error as e:
        if browser_errors.closed(e):
            raise
        return True
