"""Level 1 resolution speed, measured against json.dumps of the same records.

json.dumps(dom_elements) is a pass in C over every record: the floor for any
call that reads them all. Each step is timed side by side with that floor in
one run, on generated pages of 1,000, 5,000 and 20,000 records, through the
Python API (records converted on every call) and through the C++ core alone
(records converted once, see tarnwick._bench: configure with
-DTARNWICK_BENCH=ON).

    PYTHONPATH=build/<dir>/pkg .venv/bin/python bench/resolve.py
"""

import json
import random
import sys
import time

from tarnwick.engine.strategies import textfinder

try:
    from tarnwick import _bench
except ImportError:
    sys.exit("bench/resolve.py needs tarnwick._bench: configure the build with -DTARNWICK_BENCH=ON")

SIZES = (1_000, 5_000, 20_000)
TARGET_API, TARGET_CORE = 1.5, 0.2

WORDS = ("order", "account", "basket", "price", "delivery", "summary", "item",
         "profile", "settings", "search", "help", "catalogue", "review", "notes")


def box(rng, y):
    return {"x": round(rng.uniform(0, 1200), 2), "y": float(y),
            "width": round(rng.uniform(20, 300), 2), "height": 20.0}


def phrase(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n)).capitalize()


def dom_record(rng, i):
    kind = rng.choice(("button", "a", "input", "div", "select", "textarea"))
    attrs = {"id": f"{rng.choice(WORDS)}-{rng.choice(WORDS)}_{i}",
             "class": f"{rng.choice(WORDS)}_panel css-{i:x}z9 {rng.choice(WORDS)}-item"}
    if kind == "input":
        attrs["type"] = "text"
        attrs["placeholder"] = phrase(rng, 2)
    if kind == "a":
        attrs["href"] = f"/{rng.choice(WORDS)}/{i}"
    if i % 3 == 0:
        attrs["data-testid"] = f"{rng.choice(WORDS)}-{i}"
        attrs["data-track-event"] = "click"
    attrs["_label"] = phrase(rng, 2)
    return {
        "tag": kind,
        "text": "" if kind == "input" else phrase(rng, rng.randint(1, 4)),
        "attributes": attrs,
        "bounding_box": box(rng, i * 24),
        "is_visible": i % 17 != 0,
        "is_enabled": True,
        "xpath": f"/html[1]/body[1]/div[{i // 50 + 1}]/{kind}[{i % 50 + 1}]",
    }


def text_record(rng, i):
    tag = rng.choice(("span", "p", "td", "label", "h2", "div"))
    return {
        "tag": tag,
        "text": phrase(rng, rng.randint(1, 6)),
        "has_direct_text": True,
        "attributes": {"class": f"{rng.choice(WORDS)}-text"},
        "bounding_box": box(rng, i * 24),
        "is_visible": True,
        "is_enabled": True,
        "xpath": f"/html[1]/body[1]/div[{i // 50 + 1}]/{tag}[{i % 50 + 1}]",
    }


def page(n):
    rng = random.Random(n)
    dom = [dom_record(rng, i) for i in range(n)]
    texts = [text_record(rng, i) for i in range(n)]
    # The targets the steps look for, placed near the end of the page.
    k = n - n // 10
    dom[k].update(tag="button", text="Checkout", is_visible=True)
    dom[k + 1].update(tag="input", text="")
    dom[k + 1]["attributes"]["_label"] = "Email address"
    label, value = texts[k], texts[k + 1]
    label.update(tag="span", text="Order total",
                 bounding_box={"x": 100.0, "y": label["bounding_box"]["y"], "width": 80.0, "height": 20.0})
    value.update(tag="span", text="$1,234.00", xpath=label["xpath"][:-3] + "[99]",
                 bounding_box={"x": 300.0, "y": label["bounding_box"]["y"], "width": 60.0, "height": 20.0})
    return dom, texts


STEPS = (
    ("click", {"action": "click", "target": "Checkout button"}),
    ("type", {"action": "type", "target": "Email address", "value": "a@b.c"}),
    ("verify", {"action": "verify_visible", "target": "Checkout"}),
    ("find-text", {"action": "find_text", "target": "order total"}),
    ("spatial-text", {"action": "verify_spatial_text", "target": "next to Order total",
                      "value": "1234.00"}),
)


def per_call(fn, loops):
    start = time.perf_counter()
    for _ in range(loops):
        fn()
    return (time.perf_counter() - start) / loops


def loops_for(fn, budget=0.02):
    return max(1, int(budget / max(per_call(fn, 1), 1e-7)))


def measure(strategy, instruction, dom, texts, rounds=7):
    """Best time per call of the floor, the Python API and the core alone.
    The three take turns in every round, so all see the same machine load."""
    floor_fn = lambda: json.dumps(dom)
    api_fn = lambda: strategy.resolve(instruction, dom, texts)
    floor_loops, api_loops = loops_for(floor_fn), loops_for(api_fn)
    repeat = max(3, 20_000 // len(dom))
    floor = api = core = float("inf")
    for _ in range(rounds):
        floor = min(floor, per_call(floor_fn, floor_loops))
        api = min(api, per_call(api_fn, api_loops))
        core = min(core, _bench.textfinder_core(instruction, dom, texts, repeats=repeat))
    return floor, api, core


def main():
    strategy = textfinder.DOMStrategy()
    failed = []
    print(f"{'records':>8} {'step':<13} {'floor ms':>9} {'api ms':>8} {'api/floor':>9} "
          f"{'core ms':>8} {'core/floor':>10}")
    for n in SIZES:
        dom, texts = page(n)
        for name, instruction in STEPS:
            result = strategy.resolve(instruction, dom, texts)
            assert result["resolved"], (name, n)
            floor, api, core = measure(strategy, instruction, dom, texts)
            print(f"{n:>8} {name:<13} {floor * 1e3:>9.3f} {api * 1e3:>8.3f} {api / floor:>9.2f} "
                  f"{core * 1e3:>8.3f} {core / floor:>10.3f}")
            if n == 5_000 and (api / floor > TARGET_API or core / floor > TARGET_CORE):
                failed.append(name)
    print(f"targets at 5,000 records: api/floor <= {TARGET_API}, core/floor <= {TARGET_CORE}: "
          + ("met" if not failed else "missed for " + ", ".join(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
