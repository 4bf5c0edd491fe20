"""Beside pytest-playwright: an agent over its ``page``, the two plug-ins'
fixtures and options in one run, one Playwright driver for both, and
pytest-playwright's trace of a failed test holding the agent's steps.

The suites run in a fresh process: pytest-playwright starts a Playwright
driver of its own, and one thread holds one."""

import glob
import textwrap
import xml.etree.ElementTree as ET

import pytest


from servers import CHROMIUM
from traceread import steps_in_trace

pytest_plugins = ["pytester"]
pytest.importorskip("pytest_playwright")

# Playwright's own browser download does not exist here: its browser
# fixture launches Debian's Chromium.
CONFTEST = f"""
import pytest

@pytest.fixture(scope="session")
def browser_type_launch_args(browser_type_launch_args):
    return {{**browser_type_launch_args, "executable_path": {CHROMIUM!r}, "args": ["--no-sandbox"]}}
"""

# The agent fixture's test sits between two over pytest-playwright's page:
# whichever starts the driver first, the other uses it.
SUITE = """
from tarnwick import WebAgent

def test_an_agent_over_the_page(page, base_url):
    agent = WebAgent(page=page, url=base_url, timeout=5)
    agent.run("click Pay")
    agent.run('verify "paid" is present')
    agent.close()
    assert not page.is_closed() and page.text_content("#r") == "paid"  # still the test's page

def test_the_agent_fixture(agent):
    agent.run("click Pay")

def test_a_failing_agent_over_the_page(page, base_url):
    page.goto(base_url)
    agent = WebAgent(page=page, timeout=5)
    agent.run("click Pay")
    agent.run('verify "refunded" is present')
"""


def test_agents_over_pytest_playwright_pages_in_one_run_with_the_agent_fixture(pytester, app):
    pytester.makeconftest(CONFTEST)
    pytester.makepyfile(test_till=SUITE)
    (pytester.path / "tarnwick.web.config.py").write_text(f"URL = {app!r}\nTIMEOUT = 5\n")
    result = pytester.runpytest_subprocess(
        "-p", "no:cacheprovider", "--base-url", app, "--browser", "chromium",
        "--tracing", "retain-on-failure", "--tarnwick-tracing", "on", "--junitxml", "junit.xml",
    )  # fmt: skip
    result.assert_outcomes(passed=2, failed=1)

    # pytest-playwright's trace of the failed test: the agent's steps, with
    # Playwright's calls inside them.
    (trace,) = glob.glob(str(pytester.path / "test-results" / "*" / "trace.zip"))
    steps = steps_in_trace(trace)
    assert list(steps) == ["click Pay", 'verify "refunded" is present']
    assert "click" in steps["click Pay"]

    # tarnwick's own trace of the agent fixture's test, in the report's folder.
    (own,) = glob.glob(str(pytester.path / "test_report" / "traces" / "*.zip"))
    assert list(steps_in_trace(own)) == ["click Pay"]

    # Every agent's steps reach the report and the JUnit XML.
    cases = {case.get("name"): case for case in ET.parse(pytester.path / "junit.xml").iter("testcase")}
    def steps_of(name):
        return [p.get("value").split(" — ")[0] for p in cases[name].iter("property") if p.get("name") == "tarnwick_step"]
    assert steps_of("test_an_agent_over_the_page[chromium]") == ["passed: click Pay", 'passed: verify "paid" is present']
    assert steps_of("test_the_agent_fixture") == ["passed: click Pay"]
    assert steps_of("test_a_failing_agent_over_the_page[chromium]") == ["passed: click Pay", 'failed: verify "refunded" is present']
    report = (pytester.path / "test_report" / "report.html").read_text(encoding="utf-8")
    assert "verify &quot;refunded&quot; is present" in report


def test_the_two_plug_ins_options_stand_apart(pytester):
    help_text = pytester.runpytest_subprocess("--help").stdout.str()
    groups = {name: help_text.split(f"\n{name}:\n", 1)[1].split("\n\n", 1)[0] for name in ("tarnwick", "Playwright")}
    assert "--tarnwick-tracing" in groups["tarnwick"] and "--tracing" in groups["Playwright"]
    assert "--tarnwick-headed" in groups["tarnwick"] and "--headed" in groups["Playwright"]
