"""Reading the page: the records every level resolves against.

A read covers the main document and every frame in it, same origin or not,
nested or not; boxes are in the page's coordinates and each record of a
child frame says which frame it came from (`_frame`, an index into
`PageRead.frames`; the engine ignores the key).

A read is reused while the page provably has not changed: every document
runs a watcher (js/watch.js) from before its own scripts start, and one
check per frame tells whether anything that can change a read happened
since — the agent's own actions included: the watcher counts a hover, focus
or typed value as a change when the page's style rules react to it. A frame
that changed is read again together with the frames inside it; the others
keep their records. A frame that only scrolled (as an action scrolls its
element into view) keeps its records with their boxes moved, unless
something in it is pinned in place.

The one-call read also brings what seen.js sees of the document's controls
and popups, from the same instant, so that an element step on a read that
is reused or moved asks the page nothing more (seen.py).
"""

from __future__ import annotations

import contextlib
import json
from dataclasses import dataclass, field
from functools import cache
from typing import Iterable, SupportsIndex, TypeVar, cast

from playwright.sync_api import Error, Frame, Page

from tarnwick.agent.guard import answered
from tarnwick.agent.scripts import page_script
from tarnwick.engine import settings
from tarnwick.engine.browser.pagereader import INTERACTABLE_SELECTOR, PRISTINE_INIT_SCRIPT, DOMParser
from tarnwick.engine.spatial.gridmaker import MatrixBuilder
from tarnwick.engine.strategies.textfinder import _keep_moved
from tarnwick.records import Element, ElementDescriptor, MatrixEntry, TextElement

Record = Element  # an ElementDescriptor or a TextElement

_CHECK = "() => { const check = window.__tarnwickWatch; return check ? check() : null; }"
_PINNED = "() => { const check = window.__tarnwickWatch; return check ? check('pinned') : null; }"


class ReadInterrupted(Exception):
    """The page changed under the read (a navigation, a document replaced):
    read again rather than trust what came back."""


class ReadRecords(list):
    """A read's records, which nobody changes in place: the engine keeps
    what it converted of them with the list, so a step resolving on an
    unchanged read converts nothing. A copy is a plain list."""

    __slots__ = ("_engine_conversions",)

    def __init__(self, records: Iterable = ()):
        super().__init__(records)
        self._engine_conversions = None

    def __reduce_ex__(self, protocol: SupportsIndex) -> tuple:
        return (list, (list(self),))


@dataclass
class PageRead:
    """One read of the page: interactable elements and visible texts of all
    frames, and the reading-order matrix built from them when a step first
    needs it."""

    elements: list[ElementDescriptor]
    texts: list[TextElement]
    frames: list[Frame] = field(default_factory=list)
    _matrix: list[MatrixEntry] | None = field(default=None, repr=False)
    # Per frame, seen.js's controls and popups as the read found them;
    # None where the read did not bring them (ask the page).
    seen: list[dict | None] = field(default_factory=list, repr=False)

    @property
    def matrix(self) -> list[MatrixEntry]:
        if self._matrix is None:
            self._matrix = MatrixBuilder(self.elements, self.texts).build()
        return self._matrix

    def frame_of(self, record: Record) -> Frame | None:
        index = record.get("_frame")
        return self.frames[index] if index is not None and index < len(self.frames) else None


@dataclass
class _FrameRead:
    frame: Frame
    state: list | None  # the watcher's answer before the read; None: not reusable
    elements: list[ElementDescriptor]
    texts: list[TextElement]
    moved: bool = False  # the frame's last read, its boxes moved by a scroll
    seen: dict | None = None  # seen.js's controls and popups, read with the records


