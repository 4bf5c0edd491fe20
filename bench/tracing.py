"""What a step costs with a Playwright trace recording it, and over a page
the caller owns (each step a trace group); run by hand:

    PYTHONPATH=build/<dir>/pkg .venv/bin/python bench/tracing.py [--size 1000] [--rounds 7]

On a generated page of about N interactable elements, the same steps run in
turns through four contenders: an agent on its own context (no trace), the
same with tracing on, an agent over a page it was handed (its steps open
and close a trace group that nobody records), and the actions hand-written
with Playwright locators on a traced context. It prints the best and the
median of each contender's time per step, and each one's ratio to the
untraced agent.
"""

from __future__ import annotations

import argparse
import statistics
import time

from step import generated_page  # bench/ is on the path of a script run from it

from tarnwick import WebAgent
from tarnwick.chromium import shared_browser


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--size", type=int, default=1000)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--steps", type=int, default=10)
    args = parser.parse_args()
    html = generated_page(args.size)
    sections = max(1, args.size // 10)
    picks = [(i * 7) % sections for i in range(args.steps)]

    plain = WebAgent(timeout=30)
    traced = WebAgent(timeout=30, tracing="on")
    owner = shared_browser().new_context()
    borrowed = WebAgent(page=owner.new_page(), timeout=30)
    locators = shared_browser().new_context()
    locators.tracing.start(screenshots=True, snapshots=True)
    by_hand = locators.new_page()
    for page in (plain.page, traced.page, borrowed.page, by_hand):
        page.set_content(html)

    def agent_steps(agent: WebAgent):
        def run() -> None:
            for s in picks:
                agent.run(f"click Action {s}a")
                agent.run(f'verify "Note {s} for the reader" is present')

        return run

    def hand_written() -> None:
        for s in picks:
            by_hand.get_by_role("button", name=f"Action {s}a", exact=True).click()
            by_hand.get_by_text(f"Note {s} for the reader", exact=True).wait_for()

    contenders = {
        "agent, no trace": agent_steps(plain),
        "agent, tracing on": agent_steps(traced),
        "agent over a handed page": agent_steps(borrowed),
        "Playwright locators, tracing on": hand_written,
    }
    times: dict[str, list[float]] = {name: [] for name in contenders}
    for _ in range(args.rounds):
        for name, run in contenders.items():  # in turns, so load hits all alike
            started = time.perf_counter()
            run()
            times[name].append((time.perf_counter() - started) / (2 * len(picks)))
    base = statistics.median(times["agent, no trace"])
    print(f"{args.size} elements, {2 * len(picks)} steps a round, {args.rounds} rounds (ms per step)")
    for name, spent in times.items():
        best, median = min(spent) * 1000, statistics.median(spent) * 1000
        print(f"  {name:34} best {best:7.1f}  median {median:7.1f}  median ratio {statistics.median(spent) / base:5.2f}")
    for agent in (plain, traced, borrowed):
        agent.close()
    owner.close()
    locators.close()


if __name__ == "__main__":
    main()
