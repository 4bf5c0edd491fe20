"""Steps that look rather than act: verify, find text, extract text beside a
label. Level 1 answers them from the page read; a text that the read does
not hold (a heading or paragraph is not an interactable element, a
<summary> is no text element) is then looked up as visible text in the page
before the step is called failed.

Texts beside a label, as a person reads them (options of Level 1):
- in line with the label either way: the text's centre within the label's
  extent, or the label's centre within the text's, so that "the text below
  Note" is the wide paragraph under a short heading, not a narrower text
  further down; an element around the label (a message holding a link with
  the name) is never beside it;
- of several labels with the name, the first that has a text in that
  direction is the one meant;
- a label with a closing colon ("Total:") or a leading article ("A Wizard of
  Earthsea") is found;
- a label that the page read keeps no text for (a glossary's <dt>, a
  <strong>, a <caption>) is found in the page itself and joins the read's
  texts;
- the page's typographic quotes are the step's straight ones.
"""

from __future__ import annotations

import re
from dataclasses import dataclass, field
from typing import Any

from tarnwick.agent.accessible import (
    QUOTE_GROUPS, in_quotes_of, label_in_page, name_pattern, state_by_accessible_name, visible_text_count,
)
from tarnwick.agent.intent import Intent
from tarnwick.agent.kinds import describe
from tarnwick.agent.policy import ACCESSIBLE, TEXT
from tarnwick.agent.reading import PageRead, Record
from tarnwick.agent.seen import as_shown, record_key
from tarnwick.engine.strategies.textfinder import DOMStrategy, spatial_phrase
from tarnwick.records import ElementDescriptor, ParsedInstruction, ResolutionResult, TextElement

@dataclass
class Outcome:
    passed: bool  # verified, found, or extracted
    level: str | None
    reason: str  # what was seen; for a failure, expected against actual
    record: Record | None = None
    candidates: list[Record] = field(default_factory=list)
    extracted: str | None = None


_STRATEGY = DOMStrategy(anchor_centre=True, label_anchors=True, anchor_with_text=True)
_SPATIAL = ("verify_spatial_text", "extract_text_spatial")


def check(intent: Intent, instruction: ParsedInstruction, read: PageRead, page: Any) -> Outcome:
    action = intent.action
    read = as_shown(read, page)
    texts = read.texts
    result = _STRATEGY.resolve(instruction, read.elements, texts)
    if action in _SPATIAL and not result["resolved"]:
        with_anchor = _with_anchor_from_page(instruction, texts, page)
        if with_anchor is not None:
            texts = with_anchor
            result = _STRATEGY.resolve(instruction, read.elements, texts)
    if action in ("find_text", "find_exact_text"):
        return _find(instruction, result, page)
    if action in ("verify_text_present", "verify_text_visible"):
        return _text_state(instruction, result, page)
    if action == "verify_spatial_text":
        result = _value_of_labelled_field(instruction, result, read.elements, texts)
        return _spatial(instruction, result, read.elements, texts)
    if action == "extract_text_spatial":
        return _extract_beside(instruction, result, read.elements, texts)
    return _element_state(intent, result, texts, page)


def _with_anchor_from_page(
    instruction: ParsedInstruction, texts: list[TextElement], page: Any
) -> list[TextElement] | None:
    """The read's texts and the anchor the page shows outside them, or None
    when the page shows no such label either (then the anchor is missing)."""
    phrase = spatial_phrase(instruction["target"] or "")
    if phrase is None:
        return None
    label = label_in_page(page, [phrase.anchor, phrase.written_anchor])
    return None if label is None else [*texts, label]


