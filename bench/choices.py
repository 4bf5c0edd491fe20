"""Which element each step of the real-application scenarios gets, from the
agent and from the same step written with Playwright's semantic locators,
against what a person means; run by hand:

    PYTHONPATH=build/<dir>/pkg .venv/bin/python bench/choices.py [APP ...]

The scenarios are the tables in tests/realapp/*_scenarios.py (see
tests/realapp/choices.py). For every step the agent is asked what it would
do (`explain`), the semantic locator is resolved, and then the step is
performed by hand on the element a person means, so that every step starts
from the page a person would see. It prints every miss, and the figures:
steps right / steps written, per application and per class of miss.
"""

from __future__ import annotations

import argparse
import importlib
import pathlib
import sys
import tempfile
import time
from collections import Counter
from typing import Any

HERE = pathlib.Path(__file__).resolve().parent
REALAPP = HERE.parent / "tests" / "realapp"
sys.path.insert(0, str(REALAPP))

from playwright.sync_api import TimeoutError as PlaywrightTimeout  # noqa: E402

from choices import Pick, Scenario, wait_until_ready  # noqa: E402

from tarnwick import WebAgent  # noqa: E402
from tarnwick.agent.scripts import page_script  # noqa: E402
from tarnwick.engine.agent.stepreader import InstructionParser  # noqa: E402

_PARSER = InstructionParser()
_CHOOSES = {"click", "hover", "type", "select", "extract_text"}


def _same(page: Any, a: Any, b: Any) -> bool:
    return bool(page.evaluate("([a, b]) => a === b", [a, b]))


def _meant(page: Any, pick: Pick, seconds: float) -> Any:
    # A single-page app may show the element a moment after the step
    # before it: as a person waits for it, so does the benchmark.
    locator = page.locator(pick.means)
    try:
        locator.first.wait_for(state="attached", timeout=seconds * 1000)
    except PlaywrightTimeout:
        pass
    handles = locator.element_handles()
    if len(handles) != 1:
        raise SystemExit(f"table error: {pick.means!r} ({pick.step!r}) finds {len(handles)} elements, not one")
    return handles[0]


def _check_answer(agent: Any, pick: Pick) -> tuple[bool, str]:
    """A check's answer as `run` gives it: asked again while the page
    settles, until it agrees with the person or the step's time is up."""
    deadline = time.monotonic() + agent.options.timeout
    while True:
        said = agent.explain(pick.step)
        got = said.get("extracted") if isinstance(pick.reads, str) else said.get("verified")
        if got == pick.reads or time.monotonic() > deadline:
            return got == pick.reads, f"{got!r} ({said.get('reason')})"
        time.sleep(0.1)


def _agent_right(agent: Any, pick: Pick, meant: Any) -> tuple[bool, str]:
    if meant is None:
        return _check_answer(agent, pick)
    said = agent.explain(pick.step)
    record = said.get("element")
    if not record:
        return False, f"nothing ({said.get('reason')})"
    found = agent.page.main_frame.evaluate_handle(
        page_script("locate"), {"xpath": record.get("xpath") or "", "box": record.get("bounding_box")}
    ).as_element()
    right = found is not None and _same(agent.page, found, meant)
    return right, f"{record.get('tag')} {record.get('xpath')} ({said.get('reason')})"


def _semantic_right(page: Any, pick: Pick, meant: Any) -> bool | None:
    if pick.semantic is None:
        return None
    try:
        got = pick.semantic(page)
        if meant is None:
            return got == pick.reads
        handles = got.element_handles()
        return len(handles) == 1 and _same(page, handles[0], meant)
    except Exception:
        return False


def _by_hand(agent: Any, pick: Pick, meant: Any, action: str, value: str) -> None:
    page = agent.page
    locator = page.locator(pick.means)
    if pick.by_hand is not None:
        pick.by_hand(page, locator)
    elif action == "click":
        locator.click()
    elif action == "hover":
        locator.hover()
    elif action == "type":
        locator.fill(value)
    elif action == "select":
        locator.select_option(label=value)


def measure(scenario: Scenario, url: str) -> list[tuple[Pick, bool, bool | None, str]]:
    rows = []
    agent = WebAgent(url=url.rstrip("/") + "/" + scenario.start.lstrip("/"), timeout=5)
    try:
        wait_until_ready(agent, scenario)
        for step in scenario.before:
            agent.run(step)
        for pick in scenario.picks:
            parsed = _PARSER.parse(pick.step)
            action = parsed["action"]
            if pick.means is None and pick.reads is None:
                agent.run(pick.step)  # a page step: nothing to choose
                continue
            meant = _meant(agent.page, pick, agent.options.timeout) if pick.means is not None else None
            right, said = _agent_right(agent, pick, meant)
            semantic = _semantic_right(agent.page, pick, meant)
            rows.append((pick, right, semantic, said))
            if action in _CHOOSES and meant is not None:
                _by_hand(agent, pick, meant, action, parsed.get("value") or "")
                agent.page.wait_for_load_state()
    finally:
        agent.close()
    return rows


def main() -> None:
    options = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    options.add_argument("apps", nargs="*", help="applications (default: every *_scenarios.py)")
    args = options.parse_args()
    apps = args.apps or sorted(p.stem.removesuffix("_scenarios") for p in REALAPP.glob("*_scenarios.py"))
    per_class: Counter[tuple[str, str]] = Counter()
    for app in apps:
        module = importlib.import_module(f"{app}_scenarios")
        site = module.SITE(pathlib.Path(tempfile.mkdtemp(prefix=app)))
        try:
            rows = [row for scenario in module.SCENARIOS for row in measure(scenario, site.url)]
        finally:
            site.close()
        for pick, right, semantic, said in rows:
            kind = str(pick.kind or "-")
            per_class[(kind, "written")] += 1
            per_class[(kind, "agent")] += right
            per_class[(kind, "semantic")] += bool(semantic)
            if not right:
                print(f"  {app}: MISS [{kind}] {pick.step!r} -> {said}")
        agent_right = sum(r for _, r, _, _ in rows)
        semantic_right = sum(bool(s) for _, _, s, _ in rows)
        print(f"{app}: agent {agent_right}/{len(rows)}, semantic locators {semantic_right}/{len(rows)}")
    print("class  written  agent  semantic")
    for kind in sorted({k for k, _ in per_class}, key=lambda k: (k == "-", k.zfill(2))):
        print(f"{kind:>5}  {per_class[(kind, 'written')]:>7}  {per_class[(kind, 'agent')]:>5}  "
              f"{per_class[(kind, 'semantic')]:>8}")


if __name__ == "__main__":
    main()
