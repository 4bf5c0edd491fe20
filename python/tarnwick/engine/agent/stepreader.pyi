"""Parses and validates plain-English test steps."""

from collections.abc import Iterable
import re

import tarnwick.records


_QUOTE_RE: re.Pattern = ...

_ORDINALS: dict = ...

def _extract_ordinal(text: str) -> tuple[int, str]:
    """
    (ordinal, rest): a leading ordinal word and the text after it, or (1, text).
    """

class StepReading:
    """
    A step as the agent reads it: its parsed instruction, and what its target names beyond it.
    """

    @property
    def instruction(self) -> tarnwick.records.ParsedInstruction: ...

    @property
    def written(self) -> str:
        """The target as the step writes it, an ordinal word included."""

    @property
    def target(self) -> str:
        """The element's description, without an ordinal word."""

    @property
    def ordinal(self) -> int | None:
        """The ordinal the step names; None when it names none."""

    @property
    def relation(self) -> str | None:
        """
        The relation phrase ("next to"), read as whole words; None without one.
        """

    @property
    def anchor(self) -> str | None:
        """What follows the relation phrase, as written."""

    @property
    def kind_word(self) -> str:
        """The kind word of the description, or ""."""

    @property
    def kinds(self) -> frozenset[str]:
        """The kinds of element the kind word asks for."""

    @property
    def name(self) -> str:
        """What names the element itself: no kind word, relation or anchor."""

    @property
    def literal(self) -> bool:
        """The author quoted the target as an exact name."""

class InstructionParser:
    """Turns one free-text test step into a ParsedInstruction dict."""

    def __init__(self) -> None: ...

    def parse(self, instruction: str) -> tarnwick.records.ParsedInstruction:
        """The ParsedInstruction of a step; ValueError when no rule accepts it."""

    def validate(self, instruction: str) -> list[str]:
        """A list of syntax issues with the instruction, or [] if clean."""

    def validate_all(self, instructions: Iterable[str]) -> dict[int, list[str]]:
        """{step number: issues} for the steps that have any, numbered from 1."""

    def _unquote(self, instruction: str) -> tuple[str, list[str]]: ...

    def _clean_target(self, target: str) -> str: ...

    def read(self, instruction: str) -> StepReading:
        """The step parsed and its target read, at once; ValueError as parse."""

    def warnings(self, instruction: str) -> list[str]:
        """
        Where the step splits at one of several separators, what it is read as.
        """

    def suggest_action(self, instruction: str) -> str | None:
        """
        The action a misspelled first word may have meant, as steps write it; None when the word is no slip of one.
        """

    SUPPORTED_ACTIONS: list = ...

    _VERIFY_STATES: dict = ...

    _VERIFY_TEXT_STATES: dict = ...

    _STOP_WORDS: set = ...

    _KNOWN_ACTIONS: set = ...
