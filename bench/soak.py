"""A long run: does anything pile up?

Run by hand:  PYTHONPATH=build/<dir>/pkg .venv/bin/python bench/soak.py [TESTS] [--only one|two]

A generated project of TESTS tests (default 1,000), each running the same
ten real steps in Chromium on a small form page served on 127.0.0.1 (type,
select, check, click, verify, extract, a click by position), is run twice:
in one pytest process and under `-n 2`. Every 100 tests each process that
runs tests (and the controller under -n 2) writes down its resident
memory, its open file descriptors and the Chromium processes below it;
The run loads only the product's pytest plug-ins (tarnwick's and xdist),
not every plug-in the environment has installed.
After a warm-up of 100 tests these must stay flat: memory growing by less
than 1 MB per 100 tests (the steps the report will hold, about 3 kB a
test, included), descriptors and browsers not growing at all. After the
run no process it started may be left (this script adopts orphans, so a
browser whose parent died is still found), nor anything in the run's own
temporary directory (browser profiles, artifacts); the report must hold
every test and every step.

The figures are printed as they are; the checks say "ok" or what failed,
and the exit status is 1 when one failed.
"""

from __future__ import annotations

import ctypes
import glob
import http.server
import json
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests"))
from processes import descendants, gone, program  # noqa: E402

EVERY = 100  # tests between two figures
WARM_UP = 100  # tests before the figures must stay flat
GROWTH_LIMIT_MB = 1.0  # per 100 tests
STEPS_PER_TEST = 10
# Only the plug-ins the product runs with. A development environment has
# more installed (pytest-html, pytest-playwright, Dash's), and some keep
# every test's report for pages of their own: what they keep is theirs.
PLUGINS = ("-p", "tarnwick.harness.fixtures")

FORM_PAGE = """<!doctype html>
<html><head><title>Profile</title></head><body>
<h1>Profile</h1>
<form onsubmit="return false">
  <p><label for="name">Full name</label> <input id="name"></p>
  <p><label for="colour">Colour</label>
     <select id="colour"><option>Red</option><option>Blue</option></select></p>
  <p><label><input type="checkbox" id="news"> Subscribe</label></p>
  <button type="button" onclick="document.getElementById('status').textContent =
    'Saved ' + document.getElementById('name').value">Save</button>
</form>
<p id="status"></p>
<table><tr><td>Total</td><td>$29.00</td></tr></table>
<h2>Orders</h2>
<p><a href="#one" onclick="document.getElementById('picked').textContent = 'Picked 1'">Order 1</a></p>
<p><a href="#two" onclick="document.getElementById('picked').textContent = 'Picked 2'">Order 2</a></p>
<p id="picked"></p>
</body></html>
"""

TESTS = """
import pytest

STEPS = '''
    navigate /form.html
    type Ada Lovelace into "Full name"
    select Blue from Colour
    click Subscribe checkbox
    click Save button
    verify text "Saved Ada Lovelace" is visible
    verify text next to "Total" is $29.00
    extract text next to Total
    click the second link below Orders
    verify text "Picked 2" is visible
'''


@pytest.mark.parametrize("n", range({tests}))
def test_profile(agent, n):
    agent.run_steps(STEPS)
"""

# Figures of the process the hook runs in, written as one JSON line every
# EVERY tests that finished (on the controller: reported) in it.
CONFTEST = """
import json
import os
import sys

sys.path.insert(0, {tests_dir!r})
from processes import descendants, program

_finished = 0


def _figures():
    with open("/proc/self/status") as f:
        rss_kb = int(next(line for line in f if line.startswith("VmRSS:")).split()[1])
    browsers = [pid for pid in descendants(os.getpid()) if "chrom" in program(pid)]
    return {{"rss_mb": rss_kb / 1024, "fds": len(os.listdir("/proc/self/fd")), "chromium": len(browsers)}}


def pytest_runtest_logfinish(nodeid, location):
    global _finished
    _finished += 1
    if _finished % {every} == 0:
        who = os.environ.get("PYTEST_XDIST_WORKER", "controller" if {spread} else "main")
        with open(os.path.join({out!r}, who + ".jsonl"), "a") as f:
            f.write(json.dumps({{"tests": _finished, **_figures()}}) + "\\n")
"""


