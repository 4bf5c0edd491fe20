"""The agent that runs plain-English steps in the browser.

`WebAgent` (webagent.py) runs a step's road: parse, read the page, resolve,
act, record. Its pieces, one concern a module:

- steps, intent: what a step asks for (read once, through the parser);
- reading: the page read every level resolves against;
- policy, accessible, kinds: which element a step means;
- actions, page_actions, dialogs: acting in the browser;
- checks: steps that look rather than act;
- explain: what the agent would do with a step, without doing it;
- browser_errors: what a Playwright error means to a step;
- waiting, guard, messages, records, options: auto-wait, the bound on a
  browser that does not answer, failure texts, StepRecords and run options.
"""

from __future__ import annotations

from typing import TYPE_CHECKING

from tarnwick.agent.errors import StepFailed
from tarnwick.agent.steps import Step

if TYPE_CHECKING:
    from tarnwick.agent.webagent import WebAgent

__all__ = ["WebAgent", "StepFailed", "Step"]


def __getattr__(name: str):
    # WebAgent pulls in Playwright; load it only when asked for.
    if name == "WebAgent":
        from tarnwick.agent.webagent import WebAgent

        return WebAgent
    raise AttributeError(f"module 'tarnwick.agent' has no attribute {name!r}")
