"""Steps across pytest-xdist: from the worker that ran a test to the
controller that writes the report.

A worker keeps no report. The steps its tests recorded ride on the first
report the worker logs after the agent fixture stored them, in an
attribute that xdist's report serialisation carries as it is; the
controller's reporter takes them off again. In a plain run that is the
test's teardown report (the fixture stores them during teardown, just before
that report is made); pytest-rerunfailures logs an attempt's reports only
once the attempt is over, so there it is the attempt's first report, which
carries the attempt's number. Nothing here needs xdist itself, so the
plug-in works without it.
"""

from __future__ import annotations

import sys
from typing import Any

import pytest

# Attribute of a teardown report: {node id: [StepRecord, ...]}.
STEPS_FIELD = "tarnwick_steps"

_PLAIN = (str, int, float, bool, type(None))


def is_worker(config: Any) -> bool:
    """True in an xdist worker process (xdist gives those `workerinput`)."""
    return hasattr(config, "workerinput")


def portable(value: Any) -> Any:
    """`value` made of what xdist's channel can carry: dicts with text keys,
    lists and plain scalars. Anything else travels as its repr, so an odd
    value a step holds shows up in the report instead of killing the worker."""
    if isinstance(value, _PLAIN):
        return value
    if isinstance(value, dict):
        return {k if isinstance(k, str) else repr(k): portable(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [portable(v) for v in value]
    return repr(value)


class StepShipper:
    """Worker-side plug-in: moves the steps stored so far onto the next
    report the worker sends."""

    def __init__(self, config: Any):
        self.config = config

    # Before xdist's own hook, which sends the report.
    @pytest.hookimpl(tryfirst=True)
    def pytest_runtest_logreport(self, report):
        stored = getattr(self.config, "_tarnwick_steps", None)
        if stored:
            # Moved, not copied: the worker never reports them itself, so
            # they need not stay in its memory (screenshots are large).
            setattr(report, STEPS_FIELD, {nodeid: portable(steps) for nodeid, steps in stored.items()})
            stored.clear()


def received_steps(report: Any) -> dict[str, list] | None:
    """The steps a worker shipped with this report, if any, taken off it
    (pytest keeps every report to the end of the run), with their keys and
    texts kept once: each arrives as new strings, though tests repeat the
    same steps with the same outcomes."""
    steps = getattr(report, STEPS_FIELD, None)
    if steps is not None:
        delattr(report, STEPS_FIELD)
    if not isinstance(steps, dict):
        return None
    return {nodeid: [_kept_once(step) for step in shipped] if isinstance(shipped, list) else shipped
            for nodeid, shipped in steps.items()}


def _kept_once(step: Any) -> Any:
    if not isinstance(step, dict):
        return step
    # A screenshot is large and never the same twice.
    return {_once(k): v if k == "screenshot" else _once(v) for k, v in step.items()}


def _once(value: Any) -> Any:
    return sys.intern(value) if type(value) is str else value
