"""Failure messages: what was looked for, and what the page has instead.

The nearest names are a hint for the reader of a failure, ranked by how
alike the texts are; they never take part in choosing an element. A step
that asks for a kind of element (a kind word, or typing and selecting,
which need a field and a dropdown) is answered with elements of that kind:
the nearest of them even when none is much alike, or that the page has
none of that kind.
"""

from __future__ import annotations

from difflib import SequenceMatcher
from typing import Iterable

from tarnwick.agent.intent import Intent
from tarnwick.agent.kinds import ACTION_KINDS, describe, kind_of, kind_word, name_of
from tarnwick.agent.reading import PageRead, Record

LIMIT = 3
ALIKE = 0.6  # how alike (difflib's ratio, plus bonuses) a name must be to count as near



def _ranked(records: Iterable[Record], wanted: str, kinds: frozenset[str]) -> list[tuple[float, Record]]:
    """(score, record) of every named record, most alike first; page order
    breaks ties."""
    scored = []
    for position, record in enumerate(records):
        name = name_of(record).casefold()
        if not name:
            continue
        score = SequenceMatcher(None, wanted, name).ratio()
        if wanted in name or name in wanted:
            score += 0.5
        if kinds and kind_of(record) in kinds:
            score += 0.2
        scored.append((-score, position, record))
    scored.sort(key=lambda s: s[:2])
    return [(-score, record) for score, _, record in scored]


def _distinct(records: Iterable[Record], limit: int = LIMIT) -> list[str]:
    """Descriptions of the records, each once (a row of "Remove" buttons
    is one hint)."""
    seen: list[str] = []
    for record in records:
        text = describe(record)
        if text not in seen:
            seen.append(text)
        if len(seen) == limit:
            break
    return seen


def nearest(read: PageRead | None, intent: Intent, limit: int = LIMIT) -> list[Record]:
    """Elements whose names are alike the wanted one, most alike first."""
    if read is None:
        return []
    wanted = (intent.name or intent.target).casefold()
    if not wanted:
        return []
    return [r for score, r in _ranked(read.elements, wanted, intent.kinds) if score >= ALIKE][:limit]


def not_found(read: PageRead | None, intent: Intent, notes: str) -> str:
    kind = kind_word(intent.kinds) if intent.kinds else None
    what = f'{kind} "{intent.name}"' if kind and intent.name else f'"{intent.target}"'
    message = f"no element matches {what}"
    if notes:
        message += f" ({notes})"
    if read is None:
        return message
    if not read.elements:
        return message + "; the page has no interactable elements"
    near = _distinct(nearest(read, intent))
    if near:
        return message + "; nearest: " + ", ".join(near)
    wanted_kinds = intent.kinds or ACTION_KINDS.get(intent.action, frozenset())
    if not wanted_kinds:
        return message + "; nothing on the page has a name like it"
    of_kind = [r for r in read.elements if kind_of(r) in wanted_kinds]
    if not of_kind:
        return message + f"; the page has no {kind or kind_word(wanted_kinds)}"
    wanted = (intent.name or intent.target).casefold()
    closest = _distinct(r for _, r in _ranked(of_kind, wanted, wanted_kinds))
    if not closest:  # of that kind, but none has a name
        return message + f"; the page's {kind or kind_word(wanted_kinds)}s have no names"
    return message + "; nearest: " + ", ".join(closest)
