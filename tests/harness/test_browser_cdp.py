"""Steps in a browser behind a DevTools endpoint (a Chromium started with
--remote-debugging-port on 127.0.0.1), and what a test sees when the
endpoint is down, silent or freezes."""

import signal
import textwrap
import time

import pytest

from tarnwick import WebAgent
from tarnwick.chromium import BrowserServerUnavailable, close_shared_browser

from servers import DevToolsChromium
from traceread import steps_in_trace

# Bounds a step's time: run alone, not beside another worker.
pytestmark = pytest.mark.timed

pytest_plugins = ["pytester"]

@pytest.fixture
def devtools_chromium(tmp_path):
    browser = DevToolsChromium(tmp_path / "profile")
    yield browser
    close_shared_browser()  # the run's browser came from this endpoint
    browser.kill()


def test_steps_run_in_the_browser_behind_the_endpoint(devtools_chromium, app, monkeypatch):
    # A Chromium launched here cannot start: the page must come from the endpoint.
    monkeypatch.setenv("TARNWICK_CHROMIUM", "/nonexistent/chromium")
    agent = WebAgent(url=app, browser_cdp=devtools_chromium.endpoint, timeout=5)
    try:
        agent.run("click Pay")
        agent.run('verify "paid" is present')
        assert app in devtools_chromium.page_urls()
    finally:
        agent.close()
    assert app not in devtools_chromium.page_urls()  # its context went with the agent
    close_shared_browser()
    assert devtools_chromium.alive()  # let go of, not closed: it is not the run's to close


def test_a_traced_suite_under_xdist_takes_its_browser_from_the_environment(
    pytester, devtools_chromium, app, monkeypatch
):
    pytest.importorskip("xdist")
    monkeypatch.setenv("TARNWICK_CHROMIUM", "/nonexistent/chromium")
    monkeypatch.setenv("TARNWICK_BROWSER_CDP", devtools_chromium.endpoint)
    (pytester.path / "tarnwick.web.config.py").write_text(f"URL = {app!r}\nTIMEOUT = 5\n")
    pytester.makepyfile(
        textwrap.dedent(
            """
            import pytest

            @pytest.mark.parametrize("n", range(3))
            def test_pay(agent, n):
                agent.run_steps('''
                    click Pay
                    verify "paid" is present
                ''')
            """
        )
    )
    result = pytester.runpytest("-p", "no:cacheprovider", "-n", "2", "--tarnwick-tracing", "on")
    result.assert_outcomes(passed=3)
    # The workers wrote the traces where the controller's report is.
    traces = sorted((pytester.path / "test_report" / "traces").iterdir())
    assert len(traces) == 3
    assert all(list(steps_in_trace(t)) == ["click Pay", 'verify "paid" is present'] for t in traces)


@pytest.mark.parametrize(
    "endpoint, expected",
    [("closed_port", "ECONNREFUSED"), ("silent_port", "no browser within 3 s")],
    ids=["down", "silent"],
)
def test_an_endpoint_without_a_browser_fails_the_agent_in_time(request, endpoint, expected):
    address = f"http://127.0.0.1:{request.getfixturevalue(endpoint)}"
    started = time.monotonic()
    with pytest.raises(BrowserServerUnavailable) as failure:
        WebAgent(browser_cdp=address, navigation_timeout=3)
    assert time.monotonic() - started < 15
    message = str(failure.value)
    assert message.startswith(f"cannot use the browser at the DevTools endpoint {address}: ")
    assert expected in message and "\n" not in message


def test_a_frozen_browser_fails_the_step_and_the_next_agent_in_time(devtools_chromium, app):
    agent = WebAgent(url=app, browser_cdp=devtools_chromium.endpoint, timeout=5)
    try:
        agent.run("click Pay")
        devtools_chromium.signal(signal.SIGSTOP)  # connected, never answering
        started = time.monotonic()
        # Its 5 s, the time a try under way may overrun them, and the probe.
        with pytest.raises(AssertionError, match="did not answer within 9 s: the browser stopped answering"):
            agent.run('verify "paid" is present')
        assert time.monotonic() - started < 13
        started = time.monotonic()
        with pytest.raises(ConnectionError, match="the browser at the DevTools endpoint .* did not answer within 4 s"):
            WebAgent(browser_cdp=devtools_chromium.endpoint, navigation_timeout=2)
        assert time.monotonic() - started < 8
    finally:
        devtools_chromium.signal(signal.SIGCONT)
        agent.close()
