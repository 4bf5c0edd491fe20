"""Auto-wait: a step retries until it succeeds or its time is up.

Time running out and a page that does not answer are told apart: a try
under way when the step's time runs out may finish (on a busy machine a read
or a lookup takes a while), and the step then fails with what its last
complete try found. Only a browser call that stays unanswered, with a page
that then does not answer a trivial question either, makes a stuck page
(see guard.py).
"""

from __future__ import annotations

import time
from typing import Any, Iterator

from tarnwick.agent.guard import answered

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


class Attempts:
    """The tries of one step: iterating yields 0, 1, 2, … with a pause
    between tries, and stops when the time is up, after at least one try.
    The pause lets the page's events (a dialog, a navigation) arrive.

    A try that fails says why (`failed`); the step, when its time runs out
    (or a try is cut short), reports the last complete try's reason."""

    def __init__(self, page: Any, deadline: Deadline):
        self._page = page
        self.deadline = deadline
        self.finished = 0  # tries that came to an end
        self.problem = ""  # why the last of them failed
        self.level: str | None = None  # the resolver that answered it
        self._hurry = False

    def failed(self, problem: str, level: str | None = None) -> None:
        self.finished += 1
        self.problem, self.level = problem, level
        answered()

    def hurry(self) -> None:
        """The next try starts at once: the page just replaced its document
        (a navigation, a reload), and the new one is there to be read."""
        self._hurry = True

    def __iter__(self) -> Iterator[int]:
        n = 0
        while True:
            yield n
            n += 1
            if self.deadline.expired():
                return
            if self._hurry:
                self._hurry = False
                continue
            pause = min(_PAUSES[min(n, len(_PAUSES)) - 1], self.deadline.remaining())
            self._page.wait_for_timeout(pause * 1000)

    def summary(self) -> str:
        """Why the step failed: the last try's reason, and how long it waited."""
        return f"{self.problem or 'no try finished in time'} (waited {self.deadline.seconds:g} s)"
