"""Step files collected as pytest tests.

``test_*.steps`` and ``*_test.steps`` files (format in ``stepformat``) become
one pytest item per named test, with the node id ``path/test_x.steps::Name``.
Each item is a ``pytest.Function`` whose function asks for the ``agent``
fixture, so fixtures, markers, ``-k``, ``-x``, ``--lf``, the project
configuration and the report treat it as they treat a Python test.
"""

from __future__ import annotations

import types
import warnings

import pytest

from tarnwick import Step, StepFailed
from tarnwick.harness import stepformat


def pytest_collect_file(file_path, parent):
    if stepformat.is_step_file_name(file_path.name):
        return StepFileCollector.from_parent(parent, path=file_path)
    return None


class StepFileCollector(pytest.Module):
    """A step file; a format error fails its collection, naming file and line.

    A Module rather than a plain File: module-scoped fixtures and
    ``request.module`` need a module above the test, as they have for Python
    tests. Its object is an empty module named after the file; nothing is
    imported.
    """

    def _getobj(self):
        module = types.ModuleType(self.path.stem)
        module.__file__ = str(self.path)
        return module

    def collect(self):
        where = self.nodeid  # the path as node ids and the report show it
        try:
            content = stepformat.parse(stepformat.read_text(str(self.path)))
        except stepformat.UnreadableFile as e:
            raise self.CollectError(f"cannot read {e}") from None
        if content.errors:
            raise self.CollectError(
                "\n".join(f"{where}:{line}: {message}" for line, message in content.errors)
            )
        for test in content.tests:
            steps = [(s.text, f"{where}:{s.line}") for s in content.setup + test.steps]
            item = StepTest.from_parent(self, name=test.name, callobj=_step_test(steps))
            item.heading_line = test.line
            for tag in test.tags:
                self._add_tag(item, tag, f"{where}:{test.line}")
            yield item

    def _add_tag(self, item, tag, location):
        # pytest warns about an unregistered marker (or, with --strict-markers,
        # fails) from its own code; point the author at the step file instead.
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            try:
                item.add_marker(tag)
            except pytest.fail.Exception as e:
                raise self.CollectError(f"{location}: @{tag}: {e.msg}") from None
        for warning in caught:
            item.warn(warning.message)


def _step_test(steps):
    """The test function of one step test: the steps run in order through the
    agent, each carrying its file and line for the failure message."""

    def run_steps(agent):
        agent.run_steps([Step(text, location=location) for text, location in steps])

    return run_steps


class StepTest(pytest.Function):
    """One named test of a step file."""

    heading_line = 1  # 1-based line of the test's name

    def reportinfo(self):
        return self.path, self.heading_line - 1, self.name

    def repr_failure(self, excinfo, style=None):
        if excinfo.errisinstance(StepFailed):
            # The step's message already names file, line and what was found;
            # a traceback through the agent would only hide it.
            return self._repr_failure_py(excinfo, style="value")
        return super().repr_failure(excinfo)
