"""Waiting on Playwright's sync API without blocking its events.

The sync API hides its event loop; these helpers reach it through the
attributes every sync object has (`_sync`, `_loop`), which is how a call can
run in the background while the agent waits for a dialog instead, and how
the agent waits for a page's requests to end while their events arrive.
"""

from __future__ import annotations

import asyncio
from typing import Any, Callable

from playwright.sync_api import Page


async def _await(awaitable: Any) -> Any:
    return await awaitable


def coroutine_of(target: Any, call: Callable[[], Any]) -> Any:
    """The coroutine a sync call would run, captured instead of awaited: every
    sync method hands its coroutine to `_sync`."""
    captured: list[Any] = []
    target._sync = captured.append
    try:
        call()
    finally:
        del target._sync
    (awaitable,) = captured
    return awaitable if asyncio.iscoroutine(awaitable) else _await(awaitable)


def wait_first(page: Page, futures: list, timeout_s: float | None) -> None:
    """Runs the event loop until one of `futures` settles or time is up."""

    async def first() -> None:
        await asyncio.wait(futures, timeout=timeout_s, return_when=asyncio.FIRST_COMPLETED)

    page._sync(first())
