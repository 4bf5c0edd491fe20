"""tarnwick: plain-English web UI tests for pytest, run in real Chromium."""

from __future__ import annotations

from typing import TYPE_CHECKING

from tarnwick.agent.errors import StepFailed
from tarnwick.agent.steps import Step
from tarnwick import records

if TYPE_CHECKING:
    from tarnwick.agent.webagent import WebAgent

__version__ = "0.1.0"

__all__ = ["WebAgent", "StepFailed", "Step", "__version__", "records"]


def __getattr__(name: str):
    # WebAgent pulls in Playwright; load it only when asked for, so that the
    # step checker and the engine modules import without a browser stack.
    if name == "WebAgent":
        from tarnwick.agent.webagent import WebAgent

        return WebAgent
    raise AttributeError(f"module 'tarnwick' has no attribute {name!r}")