def adopt_orphans():
    """Processes whose parent dies are handed to this one, not to init, so
    that a browser left behind is still found among its descendants."""
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


class _Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a browser closed mid-answer (its context ended with the test)


def serve(directory):
    server = _Server(("127.0.0.1", 0), lambda *a, **k: _Quiet(*a, directory=directory, **k))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def env_with(**extra):
    env = dict(os.environ, **extra)
    if env.get("PYTHONPATH"):
        env["PYTHONPATH"] = os.pathsep.join(os.path.abspath(p) for p in env["PYTHONPATH"].split(os.pathsep))
    return env


def show_progress(out, shown, started):
    """Prints the figure lines written since the last call, so that a run
    of many minutes shows how far it is."""
    for path in sorted(glob.glob(os.path.join(out, "*.jsonl"))):
        who = os.path.basename(path)[: -len(".jsonl")]
        with open(path) as f:
            lines = f.read().splitlines()
        for line in lines[shown.get(who, 0):]:
            s = json.loads(line)
            print(f"  {time.perf_counter() - started:6.0f} s  {who}: {s['tests']} tests, "
                  f"{s['rss_mb']:.1f} MB, {s['fds']} fds, {s['chromium']} chromium", flush=True)
        shown[who] = len(lines)


def flat(series, key):
    """(growth per 100 tests after the warm-up, spread after the warm-up)."""
    kept = [s for s in series if s["tests"] >= WARM_UP]
    if len(kept) < 2:
        return 0.0, 0.0
    first, last = kept[0], kept[-1]
    per_100 = (last[key] - first[key]) / (last["tests"] - first["tests"]) * 100
    values = [s[key] for s in kept]
    return per_100, max(values) - min(values)


