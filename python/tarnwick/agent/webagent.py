"""WebAgent: runs plain-English steps on one browser page.

The road of a step, as `_run` reads top to bottom: parse the step; then,
until it succeeds or its timeout passes, read the page, resolve the step's
element (Level 1, Level 2, the browser's own lookups) and act on it, then
wait for the server requests the action started (traffic.py); record the
step. Every agent of a run shares the run's one Chromium and gets a
browser context of its own, so cookies and storage never leak between tests;
or it drives a page its caller owns (session.py).
"""

from __future__ import annotations

import contextlib
import time
from typing import Any, Iterable

from playwright.sync_api import Error as PlaywrightError
from playwright.sync_api import Page

from tarnwick.agent import browser_errors, page_actions
from tarnwick.agent.actions import ActionProblem, Stale, act
from tarnwick.agent.checks import check
from tarnwick.agent.dialogs import ArmedAnswer, DialogWatcher
from tarnwick.agent.errors import StepFailed
from tarnwick.agent.explain import NOTHING, explain
from tarnwick.agent.guard import OVERRUN, PROBE, PageStuck, answers, bounded
from tarnwick.agent.intent import CHECK, DIALOG, PAGE, Intent, UnreadableStep, read_step
from tarnwick.agent.kinds import kind_of
from tarnwick.agent.loading import page_not_loaded
from tarnwick.agent.messages import not_found
from tarnwick.agent.options import AgentOptions, resolve_options
from tarnwick.agent.policy import ACCESSIBLE, Choice, resolve_element
from tarnwick.agent.reading import PageRead, PageReader, ReadInterrupted
from tarnwick.agent.records import FAILED, PASSED, SKIPPED, screenshot_of, step_record
from tarnwick.agent.scripts import page_script
from tarnwick.agent.session import Session, browser_gone, note_agent
from tarnwick.agent.steps import Step, StepLike, as_step, caller_location, split_steps
from tarnwick.agent.traffic import Traffic
from tarnwick.agent.waiting import Attempts, Deadline
from tarnwick.engine.agent.stepreader import InstructionParser
from tarnwick.records import ParsedInstruction


class _Failure(Exception):
    """Why a step failed; `level` is the resolver that chose its element;
    `pictured` is false when the page cannot be photographed (it is stuck)."""

    def __init__(self, reason: str, level: str | None = None, pictured: bool = True):
        super().__init__(reason)
        self.level = level
        self.pictured = pictured


class _Done:
    """What a step that succeeded did: its message, level and return value."""

    def __init__(self, message: str, level: str | None = None, value: str | None = None):
        self.message, self.level, self.value = message, level, value


def _stuck(seconds: float, options: AgentOptions) -> str:
    cause = "the browser server stopped answering, or " if options.browser_ws else ""
    cause = "the browser stopped answering, or " if options.browser_cdp else cause
    return f"the page did not answer within {seconds:g} s: {cause}a script of the page may be running without end"


