"""Result collector and HTML report of a tarnwick run.

pytest's hook caller introspects Python signatures, so the plug-in object is
this small class; collecting a phase report, extracting its message and
rendering the report happen in the compiled ``_reporter`` module.

Under pytest-xdist it lives in the controller only: phase reports arrive from
the workers as they finish, with the steps of each test on its teardown
report (see ``workers``), and are put back in collection order at the end.
"""

from __future__ import annotations

import os
import time
from types import SimpleNamespace

import pytest

from tarnwick.harness import _reporter
from tarnwick.harness.workers import received_steps


class TarnwickReporter:
    """Keeps one result per test and writes the HTML report at the end of the run."""

    def __init__(self, report_path, config):
        if not isinstance(report_path, str):
            raise TypeError(f"report_path must be str, not {type(report_path).__name__}")
        self.report_path = report_path
        self.config = config
        self.results = []
        self.start_time = time.time()
        self._collection_order: dict[str, int] = {}  # node id -> position, under xdist

    def pytest_runtest_logreport(self, report):
        shipped = received_steps(report)
        if shipped:
            if not hasattr(self.config, "_tarnwick_steps"):
                self.config._tarnwick_steps = {}
            self.config._tarnwick_steps.update(shipped)
        _reporter.collect(self.results, report)

    @pytest.hookimpl(optionalhook=True)
    def pytest_xdist_node_collection_finished(self, node, ids):
        # Every worker collects the same items in the same order.
        if not self._collection_order:
            for position, nodeid in enumerate(ids):
                self._collection_order.setdefault(nodeid, position)

    @pytest.hookimpl(optionalhook=True)
    def pytest_handlecrashitem(self, crashitem, report, sched):
        # xdist reports the test a dead worker was running with a phase of
        # its own ("???") that no result is kept for: record it as the
        # failed call it was, unless its result came in before the crash
        # (a crash in teardown, which is not recorded either way).
        if any(r["nodeid"] == crashitem for r in self.results):
            return
        call = SimpleNamespace(
            when="call", passed=False, failed=True, nodeid=crashitem,
            duration=getattr(report, "duration", 0.0), longrepr=report.longrepr,
        )
        _reporter.collect(self.results, call)

    def pytest_sessionfinish(self, session, exitstatus):
        if self._collection_order:
            # Workers finish in any order; the report lists tests as a run
            # without xdist does. Tests not collected (none expected) go last.
            last = len(self._collection_order)
            self.results.sort(key=lambda r: self._collection_order.get(r["nodeid"], last))
        directory = os.path.dirname(self.report_path) or "."
        os.makedirs(directory, exist_ok=True)
        html = self._render()
        # A lone surrogate in a step text cannot be UTF-8; write it escaped
        # rather than lose the whole report.
        with open(self.report_path, "w", encoding="utf-8", errors="backslashreplace") as f:
            f.write(html)

    def _extract_message(self, report):
        return _reporter.extract_message(report)

    def _render(self):
        steps = getattr(self.config, "_tarnwick_steps", None)
        return _reporter.render(self.results, steps, time.time() - self.start_time)
