"""How the agent reads a step: once, through the engine's parser, which says
what the target names and what a rejected step may have meant."""

import pytest

from tarnwick import StepFailed


def said(agent):
    return agent.page.inner_text("#result")


def test_an_ordinal_written_with_digits(open_agent):
    agent = open_agent("shop.html")
    agent.run("click 1st Remove button")
    assert said(agent) == "removed apples"
    agent.run("click 2nd Remove button")
    assert said(agent) == "removed pears"


def test_a_quoted_expected_text_may_hold_is(open_agent):
    agent = open_agent()
    agent.page.set_content("<table><tr><td>Summary</td><td>Search is slow</td></tr></table>")
    agent.run('verify text next to "Summary" is "Search is slow"')
    with pytest.raises(StepFailed, match='expected "Search is fast" next to Summary, found "Search is slow"'):
        agent.run('verify text next to "Summary" is "Search is fast"')


def test_a_misspelled_action_says_once_which_it_may_mean(open_agent):
    agent = open_agent("shop.html", timeout=5)
    with pytest.raises(StepFailed) as failure:
        agent.run("clik Checkout")
    message = str(failure.value)
    assert message.startswith("clik Checkout: Unrecognised instruction: 'clik Checkout'. Supported actions: [")
    assert message.endswith("]; did you mean click?") and message.count("did you mean") == 1
    assert agent.explain("clik Checkout")["reason"].endswith("]; did you mean click?")
    assert said(agent) == ""


def test_the_steps_run_so_far_are_there_to_read_not_to_change(open_agent):
    agent = open_agent("shop.html")
    agent.run("click Checkout")
    steps = agent.steps
    assert [(s["instruction"], s["status"]) for s in steps] == [("click Checkout", "passed")]
    steps[0]["status"] = "failed"
    assert agent.steps[0]["status"] == "passed" and agent.steps == tuple(agent._steps)
    with pytest.raises(AttributeError):
        agent.steps = ()
