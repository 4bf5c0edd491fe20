"""The page an agent drives, and what the agent owns of it.

An agent either opens its page in a fresh context of the run's browser
(launched here, taken from a browser server or from a DevTools endpoint) and
closes that context when it is done, or drives a page its caller owns (such
as pytest-playwright's ``page``) and leaves page, context and browser open.

Only an agent that owns its context records a trace of it; steps are named
groups in whatever trace the context records, the caller's included.
Agents made while a test runs are noted (``agents_made``), so that the
pytest plug-in finds their steps even when no fixture made them.
"""

from __future__ import annotations

import contextlib
import contextvars
from typing import Any, Iterator

from playwright.sync_api import BrowserContext, Page
from playwright.sync_api import Error as PlaywrightError

from tarnwick.agent import browser_errors
from tarnwick.agent.guard import OVERRUN, PROBE, PageStuck, bounded
from tarnwick.agent.options import AgentOptions
from tarnwick.chromium import shared_browser, shown_address, start_driver

_agents_made: contextvars.ContextVar[list[Any] | None] = contextvars.ContextVar("tarnwick_agents_made", default=None)


def browser_gone(options: AgentOptions, seconds: float) -> ConnectionError:
    remote = options.remote_browser
    if options.browser_cdp:
        where = f"the browser at the DevTools endpoint {shown_address(remote or '')}"
    else:
        where = f"the browser server at {shown_address(remote)}" if remote else "the browser"
    return ConnectionError(f"{where} did not answer within {seconds:g} s")


def _new_context(options: AgentOptions) -> BrowserContext:
    # A browser server launches the browser before it answers: that wait is
    # bounded like a page load.
    def browser(restart: bool = False) -> Any:
        return shared_browser(
            headed=options.headed,
            endpoint=options.browser_ws,
            cdp=options.browser_cdp,
            connect_timeout=options.navigation_timeout,
            restart=restart,
        )

    try:
        return browser().new_context()
    except PlaywrightError as e:
        if not browser_errors.closed(e):
            raise
        # The run's browser died since its last use: start another.
        return browser(restart=True).new_context()


class Session:
    """The agent's page and context; `owned` when the agent made them."""

    def __init__(self, page: Page, owned: bool, tracing: bool):
        self.page = page
        self.context = page.context
        self.owned = owned
        self.tracing = tracing  # a trace of the context is being recorded here

    @classmethod
    def open(cls, options: AgentOptions) -> Session:
        """A page in a fresh context of the run's browser. A browser (or
        browser server) that stops answering must not hang the run: this is
        bounded like a page load."""
        start_driver()
        limit = options.navigation_timeout + OVERRUN
        try:
            with bounded(limit):
                context = _new_context(options)
        except PageStuck:
            raise browser_gone(options, limit) from None
        try:
            with bounded(limit):
                tracing = options.tracing != "off"
                if tracing:
                    context.tracing.start(screenshots=True, snapshots=True, sources=True)
                return cls(context.new_page(), owned=True, tracing=tracing)
        except BaseException as error:
            cls._discard(context)
            if isinstance(error, PageStuck):
                raise browser_gone(options, limit) from None
            raise

    @classmethod
    def borrow(cls, page: Page) -> Session:
        if not isinstance(page, Page):
            raise TypeError(f"page must be a Playwright Page of the sync API, not {type(page).__name__}")
        if page.is_closed():
            raise ValueError("page is closed")
        return cls(page, owned=False, tracing=False)

    @contextlib.contextmanager
    def step_group(self, title: str) -> Iterator[None]:
        """The step's Playwright calls, grouped under its text in the trace.
        A borrowed context may be traced by its owner: its group costs a
        message to the driver, and nothing when nobody records."""
        if self.owned and not self.tracing:
            yield
            return
        try:
            with bounded(PROBE):
                self.context.tracing.group(title)
        except (PlaywrightError, PageStuck):
            yield  # the browser went away or froze; the step will say so
            return
        try:
            yield
        finally:
            with contextlib.suppress(PlaywrightError, PageStuck), bounded(PROBE):
                self.context.tracing.group_end()

    def save_trace(self, path: str) -> None:
        """Ends the trace and writes it to `path` (a zip file that
        `playwright show-trace` opens)."""
        if not self.tracing:
            raise RuntimeError("this agent records no trace: give it tracing='on'")
        self.tracing = False
        self.context.tracing.stop(path=path)

    def discard_trace(self) -> None:
        if self.tracing:
            self.tracing = False
            with contextlib.suppress(PlaywrightError):
                self.context.tracing.stop()

    def close(self) -> None:
        """Closes the context the agent opened; a borrowed one stays open."""
        if not self.owned:
            return
        self.discard_trace()
        try:
            self.context.close()
        except PlaywrightError as e:
            if not browser_errors.closed(e):
                raise

    def abandon(self) -> None:
        """Lets go of a context whose agent never started: bounded, silent."""
        if self.owned:
            self._discard(self.context)

    @staticmethod
    def _discard(context: BrowserContext) -> None:
        with contextlib.suppress(Exception, PageStuck), bounded(PROBE):
            context.close()


def note_agent(agent: Any) -> None:
    """Called by every agent that started: the plug-in collects its steps."""
    made = _agents_made.get()
    if made is not None:
        made.append(agent)


@contextlib.contextmanager
def agents_made() -> Iterator[list[Any]]:
    """The agents that start inside, in the order they started."""
    made: list[Any] = []
    token = _agents_made.set(made)
    try:
        yield made
    finally:
        _agents_made.reset(token)
