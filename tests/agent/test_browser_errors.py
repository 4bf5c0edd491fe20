"""What a Playwright error means to a step: by class first, by message only
where Playwright gives no class."""

import pytest
from playwright._impl._errors import TargetClosedError
from playwright.sync_api import Error, TimeoutError

from tarnwick.agent import browser_errors

CLICK_LOG = (
    "ElementHandle.click: Timeout 1000ms exceeded.\nCall log:\n"
    "  - attempting click action\n    - waiting for element to be visible, enabled and stable\n"
    "    - element is not enabled\n  - retrying click action\n    - element is not enabled\n"
)
COVERED_LOG = (
    "ElementHandle.click: Timeout 1000ms exceeded.\nCall log:\n  - attempting click action\n"
    '    - <div class="veil">Please wait</div> intercepts pointer events\n'
)
DONE_LOG = "ElementHandle.click: Timeout 500ms exceeded.\nCall log:\n  - click action done\n  - waiting for scheduled navigations to finish\n"
# The click reached the page, whose handler was still running at the timeout.
UNDER_WAY_LOG = (
    "ElementHandle.click: Timeout 1000ms exceeded.\nCall log:\n  - attempting click action\n"
    "    - element is visible, enabled and stable\n    - done scrolling\n    - performing click action\n"
)


@pytest.mark.parametrize(
    "error, meanings",
    [
        (TargetClosedError(), {"closed"}),
        (Error("Page.evaluate: Target page, context or browser has been closed"), {"closed"}),
        (Error("Page crashed"), {"closed"}),
        (Error("ElementHandle.click: Element is not attached to the DOM"), {"stale"}),
        (Error("Execution context was destroyed, most likely because of a navigation"), {"stale", "interrupted"}),
        (Error("Frame.evaluate: Frame was detached; navigating"), {"interrupted"}),
        (Error("ElementHandle.fill: Error: Element is not an <input>, <textarea> or [contenteditable] element"),
         {"not_fillable"}),
        (TimeoutError(DONE_LOG), {"action_done"}),
        (TimeoutError(UNDER_WAY_LOG), {"action_done"}),
        # A click that was tried and is being tried again has not happened.
        (TimeoutError(UNDER_WAY_LOG + "  - retrying click action\n    - element is not stable\n"), set()),
        # The call log's words without the class are no finished action.
        (Error(DONE_LOG), set()),
        (TimeoutError(CLICK_LOG), set()),
        (ValueError("has been closed"), set()),  # not Playwright's
    ],
)
def test_what_an_error_means(error, meanings):
    checks = ("closed", "stale", "interrupted", "not_fillable", "action_done")
    assert {name for name in checks if getattr(browser_errors, name)(error)} == meanings


@pytest.mark.parametrize(
    "log, reason",
    [
        (CLICK_LOG, 'button "Save" is disabled'),
        (COVERED_LOG, 'button "Save" is covered by <div class="veil">Please wait</div>'),
        ("ElementHandle.click: Timeout 1000ms exceeded.", 'button "Save" did not become ready in time'),
    ],
)
def test_why_an_action_timed_out(log, reason):
    assert browser_errors.why_not_actionable(TimeoutError(log), 'button "Save"') == reason


def test_the_first_line_says_what_failed():
    assert browser_errors.first_line(Error("Page.goto: net::ERR_CONNECTION_REFUSED\nCall log:\n  - x")) == (
        "Page.goto: net::ERR_CONNECTION_REFUSED"
    )
    assert browser_errors.first_line(Error("")) == "Error"
