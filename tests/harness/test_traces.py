"""Playwright traces of the agent fixture's tests: which are kept, where,
and that the trace viewer shows the plain-English steps with Playwright's
calls inside them."""

import os
import textwrap

import pytest

from tarnwick.harness.traces import trace_of, trace_path

from servers import PageServer
from traceread import steps_in_trace

pytest_plugins = ["pytester"]

PAY_PAGE = """<title>Till</title>
<button onclick="document.getElementById('r').textContent = 'paid'">Pay</button>
<p id="r"></p>"""

STEP_FILE = textwrap.dedent(
    """
    Pay:
        click Pay
        verify "paid" is present

    Refund:
        click Pay
        refund the customer
    """
)
PAY = "test_till.steps::Pay"
REFUND = "test_till.steps::Refund"


@pytest.fixture
def till(pytester):
    (pytester.path / "site").mkdir()
    (pytester.path / "site" / "pay.html").write_text(PAY_PAGE)
    server = PageServer(pytester.path / "site")
    (pytester.path / "test_till.steps").write_text(STEP_FILE)
    # An agent its test closed has dropped its trace: nothing to keep, no error.
    pytester.makepyfile(test_closing="def test_closes_its_agent(agent):\n    agent.close()\n")
    yield server.url + "pay.html"
    server.close()


@pytest.mark.parametrize(
    "setting, args, kept",
    [
        ("", ["--tarnwick-tracing", "on"], [PAY, REFUND]),
        ("TRACING = 'retain-on-failure'\n", [], [REFUND]),
        ("TRACING = 'on'\n", ["--tarnwick-tracing", "off"], []),
        ("", [], []),
    ],
    ids=["on", "retain-on-failure-from-the-file", "command-line-over-file", "off-by-default"],
)
def test_kept_traces_hold_each_step_with_its_playwright_calls(pytester, till, setting, args, kept):
    traces = pytester.path / "test_report" / "traces"
    traces.mkdir(parents=True)
    (traces / "earlier-run.zip").write_bytes(b"old")
    (pytester.path / "tarnwick.web.config.py").write_text(f"URL = {till!r}\nTIMEOUT = 5\n{setting}")
    reprec = pytester.inline_run("-p", "no:cacheprovider", *args)
    reprec.assertoutcome(passed=2, failed=1)

    teardowns = {r.nodeid: r for r in reprec.getreports("pytest_runtest_logreport") if r.when == "teardown"}
    folder = str(traces)
    assert {nodeid for nodeid, r in teardowns.items() if trace_of(r)} == set(kept)
    assert sorted(os.listdir(traces)) == sorted(os.path.basename(trace_path(folder, n)) for n in kept)
    for nodeid in kept:
        assert trace_of(teardowns[nodeid]) == trace_path(folder, nodeid)
        steps = steps_in_trace(trace_of(teardowns[nodeid]))
        second = 'verify "paid" is present' if nodeid == PAY else "refund the customer"
        assert list(steps) == ["click Pay", second]
        assert "click" in steps["click Pay"]  # the action, inside its step


LONG = "test_c.steps::Pay? now: ünïcode " + "long " * 40


@pytest.mark.parametrize(
    "nodeid, lookalike",
    [("tests/test_a.py::test_b[x/y]", "tests/test_a.py::test_b[x:y]"), (LONG, LONG.replace("?", "!"))],
)
def test_a_trace_file_name_is_safe_and_its_own(tmp_path, nodeid, lookalike):
    path = trace_path(str(tmp_path), nodeid)
    name = os.path.basename(path)
    assert os.path.dirname(path) == str(tmp_path) and name.endswith(".zip") and len(name) < 120
    assert all(c.isalnum() or c in "._-" for c in name) and name.isascii()
    # Names that read alike once the unsafe characters are gone stay apart.
    assert trace_path(str(tmp_path), lookalike) != path
