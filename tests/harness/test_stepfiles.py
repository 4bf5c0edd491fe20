"""Step files collected by the plug-in: items, node ids, failure messages,
pytest's selection options, tags and collection errors. A stand-in agent
records the steps it is given, so no browser is needed."""

import textwrap

import pytest

pytest_plugins = ["pytester"]

# The stand-in fails a step that says FAIL, as the agent does (a StepFailed
# whose message starts with the step's location), and crashes on CRASH.
STEP_AGENT_CONFTEST = textwrap.dedent(
    '''
    import pytest
    import tarnwick.harness.fixtures as fixtures
    from tarnwick import Step, StepFailed

    class StepAgent:
        runs = []

        def __init__(self, url=None, screenshots=False):
            self.url = url
            self._steps = []
            StepAgent.runs.append(self)

        def run_steps(self, steps):
            for step in steps:
                assert isinstance(step, Step)
                self._steps.append({"instruction": step.text, "status": "passed",
                                    "location": step.location})
                if "FAIL" in step.text:
                    self._steps[-1]["status"] = "failed"
                    raise StepFailed(f"{step.location}: no element matches \\"FAIL\\"\\nnearest: none")
                if "CRASH" in step.text:
                    raise RuntimeError("the browser went away")

        def close(self):
            pass

    @pytest.fixture(autouse=True)
    def _step_agent(monkeypatch):
        monkeypatch.setattr(fixtures, "WebAgent", StepAgent)
    '''
)

CART = textwrap.dedent(
    """\
    # The cart.
    Before each test:
        navigate /

    @slow
    Add two items:
        click first Add button
        click second Add button

    Empty cart:
        click Empty
    """
)


@pytest.fixture
def steps_pytester(pytester):
    pytester.makeconftest(STEP_AGENT_CONFTEST)
    return pytester


def agents_of(reprec):
    config = reprec.getcall("pytest_sessionfinish").session.config
    plugin = next(p for p in config.pluginmanager.get_plugins() if hasattr(p, "StepAgent"))
    return plugin.StepAgent.runs, config


def test_each_named_test_is_an_item_running_its_steps(steps_pytester):
    (steps_pytester.path / "shop").mkdir()
    (steps_pytester.path / "shop" / "test_cart.steps").write_text(CART)
    (steps_pytester.path / "shop" / "login_test.steps").write_text("Logs in:\n  click Login\n")
    (steps_pytester.path / "shop" / "notes.steps").write_text("not a test file at all")
    (steps_pytester.path / "shop" / "test_notes.txt").write_text("not a test file at all")
    steps_pytester.makepyfile(test_plain="def test_py(agent):\n    pass\n")

    reprec = steps_pytester.inline_run("-p", "no:cacheprovider", "-W", "ignore::pytest.PytestUnknownMarkWarning")
    reprec.assertoutcome(passed=4)
    runs, config = agents_of(reprec)
    assert list(config._tarnwick_steps) == [
        "shop/login_test.steps::Logs in",
        "shop/test_cart.steps::Add two items",
        "shop/test_cart.steps::Empty cart",
        "test_plain.py::test_py",
    ]
    by_test = {r["nodeid"]: r for r in config.pluginmanager.get_plugin("tarnwick_reporter").results}
    assert by_test["shop/test_cart.steps::Empty cart"]["file"] == "shop/test_cart.steps"
    assert by_test["shop/test_cart.steps::Empty cart"]["test"] == "Empty cart"
    # The set-up block runs first in every test; each step carries file and line.
    assert [s["instruction"] for s in config._tarnwick_steps["shop/test_cart.steps::Add two items"]] == [
        "navigate /", "click first Add button", "click second Add button"]
    html = (steps_pytester.path / "test_report" / "report.html").read_text(encoding="utf-8")
    assert 'data-file="shop/test_cart.steps"' in html and "click second Add button" in html


