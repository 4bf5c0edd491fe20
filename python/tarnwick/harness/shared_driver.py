"""One Playwright driver beside pytest-playwright.

Playwright's sync API runs one driver per thread: pytest-playwright's
session-scoped ``playwright`` fixture could not start beside the driver the
agents would start, nor that one beside it. So while a test runs with
pytest-playwright active, the agents' browser is launched on
pytest-playwright's driver, taken from its fixture the first time an agent
needs a browser (a run that never asks starts no driver), and closed before
that fixture stops the driver at the end of the session.
"""

from __future__ import annotations

import pytest

from tarnwick import chromium

PYTEST_PLAYWRIGHT = "playwright"  # pytest-playwright's plug-in name


@pytest.fixture(scope="session")
def _tarnwick_playwright_driver(playwright):
    yield playwright
    chromium.release_driver(playwright)


@pytest.hookimpl(wrapper=True, tryfirst=True)
def pytest_runtest_protocol(item, nextitem):
    request = getattr(item, "_request", None)  # a Python function's, or a step test's
    if request is None or not item.config.pluginmanager.hasplugin(PYTEST_PLAYWRIGHT):
        return (yield)
    previous = chromium.driver_source
    chromium.driver_source = lambda: request.getfixturevalue("_tarnwick_playwright_driver")
    try:
        return (yield)
    finally:
        chromium.driver_source = previous
