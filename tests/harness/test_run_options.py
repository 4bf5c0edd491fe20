"""Run options: the command line, the configuration file and the
environment, which one wins, and how a wrong value is reported."""

import textwrap

import pytest

from tarnwick.agent import options
from tarnwick.chromium import checked_endpoint, server_request

pytest_plugins = ["pytester"]


def test_options_listed_in_the_tarnwick_group(pytester):
    help_text = pytester.runpytest("--help").stdout.str()
    group = help_text.split("\ntarnwick:\n", 1)[1].split("\n\n", 1)[0]
    for option in ("--tarnwick-report", "--tarnwick-timeout", "--tarnwick-headed",
                   "--tarnwick-screenshots", "--tarnwick-browser-ws"):
        assert option in group


# The stand-in agent's test writes what the plug-in and the agent's option
# rules made of the run: (screenshots, headed, browser_ws).
SEEN = textwrap.dedent(
    """
    from tarnwick.agent.options import resolve_options

    def test_seen(agent):
        o = resolve_options({})
        with open("seen.txt", "w") as f:
            f.write(repr((agent.kwargs["screenshots"], o.headed, o.browser_ws)))
    """
)

FILE = "SCREENSHOTS_ON_FAILURE = 'yes'\nHEADED = 1\nBROWSER_WS = 'ws://file:1/'\n"


@pytest.mark.parametrize(
    "config, env, args, seen",
    [
        ("", None, [], (False, False, None)),
        (FILE, None, [], ("yes", True, "ws://file:1/")),
        (FILE, "ws://env:2/", [], ("yes", True, "ws://env:2/")),
        (FILE, "ws://env:2/", ["--tarnwick-browser-ws", "ws://cli:3/"], ("yes", True, "ws://cli:3/")),
        ("SCREENSHOTS_ON_FAILURE = False\n", None, ["--tarnwick-screenshots", "--tarnwick-headed"],
         (True, True, None)),
    ],
    ids=["defaults", "config-file", "environment-over-file", "command-line-over-all", "flags"],
)
def test_where_each_option_comes_from(stub_pytester, monkeypatch, config, env, args, seen):
    if env:
        monkeypatch.setenv("TARNWICK_BROWSER_WS", env)
    else:
        monkeypatch.delenv("TARNWICK_BROWSER_WS", raising=False)
    (stub_pytester.path / "tarnwick.web.config.py").write_text(config)
    stub_pytester.makepyfile(SEEN)
    outer = dict(options._run_overrides)
    stub_pytester.inline_run("-p", "no:cacheprovider", *args).assertoutcome(passed=1)
    assert eval((stub_pytester.path / "seen.txt").read_text()) == seen
    assert options._run_overrides == outer  # the run in a run left this run's options alone


@pytest.mark.parametrize(
    "value, error, message",
    [
        ("localhost:3000", ValueError, "BROWSER_WS must be a ws:// or wss:// address of a Playwright "
         "browser server, not 'localhost:3000'"),
        (3000, TypeError, "BROWSER_WS must be the address of a Playwright browser server, not int"),
        ("ws://h:1/?launch-options={oops", ValueError, "BROWSER_WS: the launch-options of ws://h:1/ "
         "must be a JSON object, not '{oops'"),
        ("ftp://h:1/?token=secret", ValueError, "not 'ftp://h:1/'"),  # the query stays out of sight
    ],
    ids=["no-scheme", "not-text", "launch-options", "query-hidden"],
)
def test_a_wrong_server_address_is_named(value, error, message):
    with pytest.raises(error) as raised:
        checked_endpoint(value, "BROWSER_WS")
    assert message in str(raised.value)
    assert "secret" not in str(raised.value)


def test_no_server_address_means_none():
    assert checked_endpoint(None, "BROWSER_WS") is None
    assert checked_endpoint("", "BROWSER_WS") is None
    assert checked_endpoint("wss://grid.test/pw", "BROWSER_WS") == "wss://grid.test/pw"


@pytest.mark.parametrize(
    "endpoint, headed, address_options",
    [
        ("ws://h:1/", False, None),
        ("ws://h:1/", True, None),
        # Launch options in the address win over the header, so the headless
        # choice goes into them, unless they make it themselves.
        ('ws://h:1/?launch-options={"executablePath":"/c"}&k=v', True, {"executablePath": "/c", "headless": False}),
        ('ws://h:1/?launch-options={"headless":true}', True, {"headless": True}),
    ],
)
def test_the_server_is_asked_for_a_headless_or_headed_browser(endpoint, headed, address_options):
    import json
    import urllib.parse

    address, headers = server_request(endpoint, headed)
    assert json.loads(headers["x-playwright-launch-options"]) == {"headless": not headed}
    query = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(address).query))
    assert address.startswith("ws://h:1/")
    assert (json.loads(query["launch-options"]) if "launch-options" in query else None) == address_options
    if address_options is not None and "k" in endpoint:
        assert query["k"] == "v"


def test_bad_browser_server_on_the_command_line_stops_the_run(stub_pytester):
    stub_pytester.makepyfile("def test_a(): pass")
    result = stub_pytester.runpytest("-p", "no:cacheprovider", "--tarnwick-browser-ws", "localhost:3000")
    assert result.ret == pytest.ExitCode.USAGE_ERROR
    assert "--tarnwick-browser-ws must be a ws:// or wss:// address" in result.stderr.str()


@pytest.mark.parametrize(
    "config, args", [("", ["--tarnwick-headed"]), ("HEADED = True\n", [])], ids=["flag", "config"]
)
def test_headed_reaches_the_browser_launch(pytester, monkeypatch, config, args):
    # Without a display a headed Chromium cannot start, and Playwright says
    # so: proof that the browser was launched headed. A fresh process, so
    # that Playwright's driver starts without a display too.
    monkeypatch.delenv("DISPLAY", raising=False)
    monkeypatch.delenv("WAYLAND_DISPLAY", raising=False)
    (pytester.path / "tarnwick.web.config.py").write_text(config)
    pytester.makepyfile("def test_a(agent):\n    pass\n")
    result = pytester.runpytest_subprocess("-p", "no:cacheprovider", *args)
    result.assert_outcomes(errors=1)
    result.stdout.fnmatch_lines(["*launched a headed browser without having a XServer running*"])
