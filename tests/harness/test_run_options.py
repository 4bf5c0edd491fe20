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
                   "--tarnwick-screenshots", "--tarnwick-browser-ws", "--tarnwick-browser-cdp",
                   "--tarnwick-tracing"):
        assert option in group


# The stand-in agent's test writes what the plug-in and the agent's option
# rules made of the run: (screenshots, headed, browser_ws, browser_cdp, tracing).
SEEN = textwrap.dedent(
    """
    from tarnwick.agent.options import resolve_options

    def test_seen(agent):
        o = resolve_options({})
        with open("seen.txt", "w") as f:
            f.write(repr((agent.kwargs["screenshots"], o.headed, o.browser_ws, o.browser_cdp, o.tracing)))
    """
)

FILE = "SCREENSHOTS_ON_FAILURE = 'yes'\nHEADED = 1\nBROWSER_WS = 'ws://file:1/'\nTRACING = True\n"


@pytest.mark.parametrize(
    "config, env, args, seen",
    [
        ("", {}, [], (False, False, None, None, "off")),
        (FILE, {}, [], ("yes", True, "ws://file:1/", None, "on")),
        (FILE, {"TARNWICK_BROWSER_WS": "ws://env:2/"}, [], ("yes", True, "ws://env:2/", None, "on")),
        (FILE, {"TARNWICK_BROWSER_WS": "ws://env:2/"}, ["--tarnwick-browser-ws", "ws://cli:3/"],
         ("yes", True, "ws://cli:3/", None, "on")),
        ("SCREENSHOTS_ON_FAILURE = False\n", {}, ["--tarnwick-screenshots", "--tarnwick-headed"],
         (True, True, None, None, "off")),
        # One question, where the browser comes from: a stronger place that
        # names a DevTools endpoint replaces a weaker one's browser server.
        (FILE, {"TARNWICK_BROWSER_CDP": "http://env:9222"}, ["--tarnwick-tracing", "retain-on-failure"],
         ("yes", True, None, "http://env:9222", "retain-on-failure")),
        ("BROWSER_CDP = 'http://file:9222'\n", {}, ["--tarnwick-browser-ws", "ws://cli:3/"],
         (False, False, "ws://cli:3/", None, "off")),
    ],
    ids=["defaults", "config-file", "environment-over-file", "command-line-over-all", "flags",
         "endpoint-over-server", "server-over-endpoint"],
)  # fmt: skip
def test_where_each_option_comes_from(stub_pytester, monkeypatch, config, env, args, seen):
    for variable in ("TARNWICK_BROWSER_WS", "TARNWICK_BROWSER_CDP"):
        monkeypatch.delenv(variable, raising=False)
    for variable, value in env.items():
        monkeypatch.setenv(variable, value)
    (stub_pytester.path / "tarnwick.web.config.py").write_text(config)
    stub_pytester.makepyfile(SEEN)
    outer = dict(options._run_overrides)
    stub_pytester.inline_run("-p", "no:cacheprovider", *args).assertoutcome(passed=1)
    assert eval((stub_pytester.path / "seen.txt").read_text()) == seen
    assert options._run_overrides == outer  # the run in a run left this run's options alone


@pytest.mark.parametrize(
    "config, args, message",
    [
        ("BROWSER_WS = 'ws://h:1/'\nBROWSER_CDP = 'http://h:9222'\n", [],
         "E *ValueError: BROWSER_WS and BROWSER_CDP both name a browser to use; give one"),
        ("TRACING = 'sometimes'\n", [],
         "E *ValueError: TRACING must be one of off, on, retain-on-failure, not 'sometimes'"),
        ("", ["--tarnwick-browser-ws", "ws://h:1/", "--tarnwick-browser-cdp", "http://h:9222"],
         "ERROR: --tarnwick-browser-ws and --tarnwick-browser-cdp both name a browser to use; give one"),
        ("", ["--tarnwick-browser-cdp", "localhost:9222"],
         "ERROR: --tarnwick-browser-cdp must be an http:// or ws:// address of a DevTools endpoint *"),
    ],
    ids=["file-names-two-browsers", "file-tracing", "command-line-names-two-browsers", "command-line-endpoint"],
)  # fmt: skip
def test_a_wrong_browser_or_tracing_setting_is_named(stub_pytester, config, args, message):
    (stub_pytester.path / "tarnwick.web.config.py").write_text(config)
    stub_pytester.makepyfile("def test_a(agent):\n    pass\n")
    result = stub_pytester.runpytest("-p", "no:cacheprovider", *args)
    (result.stderr if args else result.stdout).fnmatch_lines([message])
    if args:
        assert result.ret == pytest.ExitCode.USAGE_ERROR
    else:
        result.assert_outcomes(errors=1)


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
