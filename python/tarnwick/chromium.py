"""The one Chromium process of a test run.

Playwright's synchronous API allows a single driver per thread, so every user
of a browser in this process (each WebAgent, the page-reading tests) shares
the browser started here. It is Debian's Chromium, launched headless; set
TARNWICK_CHROMIUM to use another executable. Given the address of a
Playwright browser server (``playwright run-server``), the browser is asked
of that server instead; TARNWICK_BROWSER_WS gives the address to callers
that pass none. Given a DevTools endpoint (a Chromium started with
``--remote-debugging-port``, a hosted browser pool), the browser behind it
is used; TARNWICK_BROWSER_CDP gives that address.

The driver is started here unless another owner's is in use in this thread
(pytest-playwright's, handed over by the pytest plug-in through
``driver_source``): a second one cannot start beside it.
"""

from __future__ import annotations

import atexit
import json
import os
import urllib.parse
from typing import Any, Callable

DEFAULT_EXECUTABLE = "/usr/bin/chromium"
ENDPOINT_VARIABLE = "TARNWICK_BROWSER_WS"
CDP_VARIABLE = "TARNWICK_BROWSER_CDP"
DEFAULT_CONNECT_TIMEOUT = 30.0
ENDPOINT_SCHEMES = ("ws", "wss", "http", "https")

_playwright = None
_own_driver = False  # whether _playwright was started here, and is stopped here
_browser = None
# (headed, server address, DevTools address) of _browser
_kind: tuple[bool, str | None, str | None] = (False, None, None)

driver_source: Callable[[], Any] | None = None
"""Where to take a running Playwright driver from instead of starting one;
set by the pytest plug-in while a test runs beside pytest-playwright."""


class BrowserServerUnavailable(ConnectionError):
    """The Playwright browser server or the DevTools endpoint could not be
    reached, or gave no browser."""


def shared_browser(
    headed: bool = False,
    restart: bool = False,
    endpoint: str | None = None,
    connect_timeout: float = DEFAULT_CONNECT_TIMEOUT,
    cdp: str | None = None,
):
    """Return the run's Browser, starting Playwright and Chromium on first use.

    A browser that crashed or lost its connection is replaced by a new one
    (`restart` forces that, for a crash not yet noticed), so one crash fails
    one test, not the rest of the run. Asking for another kind of browser
    (headed or headless, another server or endpoint, or none) replaces it
    too. `connect_timeout` bounds the wait for a browser server, which
    launches the browser before it answers, and for a DevTools endpoint.
    """
    global _browser, _kind
    if endpoint is None and cdp is None:
        endpoint = os.environ.get(ENDPOINT_VARIABLE) or None
        cdp = os.environ.get(CDP_VARIABLE) or None
    kind = (headed, endpoint, cdp)
    if not restart and _browser is not None and _browser.is_connected() and _kind == kind:
        return _browser
    if _browser is not None:
        _close_browser()
    driver = start_driver()
    if endpoint:
        _browser = _connect(endpoint, headed, connect_timeout)
    elif cdp:
        _browser = _connect_over_cdp(cdp, connect_timeout)
    else:
        _browser = driver.chromium.launch(
            executable_path=os.environ.get("TARNWICK_CHROMIUM", DEFAULT_EXECUTABLE),
            headless=not headed,
            args=["--no-sandbox"],
        )
    _kind = kind
    return _browser


def start_driver() -> Any:
    """The run's Playwright driver, started if need be. It is local: its
    start is no part of the time a remote browser is given to answer."""
    global _playwright, _own_driver
    if _playwright is None and driver_source is not None:
        _playwright, _own_driver = driver_source(), False
    elif _playwright is None:
        from playwright.sync_api import sync_playwright

        _playwright, _own_driver = sync_playwright().start(), True
        atexit.register(close_shared_browser)
    return _playwright


def release_driver(driver: Any) -> None:
    """Its owner stops `driver`: the browser started on it goes first, and
    the next browser needs another driver."""
    global _playwright
    if _playwright is driver and not _own_driver:
        _close_browser()
        _playwright = None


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


def checked_cdp_endpoint(value, where: str) -> str | None:
    """A DevTools endpoint as an option holds it (None for none)."""
    if value is None or value == "":
        return None
    if not isinstance(value, str):
        raise TypeError(f"{where} must be the address of a DevTools endpoint, not {type(value).__name__}")
    scheme = urllib.parse.urlsplit(value).scheme.lower()
    if scheme not in ENDPOINT_SCHEMES or "://" not in value:
        raise ValueError(
            f"{where} must be an http:// or ws:// address of a DevTools endpoint "
            f"(a Chromium's --remote-debugging-port), not {shown_address(value)!r}"
        )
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


def _connect_over_cdp(endpoint: str, timeout: float):
    from playwright.sync_api import Error as PlaywrightError

    assert _playwright is not None  # started by shared_browser
    try:
        return _playwright.chromium.connect_over_cdp(endpoint, timeout=max(1, round(timeout * 1000)))
    except PlaywrightError as e:
        raise BrowserServerUnavailable(
            f"cannot use the browser at the DevTools endpoint {shown_address(endpoint)}: {_reason(e, timeout)}"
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
    first = lines[0] if lines else type(error).__name__
    for prefix in ("BrowserType.connect: ", "BrowserType.connect_over_cdp: "):
        first = first.removeprefix(prefix)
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
    """Close the browser and stop Playwright (unless another owner's driver
    was in use: that one is only let go); safe to call more than once."""
    global _playwright
    _close_browser()
    if _playwright is not None and _own_driver:
        try:
            _playwright.stop()
        except Exception:
            pass
    _playwright = None
