"""Auto-wait: a step retries until it succeeds or its time is up."""

from __future__ import annotations

import time
from typing import Any, Iterator

# Pauses between attempts, in seconds: quick at first, for pages that are
# about to settle, then steady.
_PAUSES = (0.05, 0.1, 0.2, 0.25)
# The longest a single action may wait on its element before the page is read
# again, so that a better match appearing meanwhile is seen; and the least it
# gets, even when reading the page used up the step's time, since a ready
# element still takes a few frames to click.
ACTION_SLICE = 1.0
ACTION_FLOOR = 0.5


class Deadline:
    def __init__(self, seconds: float):
        self.seconds = seconds
        self._end = time.monotonic() + seconds

    def remaining(self) -> float:
        return max(0.0, self._end - time.monotonic())

    def expired(self) -> bool:
        return time.monotonic() >= self._end

    def slice_ms(self, longest: float = ACTION_SLICE, least: float = 0.001) -> float:
        """Milliseconds for one browser call: the time left, at most `longest`
        and at least `least` seconds, never zero (which Playwright reads as
        "no limit")."""
        seconds = max(least, min(self.remaining(), longest))
        return float(max(1, round(seconds * 1000)))

    def action_ms(self) -> float:
        return self.slice_ms(ACTION_SLICE, min(ACTION_FLOOR, self.seconds) or 0.001)


def attempts(page: Any, deadline: Deadline) -> Iterator[int]:
    """Yields 0, 1, 2, … with a pause between attempts; stops when the time
    is up, after at least one attempt. The pause lets the page's events (a
    dialog, a navigation) arrive."""
    n = 0
    while True:
        yield n
        n += 1
        if deadline.expired():
            return
        pause = min(_PAUSES[min(n, len(_PAUSES)) - 1], deadline.remaining())
        page.wait_for_timeout(pause * 1000)
