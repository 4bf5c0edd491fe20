"""The agent on a Dash dashboard (a sales dashboard of our own made of Dash's
and dash-bootstrap-components' widgets), driven by the steps of
dash_scenarios.py as its users would write them from the screen. The agent
gets every one of them right; one it got wrong would be marked as a strict
expected failure with the class of its first miss, as the other apps'
tests do."""

import pytest

from choices import run_scenario
from dash_scenarios import FILTERS, NARROWING, NEW_ORDER, SETTINGS, TABLE, TEAM
from tarnwick import WebAgent


SCENARIOS = [
    TEAM,
    SETTINGS,
    FILTERS,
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
