"""A bound on how long the browser may take to answer.

Playwright's actions have timeouts, but reading a page (a script evaluated in
it, or element after element) does not: a page whose own script loops
forever never answers, and the call would wait for ever. Within `bounded`,
an alarm interrupts any browser call that outlives the bound with
PageStuck. It works in the main thread, where pytest runs tests; elsewhere
the bound is not kept.
"""

from __future__ import annotations

import contextlib
import signal
import threading
import time
from typing import Iterator


class PageStuck(BaseException):
    """The browser did not answer in time. A BaseException, so that no
    per-element guard of the page reader mistakes it for one failing
    element and goes on asking."""


# After the first alarm, it rings again at this interval until the bound is
# left, in case the first one was swallowed on its way up.
_REPEAT = 0.25


def _ring(signum: int, frame: object) -> None:
    raise PageStuck()


@contextlib.contextmanager
def bounded(seconds: float) -> Iterator[None]:
    if seconds <= 0 or threading.current_thread() is not threading.main_thread():
        yield
        return
    previous_handler = signal.signal(signal.SIGALRM, _ring)
    previous_delay, previous_interval = signal.setitimer(signal.ITIMER_REAL, seconds, _REPEAT)
    started = time.monotonic()
    try:
        yield
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous_handler)
        if previous_delay:
            # Someone else's alarm (pytest-timeout, say) keeps its time.
            left = max(previous_delay - (time.monotonic() - started), 0.001)
            signal.setitimer(signal.ITIMER_REAL, left, previous_interval)
