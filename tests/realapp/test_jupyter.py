"""The agent on JupyterLab, a single-page app built on its own widget
library: each scenario of the table in jupyter_scenarios.py run as its users
would write it. Scenarios that fail today say which class of miss stops them."""

import pytest
from choices import run_scenario
from jupyter_scenarios import SCENARIOS

from tarnwick import WebAgent

SCENARIO = {scenario.name: scenario for scenario in SCENARIOS}


def xfail(reason: str):
    return pytest.mark.xfail(strict=True, reason=reason)


def _run(site_url: str, name: str) -> None:
    scenario = SCENARIO[name]
    agent = WebAgent(url=site_url.rstrip("/") + scenario.start, timeout=5)
    try:
        run_scenario(agent, scenario)
    finally:
        agent.close()


@pytest.mark.parametrize(
    "name",
    [
        pytest.param(name, marks=marks, id=name.split(",")[0].replace(" ", "-"))
        for name, marks in [
            ("make a folder, sort and filter the file browser",
             xfail("class 6: a column header named by its kind")),
            ("duplicate, rename and delete a file from its context menu",
             xfail("class 1: a menu item by its place below another")),
            ("start a notebook from the File menu, change its cell and rename it",
             xfail("class 1: a submenu item; class 3: the editor; class 9: a select's hidden option read as shown")),
            ("move a notebook's cells and follow its table of contents",
             xfail("class 5: an anchor shown twice")),
            ("find a command in the palette", ()),
            ("edit a text file and close it unsaved",
             xfail("class 3: the editor and a tab's close icon")),
            ("open a second launcher and read the version in the About dialog",
             xfail("class 3: a plus button by its glyph")),
            ("change a setting in the settings editor",
             xfail("class 9: a number box's value beside its label")),
        ]
    ],
)
def test_scenario(jupyter_site, name):
    _run(jupyter_site, name)


def test_every_scenario_is_run():
    # A scenario added to the table without a line above would go untested.
    assert set(SCENARIO) == {p.values[0] for p in test_scenario.pytestmark[0].args[1]}
