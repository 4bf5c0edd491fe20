"""What a step asks for, read off its parsed instruction: the target name,
an ordinal, a relation to an anchor and a kind word.

The parser leaves some of this in the target ("click the second button"
gives target "second button"); here it is taken apart once, so that the
resolution policy can decide which level to ask.
"""

from __future__ import annotations

import re
from dataclasses import dataclass
from typing import Any, Mapping

from tarnwick.agent.kinds import split_kind

ORDINAL_WORDS = {
    "first": 1, "second": 2, "third": 3, "fourth": 4, "fifth": 5,
    "1st": 1, "2nd": 2, "3rd": 3, "4th": 4, "5th": 5,
}  # fmt: skip
ORDINAL_NAMES = {1: "first", 2: "second", 3: "third", 4: "fourth", 5: "fifth"}

# Whole words only: "Nearby stores" names a link, it does not ask for
# something near "by stores".
_RELATION = re.compile(r"\b(next to|below|above|left of|right of|under|near)\b", re.IGNORECASE)
_ARTICLES = ("the", "a", "an")

# Where the step's own words for the element begin, for the actions whose
# first word the parser tests for an ordinal.
_TARGET_START = re.compile(r"\s*(?:click|extract[ _]text(?:\s+from)?)\s+", re.IGNORECASE)


@dataclass(frozen=True)
class Intent:
    action: str
    target: str  # the element's description, without an ordinal word
    ordinal: int | None  # None when the step names no ordinal
    relation: str | None  # "below", "next to", … when the target holds one
    kinds: frozenset[str]  # what a kind word in the target accepts
    name: str  # the target without its kind word, for the browser's lookups
    literal: bool  # the author quoted the target as an exact name
    written: str  # the target as the author wrote it, ordinal word included

    @property
    def wants_layout(self) -> bool:
        """Relations and ordinals are what the reading-order matrix answers."""
        return self.relation is not None or self.ordinal is not None

    @property
    def layout_target(self) -> str:
        """The phrase for the spatial resolver, which reads the ordinal from
        the phrase itself."""
        if self.ordinal is None:
            return self.target
        return f"{ORDINAL_NAMES[self.ordinal]} {self.target}"


def read_intent(step: str, instruction: Mapping[str, Any]) -> Intent:
    action = str(instruction.get("action") or "")
    target = instruction.get("target") or ""
    literal = bool(instruction.get("_literal_target"))
    ordinal: int | None = None
    written = target

    if action in ("click", "extract_text"):
        start = _TARGET_START.match(step)
        raw = step[start.end():] if start else target
        written = raw.replace('"', "").strip()
        first_word = written.split(maxsplit=1)[0].lower() if written.split() else ""
        quoted = _leading_literal(raw)
        if quoted is not None and quoted.split() and quoted.split()[0].lower() in ORDINAL_WORDS:
            # click "Second Hand": the quotes make the whole text the name.
            target, literal = quoted, True
        elif instruction.get("ordinal", 1) != 1 or first_word in ("first", "1st"):
            ordinal = int(instruction.get("ordinal", 1))

    if ordinal is None and not literal:
        words = target.split()
        while words and words[0].lower() in _ARTICLES:
            words = words[1:]
        if words and words[0].lower() in ORDINAL_WORDS and len(words) > 1:
            ordinal = ORDINAL_WORDS[words[0].lower()]
            target = " ".join(words[1:])

    relation_match = None if literal else _RELATION.search(target)
    name, kinds = (target, frozenset()) if literal else split_kind(target)
    if relation_match:
        # The name of the wanted element is what stands before the relation.
        name, kinds = split_kind(target[: relation_match.start()])
    return Intent(
        action=action,
        target=target,
        ordinal=ordinal,
        relation=relation_match.group(1).lower() if relation_match else None,
        kinds=kinds,
        name=name.strip(),
        literal=literal,
        written=written,
    )


def _leading_literal(text: str) -> str | None:
    """The first double-quoted text when `text` begins with it."""
    stripped = text.lstrip()
    if not stripped.startswith('"'):
        return None
    end = stripped.find('"', 1)
    return stripped[1:end] if end > 1 else None
