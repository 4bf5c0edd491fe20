"""Auto-wait: a step retries until its element is there and ready, or its
timeout passes; then it says what it waited for."""

import time

import pytest

from tarnwick import StepFailed
from tarnwick.agent.guard import OVERRUN

from agent_app import result_text

# Bounds a step's time: run alone, not beside another worker.
pytestmark = pytest.mark.timed


@pytest.mark.parametrize(
    "step, result",
    [
        ("click Load more", "loaded"),  # appears after a delay
        ("click Continue button", "enabled clicked"),  # enabled after a delay
        ("click Behind overlay", "covered clicked"),  # uncovered after a delay
    ],
)
def test_steps_wait_for_the_page(open_agent, step, result):
    agent = open_agent("timing.html?delay=700")
    # The page's timer runs from its navigation: what is left of it when the step starts.
    left = 0.7 - agent.page.evaluate("performance.now()") / 1000
    started = time.monotonic()
    agent.run(step)
    assert result_text(agent) == result
    assert left - 0.05 < time.monotonic() - started < 3


@pytest.mark.parametrize(
    "step, message",
    [
        ("click Behind overlay", 'button "Behind overlay" is covered by <div id="overlay"></div> (waited 2 s)'),
        ("click Never enabled", 'button "Never enabled" is disabled (waited 2 s)'),
        ("click Load more", 'no element matches "Load more"; nothing on the page has a name like it (waited 2 s)'),
        ('verify "Load more" is present', 'no element matches "Load more" (waited 2 s)'),
    ],
)
def test_a_step_that_never_can_fails_with_what_it_waited_for(open_agent, step, message):
    # Two seconds: on a busy machine one second may pass before Playwright
    # gets as far as seeing what covers a button.
    agent = open_agent("timing.html?delay=60000", timeout=2)
    started = time.monotonic()
    with pytest.raises(StepFailed) as failure:
        agent.run(step)
    assert str(failure.value) == f"{step}: {message}"
    # A try under way when the time runs out may finish: a little more.
    assert 2 <= time.monotonic() - started < 2 + OVERRUN + 1


def test_a_click_the_page_is_still_handling_when_time_runs_out_is_done_once(open_agent):
    # The handler outlasts the step's time: the click happened, and a
    # second try would open the editor twice.
    agent = open_agent("timing.html?delay=0&busy=2500", timeout=1)
    agent.run("click Open editor")
    assert result_text(agent) == "opened 1 time"


def test_verification_retries_until_true(open_agent):
    agent = open_agent("timing.html?delay=500")
    agent.run("verify Continue button is enabled")
    assert agent._steps[-1]["duration"] > 0.4


def test_navigation_that_never_answers_fails_in_time(open_agent, app_url):
    agent = open_agent("shop.html", navigation_timeout=1)
    started = time.monotonic()
    with pytest.raises(StepFailed, match=r"http://127\.0\.0\.1:\d+/hang did not load within 1 s"):
        agent.run("navigate /hang")
    assert time.monotonic() - started < 3


@pytest.mark.parametrize(
    "page, step, waited",
    [
        # A request the page held open before the step is not the step's.
        ("server_dialog.html?poll=1&delay=0", "click New order", (0, 2)),
        # An answer that never comes holds the step no longer than its time.
        ("server_dialog.html", "click Ask forever", (2, 2 + OVERRUN + 1)),
    ],
)
def test_a_step_waits_for_its_own_requests_within_its_time(open_agent, page, step, waited):
    agent = open_agent(page, timeout=2)
    started = time.monotonic()
    agent.run(step)
    least, most = waited
    assert least <= time.monotonic() - started < most

