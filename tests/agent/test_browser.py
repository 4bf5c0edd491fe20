"""The run's one browser: replaced when it dies, gone when the run ends."""

import os
import pathlib
import signal
import subprocess
import sys
import textwrap

from tarnwick import WebAgent

from processes import browser_processes, gone


def test_a_killed_browser_is_replaced_for_the_next_agent(browser, app_url):
    WebAgent(url=app_url + "shop.html").close()
    killed = browser_processes(os.getpid())
    assert killed
    for pid in killed:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass  # a child gone with its parent, killed a moment before
    agent = WebAgent(url=app_url + "shop.html")
    try:
        agent.run("click Checkout")
    finally:
        agent.close()


def test_no_chromium_is_left_after_the_run(app_url):
    script = textwrap.dedent(
        f"""
        import os, sys
        sys.path.insert(0, {str(pathlib.Path(__file__).parents[1])!r})
        from processes import browser_processes
        from tarnwick import WebAgent
        agent = WebAgent(url={app_url + 'shop.html'!r})
        agent.run("click Checkout")
        print(*browser_processes(os.getpid()))
        """
    )
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    pids = [int(p) for p in done.stdout.split()]
    assert pids
    for pid in pids:
        assert gone(pid), f"Chromium {pid} outlived the run"
