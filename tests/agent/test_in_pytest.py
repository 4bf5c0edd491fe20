"""The agent as test authors meet it: the `agent` fixture, the project
configuration, the command line and the report."""

import textwrap

import pytest

pytest_plugins = ["pytester"]


@pytest.fixture
def project(pytester, app_url):
    (pytester.path / "tarnwick.web.config.py").write_text(
        f"URL = {app_url + 'shop.html'!r}\nSCREENSHOTS_ON_FAILURE = True\nTIMEOUT = 2\n"
    )
    pytester.makepyfile(
        test_shop=textwrap.dedent(
            """
            def test_checkout(agent):
                agent.run_steps('''
                    click Checkout button
                    verify text "checked out" is present
                ''')
                assert agent.run("extract text next to Total") == "$29.00"

            def test_missing(agent):
                agent.run("click Checkout")
                agent.run_steps(["click Pay now", "click Help"])
            """
        )
    )
    return pytester


def test_steps_reach_the_report(project, browser):
    result = project.runpytest("-p", "no:cacheprovider")
    result.assert_outcomes(passed=1, failed=1)
    result.stdout.fnmatch_lines(
        ['*tarnwick.StepFailed: click Pay now: no element matches "Pay now"*(waited 2 s)*']
    )
    html = (project.path / "test_report" / "report.html").read_text(encoding="utf-8")
    assert html.count('class="step-row"') == 6
    assert html.count('<span class="icon skipped"') == 1  # click Help, not run
    assert html.count('class="step-screenshot"') == 1
    assert "no element matches" in html


def test_timeout_from_the_command_line_wins(project, browser):
    result = project.runpytest("-p", "no:cacheprovider", "--tarnwick-timeout", "0.2", "-k", "missing")
    result.stdout.fnmatch_lines(["*(waited 0.2 s)*"])


def test_a_bad_timeout_setting_is_named(project, browser):
    (project.path / "tarnwick.web.config.py").write_text("TIMEOUT = 'soon'\n")
    result = project.runpytest("-p", "no:cacheprovider", "-k", "missing")
    result.stdout.fnmatch_lines(["*TypeError: TIMEOUT must be a number of seconds, not str*"])


def test_an_armed_dialog_answer_left_unused_fails_its_test(pytester, app_url, browser):
    (pytester.path / "tarnwick.web.config.py").write_text(f"URL = {app_url + 'dialogs.html'!r}\nTIMEOUT = 2\n")
    pytester.makefile(".steps", test_dialogs="Arms an answer for nothing:\n    accept dialog\n    click Save\n    accept dialog\n")
    pytester.makepyfile(test_py="def test_arms(agent):\n    agent.run('dismiss dialog')\n")
    result = pytester.runpytest("-p", "no:cacheprovider")
    result.assert_outcomes(failed=2)
    result.stdout.fnmatch_lines([
        '*accept dialog: no dialog opened to use the answer armed by "accept dialog" (test_dialogs.steps:4)*',
        '*dismiss dialog: no dialog opened to use the answer armed by "dismiss dialog" (test_py.py:2)*',
    ])


def test_agents_are_let_go_once_their_tests_end(pytester, app_url, browser):
    # pytest keeps every test item to the end of the run: a long run must
    # not keep every agent with it, each with its page and last read.
    (pytester.path / "tarnwick.web.config.py").write_text(f"URL = {app_url + 'shop.html'!r}\nTIMEOUT = 5\n")
    pytester.makeconftest(textwrap.dedent(
        """
        import gc
        import weakref

        agents = []

        def pytest_runtest_call(item):
            agents.append(weakref.ref(item.funcargs["agent"]))

        def pytest_sessionfinish(session):
            gc.collect()
            with open("alive.txt", "w") as f:
                f.write(str(sum(ref() is not None for ref in agents)))
        """
    ))
    pytester.makepyfile(test_shop=textwrap.dedent(
        """
        import pytest

        @pytest.mark.parametrize("n", range(3))
        def test_checkout(agent, n):
            agent.run('verify text "Total" is present')
        """
    ))
    pytester.runpytest("-p", "no:cacheprovider").assert_outcomes(passed=3)
    assert (pytester.path / "alive.txt").read_text() == "0"
