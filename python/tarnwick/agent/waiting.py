"""Auto-wait: a step retries until it succeeds or its time is up."""

from __future__ import annotations

import time
from typing import Any, Iterator

# Pauses between attempts, in seconds: quick at first, for pages that are
# about to settle, then steady.
_PAUSES = (0.05, 0.1, 0.2, 0.25)
# The least time an action gets, even when reading the page used up the
# step's time: a ready element still takes a few frames to click.
ACTION_FLOOR = 0.5


class Deadline:
    def __init__(self, seconds: float):
        self.seconds = seconds
        self._end = time.monotonic() + seconds

    def remaining(self) -> float:
        return max(0.0, self._end - time.monotonic())

    def expired(self) -> bool:
        return time.monotonic() >= self._end

    def ms(self, least: float = 0.001) -> float:
        """Milliseconds for one browser call: the time left, at least `least`
        seconds, never zero (which Playwright reads as "no limit")."""
        return float(max(1, round(max(least, self.remaining()) * 1000)))

    def action_ms(self) -> float:
        """An action waits for its element to be ready within the step's time
        (Playwright's actionability checks), and for a navigation it starts
        to commit."""
        return self.ms(min(ACTION_FLOOR, self.seconds))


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
