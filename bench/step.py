"""A step end to end, against the same action hand-written with Playwright
locators, in real Chromium; run by hand:

    PYTHONPATH=build/<dir>/pkg .venv/bin/python bench/step.py [--sizes 100,1000,5000] [--rounds 7]

On generated pages of about N interactable elements, six step kinds run
through `agent.run` and, in turns with them, as a person would write them
with Playwright (`get_by_role(...).click()`, `get_by_label(...).fill(...)`,
`expect(...)`). It prints, per size and step kind, the best and the median
time of each and their ratio (agent / Playwright), and how the agent's time
splits into reading the page, resolving the step and acting. With --fresh
every step reads the page anew, as if the page changed before each.
"""

from __future__ import annotations

import argparse
import os
import statistics
import time
from collections import defaultdict
from typing import Callable

from playwright.sync_api import expect

import tarnwick.agent.reading as reading
import tarnwick.agent.webagent as webagent
from tarnwick import WebAgent

SECTION = 10  # interactable elements per section


def generated_page(n: int) -> str:
    """Sections of ten interactable elements: three links, two buttons, a
    labelled field, a labelled select, three more buttons; a note and a
    label/value row per section."""
    parts = ["<!doctype html><html><head><meta charset='utf-8'></head><body><h1>Generated</h1>",
             "<p id=result></p>"]
    for s in range(max(1, n // SECTION)):
        parts.append(
            f"<section><h3>Section {s}</h3>"
            f"<ul><li><a href='#a{s}'>Item {s}.1</a></li><li><a href='#b{s}'>Item {s}.2</a></li>"
            f"<li><a href='#c{s}'>Item {s}.3</a></li></ul>"
            f"<button onclick=\"result.textContent='a{s}'\">Action {s}a</button>"
            f"<button onclick=\"result.textContent='b{s}'\">Action {s}b</button>"
            f"<p><label for='f{s}'>Field {s}</label> <input id='f{s}'></p>"
            f"<p><label for='c{s}'>Choice {s}</label> <select id='c{s}'><option>One</option>"
            f"<option>Two</option><option>Three</option></select></p>"
            f"<button>Save {s}</button><button>Edit {s}</button><button>Drop {s}</button>"
            f"<p>Note {s} for the reader</p>"
            f"<table><tr><td>Label {s}</td><td>Value {s}</td></tr></table></section>"
        )
    parts.append("</body></html>")
    return "".join(parts)


def step_kinds(m: int) -> dict[str, tuple[str, Callable]]:
    """Step kind -> (the agent's step, the same action with Playwright)."""
    return {
        "click by text": (
            f"click Action {m}b button",
            lambda p: p.get_by_role("button", name=f"Action {m}b", exact=True).click(),
        ),
        "type into field": (
            f"type hello into Field {m}",
            lambda p: p.get_by_label(f"Field {m}", exact=True).fill("hello"),
        ),
        "select": (
            f"select Two from Choice {m}",
            lambda p: p.get_by_label(f"Choice {m}", exact=True).select_option(label="Two"),
        ),
        "verify text": (
            f'verify text "Note {m} for the reader" is present',
            lambda p: expect(p.get_by_text(f"Note {m} for the reader", exact=True)).to_be_visible(),
        ),
        "text next to label": (
            f'verify text next to "Label {m}" is Value {m}',
            lambda p: expect(
                p.get_by_role("row", name=f"Label {m}").get_by_role("cell").nth(1)
            ).to_have_text(f"Value {m}"),
        ),
        "2nd link below heading": (
            f"click the second link below Section {m}",
            lambda p: p.locator("section", has=p.get_by_role("heading", name=f"Section {m}", exact=True))
            .get_by_role("link")
            .nth(1)
            .click(),
        ),
    }


class PhaseClock:
    """Times the agent's read, resolve and act by wrapping the functions its
    road calls."""

    PHASES = {
        "read": (reading.PageReader, "read"),
        "resolve": (webagent, "resolve_element"),
        "check": (webagent, "check"),
        "act": (webagent, "act"),
    }

    def __init__(self) -> None:
        self.spent: dict[str, float] = defaultdict(float)
        for phase, (owner, name) in self.PHASES.items():
            setattr(owner, name, self._timed(phase, getattr(owner, name)))

    def _timed(self, phase: str, fn: Callable) -> Callable:
        def wrapper(*args, **kwargs):
            start = time.perf_counter()
            try:
                return fn(*args, **kwargs)
            finally:
                self.spent[phase] += time.perf_counter() - start

        return wrapper

    def take(self) -> dict[str, float]:
        spent, self.spent = dict(self.spent), defaultdict(float)
        return spent


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sizes", default="100,1000,5000")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--fresh", action="store_true", help="read the page afresh for every step (no reuse)")
    args = parser.parse_args()

    clock = PhaseClock()
    agent = WebAgent(timeout=30)
    page = agent.page
    print(f"load average {os.getloadavg()[0]:.2f}; best / median of {args.rounds} rounds, "
          f"agent and Playwright taking turns; reads {'fresh every step' if args.fresh else 'reused while unchanged'}")
    print(f"{'elements':>8} {'step':<24} {'agent ms':>9} {'pw ms':>8} {'ratio':>6} {'(median)':>9}"
          f"   read  resolve  act")
    medians_by_size = {}
    for n in (int(s) for s in args.sizes.split(",")):
        page.set_content(generated_page(n))
        kinds = step_kinds(max(1, n // SECTION) // 2)
        medians = []
        for kind, (step, by_hand) in kinds.items():
            agent_times, pw_times, shares = [], [], defaultdict(float)
            agent.run(step)  # warm-up of both
            by_hand(page)
            clock.take()
            for _ in range(args.rounds):
                if args.fresh:
                    agent._reader.forget()
                start = time.perf_counter()
                agent.run(step)
                agent_times.append(time.perf_counter() - start)
                for phase, spent in clock.take().items():
                    shares[phase] += spent
                start = time.perf_counter()
                by_hand(page)
                pw_times.append(time.perf_counter() - start)
            total = sum(agent_times)
            read = shares["read"] / total
            resolve = (shares["resolve"] + shares["check"]) / total
            act = shares["act"] / total
            ratio_best = min(agent_times) / min(pw_times)
            ratio_median = statistics.median(agent_times) / statistics.median(pw_times)
            medians.append(ratio_median)
            print(f"{n:8d} {kind:<24} {min(agent_times) * 1000:9.1f} {min(pw_times) * 1000:8.1f} "
                  f"{ratio_best:6.2f} {ratio_median:8.2f}x  {read:5.0%} {resolve:7.0%} {act:5.0%}")
        medians_by_size[n] = statistics.median(medians)
    agent.close()
    print("median ratio over the step kinds: "
          + ", ".join(f"{n}: {ratio:.2f}" for n, ratio in medians_by_size.items()))


if __name__ == "__main__":
    main()
