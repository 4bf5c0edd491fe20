"""How far a run got: the tests collected to run, those that ran, the one
running when it stopped, and why it stopped (Ctrl-C, -x or --maxfail,
pytest.exit, errors during collection). Under xdist the controller learns
the same from its workers' collection and from the start and finish of
each test, which xdist passes on."""

from __future__ import annotations

from typing import Any

from tarnwick.records import RunEnd


class RunProgress:
    def __init__(self) -> None:
        self.planned: list[str] = []
        self.ran: set[str] = set()
        self.running: set[str] = set()
        self.stop = ""  # "", "interrupted" or "stopped"
        self.detail = ""

    def collected(self, nodeids: list[str]) -> None:
        if not self.planned:  # every xdist worker collects the same tests
            self.planned = list(nodeids)

    def started(self, nodeid: str) -> None:
        self.running.add(nodeid)

    def finished(self, nodeid: str) -> None:
        self.running.discard(nodeid)
        self.ran.add(nodeid)

    def interrupted(self, error: BaseException) -> None:
        if type(error) is KeyboardInterrupt:
            self.stop, self.detail = "interrupted", ""
        else:
            # pytest.exit(), or pytest's own stop: errors during collection,
            # or xdist's -x, which ends the run the same way.
            self.stop, self.detail = "stopped", str(getattr(error, "msg", None) or error)

    def end(self, session: Any, results: list[dict]) -> RunEnd:
        # -x and --maxfail stop the run without an exception, saying why on the session.
        reason = getattr(session, "shouldfail", None) or getattr(session, "shouldstop", None)
        if not self.stop and reason:
            self.stop, self.detail = "stopped", reason if isinstance(reason, str) else ""
        ran = self.ran | {r["nodeid"] for r in results}
        return {"stop": self.stop, "detail": self.detail, "planned": self.planned,
                "ran": sorted(ran), "running": sorted(self.running - ran)}
