"""Dialogs: the step after a click answers the dialog the click opened, or a
step before it arms the answer for the next dialog; a dialog no step
answers is dismissed, never left to hang the page."""

import time

import pytest

from tarnwick import Step, StepFailed

from agent_app import result_text

# Bounds a step's time: run alone, not beside another worker.
pytestmark = pytest.mark.timed


@pytest.mark.parametrize(
    "answer, result",
    [("accept dialog", "deleted"), ("dismiss dialog", "kept")],
)
def test_confirm_is_answered_by_the_next_step(open_agent, answer, result):
    agent = open_agent("dialogs.html")
    agent.run("click Delete order")
    agent.run("verify dialog says delete the ORDER")  # part of it, any case
    agent.run(answer)
    agent.run(f"verify text {result} is present")
    assert agent._steps[1]["message"] == 'the confirm says "Delete the order?"'
    assert agent._steps[2]["message"].endswith('confirm "Delete the order?"')


def test_prompt_is_accepted_with_its_default_text(open_agent):
    agent = open_agent("dialogs.html")
    agent.run_steps(["click Greet", "accept dialog", "verify text hello guest is present"])


def test_an_unanswered_dialog_is_dismissed_by_the_next_step(open_agent):
    agent = open_agent("dialogs.html")
    agent.run("click Delete order")
    agent.run("click Save")  # the confirm is dismissed first; Save opens an alert
    agent.run("verify text saved is present")  # and the alert is dismissed too
    assert "dismissed the confirm" in agent._steps[1]["message"]
    assert result_text(agent) == "saved"


def test_a_dialog_opened_later_is_waited_for(open_agent):
    agent = open_agent("dialogs.html")
    agent.run("click Remind me")
    agent.run("verify dialog says Later!")
    agent.run("accept dialog")


@pytest.mark.parametrize(
    "steps, result",
    [
        (["accept dialog", "click Delete order"], "deleted"),
        (["dismiss dialog", "click Delete order"], "kept"),
        # a prompt answered by an armed accept gets its default text
        (["accept dialog", "click Greet"], "hello guest"),
        # the dialog opens after the click returned, from a timer
        (["dismiss dialog", "click Remind me", "click Save", "accept dialog"], "saved"),
    ],
)
def test_an_answer_written_before_the_action_waits_for_its_dialog(open_agent, steps, result):
    agent = open_agent("dialogs.html")
    agent.run_steps([*steps, f"verify text {result} is present"])
    assert agent._steps[0]["message"] == f"will {steps[0].split()[0]} the next dialog"
    agent.finish()


def test_a_dialog_answered_by_an_armed_answer_can_be_verified(open_agent):
    agent = open_agent("dialogs.html", timeout=1)
    agent.run_steps(["dismiss dialog", "click Delete order", "verify dialog says delete the order"])
    assert agent._steps[-1]["message"] == 'the confirm says "Delete the order?"'
    agent.run("accept dialog")
    with pytest.raises(StepFailed, match='the answer armed by "accept dialog" .* is still waiting for a dialog'):
        agent.run("dismiss dialog")


def test_an_armed_answer_no_dialog_used_fails_the_test(open_agent):
    agent = open_agent("dialogs.html", timeout=2)
    agent.run(Step("accept dialog", "cart.steps:4"))
    agent.run("click Save button")  # an alert, which the armed answer takes
    agent.run(Step("dismiss dialog", "cart.steps:6"))
    with pytest.raises(StepFailed) as failure:
        agent.finish()
    assert str(failure.value) == (
        'dismiss dialog: no dialog opened to use the answer armed by "dismiss dialog" (cart.steps:6)'
    )
    assert agent._steps[-1]["status"] == "failed"
    agent.finish()  # said once


def test_dialog_steps_fail_clearly(open_agent):
    agent = open_agent("dialogs.html", timeout=1)
    agent.run("click Delete order")
    with pytest.raises(StepFailed, match='expected a dialog saying "Gone", the confirm says "Delete the order\\?"'):
        agent.run("verify dialog says Gone")


def test_closing_with_a_dialog_open_does_not_hang(open_agent):
    agent = open_agent("dialogs.html")
    agent.run("click Delete order")
    started = time.monotonic()
    agent.close()
    assert time.monotonic() - started < 2
