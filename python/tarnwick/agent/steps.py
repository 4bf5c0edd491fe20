"""Steps as the agent receives them: one text, or many."""

from __future__ import annotations

import os
import sys
from types import FrameType
from typing import Iterable, NamedTuple, Union


class Step(NamedTuple):
    """One step and, optionally, where it was written ("cart.steps:12"),
    which then starts its failure message."""

    text: str
    location: str | None = None


StepLike = Union[str, Step]


def as_step(step: object) -> Step:
    if isinstance(step, Step):
        if not isinstance(step.text, str):
            raise TypeError(f"step text must be str, not {type(step.text).__name__}")
        return step
    if isinstance(step, str):
        return Step(step)
    raise TypeError(f"step must be str or Step, not {type(step).__name__}")


def split_steps(steps: str | Iterable[StepLike]) -> list[Step]:
    """A multi-line text gives one step a line, blank lines and # comments
    skipped; an iterable gives its items, each a str or a Step."""
    if isinstance(steps, str):
        lines = (line.strip() for line in steps.splitlines())
        return [Step(line) for line in lines if line and not line.startswith("#")]
    if isinstance(steps, Step):
        return [steps]
    try:
        items = list(steps)
    except TypeError:
        raise TypeError(f"steps must be str or an iterable of steps, not {type(steps).__name__}") from None
    return [as_step(s) for s in items]


_PACKAGE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def caller_location() -> str | None:
    """Where the test called the agent ("test_cart.py:12"): the nearest
    frame outside the tarnwick package, for steps written in Python."""
    frame: FrameType | None = sys._getframe(1)
    while frame is not None:
        path = os.path.abspath(frame.f_code.co_filename)
        if not path.startswith(_PACKAGE + os.sep):
            return f"{os.path.basename(path)}:{frame.f_lineno}"
        frame = frame.f_back
    return None
