"""What a failing step says, and what the agent records for every step."""

import base64
import dataclasses

import pytest

from tarnwick import Step, StepFailed, WebAgent


@pytest.mark.parametrize(
    "step, message",
    [
        ("click Chekout button", 'no element matches button "Chekout"; nearest: button "Checkout"'),
        ("click Frobnicate checkbox", 'no element matches checkbox "Frobnicate"; the page has no checkbox'),
        ("click Frobnicate button",
         'no element matches button "Frobnicate"; nearest: button "Remove", button "Pay later", button "Checkout"'),
        ("verify text next to Total is $30.00", 'expected "$30.00" next to Total, found "$29.00"'),
        ("verify text below Grand total is $1", "anchor 'Grand total' not found"),
        ("verify Pay later button is enabled", 'button "Pay later" is disabled'),
        ("verify Checkout button is disabled", 'button "Checkout" is enabled'),
        ('verify text "Ships in 2 days" is visible', 'text "Ships in 2 days" is in the page but hidden'),
        ("find exact text Ship", 'no text exactly "Ship"; texts containing it: "Shipping"'),
        (
            "click the fifth Order",
            'no element matches "Order" (asked for the fifth "Order" but the page has 3); '
            'nearest: link "Order 1", link "Order 2", link "Order 3"',
        ),
    ],
)
def test_failure_messages_say_what_was_looked_for_and_found(open_agent, step, message):
    agent = open_agent("shop.html", timeout=0.3)
    with pytest.raises(StepFailed) as failure:
        agent.run(step)
    assert str(failure.value) == f"{step}: {message} (waited 0.3 s)"
    assert agent._steps[-1]["message"] == f"{message} (waited 0.3 s)"


@pytest.mark.parametrize(
    "step, message",
    [
        ("tap Login", "Unrecognised instruction: 'tap Login'. Supported actions: ["),
        ("wait soon", "`wait` value must be a number in milliseconds. Got: 'soon'"),
    ],
)
def test_steps_that_fail_without_waiting(open_agent, step, message):
    agent = open_agent("shop.html", timeout=5)
    with pytest.raises(StepFailed) as failure:
        agent.run(step)
    assert agent._steps[-1]["duration"] < 2
    assert str(failure.value).startswith(f"{step}: {message}")


def test_records_of_passed_failed_and_skipped_steps(open_agent):
    # Time for the click that passes on a busy machine; the step that fails waits it out.
    agent = open_agent("shop.html", timeout=2, screenshots=True)
    with pytest.raises(StepFailed):
        agent.run_steps(["click Checkout", Step("click Nowhere", "cart.steps:7"), "click Help"])
    passed, failed, skipped = agent._steps
    assert passed["status"] == "passed" and passed["message"] == 'button "Checkout"'
    assert passed["level"] == "text" and "screenshot" not in passed
    assert failed["status"] == "failed"
    assert failed["message"].startswith('cart.steps:7: no element matches "Nowhere"')
    assert base64.b64decode(failed["screenshot"]).startswith(b"\x89PNG")
    assert skipped == {"instruction": "click Help", "status": "skipped",
                       "message": "not run: an earlier step failed", "duration": 0.0, "level": None}


def test_a_failure_names_where_the_step_was_written(open_agent):
    agent = open_agent("shop.html", timeout=0.2)
    with pytest.raises(StepFailed) as failure:
        agent.run(Step("click Nowhere", "checkout/test_cart.steps:12"))
    assert str(failure.value).startswith('click Nowhere: checkout/test_cart.steps:12: no element matches')
    assert failure.value.location == "checkout/test_cart.steps:12"


def test_a_screenshot_the_page_cannot_give_is_left_out_promptly(open_agent):
    # A page waiting for a document that never comes draws nothing: the
    # failure is recorded without a picture, saying why, and without
    # waiting long for one.
    agent = open_agent("forms.html", screenshots=True)
    agent.options = dataclasses.replace(agent.options, navigation_timeout=0.5)
    with pytest.raises(StepFailed, match="did not load within 0.5 s"):
        agent.run("navigate /hang")
    record = agent._steps[-1]
    assert "screenshot" not in record
    assert record["message"].endswith("(no screenshot: the page did not draw one within 2 s)")
    # The navigation's own bound (its timeout and a second's grace), the
    # screenshot's two seconds, and a second for a busy machine.
    assert record["duration"] < 0.5 + 1 + 2 + 1


def test_no_screenshot_unless_asked(open_agent):
    agent = open_agent("shop.html", timeout=0.2)
    with pytest.raises(StepFailed):
        agent.run("click Nowhere")
    assert "screenshot" not in agent._steps[-1]


def test_step_failed_is_an_assertion_error():
    assert issubclass(StepFailed, AssertionError)


def test_bad_arguments(open_agent):
    agent = open_agent("shop.html")
    with pytest.raises(TypeError, match="step must be str or Step, not int"):
        agent.run(3)
    with pytest.raises(TypeError, match="unknown WebAgent option 'timeuot'"):
        WebAgent(timeuot=3)
    with pytest.raises(ValueError, match="timeout must be zero or more seconds"):
        WebAgent(timeout=-1)
    agent.close()
    with pytest.raises(StepFailed, match="the agent is closed"):
        agent.run("click Help")
