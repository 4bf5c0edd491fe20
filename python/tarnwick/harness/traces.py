"""Playwright traces of the tests that use the ``agent`` fixture.

With tracing on (``--tarnwick-tracing``, ``TRACING``) each such agent records
a trace of its browser context, each step a named group; at the end of the
test the trace is kept in the ``traces`` folder beside the report — always
("on"), or only when the test failed ("retain-on-failure") — and dropped
otherwise. A kept trace's path rides on the test's teardown report as the
user property ``tarnwick_trace`` (so it reaches the controller under xdist,
the report through ``trace_of`` and JUnit XML as a property). Every run
starts the folder afresh.
"""

from __future__ import annotations

import glob
import hashlib
import os
import re
from typing import Any

import pytest

TRACES_FOLDER = "traces"
TRACE_PROPERTY = "tarnwick_trace"
SHOW_TRACE = "playwright show-trace"

RUN_TRACES = pytest.StashKey[str]()
"""On the run's configuration: the folder this run's traces go to."""
_FAILED = pytest.StashKey[bool]()
"""On a test item: whether its set-up or its body failed."""

_UNSAFE = re.compile(r"[^A-Za-z0-9._-]+")


def traces_folder(report_path: str) -> str:
    return os.path.join(os.path.dirname(os.path.abspath(report_path)), TRACES_FOLDER)


def clear_traces(folder: str) -> None:
    """Removes the traces an earlier run left: the report they belonged to
    is about to be replaced."""
    for old in glob.glob(os.path.join(glob.escape(folder), "*.zip")):
        try:
            os.remove(old)
        except FileNotFoundError:
            pass


def trace_path(folder: str, nodeid: str) -> str:
    """The trace file of a test: its node id made safe for a file name, and
    a short digest of it, as two node ids can make the same safe name."""
    readable = _UNSAFE.sub("-", nodeid.replace("::", "-")).strip("-.")[:100]
    digest = hashlib.sha1(nodeid.encode("utf-8", "surrogatepass")).hexdigest()[:8]
    return os.path.join(folder, f"{readable}-{digest}.zip")


def finish_trace(agent: Any, item: Any, mode: str) -> None:
    """Keeps the trace of the test's agent when `mode` asks for it; the
    agent's close drops it otherwise (a test that closed its agent itself
    has dropped it already)."""
    wanted = mode == "on" or (mode == "retain-on-failure" and failed_so_far(item))
    if not (wanted and agent.recording_trace):
        return
    path = trace_path(item.config.stash[RUN_TRACES], item.nodeid)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    agent.save_trace(path)
    item.user_properties.append((TRACE_PROPERTY, path))


def failed_so_far(item: Any) -> bool:
    """Whether the set-up or the body of the test has failed."""
    return item.stash.get(_FAILED, False)


def trace_of(report: Any) -> str | None:
    """The trace kept for the test of a (teardown) report: an absolute path."""
    for name, value in getattr(report, "user_properties", ()):
        if name == TRACE_PROPERTY:
            return value
    return None


@pytest.hookimpl(wrapper=True)
def pytest_runtest_makereport(item, call):
    report = yield
    # Known before the fixtures' teardown, which decides what to keep.
    if call.when == "setup":
        item.stash[_FAILED] = report.failed
    elif call.when == "call":
        item.stash[_FAILED] = failed_so_far(item) or report.failed
    return report
