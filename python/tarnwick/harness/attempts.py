"""Tests run again (pytest-rerunfailures): every attempt keeps its own steps.

A failed attempt that will be run again is reported with the outcome
"rerun"; the test's result is its last attempt. The agent fixture stores
each attempt's steps under the same node id, the later replacing the
earlier, so the steps of a failed attempt are taken off that map when its
rerun report arrives. By then the attempt is over, in one process as under
xdist: the plug-in logs an attempt's reports once the attempt has ended,
and a worker ships the steps on the first report logged after they were
stored (see ``workers``).
"""

from __future__ import annotations

from typing import Any

from tarnwick.harness import _reporter
from tarnwick.records import Attempt, StepRecord


def attempt_number(report: Any) -> int:
    """0 for the first attempt (and for any test not run again)."""
    number = getattr(report, "rerun", 0)
    return number if isinstance(number, int) and not isinstance(number, bool) else 0


class Attempts:
    """The failed attempts of the run's tests, by node id, first first."""

    def __init__(self) -> None:
        self.by_test: dict[str, list[Attempt]] = {}
        self._numbers: dict[tuple[str, int], Attempt] = {}

    def take(self, report: Any, steps: dict[str, list[StepRecord]]) -> bool:
        """Records the attempt a rerun report stands for, with the steps
        stored for it, and says whether it was one."""
        attempt = _reporter.attempt_of(report)
        if attempt is None:
            return False
        key = (report.nodeid, attempt_number(report))
        if key in self._numbers:
            return True  # a later phase of an attempt already recorded (its teardown)
        taken = steps.pop(report.nodeid, None)
        if taken is not None:
            attempt["steps"] = taken
        self._numbers[key] = attempt
        self.by_test.setdefault(report.nodeid, []).append(attempt)
        return True

    def claim_steps(self, report: Any, nodeid: str, steps: list[StepRecord]) -> bool:
        """Steps that arrive after their attempt was recorded as failed join
        it; False when they belong to no recorded attempt."""
        attempt = self._numbers.get((nodeid, attempt_number(report)))
        if attempt is None:
            return False
        attempt["steps"] = steps
        return True
