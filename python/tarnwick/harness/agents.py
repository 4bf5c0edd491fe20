"""The steps of every agent a test made, and where they go.

The ``agent`` fixture stores its agent's steps under the test's node id. An
agent the test made itself — over pytest-playwright's ``page``
(``WebAgent(page=page)``), or on its own — has its steps added after them
once the test's fixtures are torn down, so the report shows them too.

With ``--junitxml`` the test's steps also become properties of its test
case, one ``tarnwick_step`` a step in order, reading
``passed: click Login button — clicked button "Login"``: CI dashboards that
read JUnit XML show them. pytest's writer escapes what XML cannot hold.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import functools
from typing import Any, Callable

import pytest

from tarnwick.agent.session import agents_made

STEP_PROPERTY = "tarnwick_step"

_AGENTS = pytest.StashKey[list]()
"""On a test item: the agents made while it ran, in order."""
_FIXTURE_AGENT = pytest.StashKey[Any]()
"""On a test item: the agent its ``agent`` fixture made."""


@pytest.hookimpl(wrapper=True)
def pytest_runtest_protocol(item, nextitem):
    try:
        with agents_made() as made:
            item.stash[_AGENTS] = made
            return (yield)
    finally:
        _give_back_freed_memory()


@functools.cache
def _heap_trim() -> Callable[[int], int] | None:
    """glibc's malloc_trim, or None on another C library."""
    try:
        return ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6").malloc_trim
    except (OSError, AttributeError):
        return None


def _give_back_freed_memory() -> None:
    # A test's page reads are large and short-lived; the C library keeps
    # what they freed for itself, in pieces a long run's small lasting
    # records are then spread over. Handing it back to the system after
    # each test keeps a run of thousands of tests flat.
    trim = _heap_trim()
    if trim is not None:
        trim(0)


def fixture_agent(item: Any, agent: Any) -> None:
    """Notes the agent the fixture made: it stores its own steps."""
    item.stash[_FIXTURE_AGENT] = agent


@pytest.hookimpl(wrapper=True)
def pytest_runtest_teardown(item, nextitem):
    try:
        return (yield)
    finally:
        # The fixtures are torn down: the agent fixture has stored its steps,
        # and the teardown report, which carries the properties, is next.
        made = item.stash.get(_AGENTS, [])
        steps = _store_steps(item.config, item.nodeid, made, item.stash.get(_FIXTURE_AGENT, None))
        # pytest keeps every item to the end of the run, and a context copied
        # while the test ran may keep the list of its agents: neither must
        # keep the agents, their pages and their last reads.
        made.clear()
        for key in (_AGENTS, _FIXTURE_AGENT):
            if key in item.stash:
                del item.stash[key]
        if steps is not None and item.config.getoption("xmlpath", default=None):
            item.user_properties.extend((STEP_PROPERTY, step_property(s)) for s in steps)


def _store_steps(config: Any, nodeid: str, made: list, own: Any) -> list | None:
    """Adds the steps of the agents the test made itself after those the
    fixture's agent stored; returns the test's steps, or None when it used
    no agent (or its fixture's agent stored none)."""
    stored = getattr(config, "_tarnwick_steps", None)
    base = stored.get(nodeid) if stored is not None and own is not None else None
    if base is not None and base is not own._steps:
        base = None  # an earlier run's entry under this node id (a rerun)
    others = [a for a in made if a is not own]
    if not others:
        return base
    if stored is None:
        stored = config._tarnwick_steps = {}
    # A new list: the fixture's agent keeps its own steps as they were.
    stored[nodeid] = (base or []) + [step for a in others for step in a._steps]
    return stored[nodeid]


def step_property(step: dict) -> str:
    text = f"{step.get('status', '')}: {step.get('instruction', '')}"
    if step.get("message"):
        text += f" — {step['message']}"
    # A lone surrogate cannot cross to an xdist controller, nor be written.
    return text.encode("utf-8", "backslashreplace").decode("utf-8")
