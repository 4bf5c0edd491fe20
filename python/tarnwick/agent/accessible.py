"""The last resort of resolution: the browser's own accessible-name lookups.

When neither level finds the element in the page read, Playwright is asked
for elements by label, role and name, placeholder, title, alt text and text,
each tried exactly first and then as a part of the name. A lookup answers
only when it finds exactly one visible element (or, when the step named an
ordinal, at least that many): a name that several elements share is never
settled by guessing, nor by a later, weaker lookup that finds only one. This
finds controls named only by a wrapping <label>, a title, a <label for> on a
<select>, or texts that are not in the page read (<summary>, <strong>).

The page itself is also where a relation's anchor is looked for when the
page read keeps no text for it (`label_in_page`).
"""

from __future__ import annotations

import re
from dataclasses import dataclass
from typing import Any, Iterable, Iterator

from playwright.sync_api import ElementHandle, Error, Locator

from tarnwick.agent.guard import answered
from tarnwick.agent.intent import Intent
from tarnwick.agent.kinds import KIND_ROLES
from tarnwick.agent.scripts import page_script
from tarnwick.engine.core import vocabulary
from tarnwick.records import TextElement

# Roles tried for a step that names no kind, by action.
_CLICKABLE_ROLES = tuple(r.role for r in vocabulary.roles() if r.clickable)
_TYPEABLE_ROLES = KIND_ROLES["field"]
_SELECTABLE_ROLES = KIND_ROLES["dropdown"]


@dataclass
class Found:
    handle: ElementHandle
    how: str  # 'label "Email"', 'role button named "Save"', …
    count: int  # visible elements the lookup found


# Straight and typographic quotes are one character to a reader: "I'm" in a
# step finds "I’m" on the page.
QUOTE_GROUPS = ("'‘’", '"“”')
_QUOTE_CLASSES = {quote: f"[{group}]" for group in QUOTE_GROUPS for quote in group}


def in_quotes_of(text: str, page_text: str) -> str:
    """`text` written with the quotes `page_text` uses, where it uses one
    kind of each: a step's "quay's" becomes the page's "quay’s"."""
    for group in QUOTE_GROUPS:
        used = {c for c in page_text if c in group}
        if len(used) == 1:
            (quote,) = used
            text = "".join(quote if c in group else c for c in text)
    return text


def name_pattern(name: str, whole: bool) -> re.Pattern[str]:
    """The name as the lookups compare it: ignoring case, runs of spaces and
    the kind of quote; the whole name, or a part of it."""
    parts = []
    for char in " ".join(name.split()):
        parts.append(r"\s+" if char == " " else _QUOTE_CLASSES.get(char, re.escape(char)))
    body = "".join(parts)
    return re.compile(rf"^\s*{body}\s*$" if whole else body, re.IGNORECASE)


def _lookups(
    page: Any, intent: Intent, name: str, exact: bool, roles_only: bool = False
) -> Iterator[tuple[str, Locator]]:
    action = intent.action
    if intent.kinds:
        roles = tuple(r for kind in sorted(intent.kinds) for r in KIND_ROLES.get(kind, ()))
    elif action == "type":
        roles = _TYPEABLE_ROLES
    elif action == "select":
        roles = _SELECTABLE_ROLES
    else:
        roles = _CLICKABLE_ROLES
    how = "" if exact else "containing "
    pattern = name_pattern(name, whole=exact)
    fields = action in ("type", "select") and not roles_only
    if fields:
        # Fields are named by their labels first; and the label lookup costs
        # less than naming every element of a role.
        yield f'label {how}"{name}"', page.get_by_label(pattern)
    for role in roles:
        yield f'role {role} named {how}"{name}"', page.get_by_role(role, name=pattern)
    if roles_only:
        return
    if not fields:
        yield f'label {how}"{name}"', page.get_by_label(pattern)
    if action == "type":
        yield f'placeholder {how}"{name}"', page.get_by_placeholder(pattern)
    yield f'title {how}"{name}"', page.get_by_title(pattern)
    if action not in ("type", "select"):
        yield f'alt text {how}"{name}"', page.get_by_alt_text(pattern)
        yield f'text {how}"{name}"', page.get_by_text(pattern)


