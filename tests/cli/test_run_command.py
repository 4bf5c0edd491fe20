"""`tarnwick run`: pytest with the plug-in, pytest's summary and exit code,
then the report's path. Runs in a child process, as a user runs it, with a
stand-in agent from the project's conftest."""

import os
import subprocess
import sys
import textwrap

import pytest

from tarnwick.commands.run import UsageError, pytest_arguments

CONFTEST = textwrap.dedent(
    """
    import pytest
    import tarnwick.harness.fixtures as fixtures
    from tarnwick import StepFailed

    class StandInAgent:
        def __init__(self, url=None, screenshots=False):
            with open("urls.txt", "a") as f:
                f.write(f"{url}\\n")
            self._steps = []

        def run_steps(self, steps):
            for step in steps:
                self._steps.append({"instruction": step.text, "status": "passed"})
                if "FAIL" in step.text:
                    raise StepFailed(f"{step.location}: it failed")

        def close(self):
            pass

    @pytest.fixture(autouse=True)
    def _stand_in(monkeypatch):
        monkeypatch.setattr(fixtures, "WebAgent", StandInAgent)
    """
)


@pytest.fixture
def project(tmp_path):
    (tmp_path / "conftest.py").write_text(CONFTEST)
    (tmp_path / "tests").mkdir()
    (tmp_path / "tests" / "test_shop.steps").write_text("Passes:\n  click a\n\nFails:\n  click FAIL\n")
    (tmp_path / "tests" / "test_more.py").write_text("def test_py(agent):\n    pass\n")
    return tmp_path


def tarnwick_run(cwd, *args, **env):
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path), **env)
    return subprocess.run([sys.executable, "-m", "tarnwick", "run", *args], cwd=cwd,
                          capture_output=True, text=True, env=environment, timeout=120)


def test_summary_report_path_and_pytest_exit_code(project):
    done = tarnwick_run(project, "tests", "--url", "http://shop.test/", "--report", "out/r.html",
                        "-p", "no:cacheprovider")
    assert done.returncode == 1, done.stdout + done.stderr
    lines = done.stdout.splitlines()
    assert "1 failed, 2 passed" in lines[-2]
    assert lines[-1] == "Report: out/r.html"
    assert "tests/test_shop.steps:5: it failed" in done.stdout
    assert "PytestAssertRewriteWarning" not in done.stdout + done.stderr
    assert (project / "out" / "r.html").is_file()
    assert (project / "urls.txt").read_text() == "http://shop.test/\n" * 3


@pytest.mark.parametrize(
    "args, env, code",
    [
        (["tests", "-k", "Passes or py"], {}, 0),
        (["tests", "-k", "nothing-matches"], {}, 5),
        (["tests", "--no-such-option"], {}, 4),
        (["tests", "--url"], {}, 4),
        (["tests", "-k", "Passes"], {"PYTEST_DISABLE_PLUGIN_AUTOLOAD": "1"}, 0),
    ],
    ids=["passed", "no-tests", "pytest-usage", "missing-url", "no-autoload"],
)
def test_exit_codes_are_pytests(project, args, env, code):
    done = tarnwick_run(project, *args, "-p", "no:cacheprovider", **env)
    assert done.returncode == code, done.stdout + done.stderr
    if code == 0:
        assert done.stdout.splitlines()[-1] == "Report: test_report/report.html"
    assert "Traceback" not in done.stderr


def test_report_outside_the_working_directory_is_shown_absolute(project, tmp_path_factory):
    elsewhere = tmp_path_factory.mktemp("reports") / "r.html"
    done = tarnwick_run(project, "tests", "-k", "Passes", f"--report={elsewhere}", "-p", "no:cacheprovider")
    assert done.stdout.splitlines()[-1] == f"Report: {elsewhere}"


@pytest.mark.parametrize(
    "args, expected",
    [
        (["a", "--url", "http://x/", "-k", "b"], ["a", "--tarnwick-url=http://x/", "-k", "b"]),
        (["--report=r.html", "--url=u"], ["--tarnwick-report=r.html", "--tarnwick-url=u"]),
        (["--urls", "x", "--report-log=y"], ["--urls", "x", "--report-log=y"]),  # not ours
        (["a", "--", "--url", "x"], ["a", "--", "--url", "x"]),
    ],
)
def test_shorthands_and_everything_else_in_place(args, expected):
    assert pytest_arguments(args) == expected


def test_a_shorthand_without_value():
    with pytest.raises(UsageError, match="--report needs a value"):
        pytest_arguments(["tests", "--report"])


def test_help_names_the_shorthands():
    done = subprocess.run([sys.executable, "-m", "tarnwick", "run", "--help"], capture_output=True,
                          text=True, env=dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path)))
    assert done.returncode == 0
    assert "--url URL" in done.stdout and "--report FILE" in done.stdout