class PageReader:
    """Reads one page for an agent, reusing what has not changed."""

    def __init__(self, page: Page):
        self._page = page
        self._last: dict[Frame, _FrameRead] = {}
        self._last_read: PageRead | None = None
        self.reused = 0  # frames whose records a read took over unread, for tests and benchmarks
        # Before any document's own scripts: the page reader's captured
        # built-ins, which the agent's scripts use too, then the watcher.
        page.context.add_init_script(script=PRISTINE_INIT_SCRIPT)
        page.context.add_init_script(script=f"({page_script('watch')})(false)")

    def forget(self) -> None:
        """The agent acted: the next read starts afresh."""
        self._last.clear()
        self._last_read = None

    def read(self) -> PageRead:
        frames = [f for f in self._page.frames if not f.is_detached()]
        reads: list[_FrameRead] = []
        changed: set[Frame] = set()
        bulk = settings.read_mode() == "bulk"
        for frame in frames:
            answered()
            parent = frame.parent_frame
            last = self._last.get(frame)
            if last is None and bulk:
                # Nothing to reuse: the one-call read tells the state itself.
                changed.add(frame)
                reads.append(self._read_frame(frame, None))
                continue
            state = self._check(frame)
            if parent in changed or last is None or state is None or not _settled(state):
                changed.add(frame)
                reads.append(self._read_frame(frame, state))
            elif last.state == state:
                self.reused += 1
                reads.append(last)
            else:
                changed.add(frame)
                scrolled = self._scrolled(last, state)
                reads.append(self._read_frame(frame, state) if scrolled is None else scrolled)
        if not changed and self._last_read is not None and self._last_read.frames == frames:
            return self._last_read  # with the matrix it may have built already
        self._last = {r.frame: r for r in reads}
        merged = _merge(reads)
        last_read = self._last_read
        if len(reads) == 1 and reads[0].moved and last_read is not None and last_read.frames == frames:
            # One document, only scrolled since the last read: both reads'
            # lists are the frame's records in order, the new ones moved
            # copies of the old, and keep what the old converted.
            _keep_moved(last_read.elements, merged.elements)
            _keep_moved(last_read.texts, merged.texts)
        self._last_read = merged
        return merged

    def _check(self, frame: Frame) -> list | None:
        try:
            state = frame.evaluate(_CHECK)
            if state is None:
                # A document the init scripts did not reach (one written by
                # set_content, say): give it them now.
                frame.evaluate(PRISTINE_INIT_SCRIPT)
                frame.evaluate(page_script("watch"), True)
                state = frame.evaluate(_CHECK)
            return state
        except Error as e:
            if frame.is_detached() or _replaced(e):
                raise ReadInterrupted(str(e)) from None
            return None

    def _scrolled(self, last: _FrameRead, state: list) -> _FrameRead | None:
        """The last read of a frame whose document only scrolled since, its
        boxes moved by the scroll; None when more changed, the scroll is not
        by whole pixels, or something on the page is pinned (fixed, sticky)
        and does not move with it."""
        before = last.state
        if before is None:
            return None
        dx, dy = before[_SCROLL_X] - state[_SCROLL_X], before[_SCROLL_Y] - state[_SCROLL_Y]
        if _unscrolled(before) != _unscrolled(state) or dx % 1 or dy % 1:
            return None
        try:
            if last.frame.evaluate(_PINNED) is not False:
                return None
        except Error:
            return None
        try:
            moved = _moved(last.elements, dx, dy), _moved(last.texts, dx, dy)
            seen = None if last.seen is None else {**last.seen, "controls": _moved(last.seen["controls"], dx, dy)}
        except _Inexact:
            return None
        self.reused += 1
        return _FrameRead(last.frame, state, *moved, moved=True, seen=seen)

    def _read_frame(self, frame: Frame, state: list | None) -> _FrameRead:
        seen = None
        try:
            if settings.read_mode() == "bulk":
                # One call reads one document, and says which.
                one = _OneCall(frame)
                elements, texts = DOMParser(cast(Page, one)).extract_interactable_elements()
                if one.state is None and self._check(frame) is not None:
                    # A document the init scripts missed has its watcher now:
                    # read it again, so that what it counts starts with the read.
                    elements, texts = DOMParser(cast(Page, one)).extract_interactable_elements()
                state, seen = one.state, one.seen
            else:
                # A Frame answers everything the reader asks of a Page.
                elements, texts = DOMParser(cast(Page, frame)).extract_interactable_elements()
                # A document replaced during the read (its watcher's token
                # changed) may have answered half for the old, half for the new.
                if state is not None and (self._check(frame) or [None])[0] != state[0]:
                    raise ReadInterrupted(f"the document of {frame.url} was replaced during the read")
        except Error as e:
            if frame.is_detached() or _replaced(e):
                raise ReadInterrupted(str(e)) from None
            raise
        if frame.parent_frame is not None:
            self._place(frame, [*elements, *texts])
        return _FrameRead(frame, state, elements, texts, seen=seen)

    def _place(self, frame: Frame, records: list[Record]) -> None:
        """Moves a child frame's boxes into the coordinates Playwright gives
        element handles (the element-by-element read's, which the one-call
        read must equal): that read measures inside the frame. The offset
        is Playwright's own, its box of the frame's root element against
        the frame's measure of it: Playwright puts a frame of another site
        (another process) at its iframe's border edge, though the page
        draws it inside the border and padding as it does other frames."""
        if settings.read_mode() != "bulk":
            return
        root = frame.query_selector(":root")
        if root is None:
            return
        try:
            box = root.bounding_box()
            if box is None:
                return
            x, y = root.evaluate(page_script("frame_offset"))
        finally:
            with contextlib.suppress(Error):  # a frame gone meanwhile took its handles along
                root.dispose()
        dx, dy = box["x"] - x, box["y"] - y
        for record in records:
            bb = record.get("bounding_box")
            if bb:
                bb["x"] += dx
                bb["y"] += dy