def _value_of_labelled_field(
    instruction: ParsedInstruction, result: ResolutionResult, elements: list[ElementDescriptor], texts: list[TextElement]
) -> ResolutionResult:
    """A label's own field shows the value beside it. "The text below Slug"
    is the slug in the field the label names, even where a help text sits
    between them; so when the texts in the direction hold the value of a
    field labelled with the anchor, the check reads that value."""
    phrase = spatial_phrase(instruction["target"] or "")
    candidates = result.get("candidates") or []
    if phrase is None or not result.get("resolved") or len(candidates) < 2:
        return result
    anchor = _norm(phrase.anchor)
    fields = {record_key(e) for e in elements if e.get("tag") in ("input", "textarea")
              and _norm(str((e.get("attributes") or {}).get("_label") or "").rstrip("*")) == anchor}
    at = next((i for i, c in enumerate(candidates) if record_key(c) in fields), None)
    if not at:
        return result  # no such value, or it is the nearest already
    nearer = {id(c) for c in candidates[:at]}
    again = _STRATEGY.verify_spatial_text(instruction["target"] or "", str(instruction.get("value") or ""),
                                          [t for t in texts if id(t) not in nearer], elements)
    return again if again.get("element") is candidates[at] else result


def _quoted(text: str) -> str:
    return '"' + " ".join(str(text).split()) + '"'


def _find(instruction: ParsedInstruction, result: ResolutionResult, page: Any) -> Outcome:
    target = instruction["target"] or ""
    exact = instruction["action"] == "find_exact_text"
    what = f"text {'exactly ' if exact else ''}{_quoted(target)}"
    record = result["element"]
    if result["resolved"] and record is not None:
        return Outcome(True, TEXT, f"found {what} in {describe(record)}", record, result["candidates"])
    count, shown = visible_text_count(page, target, exact)
    if shown:
        return Outcome(True, ACCESSIBLE, f"the browser finds {what} in {shown} visible element(s)")
    near = result["candidates"][:3]
    if near:
        seen = ", ".join(_quoted(r.get("text", "")) for r in near)
        return Outcome(False, None, f"no {what}; texts containing it: {seen}", candidates=near)
    return Outcome(False, None, f"no {what} on the page")


def _text_state(instruction: ParsedInstruction, result: ResolutionResult, page: Any) -> Outcome:
    target = instruction["target"] or ""
    wants_visible = instruction["action"] == "verify_text_visible"
    record = result["element"]
    if result["resolved"] and record is not None:
        return Outcome(True, TEXT, f"text {_quoted(target)} shown in {describe(record)}", record, result["candidates"])
    count, shown = visible_text_count(page, target, exact=False)
    if shown or (count and not wants_visible):
        return Outcome(True, ACCESSIBLE, f"the browser finds text {_quoted(target)} in the page")
    if count:
        return Outcome(False, ACCESSIBLE, f"text {_quoted(target)} is in the page but hidden")
    return Outcome(False, None, f"no text contains {_quoted(target)}")


def _element_state(intent: Intent, result: ResolutionResult, texts: list[TextElement], page: Any) -> Outcome:
    action = intent.action
    best: Record | None = result["element"]
    if result["resolved"] and best is not None:
        candidates = result["candidates"]
        # What a person checks is the element they can see: the first
        # visible match, else the best match.
        best = next((c for c in candidates if c.get("is_visible")), best)
        visible, enabled = bool(best.get("is_visible")), bool(best.get("is_enabled"))
        level, name = TEXT, describe(best)
    elif (shown := _shown_as_text(intent, texts)) is not None:
        # A plain text the read holds (a heading, a paragraph) is an element
        # a person sees: present and visible without asking the browser.
        best, candidates = shown, []
        visible, enabled = True, True
        level, name = TEXT, describe(shown)
    else:
        seen = state_by_accessible_name(page, intent)
        if seen is None:
            return Outcome(False, None, f"no element matches {_quoted(intent.target)}")
        best, candidates = None, []
        visible, enabled = seen.visible > 0, seen.enabled
        level, name = ACCESSIBLE, f"the element found by {seen.how}"
    verdict = {
        "verify_present": (True, "is present"),
        "verify_visible": (visible, "is visible" if visible else "is present but hidden"),
        "verify_enabled": (enabled, "is enabled" if enabled else "is disabled"),
        "verify_disabled": (not enabled, "is disabled" if not enabled else "is enabled"),
    }
    passed, state = verdict[action]
    return Outcome(passed, level, f"{name} {state}", best, candidates)


