"""The step file format: plain-text tests for authors who do not write Python.

A step file holds several named tests. A line ending in ``:`` starts a test
(its name is the text before the colon); the test's steps follow, one a line,
indented. ``@name`` tags on the lines right above a test become pytest
markers. An optional ``Before each test:`` block, written before the first
test, runs ahead of every test of the file. Blank lines and lines starting
with ``#`` are skipped::

    Before each test:
        navigate /
        type standard_user into "Username"

    @slow
    Add two items:
        click second "Add to cart" button
        verify text next to "Cart" is 2

This module only reads the format; it knows nothing of pytest or of the
browser, so ``tarnwick check`` uses it as the collector does.
"""

from __future__ import annotations

import re
from dataclasses import dataclass, field

SETUP_HEADING = "Before each test"

_MARKER_NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# pytest splits a node id at "::" and reads "[...]" as parameters, so a test
# name holding either would not find its way back from a node id (-k, --lf).
_FORBIDDEN_IN_NAMES = ("::", "[")


class UnreadableFile(Exception):
    """A step file that cannot be read as UTF-8 text; the message names it."""


@dataclass(frozen=True)
class StepLine:
    line: int  # 1-based, as editors number lines
    text: str  # the step, stripped of its indentation


@dataclass
class StepTest:
    name: str
    line: int
    tags: tuple[str, ...] = ()
    steps: list[StepLine] = field(default_factory=list)


@dataclass
class StepFile:
    setup: list[StepLine] = field(default_factory=list)
    tests: list[StepTest] = field(default_factory=list)
    errors: list[tuple[int, str]] = field(default_factory=list)  # (line, message)


def read_text(path: str) -> str:
    """The whole file as text; raises UnreadableFile with a message naming the path."""
    try:
        # utf-8-sig: a byte-order mark written by some editors is not part of
        # the first line.
        with open(path, encoding="utf-8-sig") as f:
            return f.read()
    except UnicodeDecodeError as e:
        raise UnreadableFile(f"{path}: not UTF-8 text (byte {e.start})") from None
    except OSError as e:
        raise UnreadableFile(f"{path}: {e.strerror or e}") from None


def numbered_lines(text: str):
    """(line number, line) pairs, numbered from 1."""
    # Lines are counted at line feeds only (universal newlines already turned
    # \r\n and \r into \n), as editors number them; str.splitlines() would
    # also break at characters like U+2028 and shift the numbers.
    return enumerate(text.split("\n"), start=1)


def is_skipped(stripped_line: str) -> bool:
    return not stripped_line or stripped_line.startswith("#")


def parse(text: str) -> StepFile:
    """Reads a step file's text. Every format problem is collected with its
    line, and reading goes on after it, so an author sees them all at once."""
    result = StepFile()
    block: list[StepLine] | None = None  # where indented steps go
    block_owner: tuple[str, int] | None = None  # (name, line) of the open heading
    tags: list[str] = []
    tags_line = 0
    setup_line = 0
    names: dict[str, int] = {}

    def error(line: int, message: str) -> None:
        result.errors.append((line, message))

    def close_block() -> None:
        if block_owner is not None and not block:
            name, line = block_owner
            error(line, f"{name!r} has no steps: indent its steps under it")

    for number, raw in numbered_lines(text):
        stripped = raw.strip()
        if is_skipped(stripped):
            continue
        if raw[0].isspace():
            if block is None:
                error(number, f"step {stripped!r} is outside a test: put it under a "
                              "test name ending in ':'")
            else:
                if tags:
                    error(tags_line, "tags must stand right above a test name")
                    tags = []
                block.append(StepLine(number, stripped))
            continue
        if stripped.startswith("@"):
            if not tags:
                tags_line = number
            for word in stripped.split():
                if word.startswith("@") and _MARKER_NAME.fullmatch(word[1:]):
                    tags.append(word[1:])
                else:
                    error(number, f"tag {word!r} is not '@' followed by a marker name "
                                  "(letters, digits and underscores)")
            continue
        if not stripped.endswith(":"):
            error(number, f"{stripped!r} is neither a test name ending in ':' nor an "
                          "indented step")
            continue

        close_block()
        name = stripped[:-1].strip()
        if name.casefold() == SETUP_HEADING.casefold():
            if tags:
                error(tags_line, f"tags apply to tests, not to {SETUP_HEADING!r}")
                tags = []
            if setup_line:
                error(number, f"a second {SETUP_HEADING!r} block (the first is at "
                              f"line {setup_line})")
            elif result.tests:
                error(number, f"{SETUP_HEADING!r} must come before the first test")
            setup_line = setup_line or number
            block, block_owner = result.setup, (SETUP_HEADING, number)
            continue
        problem = _name_problem(name, names)
        if problem:
            error(number, problem)
        names.setdefault(name, number)
        # Kept even when its name is wrong, so that its steps are still checked;
        # the error keeps the file from running.
        test = StepTest(name, number, tuple(tags))
        tags = []
        result.tests.append(test)
        block, block_owner = test.steps, (name, number)

    close_block()
    if tags:
        error(tags_line, "tags must stand right above a test name")
    result.errors.sort(key=lambda e: e[0])
    return result


def _name_problem(name: str, seen: dict[str, int]) -> str | None:
    if not name:
        return "a test needs a name before the ':'"
    for bad in _FORBIDDEN_IN_NAMES:
        if bad in name:
            return f"test name {name!r} holds {bad!r}, which pytest reads as part of a node id"
    if name in seen:
        return f"test name {name!r} is already used at line {seen[name]}"
    return None


def is_step_file_name(name: str) -> bool:
    """test_*.steps or *_test.steps: the files collected as tests."""
    return name.endswith(".steps") and (name.startswith("test_") or name.endswith("_test.steps"))
