"""Steps through a Playwright browser server (`playwright run-server` on
127.0.0.1) instead of a Chromium launched by the run, and what a test sees
when that server is down, silent or goes away."""

import os
import signal
import textwrap
import time

import pytest

from tarnwick import StepFailed, WebAgent
from tarnwick.chromium import BrowserServerUnavailable, close_shared_browser

from processes import descendants, gone, program
from servers import BrowserServer

# Bounds a step's time: run alone, not beside another worker.
pytestmark = pytest.mark.timed

pytest_plugins = ["pytester"]

@pytest.fixture
def browser_server():
    server = BrowserServer()
    yield server
    server.kill()
    close_shared_browser()  # the run's browser came from this server


def chromium_of(server):
    return [pid for pid in descendants(server.pid) if "chrom" in program(pid)]


def test_steps_run_in_the_servers_browser(browser_server, app):
    agent = WebAgent(url=app, browser_ws=browser_server.endpoint, timeout=5)
    try:
        agent.run("click Pay")
        agent.run('verify "paid" is present')
        assert chromium_of(browser_server), "the page is not in a Chromium of the server"
    finally:
        agent.close()
    assert [s["status"] for s in agent._steps] == ["passed", "passed"]


def test_a_suite_under_xdist_shares_one_browser_server(pytester, browser_server, app, monkeypatch):
    pytest.importorskip("xdist")
    # A Chromium launched here cannot start: every page must come from the server.
    monkeypatch.setenv("TARNWICK_CHROMIUM", "/nonexistent/chromium")
    (pytester.path / "tarnwick.web.config.py").write_text(f"URL = {app!r}\nTIMEOUT = 5\n")
    pytester.makepyfile(
        textwrap.dedent(
            """
            import pytest

            @pytest.mark.parametrize("n", range(4))
            def test_pay(agent, n):
                agent.run_steps('''
                    click Pay
                    verify "paid" is present
                ''')
            """
        )
    )
    result = pytester.runpytest(
        "-p", "no:cacheprovider", "-n", "2", "--tarnwick-browser-ws", browser_server.endpoint
    )
    result.assert_outcomes(passed=4)
    html = (pytester.path / "test_report" / "report.html").read_text(encoding="utf-8")
    assert html.count('class="step-row"') == 8


@pytest.mark.parametrize(
    "server, expected",
    [
        ("closed_port", "ECONNREFUSED"),
        ("silent_port", "no browser within 2 s"),
        # Without launch options the server looks for Playwright's own
        # download, which this machine lacks: its first line says so.
        ("bare_browser_server", "Executable doesn't exist at "),
    ],
    ids=["down", "silent", "no-browser"],
)
def test_a_server_without_a_browser_fails_the_agent_in_time(request, server, expected):
    if server == "bare_browser_server":
        endpoint = request.getfixturevalue("browser_server").bare_endpoint
    else:
        endpoint = f"ws://127.0.0.1:{request.getfixturevalue(server)}/"
    started = time.monotonic()
    with pytest.raises(BrowserServerUnavailable) as failure:
        WebAgent(browser_ws=endpoint, navigation_timeout=2)
    assert time.monotonic() - started < 15
    message = str(failure.value)
    assert message.startswith(f"cannot use the Playwright browser server at {endpoint.split('?')[0]}: ")
    assert expected in message
    assert "\n" not in message and "launch-options" not in message


def test_a_server_that_goes_away_fails_the_step_then_the_next_agent(browser_server, app):
    agent = WebAgent(url=app, browser_ws=browser_server.endpoint, timeout=10)
    try:
        agent.run("click Pay")
        browsers = chromium_of(browser_server)
        browser_server.kill()
        started = time.monotonic()
        with pytest.raises(StepFailed, match="the page was closed or crashed"):
            agent.run('verify "paid" is present')
        assert time.monotonic() - started < 10  # at once, not after waiting it out
    finally:
        agent.close()
    # Refused, or reset when the dying server still held the socket.
    with pytest.raises(BrowserServerUnavailable, match="ECONNREFUSED|ECONNRESET"):
        WebAgent(browser_ws=browser_server.endpoint)
    assert browsers and all(gone(pid) for pid in browsers), "the server's Chromium outlived it"


def test_a_frozen_server_fails_the_step_and_the_next_agent_in_time(browser_server, app):
    # Time enough for the click on a busy machine; the frozen step is bounded
    # by the same timeout.
    agent = WebAgent(url=app, browser_ws=browser_server.endpoint, timeout=5)
    frozen: list[int] = []
    try:
        agent.run("click Pay")
        frozen += [browser_server.pid] + [p for p in descendants(browser_server.pid) if "chrom" not in program(p)]
        for pid in frozen:
            os.kill(pid, signal.SIGSTOP)  # still connected, never answering
        started = time.monotonic()
        # Its 5 s, the time a try under way may overrun them, and the probe.
        with pytest.raises(StepFailed, match="did not answer within 9 s: the browser server stopped answering"):
            agent.run('verify "paid" is present')
        assert time.monotonic() - started < 13
        started = time.monotonic()
        with pytest.raises(ConnectionError, match="did not answer within 4 s"):
            WebAgent(browser_ws=browser_server.endpoint, navigation_timeout=2)
        assert time.monotonic() - started < 9
    finally:
        for pid in frozen:
            os.kill(pid, signal.SIGCONT)
        agent.close()
