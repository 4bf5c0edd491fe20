"""Frames: a step finds an element inside an iframe — same site or not,
nested or not — as it finds one outside, and acts in the element's frame."""

import pytest

from tarnwick.engine import settings


def frame_named(agent, name):
    return next(f for f in agent.page.frames if f.url.endswith(f"name={name}"))


@pytest.fixture
def framed(open_agent):
    agent = open_agent("frames.html")
    agent.page.wait_for_load_state("load")
    for name in ("same", "nested", "far"):
        frame_named(agent, name).wait_for_selector("#go:has-text('Search')")
    return agent


@pytest.mark.parametrize("name", ["same", "nested"])
def test_steps_act_inside_frames(framed, name):
    framed.run(f"type hello into the {'first' if name == 'same' else 'second'} Query")
    framed.run(f"click Search {name} button")
    assert frame_named(framed, name).inner_text("#result") == f"{name} hello"
    assert framed.page.inner_text("#result") == ""


@pytest.mark.parametrize("mode", ["bulk", "handles"])
def test_records_of_frames_have_playwrights_boxes(framed, monkeypatch, mode):
    # Every record of every frame has the box Playwright gives the same
    # element: a frame of the same site, one of another site, a frame inside
    # that one, and one of the first site again inside it (each iframe with
    # its own border and padding).
    monkeypatch.setattr(settings, "READ_MODE", mode)
    read = framed._reader.read()
    seen = set()
    for record in [*read.elements, *read.texts]:
        frame = read.frame_of(record) or framed.page.main_frame
        expected = frame.query_selector(f"xpath={record['xpath']}").bounding_box()
        assert record["bounding_box"] == pytest.approx(expected, abs=1), (frame.url, record["text"])
        seen.add(frame.url.rpartition("/")[2])
    assert seen == {"frames.html", "inner.html?name=same", "nest.html", "inner.html?name=nested",
                    "inner.html?name=far"}


def test_spatial_steps_and_text_checks_see_frames(framed):
    framed.run('verify text "Cross-site frame" is visible')
    framed.run("click Outer button")
    assert framed.page.inner_text("#result") == "outer"
