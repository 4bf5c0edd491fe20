"""Command-line options of a run beyond the report path.

``--tarnwick-url`` points every agent at another address than the project
configuration's ``URL`` (``tarnwick run --url`` passes it), for example a
staging server, or a server that a conftest started on a free port.
"""

from __future__ import annotations


def pytest_addoption(parser):
    parser.getgroup("tarnwick").addoption(
        "--tarnwick-url",
        action="store",
        default=None,
        metavar="URL",
        help="Address of the application under test; overrides URL in tarnwick.web.config.py",
    )


def configured_url(config, project_config):
    """The address the agents start from: the option, else the configuration's URL."""
    url = config.getoption("tarnwick_url", default=None)
    return project_config.get("URL") if url is None else url
