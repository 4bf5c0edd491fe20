"""Real runs through the plug-in: tests run again by pytest-rerunfailures (in
one process and on xdist workers), and runs that stop before every test ran
(Ctrl-C, -x)."""

import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

pytest_plugins = ["pytester"]

# Each test counts its own attempts in a file beside it, so that an attempt
# knows whether it is the first, in whichever process it runs.
RERUN_SUITE = textwrap.dedent(
    """
    import pathlib
    import pytest

    def attempt(name):
        counter = pathlib.Path(__file__).with_name(name + ".count")
        number = int(counter.read_text()) + 1 if counter.exists() else 1
        counter.write_text(str(number))
        return number

    def test_flaky(agent):
        n = attempt("flaky")
        if n == 1:
            agent._steps.append({"instruction": "click Pay", "status": "failed",
                                 "message": "no element matches button Pay", "screenshot": "Rmlyc3Q="})
            agent._steps.append({"instruction": "verify Paid is present", "status": "skipped",
                                 "message": "not run: an earlier step failed"})
            assert False, "click Pay failed"
        agent._steps.append({"instruction": "click Pay", "status": "passed", "message": "button Pay"})

    def test_broken(agent):
        n = attempt("broken")
        agent._steps.append({"instruction": f"click Refund", "status": "failed", "message": f"attempt {n}"})
        assert False, f"refund failed on attempt {n}"

    @pytest.fixture
    def database():
        if attempt("database") == 1:
            raise RuntimeError("no database yet")

    def test_setup_once(database, agent):
        agent._steps.append({"instruction": "click Orders", "status": "passed"})

    def test_steady(agent):
        agent._steps.append({"instruction": "click Home", "status": "passed"})

    @pytest.fixture
    def leaves_a_mess():
        yield
        if attempt("mess") == 1:
            raise RuntimeError("could not clean up")

    def test_teardown_once(leaves_a_mess, agent):
        agent._steps.append({"instruction": "click Basket", "status": "passed"})
    """
)


def report_tree(pytester, report_parser):
    html = (pytester.path / "test_report" / "report.html").read_text(encoding="utf-8")
    return report_parser(html)[1]


def steps_shown(tree, row):
    """The lines of a test's steps: attempt headings and step texts with
    their messages and pictures."""
    steps_id = row.find("button", "expand-btn").attrs["onclick"].split("'")[1]
    lines = []
    for tr in tree.find("tr", id=steps_id).find_all("tr"):
        cells = tr.elements
        if "attempt-row" in tr.classes:
            lines.append(cells[0].children[0])
        else:
            text = cells[1]
            extras = [d.text for d in text.find_all("div", "step-msg")]
            extras += [i.attrs["src"].rpartition(",")[2] for i in text.find_all("img")]
            lines.append(" | ".join([text.children[0], *extras]))
    return [line.split(" \u00b7 ")[:2] if line.startswith("Attempt") else line for line in lines]


@pytest.mark.parametrize("workers", [[], ["-n", "2"]], ids=["one-process", "xdist"])
def test_each_test_once_with_every_attempt(stub_pytester, report_parser, workers):
    pytest.importorskip("pytest_rerunfailures")
    if workers:
        pytest.importorskip("xdist")
    stub_pytester.makepyfile(test_shop=RERUN_SUITE)
    run = stub_pytester.runpytest("-p", "no:cacheprovider", "--reruns", "1", *workers)
    outcomes = run.parseoutcomes()
    # pytest's own summary counts the passed call of an attempt whose teardown then failed.
    assert (outcomes["passed"], outcomes["failed"], outcomes["rerun"]) == (5, 1, 4), outcomes

    tree = report_tree(stub_pytester, report_parser)
    # Tests, not attempts: no row and no count for a rerun.
    assert [c.elements[1].text for c in tree.find("div", "summary").elements][:5] == ["5", "4", "1", "0", "80%"]
    rows = {r.find("td", "test-name").text: r for r in tree.find_all("tr", "test-row")}
    assert list(rows) == ["test_flaky", "test_broken", "test_setup_once", "test_steady", "test_teardown_once"]
    assert {name: (r.attrs["data-status"], r.attrs.get("data-reruns")) for name, r in rows.items()} == {
        "test_flaky": ("passed", "1"), "test_broken": ("failed", "1"),
        "test_setup_once": ("passed", "1"), "test_steady": ("passed", None),
        # Its first attempt's call passed before its teardown failed: still one row.
        "test_teardown_once": ("passed", "1")}

    assert steps_shown(tree, rows["test_flaky"]) == [
        ["Attempt 1 of 2", "failed"],
        "click Pay | no element matches button Pay | Rmlyc3Q=",
        "verify Paid is present | not run: an earlier step failed",
        ["Attempt 2 of 2", "passed"],
        "click Pay | button Pay",
    ]
    assert steps_shown(tree, rows["test_broken"]) == [
        ["Attempt 1 of 2", "failed"], "click Refund | attempt 1",
        ["Attempt 2 of 2", "failed"], "click Refund | attempt 2",
    ]
    # The set-up that failed made no agent; its error heads its attempt.
    setup_attempt = tree.find("tr", id=rows["test_setup_once"].find("button").attrs["onclick"].split("'")[1])
    assert setup_attempt.find("tr", "attempt-row").find("div", "step-msg").text == "RuntimeError: no database yet"
    assert steps_shown(tree, rows["test_setup_once"])[1:] == [["Attempt 2 of 2", "passed"], "click Orders"]

    # The failed test's reason is its last attempt's.
    (reason,) = tree.find_all("tr", "reason-row")
    assert reason.find("div", "step-msg").text == "attempt 2"


