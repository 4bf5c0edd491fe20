"""Acting on the chosen element, through Playwright.

The agent acts on the exact element that was read and chosen: it finds the
element by the path the read recorded (never by searching again for its
text) and acts through its handle, with Playwright's actionability checks
(visible, stable, enabled, receiving events). Nothing is added to the page.
"""

from __future__ import annotations

from playwright.sync_api import ElementHandle, Error, Page, TimeoutError

from tarnwick.agent import browser_errors
from tarnwick.agent.dialogs import DialogWatcher
from tarnwick.agent.kinds import describe, kind_of
from tarnwick.agent.policy import Choice
from tarnwick.agent.scripts import page_script
from tarnwick.records import ParsedInstruction

class Stale(Exception):
    """The element is gone from the page: read it again."""


class ActionProblem(Exception):
    """The action could not be done (yet); the message says why.
    `final` problems are not retried; a `vague` one says only that time ran
    out before Playwright learned why (a short try on a busy machine)."""

    def __init__(self, message: str, final: bool = False, vague: bool = False):
        super().__init__(message)
        self.final = final
        self.vague = vague


def element_of(page: Page, choice: Choice) -> ElementHandle:
    """The element behind the chosen record, or Stale when it is gone."""
    if choice.handle is not None:
        return choice.handle
    record = choice.record
    assert record is not None
    frame = choice.frame or page.main_frame
    # The box tells shadow-root twins apart; a child frame's boxes were moved
    # into the page's coordinates, so there it is left out.
    box = record.get("bounding_box") if choice.frame is None else None
    try:
        found = frame.evaluate_handle(page_script("locate"), {"xpath": record.get("xpath") or "", "box": box})
    except Error as e:
        raise Stale(str(e)) from None
    element = found.as_element()
    if element is None:
        raise Stale(f"{describe(record)} is no longer on the page")
    return element


def act(page: Page, dialogs: DialogWatcher, choice: Choice, instruction: ParsedInstruction, timeout_ms: float) -> str | None:
    """Performs an element action; returns the text of an extract step."""
    element = element_of(page, choice)
    action = instruction["action"]
    try:
        if action == "click":
            ticked = choice.record is None or kind_of(choice.record) in _TICKED
            dialogs.perform(_clicked_for(element) if ticked else element, "click", timeout=timeout_ms)
        elif action == "hover":
            dialogs.perform(element, "hover", timeout=timeout_ms)
        elif action == "type":
            custom = bool(choice.record is not None and choice.record.get("is_editable_field"))
            _type(page, dialogs, element, instruction["value"] or "", timeout_ms, custom)
        elif action == "select":
            _select(page, dialogs, element, instruction["value"] or "", timeout_ms)
        elif action == "extract_text":
            return str(element.evaluate(page_script("field_text")))
        else:  # pragma: no cover - the caller routes only element actions here
            raise ValueError(action)
    except TimeoutError as e:
        if browser_errors.action_done(e):
            # The next step's read waits for the navigation or the page's
            # handler the action started.
            return None
        why = browser_errors.why_not_actionable(e, choice.label)
        raise ActionProblem(why, vague=why.endswith(browser_errors.NO_REASON)) from None
    except Error as e:
        if browser_errors.stale(e):
            raise Stale(str(e)) from None
        raise ActionProblem(browser_errors.first_line(e)) from None
    return None


_TICKED = ("checkbox", "radio", "switch", "column header")


def _clicked_for(element: ElementHandle) -> ElementHandle:
    """The element itself; for a check box drawn by the page's own box the
    box or label a person clicks (clicking it ticks the input); for a
    column header, the link or button in it."""
    drawn = element.evaluate_handle(page_script("click_target")).as_element()
    return drawn if drawn is not None else element


def _type(
    page: Page, dialogs: DialogWatcher, element: ElementHandle, text: str, timeout_ms: float, custom: bool
) -> None:
    """Types into the element; `custom` when the page read took it for an
    editable widget of its own."""
    if element.evaluate(page_script("clipped")):
        # A code editor's input-capture field: the editor inserts what the
        # field receives at its cursor, so filling it would add to the text
        # rather than replace it. Typed as a person would, into the editor
        # the field gives the keys to.
        dialogs.perform(element, "focus")
        _replace_by_keys(page, dialogs, text)
        return
    try:
        dialogs.perform(element, "fill", text, timeout=timeout_ms)
        return
    except Error as e:
        # Only a field that takes no text is worth another look; anything
        # else (a timeout, a detached element) is the caller's to judge.
        if not browser_errors.not_fillable(e):
            raise
    facts = element.evaluate(page_script("form_facts"))
    if not (facts["takesText"] or custom):
        # Keys pressed on a link or a button go nowhere a person could read
        # them back: the step fails rather than passing with nothing typed.
        kind = kind_of({"tag": facts["tag"], "attributes": {"type": facts["type"], "role": facts["role"]}})
        raise ActionProblem(f"cannot type into a {kind}: it takes no text", final=True)
    # An editable widget that is no native field: focus it with a click and
    # type as a person would, replacing what it holds.
    dialogs.perform(element, "click", timeout=timeout_ms)
    _replace_by_keys(page, dialogs, text)


def _replace_by_keys(page: Page, dialogs: DialogWatcher, text: str) -> None:
    """Replaces what the focused element holds, key by key."""
    dialogs.perform(page.keyboard, "press", "ControlOrMeta+A")
    dialogs.perform(page.keyboard, "type", text)


def _select(page: Page, dialogs: DialogWatcher, element: ElementHandle, option: str, timeout_ms: float) -> None:
    wanted = option.strip()
    facts = element.evaluate(page_script("form_facts"))
    options = facts["options"]
    if options is None:
        # A custom dropdown: open it, then click the option by its name.
        dialogs.perform(element, "click", timeout=timeout_ms)
        item = page.get_by_role("option", name=wanted, exact=True).filter(visible=True)
        if item.count() != 1:
            raise ActionProblem(f'no option "{wanted}" shows after opening the dropdown')
        dialogs.perform(item, "click", timeout=timeout_ms)
        return
    # By visible label, then by value, then by label ignoring case.
    for matches in (
        lambda label, value: label.strip() == wanted,
        lambda label, value: value == wanted,
        lambda label, value: label.strip().casefold() == wanted.casefold(),
    ):
        indexes = [i for i, (label, value, _) in enumerate(options) if matches(label, value)]
        if indexes:
            dialogs.perform(element, "select_option", index=indexes[0], timeout=timeout_ms)
            return
    shown = ", ".join(f'"{label.strip()}"' for label, _, _ in options[:10])
    raise ActionProblem(f'no option "{wanted}" (options: {shown or "none"})')
