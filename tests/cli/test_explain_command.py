"""`tarnwick explain STEP --url URL` in real Chromium: the agent's
explanation as JSON, and clear errors for a page that does not open."""

import json
import os
import socket
import subprocess
import sys
from urllib.parse import quote

import pytest

PAGE = "data:text/html," + quote(
    "<h1>Shop</h1><label for=q>Search</label><input id=q type=search><button>Search</button>"
)


def explain(*args, cwd=None):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    return subprocess.run([sys.executable, "-m", "tarnwick", "explain", *args],
                          capture_output=True, text=True, env=env, timeout=120, cwd=cwd)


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


def test_without_a_page_to_open(tmp_path):
    done = explain("click Search", cwd=tmp_path)
    assert done.returncode == 2
    assert done.stderr == ("tarnwick explain: no page to open: pass --url URL, "
                           "or set URL in tarnwick.web.config.py\n")


# The "Secret" button shows only once "ann" has logged in.
LOGIN_PAGE = "data:text/html," + quote(
    "<label>Name <input id=n></label>"
    "<button onclick=\"if (n.value === 'ann') s.hidden = false\">Log in</button>"
    "<button id=s hidden>Secret</button>"
)

STEP_FILE = """\
Before each test:
    type ann into "Name"

Reaches the secret:
    click Log in button
    # the button appears
    click Secret button

Goes nowhere:
    tap Nowhere
    click Secret button
"""


@pytest.fixture
def project(tmp_path):
    """A project folder whose configuration names the page."""
    (tmp_path / "tarnwick.web.config.py").write_text(f"URL = {LOGIN_PAGE!r}\n")
    (tmp_path / "test_secret.steps").write_text(STEP_FILE)
    (tmp_path / "flow.txt").write_text('type ann into "Name"\nclick Log in button\nclick Secret button\n')
    return tmp_path


@pytest.mark.parametrize(
    "where, ran",
    [("test_secret.steps:7", ' of "Reaches the secret"'), ("flow.txt:3", "")],
)
def test_a_line_of_a_step_file_runs_the_steps_before_it(project, where, ran):
    done = explain(where, cwd=project)
    assert done.returncode == 0, done.stderr
    assert done.stderr == f"tarnwick explain: ran 2 steps{ran} before {where}\n"
    explanation = json.loads(done.stdout)
    assert (explanation["action"], explanation["element"]["text"]) == ("click", "Secret")


def test_a_step_given_as_it_is_runs_nothing_first(project):
    # Without the steps before it, the button is not there to find.
    done = explain("click Secret button", cwd=project)
    assert done.returncode == 0 and done.stderr == ""
    assert json.loads(done.stdout)["element"] is None


@pytest.mark.parametrize(
    "where, code, said",
    [
        ("test_secret.steps:11", 1, "a step before test_secret.steps:11 failed: tap Nowhere: "
                                    "test_secret.steps:10: Unrecognised instruction: 'tap Nowhere'."),
        ("test_secret.steps:6", 2, "test_secret.steps:6 holds no step (a test's name, a comment or a "
                                   "blank line); give the line of a step"),
        ("test_secret.steps:4", 2, "test_secret.steps:4 holds no step"),
    ],
)
def test_a_line_that_cannot_be_explained(project, where, code, said):
    done = explain(where, cwd=project)
    assert done.returncode == code
    assert done.stderr.startswith(f"tarnwick explain: {said}") and "Traceback" not in done.stderr
    assert done.stdout == ""
