"""StepRecords: one per step the agent ran, skipped or failed."""

from __future__ import annotations

import base64
import sys
from typing import Any

from playwright.sync_api import Page
from playwright.sync_api import TimeoutError as PlaywrightTimeout

from tarnwick.agent.guard import PageStuck, bounded

PASSED, FAILED, SKIPPED = "passed", "failed", "skipped"

# How long a failed step may spend on its picture. A page still waiting for
# a document (a navigation to an address that never answers) cannot draw
# one, and a failure must be reported promptly, with or without it.
SCREENSHOT_SECONDS = 2.0


def step_record(
    instruction: str,
    status: str,
    message: str = "",
    *,
    duration: float = 0.0,
    level: str | None = None,
    screenshot: str | None = None,
) -> dict[str, Any]:
    # A run keeps every record to its report, and its tests run the same
    # steps with the same outcomes over and over: equal texts are kept once.
    record: dict[str, Any] = {"instruction": _shared(instruction), "status": status, "message": _shared(message)}
    if screenshot:
        record["screenshot"] = screenshot
    record["duration"] = duration
    record["level"] = level
    return record


def _shared(text: str) -> str:
    return sys.intern(text) if type(text) is str else text


def screenshot_of(page: Page) -> tuple[str | None, str]:
    """(the page as a Base64 PNG, "") or (None, why there is none): a
    missing picture must neither hide the failure nor delay it by more than
    SCREENSHOT_SECONDS."""
    late = f"no screenshot: the page did not draw one within {SCREENSHOT_SECONDS:g} s"
    try:
        # Playwright's own timeout, and an alarm for a browser that does not
        # keep it (a frozen browser server).
        with bounded(SCREENSHOT_SECONDS):
            png = page.screenshot(type="png", timeout=SCREENSHOT_SECONDS * 1000)
        return base64.b64encode(png).decode("ascii"), ""
    except (PageStuck, PlaywrightTimeout):
        return None, late
    except Exception as e:  # a closed or crashed page
        return None, f"no screenshot: {(str(e).splitlines() or [type(e).__name__])[0]}"
