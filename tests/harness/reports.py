"""Reports rendered from hand-made records, for the report's tests."""

import types

from tarnwick.harness.reporter import TarnwickReporter


def result(nodeid, status="passed", duration=0.0, message="", when="call"):
    file, _, test = nodeid.partition("::")
    return {"nodeid": nodeid, "file": file, "test": test, "status": status,
            "duration": duration, "message": message, "when": when}


def step(instruction, status="passed", message="", **more):
    return {"instruction": instruction, "status": status, "message": message, **more}


def reporter_for(results, steps=None, attempts=None, end=None):
    """A reporter holding these records, as at the end of a run."""
    config = types.SimpleNamespace()
    if steps is not None:
        config._tarnwick_steps = steps
    reporter = TarnwickReporter("report.html", config)
    reporter.results = results
    if attempts:
        reporter.attempts.by_test = attempts
    reporter._end = end
    return reporter


def render(results, steps=None, attempts=None, end=None):
    return reporter_for(results, steps, attempts, end)._render()
