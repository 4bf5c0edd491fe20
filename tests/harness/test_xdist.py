"""One complete report from a run spread over pytest-xdist workers: the same
tests, statuses, steps and screenshots, in the same order, as a run in one
process; only the controller writes it."""

import textwrap

import pytest

pytest.importorskip("xdist")

pytest_plugins = ["pytester"]

# Who held a reporter at the end of its session: the controller, or a worker.
WHO_REPORTS = textwrap.dedent(
    """
    def pytest_sessionfinish(session):
        config = session.config
        who = getattr(config, "workerinput", {}).get("workerid", "controller")
        held = config.pluginmanager.get_plugin("tarnwick_reporter") is not None
        with open("reporters.txt", "a") as f:
            f.write(f"{who} {held}\\n")
    """
)

# test_shop's first test is slow, so that under xdist the tests finish in
# another order than they were collected.
SUITE = {
    "test_shop": textwrap.dedent(
        """
        import time
        import pytest

        @pytest.fixture
        def broken():
            raise RuntimeError("no database")

        def test_slow_checkout(agent):
            time.sleep(1.5)
            agent._steps.append({"instruction": "click Checkout", "status": "passed", "message": ""})
            agent._steps.append({"instruction": "verify Paid is present", "status": "failed",
                                 "message": "no text matches", "screenshot": "iVBORw0KGgo="})
            assert False, "not paid"

        @pytest.mark.parametrize("colour", ["red", "blue"])
        def test_colours(agent, colour):
            # A value the report ignores and xdist cannot carry as it is.
            agent._steps.append({"instruction": f"select {colour}", "status": "passed",
                                 "level": object()})

        def test_setup_error(broken, agent):
            pass

        def test_skipped_inside(agent):
            agent._steps.append({"instruction": "open Orders", "status": "passed"})
            pytest.skip("no orders today")

        @pytest.mark.skip(reason="by marker")
        def test_skip_marker():
            pass
        """
    ),
    "test_login": textwrap.dedent(
        """
        class TestLogin:
            def test_ok(self, agent):
                agent._steps.append({"instruction": "type ann into Name", "status": "passed"})
                agent._steps.append({"instruction": "click Login", "status": "passed"})

            def test_without_agent(self):
                pass
        """
    ),
}


@pytest.fixture
def suite(stub_pytester):
    stub_pytester.makeconftest(stub_pytester.path.joinpath("conftest.py").read_text() + WHO_REPORTS)
    stub_pytester.makepyfile(**SUITE)
    return stub_pytester


def report_content(html, parse):
    """The report with the run's durations left out: everything a reader
    compares between two runs of the same suite."""
    _, root = parse(html)

    def shape(node):
        if "duration" in node.classes or "time" in node.classes:
            return (node.tag,)
        return (node.tag, sorted(node.attrs.items()),
                [shape(c) if not isinstance(c, str) else c.strip() for c in node.children])

    return [shape(root.find("div", cls="summary")), shape(root.find("div", id="groups"))]


def run(pytester, *args):
    (pytester.path / "reporters.txt").unlink(missing_ok=True)
    result = pytester.runpytest("-p", "no:cacheprovider", *args)
    html = (pytester.path / "test_report" / "report.html").read_text(encoding="utf-8")
    reporters = sorted((pytester.path / "reporters.txt").read_text().split("\n")[:-1])
    return result, html, reporters


@pytest.mark.parametrize(
    "args",
    [["-n", "0"], ["-n", "2"], ["-n", "2", "--dist", "loadfile"], ["-n", "auto"]],
    ids=["n0", "n2", "loadfile", "auto"],
)
def test_spread_run_reports_like_a_single_process(suite, report_parser, args):
    single, single_html, _ = run(suite, "-p", "no:xdist")
    single.assert_outcomes(passed=4, failed=1, skipped=2, errors=1)
    spread, spread_html, reporters = run(suite, *args)
    spread.assert_outcomes(passed=4, failed=1, skipped=2, errors=1)

    assert report_content(spread_html, report_parser) == report_content(single_html, report_parser)
    # Not an empty likeness: tests of both files, in collection order, with
    # their steps and the screenshot.
    tests = [n.text for n in report_parser(spread_html)[1].find_all("td", cls="test-name")]
    assert tests == ["TestLogin::test_ok", "TestLogin::test_without_agent", "test_slow_checkout",
                     "test_colours[red]", "test_colours[blue]", "test_setup_error", "test_skipped_inside"]
    assert spread_html.count('class="step-row"') == 7
    assert 'src="data:image/png;base64,iVBORw0KGgo="' in spread_html
    # The controller alone keeps a reporter, so it alone writes the report.
    workers = [r for r in reporters if not r.startswith("controller")]
    assert "controller True" in reporters and all(r.endswith(" False") for r in workers)
    assert len(workers) == (0 if args == ["-n", "0"] else 2)


CRASHES = textwrap.dedent(
    """
    import os
    import pytest

    @pytest.fixture
    def dies_after():
        yield
        os._exit(1)

    def test_before(agent):
        agent._steps.append({"instruction": "click Start", "status": "passed"})

    def test_dies(agent):
        agent._steps.append({"instruction": "click Crash", "status": "passed"})
        os._exit(1)

    def test_dies_in_teardown(agent, dies_after):
        pass

    def test_after(agent):
        agent._steps.append({"instruction": "click End", "status": "passed"})
    """
)


def test_a_crashing_worker_fails_its_test_and_keeps_the_rest(stub_pytester, report_parser):
    stub_pytester.makepyfile(test_crashes=CRASHES)
    reprec = stub_pytester.inline_run("-p", "no:cacheprovider", "-n", "2")
    reporter = reprec.getcall("pytest_sessionfinish").session.config.pluginmanager.get_plugin("tarnwick_reporter")
    # A test whose result came in before its worker died keeps it.
    assert [(r["test"], r["status"]) for r in reporter.results] == [
        ("test_before", "passed"), ("test_dies", "failed"),
        ("test_dies_in_teardown", "passed"), ("test_after", "passed")]
    crashed = reporter.results[1]
    assert crashed["when"] == "call"
    assert crashed["message"].startswith("worker 'gw")
    assert crashed["message"].endswith("' crashed while running 'test_crashes.py::test_dies'")

    _, root = report_parser((stub_pytester.path / "test_report" / "report.html").read_text(encoding="utf-8"))
    assert [r.attrs["data-status"] for r in root.find_all("tr", cls="test-row")] == [
        "passed", "failed", "passed", "passed"]
    # The crashed tests' steps died with their worker; the others' arrived.
    assert [s.text for s in root.find_all("td", cls="step-text")] == ["click Start", "click End"]
