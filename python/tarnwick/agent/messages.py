"""Failure messages: what was looked for, and what the page has instead.

The nearest names are a hint for the reader of a failure, ranked by how
alike the texts are; they never take part in choosing an element.
"""

from __future__ import annotations

from difflib import SequenceMatcher

from tarnwick.agent.intent import Intent
from tarnwick.agent.kinds import KIND_WORDS, describe, kind_of, name_of
from tarnwick.agent.reading import PageRead, Record


def nearest(read: PageRead | None, intent: Intent, limit: int = 3) -> list[Record]:
    if read is None:
        return []
    wanted = (intent.name or intent.target).casefold()
    if not wanted:
        return []
    scored: list[tuple[float, int, Record]] = []
    for record in read.elements:
        name = name_of(record).casefold()
        if not name:
            continue
        score = SequenceMatcher(None, wanted, name).ratio()
        if wanted in name or name in wanted:
            score += 0.5
        if intent.kinds and kind_of(record) in intent.kinds:
            score += 0.2
        if score >= 0.6:
            scored.append((-score, len(scored), record))
    scored.sort()
    return [record for _, _, record in scored[:limit]]


def not_found(read: PageRead | None, intent: Intent, notes: str) -> str:
    kind = next((word for word, kinds in KIND_WORDS.items() if kinds == intent.kinds), None) if intent.kinds else None
    what = f'{kind} "{intent.name}"' if kind and intent.name else f'"{intent.target}"'
    message = f"no element matches {what}"
    if notes:
        message += f" ({notes})"
    near = nearest(read, intent)
    if near:
        message += "; nearest: " + ", ".join(describe(r) for r in near)
    elif read is not None and not read.elements:
        message += "; the page has no interactable elements"
    return message
