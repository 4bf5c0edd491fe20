"""Frames: a step finds an element inside an iframe — same site or not,
nested or not — as it finds one outside, and acts in the element's frame."""

import pytest


def frame_named(agent, name):
    return next(f for f in agent.page.frames if f.url.endswith(f"name={name}"))


@pytest.fixture
def framed(open_agent):
    agent = open_agent("frames.html")
    agent.page.wait_for_load_state("load")
    for name in ("same", "nested"):
        frame_named(agent, name).wait_for_selector("#go:has-text('Search')")
    return agent


@pytest.mark.parametrize("name", ["same", "nested"])
def test_steps_act_inside_frames(framed, name):
    framed.run(f"type hello into the {'first' if name == 'same' else 'second'} Query")
    framed.run(f"click Search {name} button")
    assert frame_named(framed, name).inner_text("#result") == f"{name} hello"
    assert framed.page.inner_text("#result") == ""


def test_records_of_frames_are_in_page_coordinates(framed):
    for name in ("same", "nested"):
        answer = framed.explain(f"click Search {name}")
        box = answer["element"]["bounding_box"]
        expected = frame_named(framed, name).locator("#go").bounding_box()
        assert box == pytest.approx(expected, abs=1), name
        assert answer["element"]["_frame"] > 0


def test_spatial_steps_and_text_checks_see_frames(framed):
    framed.run('verify text "Cross-site frame" is visible')
    framed.run("click Outer button")
    assert framed.page.inner_text("#result") == "outer"