def _shown_as_text(intent: Intent, texts: list[TextElement]) -> TextElement | None:
    """For "verify X is present / visible" with no kind word: the first
    visible text of the read that is X as a whole (as the browser's whole-name
    lookups compare), else None."""
    if intent.kinds or intent.action not in ("verify_present", "verify_visible") or not intent.name.strip():
        return None
    whole = name_pattern(intent.name, whole=True)
    return next((t for t in texts if t.get("is_visible") and whole.match(str(t.get("text") or ""))), None)


def _spatial(
    instruction: ParsedInstruction, result: ResolutionResult, elements: list[ElementDescriptor], texts: list[TextElement]
) -> Outcome:
    state = result.get("state", {})
    expected = str(state.get("expected", instruction.get("value") or ""))
    target = instruction["target"] or ""
    actual = None if state.get("actual") is None else str(state["actual"])
    if not result.get("verified") and actual is not None and result["candidates"]:
        # The page's typographic quotes are the step's straight ones.
        requoted = in_quotes_of(expected, actual)
        if requoted != expected:
            again = _STRATEGY.verify_spatial_text(target, requoted, texts, elements)
            if again.get("verified"):
                result = again
    if result.get("verified") and not _in_whole_words(expected, actual or ""):
        reason = f"expected {_quoted(expected)} {target}, found {_quoted(actual or '')}, which holds it only within a word"
        return Outcome(False, TEXT, reason, result["element"], result["candidates"])
    whole = bool(dict(result["element"] or {}).get("_whole"))  # a list box's chosen items (seen.py)
    if result.get("verified") and whole and _norm(expected) != _norm(actual or ""):
        reason = f"expected {_quoted(expected)} {target}, found {_quoted(actual or '')}: the box shows them all as its value"
        return Outcome(False, TEXT, reason, result["element"], result["candidates"])
    if result.get("verified"):
        return Outcome(True, TEXT, f"found {_quoted(actual or '')} {target}", result["element"], result["candidates"])
    if actual is None:
        reason = f"cannot read a direction and a label from {_quoted(target)}"
    elif not result["candidates"]:
        reason = actual  # the anchor is missing, or nothing lies in that direction
    else:
        reason = f"expected {_quoted(expected)} {target}, found {_quoted(actual)}"
    return Outcome(False, TEXT if result["resolved"] else None, reason, result["element"], result["candidates"])


def _in_whole_words(expected: str, actual: str) -> bool:
    """Whether one text holds the other as whole words, compared as the
    check compares them (case, currency signs and commas aside): "12" is in
    "Total: 12 items", "Edit" is not in "Editor"."""
    a, b = _norm(expected), _norm(actual)
    shorter, longer = (a, b) if len(a) <= len(b) else (b, a)
    if not shorter:
        return True  # the engine's own rule for an empty text stands
    return re.search(rf"(?<!\w){re.escape(shorter)}(?!\w)", longer) is not None


def _norm(text: str) -> str:
    """A text as checks compare it: case, currency signs and commas aside,
    and the page's typographic quotes read as the step's straight ones."""
    for group in QUOTE_GROUPS:
        text = re.sub(f"[{group}]", group[0], text)
    return " ".join(re.sub(r"[$£€,]", "", text.lower()).split())


def _extract_beside(
    instruction: ParsedInstruction, result: ResolutionResult, elements: list[ElementDescriptor], texts: list[TextElement]
) -> Outcome:
    target = instruction["target"] or ""
    # With the anchor found but nothing in the direction the resolver answers
    # the anchor itself; a person asking for the text beside "Total" does not
    # want "Total" back.
    if result["resolved"] and result["candidates"]:
        record = result["element"]
        return Outcome(True, TEXT, f"read {_quoted(result['extracted'])} {target}", record, result["candidates"],
                       extracted=result["extracted"])
    # The verification of the same phrase says which part is missing.
    seen = _STRATEGY.verify_spatial_text(target, "", texts, elements)
    actual = seen.get("state", {}).get("actual")
    return Outcome(False, None, str(actual) if actual else f"cannot read a direction and a label from {_quoted(target)}")