class WebAgent:
    """A page, in a fresh browser context or the caller's, and the steps run on it."""

    def __init__(
        self, url: str | None = None, screenshots: bool = False, page: Page | None = None, **options: Any
    ):
        """Opens a page in a fresh context of the run's browser, or drives
        `page`, which the caller owns and the agent never closes; then loads
        `url`, when given. `options`: see AgentOptions (timeout, …)."""
        if url is not None and not isinstance(url, str):
            raise TypeError(f"url must be str or None, not {type(url).__name__}")
        self.url = url
        self.screenshots = screenshots
        self.options: AgentOptions = resolve_options(options)
        self._steps: list[dict[str, Any]] = []
        self._parser = InstructionParser()
        self._dialog_mark = 0  # dialogs seen before the last dialog step
        self._session = Session.borrow(page) if page is not None else Session.open(self.options)
        self.page = self._session.page
        self._context: Any = self._session.context  # None once closed
        self._dialogs = DialogWatcher(self.page)
        self._traffic = Traffic(self.page)
        # A browser (or browser server) that stops answering must not hang
        # the run: opening the page is bounded like a page load.
        limit = self.options.navigation_timeout + OVERRUN
        try:
            with bounded(limit):
                self._reader = PageReader(self.page)
                if url is not None:
                    self._open(url)
        except BaseException as error:
            # The test never receives this agent, so nobody else would close it.
            self._dialogs.stop()
            self._traffic.stop()
            self._session.abandon()
            if isinstance(error, PageStuck):
                raise browser_gone(self.options, limit) from None
            raise
        note_agent(self)

    def _open(self, url: str) -> None:
        try:
            self.page.goto(url, timeout=Deadline(self.options.navigation_timeout).ms())
        except PlaywrightError as e:
            if browser_errors.closed(e):
                raise
            raise page_not_loaded(url, e, self.options.navigation_timeout) from None

    # -- what a test calls -------------------------------------------------

    def run(self, step: StepLike) -> str | None:
        """Runs one step; returns the text of an extract step, else None.
        Raises StepFailed when the step does not succeed in time."""
        __tracebackhide__ = True
        step = as_step(step)
        started = time.perf_counter()
        with self._session.step_group(step.text):
            try:
                done = self._run(step)
            except _Failure as failure:
                reason = f"{step.location}: {failure}" if step.location else str(failure)
                wanted = self.screenshots and failure.pictured and self._context is not None
                shot, no_shot = screenshot_of(self.page) if wanted else (None, "")
                self._record(step, FAILED, f"{reason} ({no_shot})" if no_shot else reason, started, failure.level, shot)
                raise StepFailed(f"{step.text}: {reason}", instruction=step.text, location=step.location) from None
            except BaseException as error:
                self._record(step, FAILED, f"{type(error).__name__}: {error}", started, None, None)
                raise
        self._record(step, PASSED, done.message, started, done.level, None)
        return done.value

    def run_steps(self, steps: str | Iterable[StepLike]) -> None:
        """Runs steps in order: a multi-line text (blank lines and # comments
        skipped) or an iterable of steps. Stops at the first failure, records
        the steps after it as skipped, and raises it."""
        __tracebackhide__ = True
        items = split_steps(steps)
        for number, step in enumerate(items):
            try:
                self.run(step)
            except BaseException:
                for rest in items[number + 1 :]:
                    self._steps.append(step_record(rest.text, SKIPPED, "not run: an earlier step failed"))
                raise

    def explain(self, step: StepLike) -> dict[str, Any]:
        """Resolves a step once on the current page, without waiting and
        without acting, and says what the agent would do: `action`, `level`,
        `element`, `candidates`, `verified` or `extracted`, and `reason`."""
        text = as_step(step).text
        limit = self.options.timeout + OVERRUN
        try:
            with bounded(limit):
                return explain(self, text)
        except PageStuck:
            action = self._parser.parse(text)["action"]
            if answers(self.page):
                return {**NOTHING, "action": action, "reason": f"the page took longer than {limit:g} s to read"}
            return {**NOTHING, "action": action, "reason": _stuck(limit + PROBE, self.options)}

    @property
    def steps(self) -> tuple[dict[str, Any], ...]:
        """The records of the steps run so far, in order: each step's text,
        status (passed, failed, skipped), message, duration and level."""
        return tuple(dict(record) for record in self._steps)

    def finish(self) -> None:
        """Ends the test's steps. An answer a dialog step armed that no
        dialog has used yet gets the step's time to be used; unused then,
        it fails the test as a step would, naming the step that armed it.
        The plug-in calls this when a test's body has run."""
        __tracebackhide__ = True
        armed = self._dialogs.armed if self._context is not None else None
        if armed is None:
            return
        started = time.perf_counter()
        with contextlib.suppress(PlaywrightError):
            self._dialogs.wait_for_dialog(self.options.timeout)
        if self._dialogs.armed is not armed:
            return
        self._dialogs.armed = None
        step = Step(armed.step, armed.location)
        reason = f"no dialog opened to use the answer armed by {page_actions.unused(armed)}"
        self._record(step, FAILED, reason, started, None, None)
        raise StepFailed(f"{step.text}: {reason}", instruction=step.text, location=step.location)

    @property
    def recording_trace(self) -> bool:
        """Whether the agent records a trace that `save_trace` can write."""
        return self._session.tracing

    def save_trace(self, path: str) -> None:
        """Ends the trace the agent records (option `tracing`) and writes it
        to `path`, for `playwright show-trace`."""
        self._session.save_trace(path)

    def close(self) -> None:
        """Closes the agent's browser context, or lets go of a page the
        caller owns; calling it again does nothing. A trace not saved is
        dropped. The recorded steps stay readable."""
        context, self._context = self._context, None
        if context is not None:
            self._dialogs.dismiss_open()
            self._dialogs.stop()
            self._traffic.stop()
            self._session.close()
            self._reader.forget()  # a closed agent holds no page read

    # -- the road of one step ----------------------------------------------

    def _run(self, step: Step) -> _Done:
        text = step.text
        if self._context is None:
            raise _Failure("the agent is closed")
        try:
            instruction, intent = read_step(self._parser, text)
        except UnreadableStep as e:
            raise _Failure(str(e)) from None
        tries = Attempts(self.page, Deadline(self.options.timeout))
        deadline = tries.deadline
        limit = self._limit(instruction)
        try:
            try:
                # Past its time, a step's first try may finish while the
                # browser keeps answering: its finding is what to report.
                with bounded(limit, patient=lambda: tries.finished == 0):
                    if intent.kind == DIALOG:
                        return self._dialog_step(step, instruction, deadline)
                    unanswered = self._dialogs.dismiss_open()
                    if intent.kind == PAGE:
                        done = self._page_step(text, instruction, deadline)
                    elif intent.kind == CHECK:
                        done = self._check_step(intent, instruction, tries)
                    else:
                        with self._traffic.awaited(deadline, self._page_blocked):
                            done = self._element_step(intent, instruction, tries)
            except PageStuck:
                # Cut short well past its time: slow, or stuck?
                self._reader.forget()
                if answers(self.page):
                    raise _Failure(tries.summary(), tries.level) from None
                raise _Failure(_stuck(limit + PROBE, self.options), pictured=False) from None
        except PlaywrightError as e:
            if browser_errors.closed(e):
                gone = "the browser server went away, or" if self.options.remote_browser else ""
                raise _Failure(f"{gone} the page was closed or crashed".strip()) from None
            raise _Failure(browser_errors.first_line(e)) from None
        if unanswered is not None:
            done.message += f' (dismissed the {unanswered.type} "{unanswered.message}" that no step answered)'
        return done

    def _limit(self, instruction: ParsedInstruction) -> float:
        """The longest a step may keep the browser busy: its timeout (a
        page load's, for navigate; plus the pause, for wait), and the time
        a try under way may overrun it."""
        action, target = instruction["action"], instruction["target"] or ""
        if action == "navigate":
            return self.options.navigation_timeout + OVERRUN
        if action == "wait" and target.isdigit():
            return int(target) / 1000 + self.options.timeout + OVERRUN
        return self.options.timeout + OVERRUN

    def _read(self, tries: Attempts) -> PageRead | str:
        """The page read, or why it could not be read this time. A document
        still being parsed (just after a navigation) is waited for first; a
        document replaced during the read is read again at once."""
        deadline = tries.deadline
        try:
            self.page.wait_for_load_state("domcontentloaded", timeout=deadline.ms(0.001))
        except PlaywrightError as e:
            if browser_errors.closed(e):
                raise
            return "the page did not finish loading"
        try:
            return self._reader.read()
        except ReadInterrupted as e:
            tries.hurry()
            return f"the page changed while it was read ({e})"
        except PlaywrightError as e:
            if browser_errors.closed(e):
                raise
            # Most often a navigation replaced the document mid-read.
            return "the page could not be read: " + browser_errors.first_line(e)

    def _element_step(self, intent: Intent, instruction: ParsedInstruction, tries: Attempts) -> _Done:
        deadline = tries.deadline
        for _ in tries:
            outcome = self._read(tries)
            if isinstance(outcome, str):
                tries.failed(outcome, tries.level)
                continue
            read = outcome
            choice = resolve_element(intent, instruction, read, self.page)
            if not choice.found:
                tries.failed(not_found(read, intent, choice.reason))
                continue
            label = self._label(choice)  # before acting, which may leave the page
            try:
                value = act(self.page, self._dialogs, choice, instruction, deadline.action_ms())
            except Stale:
                self._reader.forget()
                tries.failed(f"{choice.label} disappeared from the page", choice.level)
                tries.hurry()
                continue
            except ActionProblem as p:
                self._reader.forget()  # a half-done action may have changed the page
                # A try that learned nothing new keeps what an earlier one
                # found out about the same element ("is covered by …").
                if not (p.vague and tries.problem.startswith(choice.label)):
                    tries.failed(str(p), choice.level)
                else:
                    tries.failed(tries.problem, tries.level)
                if p.final:
                    raise _Failure(str(p), choice.level) from None
                continue
            if instruction["action"] == "extract_text":
                return _Done(f'read "{value}" from {label}', choice.level, value)
            return _Done(label, choice.level)
        raise _Failure(tries.summary(), tries.level)

    def _check_step(self, intent: Intent, instruction: ParsedInstruction, tries: Attempts) -> _Done:
        for _ in tries:
            read = self._read(tries)
            if isinstance(read, str):
                tries.failed(read, tries.level)
                continue
            outcome = check(intent, instruction, read, self.page)
            if outcome.passed:
                return _Done(outcome.reason, outcome.level, outcome.extracted)
            tries.failed(outcome.reason, outcome.level)
        raise _Failure(tries.summary(), tries.level)

    def _page_step(self, text: str, instruction: ParsedInstruction, deadline: Deadline) -> _Done:
        action, target = instruction["action"], instruction["target"] or ""
        try:
            if action == "navigate":
                loading = Deadline(self.options.navigation_timeout)
                return _Done(page_actions.navigate(self.page, self.url, target, loading.ms()))
            if action == "press_key":
                with self._traffic.awaited(deadline, self._page_blocked):
                    return _Done(page_actions.press(self.page, self._dialogs, target, deadline.action_ms()))
            if action == "sendkeys":
                with self._traffic.awaited(deadline, self._page_blocked):
                    return _Done(page_actions.sendkeys(self.page, self._dialogs, target, deadline.action_ms()))
            issues = [i for i in self._parser.validate(text) if i.startswith("`wait`")]
            return _Done(page_actions.wait(self.page, target, issues[0] if issues else None))
        except ActionProblem as p:
            raise _Failure(str(p)) from None

    def _dialog_step(self, step: Step, instruction: ParsedInstruction, deadline: Deadline) -> _Done:
        action = instruction["action"]
        self._reader.forget()
        try:
            if action == "verify_dialog":
                message = page_actions.verify_dialog(
                    self._dialogs, instruction["value"] or "", self._dialog_mark, deadline
                )
            else:
                answer = ArmedAnswer(action == "accept_dialog", step.text, step.location or caller_location())
                message = page_actions.answer_dialog(self._dialogs, answer, deadline)
        except ActionProblem as p:
            raise _Failure(str(p)) from None
        finally:
            self._dialog_mark = len(self._dialogs.seen)
        return _Done(message)

    # -- helpers -------------------------------------------------------------

    def _page_blocked(self) -> bool:
        """A dialog the step opened holds the page's scripts."""
        return self._dialogs.open_dialog is not None

    def _label(self, choice: Choice) -> str:
        if choice.level == ACCESSIBLE and choice.handle is not None:
            try:
                tag, attributes = choice.handle.evaluate(page_script("kind_facts"))
                kind = kind_of({"tag": tag, "attributes": attributes})
            except PlaywrightError:
                kind = "element"
            return f"{kind} found by {choice.how}"
        return choice.label

    def _record(
        self, step: Step, status: str, message: str, started: float, level: str | None, shot: str | None
    ) -> None:
        duration = round(time.perf_counter() - started, 6)
        self._steps.append(step_record(step.text, status, message, duration=duration, level=level, screenshot=shot))
