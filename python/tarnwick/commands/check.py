"""``tarnwick check PATH...``: step files checked before a run.

A ``.steps`` file is read in the step file format (named tests, indented
steps); any other file holds one step a line. In both, blank lines and ``#``
comments are skipped. A folder stands for the ``.steps`` files in it and in
its subfolders, hidden folders left out. Every format problem, validation
issue and step the parser rejects is reported as ``FILE:LINE: message`` (a
rejected step's misspelled action with the one it may have meant); a step
that parses but splits at one of several separators ("type a into b into
Name") as ``FILE:LINE: warning: message``.

Exit codes: 0 all steps clean (warnings allowed), 1 some issue, 2 a file
could not be read.
"""

from __future__ import annotations

import json
import os
import sys
from dataclasses import dataclass

from tarnwick.commands.output import write_line
from tarnwick.harness import stepformat

EXIT_CLEAN = 0
EXIT_ISSUES = 1
EXIT_UNREADABLE = 2


@dataclass
class Step:
    path: str
    line: int
    text: str


def read_steps(path: str) -> tuple[list[Step], list[tuple[int, str]]]:
    """(the steps of one file with their 1-based lines, format problems as (line, message)).
    Raises stepformat.UnreadableFile."""
    text = stepformat.read_text(path)
    if path.endswith(".steps"):
        content = stepformat.parse(text)
        lines = content.setup + [s for test in content.tests for s in test.steps]
        steps = sorted((Step(path, s.line, s.text) for s in lines), key=lambda s: s.line)
        return steps, content.errors
    steps = [
        Step(path, number, line)
        for number, line in stepformat.numbered_lines(text)
        if not stepformat.is_skipped(line.strip())
    ]
    return steps, []


# Folders a walk never enters besides hidden ones: caches and installed code.
_SKIPPED_FOLDERS = {"__pycache__", "node_modules"}


def step_files(path: str) -> list[str]:
    """The files `path` stands for: itself, or a folder's .steps files in
    path order. Raises stepformat.UnreadableFile for a folder without one."""
    if not os.path.isdir(path):
        return [path]
    found: list[str] = []
    for folder, subfolders, files in os.walk(path):
        subfolders[:] = sorted(d for d in subfolders if not d.startswith(".") and d not in _SKIPPED_FOLDERS)
        found.extend(os.path.join(folder, name) for name in sorted(files) if name.endswith(".steps"))
    if not found:
        raise stepformat.UnreadableFile(f"{path}: no step files (*.steps) in this folder")
    return found


def check_step(parser, step: Step) -> tuple[list[str], dict | None, str | None]:
    """(validation issues, parsed record or None, rejection message or None)."""
    from tarnwick.agent.intent import with_suggestion

    issues = parser.validate(step.text)
    try:
        return issues, parser.parse(step.text), None
    except ValueError as e:
        return issues, None, with_suggestion(parser, step.text, str(e))


def _plural(count: int, word: str) -> str:
    return f"{count} {word}{'s' * (count != 1)}"


def _expanded(paths: list[str], err):
    """Every file to check, in order; None for a path that stands for none
    (its problem is written to `err`)."""
    for path in paths:
        try:
            yield from step_files(path)
        except stepformat.UnreadableFile as e:
            write_line(err, f"tarnwick: cannot read {e}")
            yield None


def run_check(paths: list[str], as_json: bool, out=None, err=None) -> int:
    from tarnwick.engine.agent.stepreader import InstructionParser

    out = out or sys.stdout
    err = err or sys.stderr
    parser = InstructionParser()
    unreadable = faulty_steps = step_problems = format_problems = warned = total = files = 0
    for path in _expanded(paths, err):
        if path is None:
            unreadable += 1
            continue
        try:
            steps, format_errors = read_steps(path)
        except stepformat.UnreadableFile as e:
            write_line(err, f"tarnwick: cannot read {e}")
            unreadable += 1
            continue
        files += 1
        format_problems += len(format_errors)
        # Format problems and step issues come out in line order.
        reports: list[tuple[int, str]] = []
        for line, message in format_errors:
            if as_json:
                reports.append((line, json.dumps({"file": path, "line": line, "error": message})))
            else:
                reports.append((line, f"{path}:{line}: {message}"))
        for step in steps:
            total += 1
            issues, parsed, rejection = check_step(parser, step)
            found = issues + ([rejection] if rejection else [])
            warnings = parser.warnings(step.text)
            warned += len(warnings)
            if found:
                faulty_steps += 1
                step_problems += len(found)
            if as_json:
                record = {"file": step.path, "line": step.line, "step": step.text}
                if parsed is not None:
                    record["parsed"] = parsed
                else:
                    record["error"] = rejection
                record["issues"] = issues
                if warnings:
                    record["warnings"] = warnings
                reports.append((step.line, json.dumps(record)))
            else:
                reports.extend((step.line, f"{step.path}:{step.line}: {m}") for m in found)
                reports.extend((step.line, f"{step.path}:{step.line}: warning: {w}") for w in warnings)
        for _, text in sorted(reports, key=lambda r: r[0]):
            write_line(out, text)

    # Nothing read, nothing to sum up: the errors above say why.
    if not as_json and (files or not unreadable):
        parts = []
        if step_problems:
            parts.append(f"{_plural(step_problems, 'issue')} in {_plural(faulty_steps, 'step')}")
        if format_problems:
            parts.append(_plural(format_problems, "format error"))
        summary = ", ".join(parts) or "no issues"
        if warned:
            summary += f", {_plural(warned, 'warning')}"
        write_line(out, f"{_plural(total, 'step')} in {_plural(files, 'file')}: {summary}")
    if unreadable:
        return EXIT_UNREADABLE
    return EXIT_ISSUES if step_problems or format_problems else EXIT_CLEAN
