"""Dialogs: the step after a click answers the dialog the click opened; a
dialog no step answers is dismissed, never left to hang the page."""

import time

import pytest

from tarnwick import StepFailed

from agent_app import result_text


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


def test_dialog_steps_fail_clearly(open_agent):
    agent = open_agent("dialogs.html", timeout=1)
    with pytest.raises(StepFailed, match=r"accept dialog: no dialog opened within 1 s"):
        agent.run("accept dialog")
    agent.run("click Delete order")
    with pytest.raises(StepFailed, match='expected a dialog saying "Gone", the confirm says "Delete the order\\?"'):
        agent.run("verify dialog says Gone")


def test_closing_with_a_dialog_open_does_not_hang(open_agent):
    agent = open_agent("dialogs.html")
    agent.run("click Delete order")
    started = time.monotonic()
    agent.close()
    assert time.monotonic() - started < 2
