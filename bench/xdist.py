"""What pytest-xdist gives a tarnwick run, and what sending steps costs it.

Run by hand:  PYTHONPATH=build/<dir>/pkg .venv/bin/python bench/xdist.py [ROUNDS]

Side by side in one run, contenders taking turns, ROUNDS rounds (default 3),
best and median wall time of each, every run in a fresh pytest process:
  1. The demo suite (examples/demo: real steps in Chromium against the demo
     shop, the failing example included, a screenshot under its failed step):
       one process   -p no:xdist
       two workers   -n 2
  2. Sending steps from workers to the controller: a generated suite of
     400 tests on a stand-in agent (no browser), each recording 10 steps,
     every tenth test with a 100 kB screenshot, under -n 2:
       with steps     the tests record their steps
       without steps  the same tests record none
     The ratio is what carrying the steps and writing them into the report
     adds to a spread run.
The load average is printed beside the figures: on a busy machine compare
the ratios, not the seconds.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TESTS, FILES, STEPS = 400, 8, 10
SCREENSHOT_BYTES = 100_000

STUB_CONFTEST = """
import os
import pytest
import tarnwick.harness.fixtures as fixtures

class StandInAgent:
    def __init__(self, **kwargs):
        self._steps = []

    def close(self):
        pass

@pytest.fixture(autouse=True)
def _stand_in(monkeypatch):
    monkeypatch.setattr(fixtures, "WebAgent", StandInAgent)

@pytest.fixture
def record():
    return os.environ.get("BENCH_STEPS") == "1"
"""

STUB_TESTS = """
import pytest

SHOT = "A" * {shot}

@pytest.mark.parametrize("n", range({per_file}))
def test_case(agent, record, n):
    if record:
        for s in range({steps}):
            agent._steps.append({{"instruction": f"click Button {{s}}", "status": "passed", "message": "button"}})
        if n % 10 == 0:
            agent._steps[-1].update(status="failed", screenshot=SHOT)
"""


def env_with(**extra):
    env = dict(os.environ, **extra)
    if env.get("PYTHONPATH"):
        env["PYTHONPATH"] = os.pathsep.join(os.path.abspath(p) for p in env["PYTHONPATH"].split(os.pathsep))
    return env


def seconds(cmd, cwd, env):
    start = time.perf_counter()
    proc = subprocess.run(cmd, cwd=cwd, env=env, capture_output=True, text=True)
    elapsed = time.perf_counter() - start
    if proc.returncode not in (0, 1):  # the demo's failing example fails on purpose
        sys.exit(f"{' '.join(cmd)} failed:\n{proc.stdout[-2000:]}\n{proc.stderr[-2000:]}")
    return elapsed


def side_by_side(title, contenders, rounds):
    times = {name: [] for name in contenders}
    for _ in range(rounds):
        for name, run in contenders.items():
            times[name].append(run())
    print(f"\n{title}  (uptime: {os.popen('uptime').read().strip()})")
    for name, ts in times.items():
        print(f"  {name:<14} best {min(ts):7.2f} s   median {statistics.median(ts):7.2f} s")
    (a, ta), (b, tb) = times.items()
    print(f"  {a} / {b}: best {min(ta) / min(tb):.2f}   median {statistics.median(ta) / statistics.median(tb):.2f}")


def demo(rounds):
    base = [sys.executable, "-m", "tarnwick", "run", "examples/demo", "-q", "-p", "no:cacheprovider",
            "-m", "failure_example or not failure_example", "--tarnwick-screenshots"]
    with tempfile.TemporaryDirectory() as out:
        report = ["--report", os.path.join(out, "report.html")]
        side_by_side(
            "demo suite",
            {
                "one process": lambda: seconds(base + ["-p", "no:xdist"] + report, ROOT, env_with()),
                "two workers": lambda: seconds(base + ["-n", "2"] + report, ROOT, env_with()),
            },
            rounds,
        )


def transport(rounds):
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, "conftest.py"), "w") as f:
            f.write(STUB_CONFTEST)
        for i in range(FILES):
            with open(os.path.join(root, f"test_gen_{i}.py"), "w") as f:
                f.write(STUB_TESTS.format(shot=SCREENSHOT_BYTES, per_file=TESTS // FILES, steps=STEPS))
        cmd = [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-n", "2"]
        side_by_side(
            f"{TESTS} tests x {STEPS} steps, a {SCREENSHOT_BYTES // 1000} kB screenshot every tenth test, -n 2",
            {
                "with steps": lambda: seconds(cmd, root, env_with(BENCH_STEPS="1")),
                "without steps": lambda: seconds(cmd, root, env_with(BENCH_STEPS="0")),
            },
            rounds,
        )


if __name__ == "__main__":
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    transport(rounds)
    demo(rounds)
