"""The demo's deliberately failing example, run as a newcomer runs it: from
the demo's folder (so its configuration turns screenshots on), selected by
its marker. Real Chromium, the real agent, the real report."""

import html as markup
import os
import pathlib
import subprocess
import sys

DEMO = pathlib.Path(__file__).parents[2] / "examples" / "demo"
FAILING_STEP = 'verify text next to "Total" is $99.00'


def test_the_failure_shows_file_line_and_screenshot_in_the_report(tmp_path):
    report = tmp_path / "report.html"
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    done = subprocess.run(
        [sys.executable, "-m", "tarnwick", "run", "-m", "failure_example", "--report", str(report),
         "-p", "no:cacheprovider"],
        cwd=DEMO, capture_output=True, text=True, env=env, timeout=300,
    )
    assert done.returncode == 1, done.stdout + done.stderr
    assert "1 failed, 20 deselected" in done.stdout
    # The failure names the step's file and line, and what it found instead.
    assert "examples/demo/tests/test_failure_example.steps:14: " in done.stdout
    assert 'expected "$99.00"' in done.stdout

    html = report.read_text(encoding="utf-8")
    steps = html[html.index('class="steps-table"'):]
    failed = steps[steps.index(markup.escape(FAILING_STEP)):]
    assert failed.index('class="step-msg"') < failed.index('class="step-screenshot"')
    assert '<img src="data:image/png;base64,' in failed
    assert "click Checkout button" in failed  # recorded as not run
