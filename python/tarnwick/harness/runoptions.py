"""Command-line options of a run beyond the report path.

``--tarnwick-url`` points every agent at another address than the project
configuration's ``URL`` (``tarnwick run --url`` passes it), for example a
staging server, or a server that a conftest started on a free port.
"""

from __future__ import annotations

from tarnwick.config import nearest_config_file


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


def url_origin(config) -> str:
    """Where the agents' address came from, as a failure names it."""
    if config.getoption("tarnwick_url", default=None) is not None:
        return "--tarnwick-url"
    path = nearest_config_file()
    return f"URL in {path}" if path else "URL"
