"""Why a page did not load, in words a test author can act on.

Chromium reports a page that cannot be reached as a network error code
(``net::ERR_CONNECTION_REFUSED``) inside Playwright's message, followed by a
call log. Most often the application under test is simply not running; the
message says so and keeps the code for whoever searches for it.
"""

from __future__ import annotations

import re
from urllib.parse import urlsplit

from playwright.sync_api import TimeoutError as PlaywrightTimeout

# Chromium's network error -> (what it means, a hint at the usual cause).
_APP_HINT = "is the app running?"
_NET_ERRORS = {
    "ERR_CONNECTION_REFUSED": ("nothing is listening at {host}", _APP_HINT),
    "ERR_CONNECTION_RESET": ("the server at {host} dropped the connection", _APP_HINT),
    "ERR_CONNECTION_CLOSED": ("the server at {host} closed the connection", _APP_HINT),
    "ERR_EMPTY_RESPONSE": ("the server at {host} sent no answer", _APP_HINT),
    "ERR_CONNECTION_TIMED_OUT": ("the server at {host} did not answer", _APP_HINT),
    "ERR_TIMED_OUT": ("the server at {host} did not answer", _APP_HINT),
    "ERR_ADDRESS_UNREACHABLE": ("{host} cannot be reached from here", _APP_HINT),
    "ERR_NAME_NOT_RESOLVED": ("the host name {host} is not known", "is the address spelled right?"),
    "ERR_UNSAFE_PORT": ("the browser refuses the port of {host}, which belongs to another service",
                        "does the app listen on another port?"),
    "ERR_INVALID_URL": ("it is not a valid address", "is the address spelled right?"),
    "ERR_FILE_NOT_FOUND": ("there is no such file", "is the path right?"),
}  # fmt: skip
_NET_ERROR = re.compile(r"net::(ERR_[A-Z_]+)")


class PageNotLoaded(ConnectionError):
    """The agent's first page could not be opened. `origin` says where the
    address came from, when the caller knows (the configuration file, an
    option); `with_origin` adds it."""

    def __init__(self, url: str, reason: str, hint: str | None, origin: str | None = None):
        self.url, self.reason, self.hint, self.origin = url, reason, hint, origin
        where = f" ({origin})" if origin else ""
        super().__init__(f"cannot open {url}{where}: {reason}" + (f"; {hint}" if hint else ""))

    def with_origin(self, origin: str) -> PageNotLoaded:
        return PageNotLoaded(self.url, self.reason, self.hint, origin)


def page_not_loaded(url: str, error: Exception, timeout_s: float) -> PageNotLoaded:
    """What `error`, raised while loading `url`, means to the author."""
    if isinstance(error, PlaywrightTimeout):
        return PageNotLoaded(url, f"the page did not load within {timeout_s:g} s", "is the app answering?")
    text = str(error)
    host = urlsplit(url).netloc or url
    code = _NET_ERROR.search(text)
    if code and code.group(1) in _NET_ERRORS:
        reason, hint = _NET_ERRORS[code.group(1)]
        return PageNotLoaded(url, f"{reason.format(host=host)} ({code.group(1)})", hint)
    if code:
        return PageNotLoaded(url, f"the browser could not load it ({code.group(1)})", None)
    if "invalid URL" in text:
        return PageNotLoaded(url, "it is not a valid address", "is the address spelled right?")
    first = text.strip().splitlines()[0] if text.strip() else type(error).__name__
    return PageNotLoaded(url, first.removeprefix("Page.goto: "), None)