INTERRUPTED_SUITE = textwrap.dedent(
    """
    import pathlib
    import time

    def test_first(agent):
        agent._steps.append({"instruction": "click Start", "status": "passed"})

    def test_waits_for_ctrl_c(agent):
        pathlib.Path(__file__).with_name("started").write_text("yes")
        while True:
            time.sleep(0.05)

    def test_third():
        pass

    def test_fourth():
        pass
    """
)


def test_ctrl_c_says_how_far_the_run_got(stub_pytester, report_parser):
    stub_pytester.makepyfile(test_long=INTERRUPTED_SUITE)
    started = stub_pytester.path / "started"
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    # The run answers Ctrl-C as in a terminal even where this suite was
    # started with it ignored (in the background), which its children inherit.
    run = subprocess.Popen([sys.executable, "-m", "pytest", "-p", "no:cacheprovider", "-p", "no:xdist"],
                           cwd=stub_pytester.path, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    try:
        deadline = time.monotonic() + 120
        while not started.exists():
            assert run.poll() is None, run.stdout.read().decode()
            assert time.monotonic() < deadline, "the second test never started"
            time.sleep(0.05)
        run.send_signal(signal.SIGINT)
        output = run.communicate(timeout=120)[0].decode()
    finally:
        if run.poll() is None:
            run.kill()
    assert run.returncode == pytest.ExitCode.INTERRUPTED, output

    tree = report_tree(stub_pytester, report_parser)
    assert tree.find("div", "stopped").text == "Interrupted after 1 of 4 tests \u00b7 3 never ran"
    assert [li.text for li in tree.find("div", id="never-ran").find_all("li")] == [
        "test_long.py::test_waits_for_ctrl_c stopped while running",
        "test_long.py::test_third", "test_long.py::test_fourth"]
    assert [r.find("td", "test-name").text for r in tree.find_all("tr", "test-row")] == ["test_first"]


def test_a_run_stopped_by_x_lists_what_never_ran(stub_pytester, report_parser):
    stub_pytester.makepyfile(test_stop="def test_a(): assert False\ndef test_b(): pass\ndef test_c(): pass\n")
    stub_pytester.runpytest("-p", "no:cacheprovider", "-x")
    tree = report_tree(stub_pytester, report_parser)
    assert tree.find("div", "stopped").text == (
        "Stopped after 1 of 3 tests (stopping after 1 failures) \u00b7 2 never ran")
    assert [li.text for li in tree.find("div", id="never-ran").find_all("li")] == [
        "test_stop.py::test_b", "test_stop.py::test_c"]


def test_a_complete_run_says_nothing_of_stopping(stub_pytester, report_parser):
    stub_pytester.makepyfile(test_all="import pytest\ndef test_a(): pass\n"
                             "@pytest.mark.skip\ndef test_b(): pass\n")
    stub_pytester.runpytest("-p", "no:cacheprovider")
    tree = report_tree(stub_pytester, report_parser)
    # A test skipped by its marker has no row, but it ran.
    assert not tree.find_all("div", "stopped") and not tree.find_all("div", "never-ran")
