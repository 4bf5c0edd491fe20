"""The server requests a step starts, waited for before the next step.

A click that asks the page's server (a fetch, an XMLHttpRequest) changes
the page only when the answer arrives: the dialog opens, the table refills.
A person waits to see that before going on, and so does the agent: a step
that acts waits, within its time, until the requests that began while it
ran have ended, and those that began while they were under way. Requests
that began before the step (a connection the page holds open, a poll) are
not waited for. Nothing is added to the page: the requests are seen through
Playwright's events.
"""

from __future__ import annotations

import asyncio
import contextlib
from typing import Any, Callable, Iterator

from playwright.sync_api import Page, Request

from tarnwick.agent.event_loop import wait_first
from tarnwick.agent.waiting import Deadline

# What a page's scripts ask its server; documents, images and the like load
# with the page, and a held-open stream (websocket, event source) never ends.
_ASKED = frozenset(("fetch", "xhr"))


class Traffic:
    def __init__(self, page: Page):
        self._page = page
        self._noting = False
        self._pending: set[Request] = set()
        self._quiet: asyncio.Future | None = None  # settles when none is pending
        page.on("request", self._began)
        page.on("requestfinished", self._ended)
        page.on("requestfailed", self._ended)
        page.on("close", self._closed)

    # Request events are delivered while the agent waits on a Playwright call.
    def _began(self, request: Request) -> None:
        if self._noting and request.resource_type in _ASKED:
            self._pending.add(request)

    def _ended(self, request: Request) -> None:
        self._pending.discard(request)
        if not self._pending:
            self._settle()

    def _closed(self, _page: Any) -> None:
        self._pending.clear()
        self._settle()

    def _settle(self) -> None:
        if self._quiet is not None and not self._quiet.done():
            self._quiet.set_result(None)

    @contextlib.contextmanager
    def awaited(self, deadline: Deadline, page_blocked: Callable[[], bool]) -> Iterator[None]:
        """Notes the requests that begin inside; when the body succeeds,
        waits until they have ended, up to the deadline. Not while the page
        is blocked (a dialog the step opened holds its scripts)."""
        self._pending.clear()
        self._noting = True
        try:
            yield
            if self._pending and not page_blocked():
                self._quiet = self._page._loop.create_future()  # the sync API's event loop
                wait_first(self._page, [self._quiet], deadline.remaining())
        finally:
            self._noting = False
            self._quiet = None
            self._pending.clear()

    def stop(self) -> None:
        """Stops watching: a page the caller owns keeps no listener of ours."""
        self._page.remove_listener("request", self._began)
        self._page.remove_listener("requestfinished", self._ended)
        self._page.remove_listener("requestfailed", self._ended)
        self._page.remove_listener("close", self._closed)
