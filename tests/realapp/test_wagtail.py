"""The agent on Wagtail's admin, a single-page-style application built on
its own component kit: every scenario of wagtail_scenarios.py run as its
users would, step by step through the agent."""

import pytest

from choices import run_scenario
from tarnwick import WebAgent
from wagtail_scenarios import SCENARIOS

# Scenarios with a step that the agent gets wrong today, and which. Strict:
# when a fix makes one pass, the mark must go. Such a scenario may fail only
# at a step that carries the class of its miss in the table; failing at any
# other step (the site down, a step that worked) is an error, not expected.
FAILS_TODAY = {
    "choose an image for a page, then feature it":
        "class 9: the Intro field's value below its label; class 4: the chosen image's title; "
        "class 3: the ⋯ button of the chooser",
}


def _cases():
    for scenario in SCENARIOS:
        reason = FAILS_TODAY.get(scenario.name)
        marks = [pytest.mark.xfail(strict=True, reason=reason, raises=AssertionError)] if reason else []
        yield pytest.param(scenario, marks=marks, id=scenario.name.replace(" ", "-"))


@pytest.mark.parametrize("scenario", list(_cases()))
def test_scenario(wagtail_admin, scenario):
    agent = WebAgent(url=wagtail_admin + scenario.start, timeout=5)
    try:
        run_scenario(agent, scenario)
    except AssertionError as failure:
        missed = [pick.step for pick in scenario.picks if pick.kind is not None]
        if not any(str(failure).startswith(f"{step}:") or repr(step) in str(failure) for step in missed):
            raise RuntimeError(f"failed at a step without a known miss: {failure}") from failure
        raise
    finally:
        agent.close()
