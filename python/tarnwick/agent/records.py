"""StepRecords: one per step the agent ran, skipped or failed."""

from __future__ import annotations

import base64
from typing import Any

from playwright.sync_api import Page

PASSED, FAILED, SKIPPED = "passed", "failed", "skipped"


def step_record(
    instruction: str,
    status: str,
    message: str = "",
    *,
    duration: float = 0.0,
    level: str | None = None,
    screenshot: str | None = None,
) -> dict[str, Any]:
    record: dict[str, Any] = {"instruction": instruction, "status": status, "message": message}
    if screenshot:
        record["screenshot"] = screenshot
    record["duration"] = duration
    record["level"] = level
    return record


def screenshot_of(page: Page) -> str | None:
    """The page as a Base64 PNG, or None when it cannot be taken (a closed
    or crashed page): a missing picture must not hide the failure."""
    try:
        return base64.b64encode(page.screenshot(type="png", timeout=5000)).decode("ascii")
    except Exception:
        return None
