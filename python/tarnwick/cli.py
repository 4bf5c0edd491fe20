"""Command line of tarnwick.

- ``tarnwick run [PATH...] [--url URL] [--report FILE] [pytest options]``
  runs step files and Python tests through pytest and writes the HTML report;
- ``tarnwick check PATH...`` checks step files (or folders of them) before a run;
- ``tarnwick explain STEP|FILE:LINE [--url URL]`` shows what the agent would
  do with a step.

Each command lives in ``tarnwick.commands``; this module only dispatches.
"""

from __future__ import annotations

import argparse
import os
import sys

from tarnwick.commands.check import EXIT_ISSUES, EXIT_UNREADABLE

RUN_HELP = """\
usage: tarnwick run [PATH ...] [--url URL] [--report FILE] [pytest options]

Run step files (test_*.steps, *_test.steps) and Python tests through pytest
with the tarnwick plug-in; print pytest's summary and the report's path; exit
with pytest's exit code.

  --url URL      address of the application under test (overrides URL in
                 tarnwick.web.config.py; same as --tarnwick-url)
  --report FILE  where to write the HTML report (same as --tarnwick-report)

Every other argument goes to pytest unchanged: -k, -m, -x, --lf, -n ...
(see pytest --help).
"""


def build_argument_parser() -> argparse.ArgumentParser:
    ap = argparse.ArgumentParser(
        prog="tarnwick", description="Plain-English web UI tests for pytest."
    )
    commands = ap.add_subparsers(dest="command", metavar="COMMAND")
    # "run" is dispatched before argparse sees it (its arguments are pytest's);
    # it is listed here for the help text.
    commands.add_parser("run", help="run step files and Python tests, write the report",
                        add_help=False)
    check = commands.add_parser(
        "check",
        help="check step files for issues before a run",
        description="Check step files: .steps files in the step file format (named "
        "tests, indented steps), other files one step a line; blank lines and lines "
        "starting with # are ignored. A folder stands for the .steps files in it and "
        "its subfolders. Exit status: 0 clean, 1 issues found, 2 a file could not be read.",
    )
    check.add_argument("files", nargs="+", metavar="PATH", help="a step file, or a folder of them")
    check.add_argument(
        "--json",
        action="store_true",
        help="print each step's parsed instruction (or its error) as one JSON object a line",
    )
    explain = commands.add_parser(
        "explain",
        help="show what the agent would do with one step on a page",
        description="Open URL, resolve STEP once without acting and print the agent's "
        "explanation as JSON. For FILE:LINE, the steps written before that line (its "
        "test's, with the file's Before each test block) run first. Exit status: 0 "
        "explained, 1 the agent failed on the step or a step before it, 2 the page "
        "could not be opened or FILE:LINE holds no step.",
    )
    explain.add_argument(
        "step", metavar="STEP|FILE:LINE",
        help='a step, for example "click Login button", or the line of one in a step file',
    )
    explain.add_argument("--url", help="the page to open (default: URL in tarnwick.web.config.py)")
    return ap


def _quiet_broken_pipe() -> None:
    # The reader went away (`tarnwick check ... | head`): stop quietly, and
    # keep the interpreter from complaining at exit.
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, sys.stdout.fileno())


def main(argv: list[str] | None = None) -> int:
    argv = sys.argv[1:] if argv is None else list(argv)
    if argv[:1] == ["run"]:
        if argv[1:2] in (["-h"], ["--help"]):
            sys.stdout.write(RUN_HELP)
            return 0
        from tarnwick.commands.run import run_tests

        return run_tests(argv[1:])

    ap = build_argument_parser()
    args = ap.parse_args(argv)
    try:
        if args.command == "check":
            from tarnwick.commands.check import run_check

            return run_check(args.files, args.json)
        if args.command == "explain":
            from tarnwick.commands.explain import run_explain

            return run_explain(args.step, args.url)
    except BrokenPipeError:
        _quiet_broken_pipe()
        return EXIT_ISSUES
    ap.print_help(sys.stderr)
    return EXIT_UNREADABLE
