"""WebAgent on the run's shared Chromium, alone and through the plug-in."""

import base64
import textwrap

import pytest

from tarnwick import WebAgent
from tarnwick.agent.loading import PageNotLoaded

pytest_plugins = ["pytester"]


def test_agent_opens_page_and_closes_its_context(browser, tmp_path):
    page_file = tmp_path / "app.html"
    page_file.write_text("<title>Demo app</title><h1>Welcome</h1>")
    contexts = len(browser.contexts)
    agent = WebAgent(url=page_file.as_uri(), screenshots=True)
    try:
        assert agent.page.title() == "Demo app"
        assert agent._steps == []
        assert len(browser.contexts) == contexts + 1
    finally:
        agent.close()
    assert agent.page.is_closed()
    assert len(browser.contexts) == contexts
    agent.close()  # a second close is harmless
    assert agent._steps == []


def test_agent_without_url_stays_blank(browser):
    agent = WebAgent()
    try:
        assert agent.page.url == "about:blank"
    finally:
        agent.close()


@pytest.mark.parametrize(
    "port, reason",
    [
        ("closed_port", "nothing is listening at 127.0.0.1:{port} (ERR_CONNECTION_REFUSED); is the app running?"),
        ("silent_port", "the page did not load within 5 s; is the app answering?"),
        (9, "the browser refuses the port of 127.0.0.1:9, which belongs to another service (ERR_UNSAFE_PORT)"),
    ],
    ids=["not-running", "not-answering", "unsafe-port"],
)
def test_an_app_that_cannot_be_opened_is_named_with_the_reason(request, browser, port, reason):
    if isinstance(port, str):
        port = request.getfixturevalue(port)
    contexts = len(browser.contexts)
    with pytest.raises(PageNotLoaded) as failure:
        WebAgent(url=f"http://127.0.0.1:{port}/", navigation_timeout=5)
    assert str(failure.value).startswith(f"cannot open http://127.0.0.1:{port}/: {reason.format(port=port)}")
    assert len(browser.contexts) == contexts  # the failed agent's context is closed
    with pytest.raises(TypeError, match="url"):
        WebAgent(url=b"http://example.test/")


@pytest.mark.parametrize("origin", ["config", "option"])
def test_an_app_that_is_not_running_fails_the_test_in_one_line(pytester, closed_port, origin):
    url = f"http://127.0.0.1:{closed_port}/"
    config = pytester.path / "tarnwick.web.config.py"
    config.write_text(f"URL = {url!r}\n" if origin == "config" else "")
    pytester.makepyfile("def test_shop(agent):\n    agent.run('click Pay')\n")
    args = ["--tarnwick-url", url] if origin == "option" else []
    result = pytester.runpytest("-p", "no:cacheprovider", *args)
    result.assert_outcomes(errors=1)
    where = f"URL in {config}" if origin == "config" else "--tarnwick-url"
    result.stdout.fnmatch_lines(
        [f"cannot open {url} ({where}): nothing is listening at 127.0.0.1:{closed_port} "
         "(ERR_CONNECTION_REFUSED); is the app running?"]
    )  # fmt: skip
    failure = result.stdout.str().split("ERROR at setup of test_shop")[1].split("\n=")[0]
    assert "Traceback" not in failure and "webagent.py" not in failure and "Call log" not in failure
    assert len(failure.strip().splitlines()) == 2  # the heading and the message


def test_an_agent_over_a_page_leaves_it_to_its_owner(page, tmp_path):
    (tmp_path / "ask.html").write_text('<button onclick="r.textContent = confirm(\'Sure?\')">Ask</button><p id=r></p>')
    page.goto((tmp_path / "ask.html").as_uri())
    agent = WebAgent(page=page, timeout=5)
    agent.run("navigate ask.html")  # relative to where the page is
    agent.run("click Ask")
    agent.run("accept dialog")
    assert page.text_content("#r") == "true"
    page.evaluate("r.textContent = ''")
    agent.close()
    assert not page.is_closed()
    # The page's dialogs are its owner's again: the agent answers none.
    page.once("dialog", lambda dialog: dialog.accept())
    page.click("text=Ask")
    assert page.text_content("#r") == "true"
    with pytest.raises(AssertionError, match="the agent is closed"):
        agent.run("click Ask")


@pytest.mark.parametrize("given, error", [("http://127.0.0.1/", TypeError), ("closed", ValueError)])
def test_a_page_that_cannot_be_driven_is_refused(browser, given, error):
    if given == "closed":
        context = browser.new_context()
        given = context.new_page()
        context.close()
    with pytest.raises(error, match="page"):
        WebAgent(page=given)


def test_end_to_end_run_with_chromium(pytester, browser):
    (pytester.path / "app.html").write_text(
        "<title>Shop</title><button>Login</button>", encoding="utf-8"
    )
    (pytester.path / "tarnwick.web.config.py").write_text(
        "import pathlib\n"
        "URL = (pathlib.Path.cwd() / 'app.html').as_uri()\n"
        "RESULT_DIR = 'results'\n"
    )
    pytester.makepyfile(
        textwrap.dedent(
            """
            import base64

            def test_login(agent, request):
                request.config.used_agent = agent
                agent.page.click("text=Login")
                agent._steps.append({
                    "instruction": "click Login button",
                    "status": "passed",
                    "screenshot": base64.b64encode(agent.page.screenshot()).decode(),
                })
                assert agent.page.title() == "Shop"
            """
        )
    )
    reprec = pytester.inline_run("-p", "no:cacheprovider")
    reprec.assertoutcome(passed=1)
    config = reprec.getcall("pytest_sessionfinish").session.config
    assert config.used_agent.page.is_closed()

    html = (pytester.path / "results" / "report.html").read_text(encoding="utf-8")
    (steps,) = config._tarnwick_steps.values()
    screenshot = steps[0]["screenshot"]
    assert base64.b64decode(screenshot).startswith(b"\x89PNG")
    assert f'src="data:image/png;base64,{screenshot}"' in html
    assert "click Login button" in html
