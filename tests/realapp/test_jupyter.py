"""The agent on JupyterLab, a single-page app built on its own widget
library: each scenario of the table in jupyter_scenarios.py run as its users
would write it. A scenario that fails today says which class of miss stops
it, and is expected to fail until that is fixed."""

import pytest
from choices import run_scenario
from jupyter_scenarios import SCENARIOS

from tarnwick import WebAgent

FAILS_TODAY = {
    "move a notebook's cells and follow its table of contents":
        "class 5: an anchor shown twice",
}
assert set(FAILS_TODAY) <= {scenario.name for scenario in SCENARIOS}


@pytest.mark.parametrize(
    "scenario",
    [
        pytest.param(
            scenario,
            id=scenario.name.split(",")[0].replace(" ", "-"),
            marks=[pytest.mark.xfail(strict=True, reason=FAILS_TODAY[scenario.name])]
            if scenario.name in FAILS_TODAY else [],
        )
        for scenario in SCENARIOS
    ],
)
def test_scenario(jupyter_site, scenario):
    # Opening a panel (the settings editor) keeps JupyterLab's page busy for
    # seconds; on a busy machine the next step's read waits that long too.
    agent = WebAgent(url=jupyter_site.rstrip("/") + scenario.start, timeout=10)
    try:
        run_scenario(agent, scenario)
    finally:
        agent.close()
