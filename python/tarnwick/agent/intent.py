"""What a step asks for: its parsed instruction, the kind of step it is, and
what its target names — an ordinal, a relation to an anchor, a kind word,
the element's own name.

The engine's parser reads all of it at once (`InstructionParser.read`), with
the vocabulary's words; here it is taken into the agent's terms. The kind of
step (acts on an element, checks, acts on the page, answers a dialog) comes
from the action table, so every dispatch on it draws from one place.
"""

from __future__ import annotations

from dataclasses import dataclass

from tarnwick.engine.agent.stepreader import InstructionParser
from tarnwick.engine.core import vocabulary
from tarnwick.records import ParsedInstruction

# What the agent does with a step.
ELEMENT, CHECK, PAGE, DIALOG = "element", "check", "page", "dialog"
STEP_KINDS: dict[str, str] = {action.name: action.kind for action in vocabulary.actions()}

# Number -> ordinal word ("second"), the words before the digits.
ORDINAL_NAMES: dict[int, str] = {}
for _word, _number in vocabulary.ordinals().items():
    ORDINAL_NAMES.setdefault(_number, _word)


class UnreadableStep(Exception):
    """No rule of the step language accepts the step; the message says so,
    and which action a misspelled first word may have meant."""


@dataclass(frozen=True)
class Intent:
    action: str
    kind: str  # ELEMENT, CHECK, PAGE or DIALOG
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


def read_step(parser: InstructionParser, step: str) -> tuple[ParsedInstruction, Intent]:
    """The step's parsed instruction and intent; UnreadableStep when no rule
    accepts it."""
    try:
        reading = parser.read(step)
    except ValueError as e:
        raise UnreadableStep(with_suggestion(parser, step, str(e))) from None
    instruction = reading.instruction
    action = instruction["action"]
    intent = Intent(
        action=action,
        kind=STEP_KINDS[action],
        target=reading.target,
        ordinal=reading.ordinal,
        relation=reading.relation,
        kinds=reading.kinds,
        name=reading.name,
        literal=reading.literal,
        written=reading.written,
    )
    return instruction, intent


def with_suggestion(parser: InstructionParser, step: str, rejection: str) -> str:
    """The parser's rejection of a step, and the action its first word may
    have meant ("clik Login": did you mean click?)."""
    meant = parser.suggest_action(step)
    return f"{rejection}; did you mean {meant}?" if meant else rejection