def soak(name, tests, extra_args, url, work):
    out = os.path.join(work, f"figures-{name}")
    os.makedirs(out)
    project = os.path.join(work, f"project-{name}")
    os.makedirs(project)
    spread = "-n" in extra_args
    with open(os.path.join(project, "conftest.py"), "w") as f:
        f.write(CONFTEST.format(tests_dir=os.path.join(ROOT, "tests"), every=EVERY, spread=spread, out=out))
    with open(os.path.join(project, "test_soak.py"), "w") as f:
        f.write(TESTS.format(tests=tests))
    report = os.path.join(work, f"report-{name}.html")
    # A temporary directory of the run's own: what Playwright and Chromium
    # leave there (profiles, artifacts) is theirs.
    tmp = os.path.join(work, f"tmp-{name}")
    os.makedirs(tmp)
    cmd = [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", *PLUGINS,
           "--tarnwick-url", url, "--tarnwick-report", report, *extra_args]
    started = time.perf_counter()
    print(f"\n{name}: {tests} tests, figures every {EVERY} as they come", flush=True)
    with open(os.path.join(work, f"output-{name}.txt"), "w+") as output:
        proc = subprocess.Popen(cmd, cwd=project, env=env_with(TMPDIR=tmp, PYTEST_DISABLE_PLUGIN_AUTOLOAD="1"),
                                stdout=output,
                                stderr=subprocess.STDOUT, text=True)
        shown: dict[str, int] = {}
        while proc.poll() is None:
            time.sleep(2)
            show_progress(out, shown, started)
        show_progress(out, shown, started)
        output.seek(0)
        printed = output.read()
    elapsed = time.perf_counter() - started
    print(f"\n{name}: {tests} tests x {STEPS_PER_TEST} steps in {elapsed:.0f} s "
          f"(exit {proc.returncode}; uptime: {os.popen('uptime').read().strip()})")
    print("  " + (printed.strip().splitlines() or ["(no output)"])[-1])
    problems = []
    if proc.returncode != 0:
        problems.append(f"pytest exited {proc.returncode}:\n{printed[-4000:]}")

    for path in sorted(glob.glob(os.path.join(out, "*.jsonl"))):
        who = os.path.basename(path)[: -len(".jsonl")]
        with open(path) as f:
            series = [json.loads(line) for line in f]
        print(f"  {who}")
        print(f"    {'tests':>6} {'memory MB':>10} {'fds':>5} {'chromium':>9}")
        for s in series:
            print(f"    {s['tests']:>6} {s['rss_mb']:>10.1f} {s['fds']:>5} {s['chromium']:>9}")
        growth, _ = flat(series, "rss_mb")
        fd_growth, fd_spread = flat(series, "fds")
        browser_growth, browser_spread = flat(series, "chromium")
        print(f"    after {WARM_UP} tests: memory {growth:+.2f} MB per 100 tests, "
              f"fds {fd_growth:+.1f} per 100 (spread {fd_spread:.0f}), "
              f"chromium {browser_growth:+.1f} per 100 (spread {browser_spread:.0f})")
        if growth >= GROWTH_LIMIT_MB:
            problems.append(f"{who}: memory grows {growth:.2f} MB per 100 tests")
        if fd_growth > 0 and fd_spread > 2:
            problems.append(f"{who}: open file descriptors grow ({fd_growth:+.1f} per 100 tests)")
        if browser_growth > 0 and browser_spread > 2:
            problems.append(f"{who}: Chromium processes grow ({browser_growth:+.1f} per 100 tests)")

    left = [pid for pid in descendants(os.getpid()) if not gone(pid, within=10)]
    if left:
        problems.append("left running: " + ", ".join(f"{pid} {program(pid)}" for pid in left))
    # pytest keeps its own temporary directories (pytest-of-<user>, where
    # xdist gives each worker one) for the last three runs, by design.
    left_files = [name for name in os.listdir(tmp) if not name.startswith("pytest-of-")]
    if left_files:
        problems.append("left in the temporary directory: " + ", ".join(sorted(left_files)))

    try:
        with open(report, encoding="utf-8") as f:
            html = f.read()
    except OSError as e:
        problems.append(f"no report: {e}")
        html = ""
    test_rows = len(re.findall(r'<tr class="test-row"', html))
    step_rows = len(re.findall(r'<tr class="step-row"', html))
    passed_steps = len(re.findall(r'<tr class="step-row"><td><span class="icon passed', html))
    print(f"  report: {test_rows} tests, {step_rows} steps ({passed_steps} passed), {len(html) / 1e6:.1f} MB")
    if (test_rows, step_rows, passed_steps) != (tests, tests * STEPS_PER_TEST, tests * STEPS_PER_TEST):
        problems.append(f"the report holds {test_rows} tests and {step_rows} steps ({passed_steps} passed), "
                        f"not {tests} and {tests * STEPS_PER_TEST}")
    for problem in problems:
        print(f"  FAILED: {problem}")
    if not problems:
        print("  ok: flat after the warm-up, nothing left, every step in the report")
    return not problems


def main(argv):
    tests = int(argv[0]) if argv and argv[0].isdigit() else 1000
    only = argv[argv.index("--only") + 1] if "--only" in argv else None
    adopt_orphans()
    runs = {"one process": [], "two workers": ["-p", "xdist.plugin", "-n", "2"]}
    if only:
        runs = {k: v for k, v in runs.items() if k.startswith(only)}
    with tempfile.TemporaryDirectory() as work:
        site = os.path.join(work, "site")
        os.makedirs(site)
        with open(os.path.join(site, "form.html"), "w") as f:
            f.write(FORM_PAGE)
        server = serve(site)
        url = f"http://127.0.0.1:{server.server_address[1]}/"
        try:
            results = [soak(name, tests, args, url, work) for name, args in runs.items()]
        finally:
            server.shutdown()
            server.server_close()
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
