"""What the agent would do with a step on the current page: the step resolved
once, without waiting for its element and without acting.

The answer is a dict: `action`, `level` (the resolver that answered),
`element` (the record chosen), `candidates`, `verified` or `extracted` for
checks and extractions, and `reason`.
"""

from __future__ import annotations

from typing import TYPE_CHECKING, Any

from playwright.sync_api import Error as PlaywrightError

from tarnwick.agent import browser_errors
from tarnwick.agent.actions import ActionProblem, Stale, act, element_of
from tarnwick.agent.checks import check
from tarnwick.agent.intent import CHECK, DIALOG, PAGE, Intent, UnreadableStep, read_step
from tarnwick.agent.messages import not_found
from tarnwick.agent.policy import resolve_element
from tarnwick.agent.reading import PageRead, ReadInterrupted
from tarnwick.agent.scripts import page_script
from tarnwick.agent.waiting import Attempts, Deadline
from tarnwick.records import ParsedInstruction

if TYPE_CHECKING:
    from tarnwick.agent.policy import Choice
    from tarnwick.agent.webagent import WebAgent

NOTHING: dict[str, Any] = {"action": None, "level": None, "element": None, "candidates": []}


def explain(agent: WebAgent, step: str) -> dict[str, Any]:
    try:
        instruction, intent = read_step(agent._parser, step)
    except UnreadableStep as e:
        return {**NOTHING, "reason": str(e)}
    answer = {**NOTHING, "action": intent.action}
    if intent.kind in (PAGE, DIALOG):
        return {**answer, "reason": _page_step(agent, instruction)}
    try:
        read = _settled_read(agent)
        if intent.kind == CHECK:
            return {**answer, **_check(agent, intent, instruction, read)}
        return {**answer, **_element(agent, intent, instruction, read)}
    except (PlaywrightError, ReadInterrupted) as e:
        return {**answer, "reason": f"cannot read the page: {browser_errors.first_line(e)}"}


def _settled_read(agent: WebAgent) -> PageRead:
    """The page read: the element is not waited for, but a document that a
    step's click or navigation is still replacing is; a read of the
    half-loaded one would explain a page nobody sees."""
    tries = Attempts(agent.page, Deadline(agent.options.timeout))
    for _ in tries:
        outcome = agent._read(tries)
        if not isinstance(outcome, str):
            return outcome
        tries.failed(outcome)
    raise ReadInterrupted(tries.problem)


def _check(agent: WebAgent, intent: Intent, instruction: ParsedInstruction, read: PageRead) -> dict[str, Any]:
    outcome = check(intent, instruction, read, agent.page)
    said: dict[str, Any] = {"level": outcome.level, "element": outcome.record, "candidates": outcome.candidates}
    if intent.action == "extract_text_spatial":
        said["extracted"] = outcome.extracted or ""
    else:
        said["verified"] = outcome.passed
    return {**said, "reason": outcome.reason}


def _element(agent: WebAgent, intent: Intent, instruction: ParsedInstruction, read: PageRead) -> dict[str, Any]:
    choice = resolve_element(intent, instruction, read, agent.page)
    if not choice.found:
        return {"reason": not_found(read, intent, choice.reason)}
    element = choice.record if choice.record is not None else _described(agent, choice)
    said: dict[str, Any] = {"level": choice.level, "element": element, "candidates": choice.candidates}
    if intent.action == "extract_text":
        try:
            said["extracted"] = act(agent.page, agent._dialogs, choice, instruction, 1000)
        except (Stale, ActionProblem, PlaywrightError):
            said["extracted"] = ""
    return {**said, "reason": choice.reason}


def _described(agent: WebAgent, choice: Choice) -> dict[str, Any] | None:
    """A record for an element the browser's lookups found (it is in no read)."""
    try:
        handle = element_of(agent.page, choice)
        record = handle.evaluate(page_script("describe"))
        record["bounding_box"] = handle.bounding_box()
        return record
    except (Stale, PlaywrightError):
        return None


def _page_step(agent: WebAgent, instruction: ParsedInstruction) -> str:
    action, target = instruction["action"], instruction["target"]
    if action == "navigate":
        return f"opens {target}" + (f" relative to {agent.url}" if agent.url else "")
    if action in ("press_key", "sendkeys"):
        return f"sends the keys {target}"
    if action == "wait":
        return f"waits {target} ms"
    open_dialog = agent._dialogs.open_dialog
    where = f'the open {open_dialog.type} "{open_dialog.message}"' if open_dialog else "the next dialog"
    verb = {"accept_dialog": "accepts", "dismiss_dialog": "dismisses", "verify_dialog": "checks"}[action]
    return f"{verb} {where}"
