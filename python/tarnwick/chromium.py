"""The one Chromium process of a test run.

Playwright's synchronous API allows a single driver per thread, so every user
of a browser in this process (each WebAgent, the page-reading tests) shares
the browser started here. It is Debian's Chromium, launched headless; set
TARNWICK_CHROMIUM to use another executable. Given the address of a
Playwright browser server (``playwright run-server``), the browser is asked
of that server instead; TARNWICK_BROWSER_WS gives the address to callers
that pass none.
"""

from __future__ import annotations

import atexit
import json
import os
import urllib.parse

DEFAULT_EXECUTABLE = "/usr/bin/chromium"
ENDPOINT_VARIABLE = "TARNWICK_BROWSER_WS"
DEFAULT_CONNECT_TIMEOUT = 30.0
ENDPOINT_SCHEMES = ("ws", "wss", "http", "https")

_playwright = None
_browser = None
_kind: tuple[bool, str | None] = (False, None)  # (headed, server address) of _browser


class BrowserServerUnavailable(ConnectionError):
    """The Playwright browser server could not be reached, or gave no browser."""


def shared_browser(
    headed: bool = False,
    restart: bool = False,
    endpoint: str | None = None,
    connect_timeout: float = DEFAULT_CONNECT_TIMEOUT,
):
    """Return the run's Browser, starting Playwright and Chromium on first use.

    A browser that crashed or lost its connection is replaced by a new one
    (`restart` forces that, for a crash not yet noticed), so one crash fails
    one test, not the rest of the run. Asking for another kind of browser
    (headed or headless, another server or none) replaces it too.
    `connect_timeout` bounds the wait for a browser server, which launches
    the browser before it answers.
    """
    global _playwright, _browser, _kind
    if endpoint is None:
        endpoint = os.environ.get(ENDPOINT_VARIABLE) or None
    kind = (headed, endpoint)
    if not restart and _browser is not None and _browser.is_connected() and _kind == kind:
        return _browser
    if _browser is not None:
        _close_browser()
    from playwright.sync_api import sync_playwright

    if _playwright is None:
        _playwright = sync_playwright().start()
        atexit.register(close_shared_browser)
    if endpoint:
        _browser = _connect(endpoint, headed, connect_timeout)
    else:
        _browser = _playwright.chromium.launch(
            executable_path=os.environ.get("TARNWICK_CHROMIUM", DEFAULT_EXECUTABLE),
            headless=not headed,
            args=["--no-sandbox"],
        )
    _kind = kind
    return _browser


def checked_endpoint(value, where: str) -> str | None:
    """A browser server's address as an option holds it (None for none);
    `where` names the setting in errors."""
    if value is None or value == "":
        return None
    if not isinstance(value, str):
        raise TypeError(f"{where} must be the address of a Playwright browser server, not {type(value).__name__}")
    scheme = urllib.parse.urlsplit(value).scheme.lower()
    if scheme not in ENDPOINT_SCHEMES or "://" not in value:
        raise ValueError(
            f"{where} must be a ws:// or wss:// address of a Playwright browser server, not {shown_address(value)!r}"
        )
    try:
        server_request(value, False)  # unreadable launch options fail here, not at the first test
    except ValueError as e:
        raise ValueError(f"{where}: {e}") from None
    return value


def _connect(endpoint: str, headed: bool, timeout: float):
    from playwright.sync_api import Error as PlaywrightError

    address, headers = server_request(endpoint, headed)
    assert _playwright is not None  # started by shared_browser
    try:
        # Playwright reads a timeout of 0 as "no limit": never hang on a server.
        return _playwright.chromium.connect(address, timeout=max(1, round(timeout * 1000)), headers=headers)
    except PlaywrightError as e:
        raise BrowserServerUnavailable(
            f"cannot use the Playwright browser server at {shown_address(endpoint)}: {_reason(e, timeout)}"
        ) from None


def server_request(endpoint: str, headed: bool) -> tuple[str, dict[str, str]]:
    """The address to connect to and the headers that ask the server for a
    headless (or headed) browser. Launch options written into the address
    (`?launch-options={...}`, which the server prefers to the header) keep
    their own values and gain `headless` when they lack it."""
    headless = not headed
    headers = {"x-playwright-launch-options": json.dumps({"headless": headless})}
    parts = urllib.parse.urlsplit(endpoint)
    query = urllib.parse.parse_qsl(parts.query, keep_blank_values=True)
    if not any(name == "launch-options" for name, _ in query):
        return endpoint, headers
    for i, (name, value) in enumerate(query):
        if name == "launch-options":
            try:
                options = json.loads(value)
            except ValueError:
                options = None
            if not isinstance(options, dict):
                raise ValueError(f"the launch-options of {shown_address(endpoint)} must be a JSON object, not {value!r}")
            options.setdefault("headless", headless)
            query[i] = (name, json.dumps(options))
    return urllib.parse.urlunsplit(parts._replace(query=urllib.parse.urlencode(query))), headers


def shown_address(endpoint: str) -> str:
    """The server's address without its query, which may hold launch
    options or an access token that have no place in a test's output."""
    parts = urllib.parse.urlsplit(endpoint)
    return urllib.parse.urlunsplit(parts._replace(query="", fragment=""))


def _reason(error: Exception, timeout: float) -> str:
    lines = [line.strip() for line in str(error).splitlines() if line.strip()]
    first = lines[0].removeprefix("BrowserType.connect: ") if lines else type(error).__name__
    if first.startswith("Timeout"):
        return f"no browser within {timeout:g} s"
    # Playwright's box around "run playwright install" is for the server's
    # operator; its first line says what is missing.
    return first


def _close_browser() -> None:
    global _browser
    if _browser is not None:
        try:
            _browser.close()
        except Exception:  # already gone with its process
            pass
        _browser = None


def close_shared_browser() -> None:
    """Close the browser and stop Playwright; safe to call more than once."""
    global _playwright
    _close_browser()
    if _playwright is not None:
        try:
            _playwright.stop()
        except Exception:
            pass
        _playwright = None