def _replaced(error: Error) -> bool:
    """Whether a call failed because a navigation replaced the document."""
    return "destroyed" in str(error) or "navigat" in str(error)


@cache
def _seen_now() -> str:
    """seen.js's controls, popups and labels, as an expression; null when the
    document lacks what the script needs (the captured built-ins)."""
    return (
        f"(() => {{ try {{ const s = ({page_script('seen')})({json.dumps(INTERACTABLE_SELECTOR)});"
        " return { controls: s.controls, popups: s.popups, labels: s.labels }; } catch (e) { return null; } })()"
    )


class _OneCall:
    """A frame whose one-call page read also returns the watcher's state
    and what seen.js sees in the same call: the records, the state and the
    controls come from one document, however soon the page replaces it (a
    page that reloads itself every few milliseconds is still read whole,
    between two of its loads)."""

    def __init__(self, frame: Frame):
        self._frame = frame
        self.state: list | None = None
        self.seen: dict | None = None

    def evaluate(self, script: str) -> object:
        together = (
            "() => { const check = window.__tarnwickWatch; const state = check ? check() : null;"
            f" const read = ({script})(); return [state, read, {_seen_now()}]; }}"
        )
        answer = self._frame.evaluate(together)
        if not (isinstance(answer, list) and len(answer) == 3):
            # A page that broke what Playwright's evaluate relies on answers
            # null; the reader says so when it gets no JSON text.
            return None
        self.state, self.seen = answer[0], _seen_answer(answer[2])
        return answer[1]

    def __getattr__(self, name: str) -> object:
        return getattr(self._frame, name)


def _seen_answer(answer: object) -> dict | None:
    if isinstance(answer, dict) and isinstance(answer.get("controls"), list) and isinstance(answer.get("popups"), list):
        return answer
    return None


# The watcher's state: [token, version, scrollX, scrollY, page scrolls,
# viewport width and height, loading state, fonts' state, animations running].
_SCROLL_X, _SCROLL_Y, _PAGE_SCROLLS = 2, 3, 4


def _unscrolled(state: list) -> list:
    return state[:_SCROLL_X] + state[_PAGE_SCROLLS + 1 :]


class _Inexact(Exception):
    """A box that a scroll would not move by exactly the scroll distance."""


_R = TypeVar("_R", ElementDescriptor, TextElement)


def _moved(records: list[_R], dx: float, dy: float) -> list[_R]:
    """Copies of the records with their boxes moved by (dx, dy); the
    records themselves stay as they are, for whoever holds them. Layout
    places boxes in 64ths of a pixel, which a whole-pixel scroll moves
    exactly; a box off that grid (a transform) is re-measured instead."""
    out: list[_R] = []
    keep = out.append
    for record in records:
        box = record.get("bounding_box")
        if box:
            x = box["x"]
            y = box["y"]
            if (x * 64) % 1 or (y * 64) % 1:
                raise _Inexact
            record = record.copy()  # copy() and stores: several times faster than {**record, ...}
            record["bounding_box"] = box = box.copy()
            box["x"] = x + dx
            box["y"] = y + dy
        keep(record)
    return out


def _settled(state: list) -> bool:
    """A document still loading, with fonts still loading or animations
    running may change without a mutation: never reuse its read."""
    _token, version, *_, ready, fonts, running = state
    return version >= 0 and ready != "loading" and fonts == "loaded" and running == 0


def _merge(reads: list[_FrameRead]) -> PageRead:
    elements: list[ElementDescriptor] = []
    texts: list[TextElement] = []
    frames = [r.frame for r in reads]
    for index, r in enumerate(reads):
        if r.frame.parent_frame is not None:
            for record in [*r.elements, *r.texts]:
                record["_frame"] = index
        elements += r.elements
        texts += r.texts
    return PageRead(ReadRecords(elements), ReadRecords(texts), frames, seen=[r.seen for r in reads])
