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
    reader = _Reader()
    for number, raw in numbered_lines(text):
        stripped = raw.strip()
        if is_skipped(stripped):
            continue
        if raw[0].isspace():
            reader.step(number, stripped)
        elif stripped.startswith("@"):
            reader.tags(number, stripped)
        elif stripped.endswith(":"):
            reader.heading(number, stripped[:-1].strip())
        else:
            reader.error(number, f"{stripped!r} is neither a test name ending in ':' nor "
                                 "an indented step")
    return reader.finish()


class _Reader:
    """The state of reading one file, line by line."""

    def __init__(self) -> None:
        self.result = StepFile()
        self.block: list[StepLine] | None = None  # where indented steps go
        self.owner: tuple[str, int] | None = None  # (name, line) of the open heading
        self.pending_tags: list[str] = []
        self.tags_line = 0
        self.setup_line = 0
        self.names: dict[str, int] = {}

    def error(self, line: int, message: str) -> None:
        self.result.errors.append((line, message))

    def step(self, number: int, text: str) -> None:
        if self.block is None:
            self.error(number, f"step {text!r} is outside a test: put it under a test name "
                               "ending in ':'")
            return
        self._drop_stray_tags()
        self.block.append(StepLine(number, text))

    def tags(self, number: int, line: str) -> None:
        if not self.pending_tags:
            self.tags_line = number
        for word in line.split():
            if word.startswith("@") and _MARKER_NAME.fullmatch(word[1:]):
                self.pending_tags.append(word[1:])
            else:
                self.error(number, f"tag {word!r} is not '@' followed by a marker name "
                                   "(letters, digits and underscores)")

    def heading(self, number: int, name: str) -> None:
        self._close_block()
        if name.casefold() == SETUP_HEADING.casefold():
            self._setup_heading(number)
            return
        problem = _name_problem(name, self.names)
        if problem:
            self.error(number, problem)
        self.names.setdefault(name, number)
        # Kept even when its name is wrong, so that its steps are still
        # checked; the error keeps the file from running.
        test = StepTest(name, number, tuple(self.pending_tags))
        self.pending_tags = []
        self.result.tests.append(test)
        self.block, self.owner = test.steps, (name, number)

    def _setup_heading(self, number: int) -> None:
        if self.pending_tags:
            self.error(self.tags_line, f"tags apply to tests, not to {SETUP_HEADING!r}")
            self.pending_tags = []
        if self.setup_line:
            self.error(number, f"a second {SETUP_HEADING!r} block (the first is at line "
                               f"{self.setup_line})")
        elif self.result.tests:
            self.error(number, f"{SETUP_HEADING!r} must come before the first test")
        self.setup_line = self.setup_line or number
        self.block, self.owner = self.result.setup, (SETUP_HEADING, number)

    def _close_block(self) -> None:
        if self.owner is not None and not self.block:
            name, line = self.owner
            self.error(line, f"{name!r} has no steps: indent its steps under it")

    def _drop_stray_tags(self) -> None:
        if self.pending_tags:
            self.error(self.tags_line, "tags must stand right above a test name")
            self.pending_tags = []

    def finish(self) -> StepFile:
        self._close_block()
        self._drop_stray_tags()
        self.result.errors.sort(key=lambda e: e[0])
        return self.result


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
