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

    SUPPORTED_ACTIONS: list = ...

    _VERIFY_STATES: dict = ...

    _VERIFY_TEXT_STATES: dict = ...

    _STOP_WORDS: set = ...

    _KNOWN_ACTIONS: set = ...
