"""Pages that do not answer, or change under a read: a step fails within
its time with the cause, or reads the new page; the run goes on."""

import time

import pytest

from tarnwick import StepFailed, WebAgent
from tarnwick.engine import settings

from processes import busy_machine

# Bounds a step's time: run alone, not beside another worker.
pytestmark = pytest.mark.timed


@pytest.mark.parametrize("mode", ["bulk", "handles"])
def test_a_looping_page_fails_the_step_in_time(open_agent, app_url, monkeypatch, mode):
    monkeypatch.setattr(settings, "READ_MODE", mode)
    agent = open_agent("stuck.html#freeze", timeout=1)
    agent.page.wait_for_timeout(500)
    started = time.monotonic()
    with pytest.raises(StepFailed, match="the page did not answer within 5 s: a script of the page may be running"):
        agent.run("click Other")
    assert time.monotonic() - started < 9
    agent.close()
    # The run goes on: the next agent has a page of its own.
    other = WebAgent(url=app_url + "shop.html")
    try:
        other.run("click Checkout")
    finally:
        other.close()


def test_a_navigation_during_the_step_reads_the_new_page(open_agent):
    agent = open_agent("hop.html")
    agent.run("type Ann into First Name")
    assert agent.page.url.endswith("forms.html")
    assert agent.page.input_value("#first") == "Ann"


def test_a_page_that_replaces_built_ins_is_read_and_acted_on_as_any(open_agent):
    agent = open_agent("hostile.html")
    agent.run_steps(
        """
        type 3 into Quantity
        select Large from Size
        verify text next to Total is $12.00
        click Order now button
        verify text "ordered 3 Large" is visible
        """
    )
    assert agent.run("extract text from Quantity") == "3"
    # The list is found by its label from the read itself, as on a plain page.
    assert [s["level"] for s in agent._steps[:4]] == ["text", "text", "text", "text"]


def test_a_step_that_runs_out_of_time_on_a_busy_machine_says_what_it_found(open_agent):
    # Each try on this long page takes a good while on a loaded machine, and
    # the last one begins just before the time is up: slow, not stuck.
    agent = open_agent("crowded.html", timeout=1)
    with busy_machine():
        for _ in range(3):
            with pytest.raises(StepFailed) as failure:
                agent.run("click Chekout")
            assert 'no element matches "Chekout"; nearest: button "Checkout" (waited 1 s)' in str(failure.value)


@pytest.mark.parametrize("every", [20, 250])
def test_a_page_that_reloads_itself_is_read_between_two_of_its_loads(open_agent, every):
    # Every load shows the button; a read of one whole document is there
    # to be had, however soon the next load replaces it.
    agent = open_agent(f"reloading.html?every={every}", timeout=10)
    said = agent.explain("click Refresh now")
    assert said["level"] == "text" and said["element"]["text"] == "Refresh now", said["reason"]
    agent.run('verify "Refresh now" is present')
    if every >= 250:
        agent.run("click Refresh now")
