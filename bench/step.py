"""Steps end to end, against the same actions hand-written with Playwright
locators, in real Chromium; run by hand:

    PYTHONPATH=build/<dir>/pkg .venv/bin/python bench/step.py [--rounds 7] [--scenarios 1000,5000,1000c]

On generated pages of about N interactable elements (sections of ten), six
step kinds run as a test runs them: every round each kind acts on a section
not used before, sections drawn in a shuffled order, the agent and
hand-written Playwright (`get_by_role(...).click()`, `get_by_label(...).fill(...)`,
`expect(...)`) taking turns on different sections. Every effect is checked
after the step, untimed: the button's click wrote its name, the field holds
the typed word, the select shows the option, the link changed the location.
A scenario written `1000c` is the page of 1,000 elements whose small
status text changes before every step (of either contender).

It prints, per scenario and step kind, the best and median time of each
contender and their ratios (agent / Playwright), how the agent's time splits
into reading, resolving and acting, and the median ratio over the kinds.
`--memory` then runs the 5,000-element sequence once in a fresh process per
contender and prints each one's peak Python allocation (tracemalloc, above
what the page set-up left) and its peak resident size.

`--repeat` measures the former figure instead: the same step on the same
element every round, where nothing changes between steps.
"""

from __future__ import annotations

import argparse
import os
import random
import resource
import statistics
import subprocess
import sys
import time
import tracemalloc
from collections import defaultdict
from dataclasses import dataclass
from typing import Callable

from playwright.sync_api import Page, expect

import tarnwick.agent.reading as reading
import tarnwick.agent.webagent as webagent
from tarnwick import WebAgent

SECTION = 10  # interactable elements per section
WORDS = ("amber", "birch", "cedar", "delta", "ember", "fjord", "grove", "heath")


def generated_page(n: int) -> str:
    """Sections of ten interactable elements: three links, two buttons, a
    labelled field, a labelled select, three more buttons; a note and a
    label/value row per section; a status text at the top."""
    parts = ["<!doctype html><html><head><meta charset='utf-8'></head><body><h1>Generated</h1>",
             "<p id=status>Ready</p><p id=result></p>"]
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


@dataclass
class Kind:
    """One step kind: the agent's step on section s, the same action by
    hand, and the check of its effect (None when the step passing is the
    effect)."""

    name: str
    step: Callable[[int, str], str]
    by_hand: Callable[[Page, int, str], None]
    effect: Callable[[Page, int, str], bool] | None = None


def _option(word: str) -> str:
    return ("Two", "Three")[WORDS.index(word) % 2]


KINDS = (
    Kind(
        "click",
        lambda s, w: f"click Action {s}b button",
        lambda p, s, w: p.get_by_role("button", name=f"Action {s}b", exact=True).click(),
        lambda p, s, w: p.inner_text("#result") == f"b{s}",
    ),
    Kind(
        "type",
        lambda s, w: f"type {w} into Field {s}",
        lambda p, s, w: p.get_by_label(f"Field {s}", exact=True).fill(w),
        lambda p, s, w: p.input_value(f"#f{s}") == w,
    ),
    Kind(
        "select",
        lambda s, w: f"select {_option(w)} from Choice {s}",
        lambda p, s, w: p.get_by_label(f"Choice {s}", exact=True).select_option(label=_option(w)),
        lambda p, s, w: p.input_value(f"#c{s}") == _option(w),
    ),
    Kind(
        "verify present",
        lambda s, w: f'verify "Note {s} for the reader" is present',
        lambda p, s, w: expect(p.get_by_text(f"Note {s} for the reader", exact=True)).to_be_visible(),
    ),
    Kind(
        "verify text next to",
        lambda s, w: f'verify text next to "Label {s}" is Value {s}',
        lambda p, s, w: expect(
            p.get_by_role("row", name=f"Label {s}").get_by_role("cell").nth(1)
        ).to_have_text(f"Value {s}"),
    ),
    Kind(
        "second link below",
        lambda s, w: f"click the second link below Section {s}",
        lambda p, s, w: p.locator("section", has=p.get_by_role("heading", name=f"Section {s}", exact=True))
        .get_by_role("link")
        .nth(1)
        .click(),
        lambda p, s, w: p.evaluate("location.hash") == f"#b{s}",
    ),
)


