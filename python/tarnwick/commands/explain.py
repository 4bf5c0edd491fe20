"""``tarnwick explain STEP`` and ``tarnwick explain FILE:LINE``: what the agent
would do with one step on a page, resolved once without acting, printed as
indented JSON.

``FILE:LINE`` names a step in a step file. The steps written before it run
first, as a run of the test would run them (a ``.steps`` file's ``Before
each test`` block, then the test's own steps; in any other file, the lines
above), so that a step behind a login or a click is explained on the page
it meets. The page is ``--url``, else ``URL`` of ``tarnwick.web.config.py``.

Exit codes: 0 explained (a step the parser rejects is explained too: its
"reason" says why), 1 the agent failed on the step or on a step before it,
2 the page could not be opened or FILE:LINE names no step.
"""

from __future__ import annotations

import json
import os
import re
import sys
from dataclasses import dataclass

from tarnwick.commands.output import write_line
from tarnwick.harness import stepformat

EXIT_EXPLAINED, EXIT_FAILED, EXIT_CANNOT = 0, 1, 2

_FILE_LINE = re.compile(r"(?P<path>.+):(?P<line>[0-9]+)")


class CannotExplain(Exception):
    """The command cannot start: the message says why."""


@dataclass
class Target:
    step: str
    earlier: list[tuple[str, int]]  # (step, line) to run first, in order
    where: str  # "FILE:LINE", or "" for a step given as it is
    test: str = ""  # the test the step belongs to, in a .steps file


def file_line(argument: str) -> tuple[str, int] | None:
    """(path, line) when the argument names a line of an existing file."""
    match = _FILE_LINE.fullmatch(argument)
    if match and os.path.isfile(match["path"]):
        return match["path"], int(match["line"])
    return None


def target_of(argument: str) -> Target:
    located = file_line(argument)
    if located is None:
        return Target(argument, [], "")
    path, line = located
    where = f"{path}:{line}"
    try:
        text = stepformat.read_text(path)
    except stepformat.UnreadableFile as e:
        raise CannotExplain(f"cannot read {e}") from None
    if path.endswith(".steps"):
        content = stepformat.parse(text)
        if content.errors:
            first_line, message = content.errors[0]
            raise CannotExplain(f"{path}:{first_line}: {message} (tarnwick check {path} lists every problem)")
        groups = [("", content.setup)] + [(t.name, content.setup + t.steps) for t in content.tests]
    else:
        lines = [stepformat.StepLine(n, s.strip()) for n, s in stepformat.numbered_lines(text)]
        groups = [("", [s for s in lines if not stepformat.is_skipped(s.text)])]
    for test, steps in groups:
        for position, step in enumerate(steps):
            if step.line == line:
                return Target(step.text, [(s.text, s.line) for s in steps[:position]], where, test)
    raise CannotExplain(f"{where} holds no step (a test's name, a comment or a blank line); give the line of a step")


def _first_line(error: BaseException) -> str:
    # Playwright's messages end in a call log; its first line says what failed.
    return (str(error).strip().splitlines() or [type(error).__name__])[0]


def run_explain(argument: str, url: str | None = None, out=None, err=None) -> int:
    from playwright.sync_api import Error as BrowserError

    from tarnwick import Step, StepFailed, WebAgent
    from tarnwick.agent.options import configured
    from tarnwick.config import CONFIG_FILE_NAME, find_config
    from tarnwick.agent.loading import PageNotLoaded

    out = out or sys.stdout
    err = err or sys.stderr
    cfg = find_config()[0]
    url = url if url is not None else cfg.get("URL")
    try:
        target = target_of(argument)
        if not url:
            raise CannotExplain(f"no page to open: pass --url URL, or set URL in {CONFIG_FILE_NAME}")
    except CannotExplain as e:
        write_line(err, f"tarnwick explain: {e}")
        return EXIT_CANNOT
    try:
        with configured(cfg):
            agent = WebAgent(url=url)
    except PageNotLoaded as e:  # says the address and why, in words
        write_line(err, f"tarnwick explain: {e}")
        return EXIT_CANNOT
    except BrowserError as e:
        write_line(err, f"tarnwick explain: cannot open {url}: {_first_line(e)}")
        return EXIT_CANNOT
    try:
        path = target.where.rpartition(":")[0]
        for text, line in target.earlier:
            agent.run(Step(text, location=f"{path}:{line}"))
        if target.earlier:
            of_test = f' of "{target.test}"' if target.test else ""
            count = len(target.earlier)
            write_line(err, f"tarnwick explain: ran {count} step{'s' * (count != 1)}{of_test} before {target.where}")
        explanation = agent.explain(target.step)
    except StepFailed as e:
        before = f"a step before {target.where} failed: " if target.where else ""
        write_line(err, f"tarnwick explain: {before}{e}")
        return EXIT_FAILED
    except (ValueError, BrowserError) as e:
        write_line(err, f"tarnwick explain: {e}")
        return EXIT_FAILED
    finally:
        agent.close()
    # default=str: a value JSON has no form for is shown, never a crash.
    write_line(out, json.dumps(explanation, indent=2, ensure_ascii=False, default=str))
    return EXIT_EXPLAINED
