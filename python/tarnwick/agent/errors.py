"""The error a failing step raises."""

from __future__ import annotations


class StepFailed(AssertionError):
    """A step did not succeed within its timeout.

    An AssertionError, so pytest reports the test as failed (not as an error)
    with this message, which says what the step looked for and what it found.
    """

    def __init__(self, message: str, *, instruction: str = "", location: str | None = None):
        super().__init__(message)
        self.instruction = instruction
        self.location = location


# pytest shows the class by its module: "tarnwick.StepFailed: ...".
StepFailed.__module__ = "tarnwick"
