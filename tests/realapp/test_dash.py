"""The agent on a Dash dashboard (a sales dashboard of our own made of Dash's
and dash-bootstrap-components' widgets), driven by the steps of
dash_scenarios.py as its users would write them from the screen. A scenario
that the agent gets wrong today is marked with the class of its first miss
(the classes of the finding on component-library apps); it is a strict
expected failure, so that it shows as soon as the agent gets it right."""

import pytest

from choices import run_scenario
from dash_scenarios import FILTERS, NARROWING, NEW_ORDER, SETTINGS, TABLE, TEAM
from tarnwick import WebAgent


def _fails_today(scenario, reason):
    return pytest.param(scenario, marks=pytest.mark.xfail(strict=True, reason=reason), id=scenario.name)


SCENARIOS = [
    TEAM,
    SETTINGS,
    _fails_today(FILTERS, "class 5: the value below the Orders card's label is read below the Orders tab"),
    NARROWING,
    TABLE,
    NEW_ORDER,
]


@pytest.mark.parametrize("scenario", SCENARIOS, ids=lambda s: s.name)
def test_scenario(dash_site, scenario):
    # The dashboard answers its callbacks from a thread of this test's own
    # process: on a busy machine a save and the table it refreshes can take
    # longer than the other apps' 5 s.
    agent = WebAgent(url=dash_site.rstrip("/") + scenario.start, timeout=10)
    try:
        run_scenario(agent, scenario)
    finally:
        agent.close()
