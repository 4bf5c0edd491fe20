"""`tarnwick explain STEP --url URL` in real Chromium: the agent's
explanation as JSON, and clear errors for a page that does not open."""

import json
import os
import socket
import subprocess
import sys
from urllib.parse import quote

PAGE = "data:text/html," + quote(
    "<h1>Shop</h1><label for=q>Search</label><input id=q type=search><button>Search</button>"
)


def explain(*args):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    return subprocess.run([sys.executable, "-m", "tarnwick", "explain", *args],
                          capture_output=True, text=True, env=env, timeout=120)


def test_prints_the_explanation_as_json():
    done = explain("click Search button", "--url", PAGE)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("{\n  ")  # indented
    explanation = json.loads(done.stdout)
    assert explanation["action"] == "click"
    assert (explanation["element"]["tag"], explanation["element"]["text"]) == ("button", "Search")
    assert explanation["level"] in ("text", "layout", "accessible")
    assert explanation["reason"]


def test_a_rejected_step_is_explained_by_the_parser():
    done = explain("tap Search", "--url", PAGE)
    assert done.returncode == 0
    assert json.loads(done.stdout)["reason"].startswith("Unrecognised instruction: 'tap Search'.")


def test_a_page_that_does_not_open():
    with socket.socket() as s:  # a port that nothing listens on once closed
        s.bind(("127.0.0.1", 0))
        url = f"http://127.0.0.1:{s.getsockname()[1]}/"
    done = explain("click Search", "--url", url)
    assert done.returncode == 2
    assert done.stderr.startswith(f"tarnwick explain: cannot open {url}: ")
    assert "ERR_CONNECTION_REFUSED" in done.stderr and "Traceback" not in done.stderr
    assert done.stdout == ""


def test_url_is_required():
    done = explain("click Search")
    assert done.returncode == 2 and "--url" in done.stderr
