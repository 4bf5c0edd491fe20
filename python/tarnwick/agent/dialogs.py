"""Dialogs (alert, confirm, prompt, beforeunload) of one page.

A dialog blocks the page: the click that opened it does not return, and no
script runs, until someone answers it. The agent answers dialogs in the step
after the one that opened them ("click Delete", then "accept dialog"), so an
action runs in the background and returns as soon as its dialog opens; the
dialog stays open for the next step. Authors also write the answer first
("accept dialog", then "click Delete"), as Playwright's dialog handler has
it: with no dialog open, the answer is armed, and the next dialog gets it
the moment it opens. A dialog that opens outside an action (from a timer,
while the page is read) with no answer armed is dismissed at once, and so is
one that the next step does not answer: nothing is left to hang the page.
"""

from __future__ import annotations

import asyncio
from dataclasses import dataclass
from typing import Any

from playwright.sync_api import Dialog, Page

from tarnwick.agent.event_loop import coroutine_of, wait_first


@dataclass
class SeenDialog:
    type: str
    message: str
    outcome: str = "open"  # "open", "accepted", "dismissed"


@dataclass
class ArmedAnswer:
    """An answer given before its dialog opened, and the step that gave it."""

    accept: bool
    step: str
    location: str | None


class DialogWatcher:
    def __init__(self, page: Page):
        self._page = page
        self._open: Dialog | None = None
        self._opened: asyncio.Future | None = None  # settles when a dialog opens
        self._keep = False  # keep a new dialog open for the next step
        self.armed: ArmedAnswer | None = None  # the answer for the next dialog
        self.seen: list[SeenDialog] = []
        page.on("dialog", self._on_dialog)

    # Dialog events are delivered while the agent waits on a Playwright call.
    def _on_dialog(self, dialog: Dialog) -> None:
        seen = SeenDialog(dialog.type, dialog.message)
        self.seen.append(seen)
        if self.armed is not None:
            armed, self.armed = self.armed, None
            _answer(dialog, seen, armed.accept)
            self._settle()
            return
        if self._keep and self._open is None:
            self._open = dialog
            self._settle()
            return
        _answer(dialog, seen, accept=False)

    def _settle(self) -> None:
        """A dialog opened: whoever waits for one may go on."""
        if self._opened is not None and not self._opened.done():
            self._opened.set_result(None)

    @property
    def open_dialog(self) -> SeenDialog | None:
        return self.seen[-1] if self._open is not None else None

    def answer(self, accept: bool) -> SeenDialog:
        """Accepts or dismisses the open dialog (a prompt gets its default text)."""
        assert self._open is not None
        dialog, self._open = self._open, None
        seen = next(s for s in reversed(self.seen) if s.outcome == "open")
        _answer(dialog, seen, accept)
        return seen

    def stop(self) -> None:
        """Stops watching: the page's dialogs are its owner's to answer again."""
        self._page.remove_listener("dialog", self._on_dialog)

    def dismiss_open(self) -> SeenDialog | None:
        """Dismisses a dialog that no step answered; returns it, if any."""
        if self._open is None:
            return None
        return self.answer(accept=False)

    def arm(self, answer: ArmedAnswer) -> None:
        """Gives the next dialog this answer when it opens."""
        self.armed = answer

    def wait_for_dialog(self, timeout_s: float) -> bool:
        """Waits until a dialog opens (it stays open, unless an answer is
        armed); False when none opened in time."""
        if self._open is not None:
            return True
        loop = self._page._loop  # the sync API's event loop
        self._opened = loop.create_future()
        self._keep = True
        seen_before = len(self.seen)
        try:
            wait_first(self._page, [self._opened], timeout_s)
        finally:
            self._keep = False
            self._opened = None
        return len(self.seen) > seen_before

    def perform(self, target: Any, method: str, *args: Any, **kwargs: Any) -> Any:
        """Calls `target.method(*args, **kwargs)` of the sync API and returns
        its result, or returns None early when the call opened a dialog; the
        call then completes once the dialog is answered."""
        loop = self._page._loop
        self._opened = loop.create_future()
        self._keep = True
        try:
            coroutine = coroutine_of(target, lambda: getattr(target, method)(*args, **kwargs))
            task = loop.create_task(coroutine)
            wait_first(self._page, [task, self._opened], None)
        finally:
            self._keep = False
            self._opened = None
        if task.done():
            return task.result()
        # The action finishes when the dialog is answered; its outcome is of
        # no interest then, but must be collected.
        task.add_done_callback(lambda t: t.cancelled() or t.exception())
        return None


def _answer(dialog: Dialog, seen: SeenDialog, accept: bool) -> None:
    try:
        if accept:
            dialog.accept(dialog.default_value if dialog.type == "prompt" else None)
        else:
            dialog.dismiss()
    except Exception:
        pass  # the page went away with its dialog
    seen.outcome = "accepted" if accept else "dismissed"
