"""``tarnwick run [PATH...] [--url URL] [--report FILE] [pytest options]``.

A front door over pytest, not a runner of its own: step files and Python
tests run through ``pytest.main`` with the tarnwick plug-in, pytest prints
its summary, the report's path follows, and the exit code is pytest's.
``--url`` and ``--report`` are shorthands for ``--tarnwick-url`` and
``--tarnwick-report``; every other argument goes to pytest unchanged.
"""

from __future__ import annotations

import os
import sys

import pytest

from tarnwick.commands.output import write_line

# pytest's own exit code for a wrong command line.
EXIT_USAGE = int(pytest.ExitCode.USAGE_ERROR)

SHORTHANDS = {"--url": "--tarnwick-url", "--report": "--tarnwick-report"}


QUIET_REWRITE_WARNING = (
    "ignore:Module already imported so cannot be rewritten; tarnwick"
    ":pytest.PytestAssertRewriteWarning"
)


class UsageError(Exception):
    pass


def pytest_arguments(args: list[str]) -> list[str]:
    """The run's arguments as pytest takes them: shorthands spelled out,
    everything else in its place. Nothing after ``--`` is touched."""
    result = []
    rest = iter(args)
    for arg in rest:
        if arg == "--":
            result.append(arg)
            result.extend(rest)
            break
        name, equals, value = arg.partition("=")
        if name not in SHORTHANDS:
            result.append(arg)
            continue
        if not equals:
            following = next(rest, None)
            if following is None:
                raise UsageError(f"{name} needs a value")
            value = following
        result.append(f"{SHORTHANDS[name]}={value}")
    return result


class _ReportLocator:
    """Notes where the run's report was written, once the plug-in wrote it."""

    path: str | None = None

    @pytest.hookimpl(trylast=True)
    def pytest_sessionfinish(self, session):
        reporter = session.config.pluginmanager.get_plugin("tarnwick_reporter")
        if reporter is not None and os.path.isfile(reporter.report_path):
            self.path = os.path.abspath(reporter.report_path)


def shown_path(path: str) -> str:
    """Relative to the working directory when the file is below it, else absolute."""
    relative = os.path.relpath(path)
    return path if relative.startswith(os.pardir) else relative


def run_tests(args: list[str], out=None, err=None) -> int:
    out = out or sys.stdout
    err = err or sys.stderr
    try:
        arguments = pytest_arguments(args)
    except UsageError as e:
        write_line(err, f"tarnwick run: {e}")
        return EXIT_USAGE
    if os.environ.get("PYTEST_DISABLE_PLUGIN_AUTOLOAD"):
        # The entry point is not read then; name the plug-in explicitly.
        arguments = ["-p", "tarnwick.harness.fixtures", *arguments]
    # pytest would rewrite the asserts of the plug-in's package, which this
    # command has already imported, and warn that it cannot; tarnwick has no
    # asserts for it to rewrite. First, so that the user's -W still decide.
    arguments = ["-W", QUIET_REWRITE_WARNING, *arguments]
    locator = _ReportLocator()
    code = int(pytest.main(arguments, plugins=[locator]))
    if locator.path:
        write_line(out, f"Report: {shown_path(locator.path)}")
    return code
