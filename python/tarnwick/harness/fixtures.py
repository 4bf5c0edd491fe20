"""pytest plug-in of tarnwick: the run options, the project configuration
file, the result reporter and the ``agent`` fixture.

Registered through the ``tarnwick`` pytest11 entry point, so installing the
package is enough for a test project to use it. Under pytest-xdist the
controller keeps the reporter and writes the report; each worker sends its
tests' steps to it (``workers``). The plug-in's own run state lives in
``config.stash``; ``_tarnwick_result_dir`` and ``_tarnwick_steps`` stay
attributes, as the reporter and test authors read them there.
"""

from __future__ import annotations

import os

import pytest

from tarnwick import WebAgent
from tarnwick.agent.loading import PageNotLoaded
from tarnwick.agent.options import TRACING_MODES, configured, resolve_options, set_run_overrides
from tarnwick.config import CONFIG_FILE_NAME, find_config
from tarnwick.harness import traces
from tarnwick.harness.agents import fixture_agent
from tarnwick.harness.reporter import TarnwickReporter
from tarnwick.harness.runoptions import configured_url, url_origin
from tarnwick.harness.workers import StepShipper, is_worker

pytest_plugins = [
    "tarnwick.harness.runoptions",
    "tarnwick.harness.stepfiles",
    "tarnwick.harness.agents",
    "tarnwick.harness.traces",
    "tarnwick.harness.shared_driver",
]

DEFAULT_RESULT_DIR = "test_report"

_OUTER_OVERRIDES = pytest.StashKey[dict]()
"""The run options of the run around this one (pytester), put back at its end."""


def _find_config():
    """(configuration map, configuration directory): the nearest
    tarnwick.web.config.py from the working directory upwards, executed."""
    return find_config()


def _load_project_config():
    return _find_config()[0]


def pytest_addoption(parser):
    group = parser.getgroup("tarnwick")
    group.addoption(
        "--tarnwick-report",
        action="store",
        default=None,
        help="Path to tarnwick HTML report output file",
    )
    group.addoption(
        "--tarnwick-timeout",
        action="store",
        type=float,
        default=None,
        metavar="SECONDS",
        help="Seconds a step may wait for its element, text or dialog "
        "(default 10, or TIMEOUT in tarnwick.web.config.py)",
    )
    # Flags: None when absent, so that the configuration file decides.
    group.addoption(
        "--tarnwick-headed",
        action="store_true",
        default=None,
        help="Show the browser window (default: headless, or HEADED in tarnwick.web.config.py)",
    )
    group.addoption(
        "--tarnwick-screenshots",
        action="store_true",
        default=None,
        help="Attach a screenshot to every failed step, whatever SCREENSHOTS_ON_FAILURE "
        "in tarnwick.web.config.py says",
    )
    group.addoption(
        "--tarnwick-browser-ws",
        action="store",
        default=None,
        metavar="URL",
        help="Take the browser from this Playwright browser server (ws://host:port/) "
        "instead of launching Chromium (or BROWSER_WS in tarnwick.web.config.py, "
        "or the TARNWICK_BROWSER_WS environment variable)",
    )
    group.addoption(
        "--tarnwick-browser-cdp",
        action="store",
        default=None,
        metavar="URL",
        help="Use the browser behind this DevTools endpoint (http://host:9222, a Chromium "
        "started with --remote-debugging-port) instead of launching Chromium (or "
        "BROWSER_CDP in tarnwick.web.config.py, or the TARNWICK_BROWSER_CDP environment variable)",
    )
    group.addoption(
        "--tarnwick-tracing",
        action="store",
        default=None,
        choices=TRACING_MODES,
        help="Record a Playwright trace of each test, each step a group in it, kept in traces/ "
        "beside the report: always (on) or for failed tests (retain-on-failure); "
        "default off, or TRACING in tarnwick.web.config.py",
    )


def pytest_configure(config):
    cfg, config_dir = _find_config()
    result_dir = cfg.get("RESULT_DIR", DEFAULT_RESULT_DIR)
    report_path = config.getoption("tarnwick_report", default=None)
    if report_path is None:
        report_path = os.path.join(config_dir, result_dir, "report.html")
    config._tarnwick_result_dir = result_dir
    try:
        config.stash[_OUTER_OVERRIDES] = set_run_overrides(
            timeout=config.getoption("tarnwick_timeout", default=None),
            headed=config.getoption("tarnwick_headed", default=None),
            browser_ws=config.getoption("tarnwick_browser_ws", default=None),
            browser_cdp=config.getoption("tarnwick_browser_cdp", default=None),
            tracing=config.getoption("tarnwick_tracing", default=None),
        )
    except (TypeError, ValueError) as e:
        raise pytest.UsageError(str(e)) from None
    # Workers work out the same folder: they write the traces, the
    # controller's report links them.
    config.stash[traces.RUN_TRACES] = traces.traces_folder(report_path)
    if is_worker(config):
        # The controller writes the one report; a worker hands it the steps.
        config.pluginmanager.register(StepShipper(config), "tarnwick_step_shipper")
    else:
        traces.clear_traces(config.stash[traces.RUN_TRACES])
        config.pluginmanager.register(TarnwickReporter(report_path, config), "tarnwick_reporter")


def pytest_unconfigure(config):
    # A run inside a run (pytester) must not leave its options to the outer one.
    outer = config.stash.get(_OUTER_OVERRIDES, None)
    if outer is not None:
        set_run_overrides(**outer)


@pytest.hookimpl(wrapper=True)
def pytest_runtest_call(item):
    # A test's steps end with its body: an agent's unfinished business (a
    # dialog answer armed that no dialog used) fails the test.
    result = yield
    agent = getattr(item, "funcargs", {}).get("agent")
    finish = getattr(agent, "finish", None)
    if callable(finish):
        finish()
    return result


@pytest.fixture
def agent(request):
    """A fresh WebAgent for the test, built from the project configuration."""
    cfg = _load_project_config()
    url = configured_url(request.config, cfg)
    screenshots = cfg.get("SCREENSHOTS_ON_FAILURE", False)
    if request.config.getoption("tarnwick_screenshots", default=None):
        screenshots = True
    # The agent takes its further options (TIMEOUT, …) from this same map.
    with configured(cfg):
        tracing = resolve_options({}).tracing
        try:
            a = WebAgent(url=url, screenshots=screenshots)
        except PageNotLoaded as e:
            # Where the address came from, and no traceback through the plug-in.
            message = str(e.with_origin(url_origin(request.config)))
            raise pytest.fail.Exception(message, pytrace=False) from None
    fixture_agent(request.node, a)
    yield a
    try:
        traces.finish_trace(a, request.node, tracing)
    finally:
        a.close()
        if not hasattr(request.config, "_tarnwick_steps"):
            request.config._tarnwick_steps = {}
        request.config._tarnwick_steps[request.node.nodeid] = a._steps
