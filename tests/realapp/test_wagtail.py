"""The agent on Wagtail's admin, a single-page-style application built on
its own component kit: every scenario of wagtail_scenarios.py run as its
users would, step by step through the agent."""

import pytest

from choices import run_scenario
from tarnwick import WebAgent
from wagtail_scenarios import SCENARIOS

# Scenarios with a step that the agent gets wrong today, and which. Strict:
# when a fix makes one pass, the mark must go.
FAILS_TODAY: dict[str, str] = {}


def _cases():
    for scenario in SCENARIOS:
        reason = FAILS_TODAY.get(scenario.name)
        marks = [pytest.mark.xfail(strict=True, reason=reason)] if reason else []
        yield pytest.param(scenario, marks=marks, id=scenario.name.replace(" ", "-"))


@pytest.mark.parametrize("scenario", _cases())
def test_scenario(wagtail_admin, scenario):
    agent = WebAgent(url=wagtail_admin + scenario.start, timeout=5)
    try:
        run_scenario(agent, scenario)
    finally:
        agent.close()