def find_by_accessible_name(
    page: Any, intent: Intent, roles_only: bool = False, whole_only: bool = False
) -> Found | None:
    """The one visible element the browser's lookups name `intent.name`
    (with `roles_only`, only the lookups by the roles of its kind word; with
    `whole_only`, only names equal to it)."""
    name = intent.name
    if not name:
        return None
    wanted = intent.ordinal or 1
    for exact in (True,) if whole_only else (True, False):
        for how, locators in _lookups_in_frames(page, intent, name, exact, roles_only):
            answered()
            try:
                # One round trip a frame: the visible matches themselves.
                found = [h for loc in locators for h in loc.filter(visible=True).element_handles()]
                if len(found) == 1 or (intent.ordinal is not None and len(found) >= wanted):
                    handle = found[wanted - 1]
                    if intent.action == "type":
                        handle = _field_of(handle) or handle
                    return Found(handle, how, len(found))
                if intent.action == "type" and intent.ordinal is None and len(found) > 1:
                    # A section's heading labels the section and its own
                    # links too: the one of them that is or holds a field.
                    fields = [f for f in map(_field_of, found) if f is not None]
                    if len(fields) == 1:
                        return Found(fields[0], how, len(found))
                if found and not (how.startswith("label") and intent.action in ("type", "select")):
                    # Several elements bear this name: a weaker lookup that
                    # finds one (a long title that happens to contain the
                    # name) would be a guess among them. (For a field, the
                    # label lookup finds elements of every kind: a checkbox
                    # whose label holds the name says nothing about the
                    # dropdown that bears it; the role lookups that follow
                    # ask by kind.)
                    return None
            except Error:
                continue  # the page changed under the lookup; the next attempt reads again
    return None


def _field_of(handle: ElementHandle) -> ElementHandle | None:
    """The field an element found for a type step is or holds: itself, the
    one field inside it (a label naming a section names the editor in it),
    or None."""
    return handle.evaluate_handle(page_script("field_within")).as_element()


def _frames(page: Any) -> list[Any]:
    frames = getattr(page, "frames", None)
    return [f for f in frames if not f.is_detached()] if frames is not None else [page]


# A closed dropdown shows its selected option only: the others are in the
# page but nobody reads them there (a dropdown showing "major" does not show
# "minor"). A list box (multiple, or several rows tall) shows them all.
_SHOWN = ":not(select:not([multiple]):not([size]) option, select:not([multiple]):not([size]) optgroup)"


def _shown(frame: Any, locator: Locator) -> Locator:
    return locator.and_(frame.locator(_SHOWN))


def _lookups_in_frames(
    page: Any, intent: Intent, name: str, exact: bool, roles_only: bool = False
) -> Iterator[tuple[str, list[Locator]]]:
    """Each lookup, as one locator per frame of the page."""
    per_frame = [
        [(how, _shown(frame, loc)) for how, loc in _lookups(frame, intent, name, exact, roles_only)]
        for frame in _frames(page)
    ]
    for i, (how, _) in enumerate(per_frame[0]):
        yield how, [lookups[i][1] for lookups in per_frame]


@dataclass
class Seen:
    """What the browser's lookups see of a name: how many elements carry it,
    how many are visible, and whether the first visible one is enabled."""

    how: str
    count: int
    visible: int
    enabled: bool


def state_by_accessible_name(page: Any, intent: Intent) -> Seen | None:
    """The first lookup that finds any element named `intent.name`."""
    name = intent.name
    if not name:
        return None
    for exact in (True, False):
        for how, locators in _lookups_in_frames(page, intent, name, exact):
            answered()
            try:
                counts = [loc.count() for loc in locators]
                if not sum(counts):
                    continue
                shown = [loc.filter(visible=True) for loc in locators]
                visible_counts = [v.count() for v in shown]
                first = next(
                    (v.first for v, n in zip(shown, visible_counts) if n),
                    next(loc.first for loc, n in zip(locators, counts) if n),
                )
                return Seen(how, sum(counts), sum(visible_counts), first.is_enabled(timeout=1000))
            except Error:
                continue
    return None


def visible_text_count(page: Any, text: str, exact: bool) -> tuple[int, int]:
    """(elements whose text holds `text`, of which visible): the check of
    text steps whose text is not in the page read."""
    if not text.strip():
        return 0, 0
    pattern = name_pattern(text, whole=exact)
    count = shown = 0
    for frame in _frames(page):
        locator = _shown(frame, frame.get_by_text(pattern))
        try:
            count += locator.count()
            shown += locator.filter(visible=True).count()
        except Error:
            continue
    return count, shown


def label_in_page(page: Any, spellings: Iterable[str]) -> TextElement | None:
    """The label a relation's anchor names, found in the page itself: for a
    label that the page read keeps no text element for (a glossary's <dt>, a
    <summary>, a <strong>). The first spelling that a visible element shows
    as its first line of text (a label's colon allowed) gives the smallest
    such element, described as a text record of the main frame; None when
    no spelling does."""
    try:
        for spelling in dict.fromkeys(s.strip().lower() for s in spellings if s.strip()):
            found = page.evaluate_handle(page_script("text_anchor"), spelling)
            element = found.as_element()
            if element is None:
                found.dispose()
                continue
            try:
                described, box = element.evaluate(page_script("describe")), element.bounding_box()
            finally:
                element.dispose()
            if box is None:
                return None
            return {"tag": described["tag"], "text": described["text"], "has_direct_text": True,
                    "attributes": described["attributes"], "bounding_box": box,
                    "is_visible": True, "is_enabled": True, "xpath": described["xpath"]}
    except Error:  # the page changed under the lookup: the next attempt reads again
        return None
    return None
