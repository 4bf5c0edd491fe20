"""Steps written by reading an application's screen, each with what a person
means by it: the element (for steps that act on one) or the answer (for
checks). One table serves two readers:

- the tests of an application run its scenarios through `agent.run`, as
  its users would (`run_scenario`);
- bench/choices.py asks the agent (`explain`) and the same step written
  with Playwright's semantic locators which element or answer each step
  gets, against what a person means, and prints the figures per class of
  miss.

A scenario starts on a page of the application and runs its picks in order;
the benchmark performs every action by hand on the element a person means,
so that one wrong choice does not spoil the steps after it.
"""

from __future__ import annotations

import time
from dataclasses import dataclass
from typing import Any, Callable

from tarnwick import StepFailed


@dataclass(frozen=True)
class Pick:
    """One step and what a person means by it."""

    step: str
    # Element steps: a Playwright selector of the one element a person
    # means ("css=…", "xpath=…", chained with >>). None for checks and for
    # page steps (navigate, press, wait, dialogs), which choose nothing.
    means: str | None = None
    # Checks: the verdict a person gives (True/False), or for an extract
    # step the text a person reads.
    reads: bool | str | None = None
    # The same step written with Playwright's semantic locators: a function
    # of the page giving a Locator (element steps) or the answer (checks);
    # None where nobody would write it that way.
    semantic: Callable[[Any], Any] | None = None
    # The class of the list (1-11) the step belongs to, or None for
    # a step of no particular class.
    kind: int | None = None
    # How to perform the step by hand on the element a person means, when
    # the plain Playwright action (click, fill, select_option by label,
    # hover) is not how (a custom dropdown, an editor): a function of
    # (page, locator).
    by_hand: Callable[[Any, Any], None] | None = None


@dataclass(frozen=True)
class Scenario:
    name: str
    start: str  # path of the page it starts on, relative to the site's address
    picks: tuple[Pick, ...]
    # Steps run before the scenario (signing in), not counted.
    before: tuple[str, ...] = ()
    # A selector of what the application shows once it has started, for an
    # app that builds its screen long after its page has loaded: waited for
    # (as long as a page load may take) before the first step.
    ready: str | None = None


def wait_until_ready(agent: Any, scenario: Scenario) -> None:
    if scenario.ready is not None:
        agent.page.wait_for_selector(scenario.ready, timeout=agent.options.navigation_timeout * 1000)


def _fails_once_settled(agent: Any, step: str) -> None:
    """A check a person reads as false must fail once the page shows the
    outcome of the step before it: a file moved to the trash leaves the
    list when the server has answered, a moment after the click. Only a
    check that passes on every try for the step's whole timeout passed on
    what a person would call false."""
    __tracebackhide__ = True
    deadline = time.monotonic() + agent.options.timeout
    while True:
        try:
            agent.run(step)
        except StepFailed:
            return
        if time.monotonic() > deadline:
            raise AssertionError(f"{step!r} passed; a person reads it as false")
        agent.page.wait_for_timeout(200)  # the page's next answer


def run_scenario(agent: Any, scenario: Scenario) -> None:
    """Runs the scenario as its users would: every step through the agent;
    a check a person answers False must fail, an extract must read what a
    person reads."""
    __tracebackhide__ = True
    wait_until_ready(agent, scenario)
    for step in scenario.before:
        agent.run(step)
    for pick in scenario.picks:
        if pick.reads is False:
            _fails_once_settled(agent, pick.step)
            continue
        answer = agent.run(pick.step)
        if isinstance(pick.reads, str):
            assert answer == pick.reads, f"{pick.step!r} read {answer!r}, a person reads {pick.reads!r}"
