"""Icon-only controls by the glyph a person sees on them.

"Click the x next to Garden", "the ⋯ button next to Tool care", "the plus
button next to Home": a person names such a control by the glyph it shows
or by what it plainly is. The vocabulary's fixed glyph table says which
names go together; a control answers to a row when its text is one of the
row's glyphs, or when its accessible name (aria-label, title) opens with
one of the row's words ("Close", "Add child page", "More options for …").
Nothing else is guessed: a control with any other name does not answer.
"""

from __future__ import annotations

from dataclasses import dataclass

from tarnwick.agent.reading import Record
from tarnwick.engine.core import vocabulary


@dataclass(frozen=True)
class Glyph:
    said: frozenset[str]
    shown: frozenset[str]
    words: frozenset[str]


_GLYPHS = [Glyph(frozenset(g.said), frozenset(g.shown), frozenset(g.words)) for g in vocabulary.glyphs()]


def glyph_named(name: str) -> Glyph | None:
    """The glyph a step's name calls for ("x", "⋯", "plus"), or None."""
    said = " ".join(name.split()).lower()
    return next((g for g in _GLYPHS if said in g.said), None)


def drawn_glyph(name: str) -> bool:
    """Whether the name is a glyph itself ("×", "⋯", "+", "x") rather than
    a word that may also be a caption ("close", "add")."""
    said = " ".join(name.split()).lower()
    return glyph_named(said) is not None and (len(said) == 1 or not said.isalpha())


def shows(record: Record, glyph: Glyph) -> bool:
    attrs = record.get("attributes") or {}
    text = " ".join(str(record.get("text") or "").split())
    if text.lower() in glyph.shown:
        return True
    for name in (attrs.get("aria-label"), attrs.get("title")):
        name = " ".join(str(name or "").split())
        # A control with a caption of its own is named by it, not by its
        # icon (its text may be the name again, for screen readers).
        if not name or (text and text != name):
            continue
        if name.split()[0].strip(".,:;!?'\"()").lower() in glyph.words:
            return True
    return False
