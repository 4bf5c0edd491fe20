"""Fixtures shared by the test suite."""

import os

import pytest

# Plug-ins installed with the test dependencies (Dash's, Hypothesis's) that
# no pytest run started by a test is about: importing them is most of the
# start of such a run, and of each of its xdist workers. Runs in processes
# of their own inherit the setting (in place of this run's own options);
# pytester clears it for the runs it starts, so its fixture sets it again.
NESTED_RUN_OPTIONS = "-p no:dash -p no:hypothesispytest"
os.environ["PYTEST_ADDOPTS"] = NESTED_RUN_OPTIONS


@pytest.fixture
def pytester(pytester, monkeypatch):
    monkeypatch.setenv("PYTEST_ADDOPTS", NESTED_RUN_OPTIONS)
    return pytester


@pytest.fixture
def browser():
    """The run's shared headless Chromium (a new one if a test killed it)."""
    from tarnwick.chromium import shared_browser

    return shared_browser()


@pytest.fixture
def page(browser):
    """A fresh page in its own context, closed after the test."""
    context = browser.new_context()
    pg = context.new_page()
    yield pg
    context.close()
