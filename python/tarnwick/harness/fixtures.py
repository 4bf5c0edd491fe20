"""pytest plug-in of tarnwick: the report option, the project configuration
file, the result reporter and the ``agent`` fixture.

Registered through the ``tarnwick`` pytest11 entry point, so installing the
package is enough for a test project to use it.
"""

from __future__ import annotations

import os

import pytest

from tarnwick import WebAgent
from tarnwick.agent.options import configured, set_run_overrides
from tarnwick.config import CONFIG_FILE_NAME, find_config
from tarnwick.harness.reporter import TarnwickReporter
from tarnwick.harness.runoptions import configured_url

pytest_plugins = ["tarnwick.harness.runoptions", "tarnwick.harness.stepfiles"]

DEFAULT_RESULT_DIR = "test_report"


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


def pytest_configure(config):
    cfg, config_dir = _find_config()
    result_dir = cfg.get("RESULT_DIR", DEFAULT_RESULT_DIR)
    report_path = config.getoption("tarnwick_report", default=None)
    if report_path is None:
        report_path = os.path.join(config_dir, result_dir, "report.html")
    config._tarnwick_result_dir = result_dir
    set_run_overrides(timeout=config.getoption("tarnwick_timeout", default=None))
    config.pluginmanager.register(TarnwickReporter(report_path, config), "tarnwick_reporter")


@pytest.fixture
def agent(request):
    """A fresh WebAgent for the test, built from the project configuration."""
    cfg = _load_project_config()
    url = configured_url(request.config, cfg)
    # The agent takes its further options (TIMEOUT, …) from this same map.
    with configured(cfg):
        a = WebAgent(url=url, screenshots=cfg.get("SCREENSHOTS_ON_FAILURE", False))
    yield a
    a.close()
    if not hasattr(request.config, "_tarnwick_steps"):
        request.config._tarnwick_steps = {}
    request.config._tarnwick_steps[request.node.nodeid] = a._steps