def test_steps_reach_the_agent_with_their_locations(steps_pytester):
    steps_pytester.makefile(".steps", test_cart=CART)
    reprec = steps_pytester.inline_run("-p", "no:cacheprovider", "-k", "Empty")
    runs, _ = agents_of(reprec)
    assert [(s["instruction"], s["location"]) for r in runs for s in r._steps] == [
        ("navigate /", "test_cart.steps:3"),
        ("click Empty", "test_cart.steps:11"),
    ]


def test_a_failing_step_names_its_file_and_line(steps_pytester):
    steps_pytester.makefile(".steps", test_cart=CART.replace("click Empty", "click FAIL"))
    result = steps_pytester.runpytest_inprocess("-p", "no:cacheprovider", "-rf")
    result.assert_outcomes(passed=1, failed=1)
    out = result.stdout.str()
    # Only the step's message: no traceback through the agent or the plug-in.
    result.stdout.fnmatch_lines(
        [
            "*_ Empty cart _*",
            'test_cart.steps:11: no element matches "FAIL"',
            "nearest: none",
            'FAILED test_cart.steps::Empty cart - tarnwick.StepFailed: test_cart.steps:11:*',
        ]
    )
    assert "Traceback" not in out and "stepfiles.py" not in out and "def run_steps" not in out


def test_an_error_that_is_not_a_step_failure_keeps_its_traceback(steps_pytester):
    steps_pytester.makefile(".steps", test_cart=CART.replace("click Empty", "click CRASH"))
    result = steps_pytester.runpytest_inprocess("-p", "no:cacheprovider")
    result.assert_outcomes(passed=1, failed=1)
    result.stdout.fnmatch_lines(["*RuntimeError: the browser went away*"])
    assert "conftest.py" in result.stdout.str()  # where it was raised


@pytest.mark.parametrize(
    "args, selected",
    [
        (["-k", "two and items"], ["Add two items"]),
        (["-k", "not slow"], ["Empty cart", "Logs in"]),
        (["-m", "slow"], ["Add two items"]),
        (["test_cart.steps::Empty cart"], ["Empty cart"]),
        (["-x"], ["Add two items"]),  # stops at the first failure
    ],
    ids=["-k", "-k-marker", "-m", "node-id", "-x"],
)
def test_pytest_selection_options(steps_pytester, args, selected):
    steps_pytester.makefile(".steps", test_cart=CART.replace("click first", "click FAIL first"))
    steps_pytester.makefile(".steps", test_login="Logs in:\n  click Login\n")
    reprec = steps_pytester.inline_run("-p", "no:cacheprovider", "-p", "no:randomly",
                                       "-W", "ignore::pytest.PytestUnknownMarkWarning", *args)
    ran = [r.nodeid.split("::")[1] for r in reprec.getreports("pytest_runtest_logreport")
           if r.when == "call"]
    assert ran == selected


def test_last_failed_reruns_only_the_failed_step_test(steps_pytester):
    steps_pytester.makefile(".steps", test_cart=CART.replace("click Empty", "click FAIL"))
    steps_pytester.inline_run("-W", "ignore::pytest.PytestUnknownMarkWarning")
    reprec = steps_pytester.inline_run("--lf", "-W", "ignore::pytest.PytestUnknownMarkWarning")
    assert [r.nodeid for r in reprec.getreports("pytest_runtest_logreport") if r.when == "call"] == [
        "test_cart.steps::Empty cart"]


def test_a_malformed_file_is_a_collection_error_naming_file_and_line(steps_pytester):
    (steps_pytester.path / "shop").mkdir()
    (steps_pytester.path / "shop" / "test_bad.steps").write_text(
        "A:\n  click a\nstray line\nB:\n"
    )
    steps_pytester.makefile(".steps", test_good="Good:\n  click a\n")
    result = steps_pytester.runpytest_inprocess("-p", "no:cacheprovider")
    assert result.ret == pytest.ExitCode.INTERRUPTED
    result.stdout.fnmatch_lines(
        [
            "*ERROR collecting shop/test_bad.steps*",
            "shop/test_bad.steps:3: 'stray line' is neither a test name ending in ':' nor an indented step",
            "shop/test_bad.steps:4: 'B' has no steps: indent its steps under it",
        ]
    )
    assert "Traceback" not in result.stdout.str()