class Sections:
    """Sections in a shuffled order, each drawn once; reshuffled when all
    were drawn (a section then gets another word and option)."""

    def __init__(self, count: int, rng: random.Random):
        self._count, self._rng, self._left = count, rng, []

    def draw(self) -> int:
        if not self._left:
            self._left = list(range(self._count))
            self._rng.shuffle(self._left)
        return self._left.pop()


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


class Run:
    """One scenario's page and its contenders."""

    def __init__(self, agent: WebAgent, n: int, changing: bool, seed: int):
        self.agent, self.page, self.changing = agent, agent.page, changing
        self.page.set_content(generated_page(n))
        self.sections = Sections(max(1, n // SECTION), random.Random(seed))
        self.ticks = 0

    def before_step(self) -> None:
        if self.changing:
            self.ticks += 1
            self.page.evaluate("t => { document.getElementById('status').textContent = t; }", f"Tick {self.ticks}")

    def agent_step(self, kind: Kind, word: str) -> float:
        s = self.sections.draw()
        self.before_step()
        start = time.perf_counter()
        self.agent.run(kind.step(s, word))
        spent = time.perf_counter() - start
        _checked(kind, self.page, s, word, "agent")
        return spent

    def hand_step(self, kind: Kind, word: str) -> float:
        s = self.sections.draw()
        self.before_step()
        start = time.perf_counter()
        kind.by_hand(self.page, s, word)
        spent = time.perf_counter() - start
        _checked(kind, self.page, s, word, "Playwright")
        return spent


def _checked(kind: Kind, page: Page, s: int, word: str, who: str) -> None:
    if kind.effect is not None and not kind.effect(page, s, word):
        raise SystemExit(f"{who}'s {kind.name} on section {s} did not take effect")


def measure(agent: WebAgent, clock: PhaseClock, n: int, changing: bool, rounds: int, seed: int) -> list[tuple]:
    run = Run(agent, n, changing, seed)
    rng = random.Random(seed + 1)
    times: dict[str, tuple[list[float], list[float]]] = {k.name: ([], []) for k in KINDS}
    shares: dict[str, dict[str, float]] = {k.name: defaultdict(float) for k in KINDS}
    for r in range(rounds + 1):  # the first round warms both up
        order = list(KINDS)
        rng.shuffle(order)
        for kind in order:
            word = WORDS[r % len(WORDS)]
            first, second = (run.agent_step, run.hand_step) if r % 2 else (run.hand_step, run.agent_step)
            clock.take()
            spent = {first: first(kind, word), second: second(kind, word)}
            if r == 0:
                clock.take()
                continue
            times[kind.name][0].append(spent[run.agent_step])
            times[kind.name][1].append(spent[run.hand_step])
            for phase, t in clock.take().items():
                shares[kind.name][phase] += t
    rows = []
    for kind in KINDS:
        agent_times, pw_times = times[kind.name]
        total = sum(agent_times)
        split = shares[kind.name]
        rows.append((kind.name, agent_times, pw_times,
                     split["read"] / total, (split["resolve"] + split["check"]) / total, split["act"] / total))
    return rows


def repeated(agent: WebAgent, clock: PhaseClock, n: int, rounds: int) -> list[tuple]:
    """The same step on the same element every round."""
    page = agent.page
    page.set_content(generated_page(n))
    s = max(1, n // SECTION) // 2
    rows = []
    for kind in KINDS:
        word = WORDS[0]
        agent_times, pw_times = [], []
        agent.run(kind.step(s, word))
        kind.by_hand(page, s, word)
        clock.take()
        for _ in range(rounds):
            start = time.perf_counter()
            agent.run(kind.step(s, word))
            agent_times.append(time.perf_counter() - start)
            start = time.perf_counter()
            kind.by_hand(page, s, word)
            pw_times.append(time.perf_counter() - start)
        split = clock.take()
        total = sum(agent_times)
        rows.append((kind.name, agent_times, pw_times, split.get("read", 0) / total,
                     (split.get("resolve", 0) + split.get("check", 0)) / total, split.get("act", 0) / total))
    return rows


def print_rows(label: str, rows: list[tuple]) -> float:
    medians = []
    for name, agent_times, pw_times, read, resolve, act in rows:
        best = min(agent_times) / min(pw_times)
        median = statistics.median(agent_times) / statistics.median(pw_times)
        medians.append(median)
        print(f"{label:>9} {name:<20} {min(agent_times) * 1000:7.1f} {statistics.median(agent_times) * 1000:7.1f}"
              f" {min(pw_times) * 1000:6.1f} {statistics.median(pw_times) * 1000:6.1f}"
              f" {best:6.2f} {median:7.2f}x  {read:5.0%} {resolve:7.0%} {act:5.0%}")
    return statistics.median(medians)


def memory_child(contender: str, n: int, rounds: int, seed: int) -> None:
    """One contender's steps at n elements, with its peak allocation."""
    agent = WebAgent(timeout=30)
    run = Run(agent, n, False, seed)
    tracemalloc.start()
    base = tracemalloc.get_traced_memory()[0]
    tracemalloc.reset_peak()
    for r in range(rounds):
        for kind in KINDS:
            word = WORDS[r % len(WORDS)]
            run.agent_step(kind, word) if contender == "agent" else run.hand_step(kind, word)
    peak = tracemalloc.get_traced_memory()[1] - base
    tracemalloc.stop()
    rss = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024
    agent.close()
    print(f"{peak / 2**20:.2f} {rss:.1f}")


def memory(n: int, rounds: int, seed: int) -> None:
    found = {}
    for contender in ("agent", "hand"):
        out = subprocess.run([sys.executable, __file__, "--memory-child", contender, "--scenarios", str(n),
                              "--rounds", str(rounds), "--seed", str(seed)],
                             capture_output=True, text=True, check=True).stdout.split()
        found[contender] = (float(out[-2]), float(out[-1]))
    (a_peak, a_rss), (h_peak, h_rss) = found["agent"], found["hand"]
    print(f"peak memory at {n} elements, {rounds} rounds of the six kinds: "
          f"Python allocations agent {a_peak:.2f} MiB, by hand {h_peak:.2f} MiB ({a_peak / h_peak:.1f}x); "
          f"resident agent {a_rss:.0f} MiB, by hand {h_rss:.0f} MiB ({a_rss / h_rss:.2f}x)")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scenarios", default="1000,5000,1000c",
                        help="page sizes; a trailing c: the page changes a text before every step")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--seed", type=int, default=19)
    parser.add_argument("--repeat", action="store_true", help="the same step on the same element every round")
    parser.add_argument("--memory", action="store_true", help="also peak memory at the largest size")
    parser.add_argument("--memory-child", choices=("agent", "hand"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.memory_child:
        memory_child(args.memory_child, int(args.scenarios.rstrip("c")), args.rounds, args.seed)
        return

    clock = PhaseClock()
    agent = WebAgent(timeout=30)
    mode = "the same step on the same element" if args.repeat else "a new section every step, shuffled"
    print(f"load average {os.getloadavg()[0]:.2f}; best / median of {args.rounds} rounds, "
          f"agent and Playwright taking turns; {mode}")
    print(f"{'elements':>9} {'step':<20} {'agent ms':>15} {'pw ms':>13} {'ratio':>6} {'(median)':>8}"
          f"   read  resolve  act")
    summary = {}
    for scenario in args.scenarios.split(","):
        n, changing = int(scenario.rstrip("c")), scenario.endswith("c")
        label = f"{n}{' chg' if changing else ''}"
        if args.repeat:
            rows = repeated(agent, clock, n, args.rounds)
        else:
            rows = measure(agent, clock, n, changing, args.rounds, args.seed)
        summary[label] = print_rows(label, rows)
    agent.close()
    print("median ratio over the step kinds: " + ", ".join(f"{k}: {v:.2f}" for k, v in summary.items())
          + f"; load average {os.getloadavg()[0]:.2f}")
    if args.memory:
        memory(max(int(s.rstrip("c")) for s in args.scenarios.split(",")), args.rounds, args.seed)


if __name__ == "__main__":
    main()
