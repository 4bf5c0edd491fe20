"""Result collector and HTML report of a tarnwick run.

pytest's hook caller introspects Python signatures, so the plug-in object is
this small class; collecting a phase report, extracting its message and
rendering the report happen in the compiled ``_reporter`` module.

Under pytest-xdist it lives in the controller only: phase reports arrive from
the workers as they finish, with the steps of each test on one of its
reports (see ``workers``), and are put back in collection order at the end.

A test run again (pytest-rerunfailures) is one result, its last attempt's;
the failed attempts before it keep their own steps (``attempts``). A run
stopped early says how far it got (``runend``).
"""

from __future__ import annotations

import os
import time
from types import SimpleNamespace

import pytest

from tarnwick.harness import _reporter
from tarnwick.harness.attempts import Attempts
from tarnwick.harness.runend import RunProgress
from tarnwick.harness.workers import received_steps
from tarnwick.records import RunEnd


class TarnwickReporter:
    """Keeps one result per test and writes the HTML report at the end of the run."""

    def __init__(self, report_path, config):
        if not isinstance(report_path, str):
            raise TypeError(f"report_path must be str, not {type(report_path).__name__}")
        self.report_path = report_path
        self.config = config
        self.results = []
        self.start_time = time.time()
        self._end: RunEnd | None = None  # how the run ended, once it has
        self.attempts = Attempts()
        self._progress = RunProgress()
        self._session = None  # the run's session, once it has started

    def pytest_runtest_logreport(self, report):
        for nodeid, shipped in (received_steps(report) or {}).items():
            if not self.attempts.claim_steps(report, nodeid, shipped):
                if not hasattr(self.config, "_tarnwick_steps"):
                    self.config._tarnwick_steps = {}
                self.config._tarnwick_steps[nodeid] = shipped
        if self.attempts.take(report, getattr(self.config, "_tarnwick_steps", {})):
            # A result already kept for this test came from the attempt that
            # failed after it (in teardown); the last attempt's stands.
            self.results[:] = [r for r in self.results if r["nodeid"] != report.nodeid]
            return
        _reporter.collect(self.results, report)

    def pytest_sessionstart(self, session):
        self._session = session

    def pytest_collection_finish(self, session):
        self._progress.collected([item.nodeid for item in session.items])

    @pytest.hookimpl(optionalhook=True)
    def pytest_xdist_node_collection_finished(self, node, ids):
        self._progress.collected(ids)

    def pytest_runtest_logstart(self, nodeid, location):
        self._progress.started(nodeid)

    def pytest_runtest_logfinish(self, nodeid, location):
        self._progress.finished(nodeid)

    def pytest_keyboard_interrupt(self, excinfo):
        self._progress.interrupted(excinfo.value)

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
        self._end = self._progress.end(self._session, self.results)
        planned = {nodeid: position for position, nodeid in enumerate(self._progress.planned)}
        if planned:
            # xdist's workers finish in any order; the report lists tests as
            # a run without xdist does. Tests not collected (none expected) go last.
            self.results.sort(key=lambda r: planned.get(r["nodeid"], len(planned)))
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
        elapsed = time.time() - self.start_time
        return _reporter.render(self.results, steps, elapsed, self.attempts.by_test, self._end)