def test_an_unreadable_file_is_a_collection_error(steps_pytester):
    (steps_pytester.path / "test_latin1.steps").write_bytes(b"A:\n  click Caf\xe9\n")
    result = steps_pytester.runpytest_inprocess("-p", "no:cacheprovider")
    result.stdout.fnmatch_lines(["*cannot read *test_latin1.steps: not UTF-8 text (byte 14)*"])


def test_tags_are_markers(steps_pytester):
    steps_pytester.makefile(
        ".steps",
        test_tags="@skip\nSkipped:\n  click FAIL\n\n@xfail\nExpected to fail:\n  click FAIL\n\n"
        "@smoke\nUnregistered:\n  click a\n",
    )
    # Dash (installed for the real-application tests) brings a plug-in of its
    # own that warns about its old-style hooks in every run.
    result = steps_pytester.runpytest_inprocess("-p", "no:cacheprovider", "-p", "no:dash", "-p", "no:playwright", "-rs")
    result.assert_outcomes(passed=1, skipped=1, xfailed=1, warnings=1)
    # pytest's warning about an unregistered marker points at the step file.
    result.stdout.fnmatch_lines(["test_tags.steps:10*", "*Unknown pytest.mark.smoke*"])
    assert result.stdout.str().count("Unknown pytest.mark.smoke") == 1

    result = steps_pytester.runpytest_inprocess("-p", "no:cacheprovider", "--strict-markers")
    assert result.ret == pytest.ExitCode.INTERRUPTED
    result.stdout.fnmatch_lines(["test_tags.steps:10: @smoke: 'smoke' not found in `markers`*"])


def test_url_option_overrides_the_configured_url(steps_pytester):
    (steps_pytester.path / "tarnwick.web.config.py").write_text("URL = 'http://configured.test/'\n")
    steps_pytester.makefile(".steps", test_a="A:\n  click a\n")
    for args, url in [([], "http://configured.test/"),
                      (["--tarnwick-url", "http://given.test/"], "http://given.test/")]:
        reprec = steps_pytester.inline_run("-p", "no:cacheprovider", *args)
        runs, _ = agents_of(reprec)
        assert runs[-1].url == url


def test_fixtures_of_every_scope_serve_step_tests(pytester):
    pytester.makeconftest(
        STEP_AGENT_CONFTEST
        + textwrap.dedent(
            """
            SET_UP = []

            @pytest.fixture(scope="session", autouse=True)
            def per_session():
                SET_UP.append("session")

            @pytest.fixture(scope="package", autouse=True)
            def per_package():
                SET_UP.append("package")

            @pytest.fixture(scope="module", autouse=True)
            def per_module(request):
                SET_UP.append(f"module {request.module.__name__}")

            @pytest.fixture(scope="class", autouse=True)
            def per_class():
                SET_UP.append("class")

            @pytest.fixture(autouse=True)
            def per_test(request):
                assert request.node.module is request.module
            """
        )
    )
    pytester.makefile(".steps", test_a="A:\n  click a\nB:\n  click b\n", test_b="C:\n  click c\n")
    reprec = pytester.inline_run("-p", "no:cacheprovider")
    reprec.assertoutcome(passed=3)
    config = reprec.getcall("pytest_sessionfinish").session.config
    conftest = next(p for p in config.pluginmanager.get_plugins() if hasattr(p, "SET_UP"))
    assert conftest.SET_UP == ["session", "package", "module test_a", "class", "class",
                               "module test_b", "class"]
