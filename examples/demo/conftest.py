"""Set-up of the demo suite: the shop runs for the length of the run.

The shop starts on a free port of 127.0.0.1 and every agent starts from its
address, unless ``--url`` (``--tarnwick-url``) names a shop already running.
The failing example runs only when asked for: ``-m failure_example``.
"""

import pytest
from shop_server import ShopServer  # this folder is on sys.path while pytest loads its conftest

FAILURE_EXAMPLE = "failure_example"


def pytest_configure(config):
    config.addinivalue_line("markers", "slow: a test that takes a few seconds")
    config.addinivalue_line(
        "markers", f"{FAILURE_EXAMPLE}: fails on purpose, to show a failure in the report"
    )


def pytest_collection_modifyitems(config, items):
    if FAILURE_EXAMPLE in (config.getoption("markexpr") or ""):
        return
    failing = [item for item in items if item.get_closest_marker(FAILURE_EXAMPLE)]
    if failing:
        config.hook.pytest_deselected(items=failing)
        items[:] = [item for item in items if item not in failing]


@pytest.fixture(scope="session", autouse=True)
def demo_shop(pytestconfig):
    """The shop's address; the shop is started here unless the run names one."""
    given = pytestconfig.getoption("tarnwick_url")
    if given:
        yield given
        return
    with ShopServer() as shop:
        pytestconfig.option.tarnwick_url = shop.url
        try:
            yield shop.url
        finally:
            pytestconfig.option.tarnwick_url = None
