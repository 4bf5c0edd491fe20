"""Spatial matrix and resolver, measured against json.dumps of the same records.

Run by hand, on a build configured with -DTARNWICK_BENCH=ON (for tarnwick._bench):
  PYTHONPATH=build/<dir>/pkg .venv/bin/python bench/spatial.py

For generated pages of 1,000, 5,000 and 20,000 records it times, side by side
in one run:
  floor  json.dumps of the page's records (ElementDescriptors + TextElements)
  api    MatrixBuilder(...).build() + MatrixResolver(matrix) + one resolve of
         each phrase, through the Python API
  core   the same work in the C++ cores alone, on records converted once
and prints api/floor and core/floor. Targets at 5,000 records: api <= 2x,
core <= 0.2x.

Then, at 1,000 to 20,000 records, CPU time per record and the slope of time
against size on a log-log scale (least squares; 1.0 is linear growth) of:
  build  MatrixBuilder(...).build() alone, through the Python API
  copy   Python copying the matrix's entry and position dicts: the same
         number of fresh objects made by the interpreter itself, whose time
         per object grows with the memory they take (a reference for build)
  core   the matrix core alone, on records converted once

All times are CPU time of the running thread (the best of several runs), so
other work on a busy machine does not distort the ratios.
"""

import json
import math
import random
import sys
import time

from tarnwick.engine.spatial import gridfinder, gridmaker

try:
    from tarnwick import _bench
except ImportError:
    sys.exit("bench/spatial.py needs tarnwick._bench: configure the build with -DTARNWICK_BENCH=ON")

PHRASES = [
    "Delete button next to Item 50",  # relation, narrowed by free words
    "second link below Item 50",  # relation with an ordinal
    "field near Email 7",  # relation through an aria-label anchor
    "third input",  # ordinal only
    "second Submit button",  # ordinal with search words
]


def page(n, seed=7):
    """n records: three quarters interactable, a quarter text, laid out in rows."""
    rnd = random.Random(seed)
    dom, texts = [], []
    kinds = ["button", "a", "input", "select", "textarea"]
    for i in range(n):
        row, col = divmod(i, 8)
        box = {"x": 20.0 + col * 140 + rnd.random(), "y": 40.0 + row * 32 + rnd.random(),
               "width": 120.0, "height": 24.0}
        xpath = f"/html[1]/body[1]/main[1]/div[{row + 1}]/div[{col + 1}]"
        if i % 4 == 3:
            texts.append({"tag": "span", "text": f"Item {i // 4}", "has_direct_text": True,
                          "attributes": {"class": "label"}, "bounding_box": box,
                          "is_visible": True, "is_enabled": True, "xpath": xpath + "/span[1]"})
            continue
        tag = kinds[i % 5]
        attrs = {"id": f"el-{i}", "class": "control"}
        text = ""
        if tag == "button":
            text = ["Submit", "Delete", "Edit", "Save changes"][(i // 5) % 4]
        elif tag == "a":
            text = f"Link {i}"
            attrs["href"] = f"/item/{i}"
        elif tag == "input":
            attrs["type"] = "text"
            attrs["aria-label"] = f"Email {i % 50}"
            attrs["placeholder"] = "you@example.com"
        else:
            attrs["name"] = f"field{i}"
        attrs["_label"] = f"Section {row // 10}"
        dom.append({"tag": tag, "text": text, "attributes": attrs, "bounding_box": box,
                    "is_visible": True, "is_enabled": i % 17 != 0, "xpath": f"{xpath}/{tag}[1]"})
    return dom, texts


def best(fn, repeats):
    times = []
    for _ in range(repeats):
        start = time.thread_time()
        fn()
        times.append(time.thread_time() - start)
    return min(times)


def main():
    print(f"{'records':>8} {'floor ms':>9} {'api ms':>8} {'core ms':>8} {'api/floor':>10} {'core/floor':>11}")
    for n in (1_000, 5_000, 20_000):
        dom, texts = page(n)
        repeats = 30 if n <= 5_000 else 10

        floor = best(lambda: json.dumps(dom + texts), repeats)

        def api():
            matrix = gridmaker.MatrixBuilder(dom, texts).build()
            resolver = gridfinder.MatrixResolver(matrix)
            for phrase in PHRASES:
                resolver.resolve({"action": "click", "target": phrase, "value": None})

        api_time = best(api, repeats)

        matrix = gridmaker.MatrixBuilder(dom, texts).build()
        resolver = gridfinder.MatrixResolver(matrix)
        unresolved = [p for p in PHRASES if not resolver.resolve({"target": p})["resolved"]]
        assert not unresolved, unresolved
        core = min(_bench.gridmaker_core(dom, texts, 3) for _ in range(3)) + min(
            _bench.gridfinder_core(matrix, PHRASES, 3) for _ in range(3))

        print(f"{n:>8} {floor * 1e3:>9.2f} {api_time * 1e3:>8.2f} {core * 1e3:>8.2f} "
              f"{api_time / floor:>9.2f}x {core / floor:>10.2f}x")

    print()
    print(f"{'records':>8} {'build us/rec':>13} {'copy us/rec':>12} {'core us/rec':>12}")
    sizes, times = [], {"build": [], "copy": [], "core": []}
    for n in (1_000, 2_000, 5_000, 10_000, 20_000):
        dom, texts = page(n)
        repeats = 30 if n <= 5_000 else 10
        matrix = gridmaker.MatrixBuilder(dom, texts).build()
        measured = {
            "build": best(lambda: gridmaker.MatrixBuilder(dom, texts).build(), repeats),
            "copy": best(lambda: [dict(e, position=dict(e["position"])) for e in matrix], repeats),
            "core": min(_bench.gridmaker_core(dom, texts, 3) for _ in range(5)),
        }
        sizes.append(n)
        for name, seconds in measured.items():
            times[name].append(seconds)
        print(f"{n:>8} " + " ".join(f"{measured[k] / n * 1e6:>12.3f}" for k in ("build", "copy", "core")))
    print("slope of CPU time against records (1.0 = linear): "
          + ", ".join(f"{name} {slope(sizes, t):.3f}" for name, t in times.items()))


def slope(sizes, times):
    """Least-squares slope of log(time) against log(size)."""
    xs = [math.log(n) for n in sizes]
    ys = [math.log(t) for t in times]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)


if __name__ == "__main__":
    main()
