"""Reading a Playwright trace file the way the trace viewer groups it."""

from __future__ import annotations

import json
import zipfile


def steps_in_trace(path) -> dict[str, list[str]]:
    """{group title: the Playwright calls made inside it}, in trace order.
    A trace is a zip whose *.trace members hold one JSON event a line; a
    call made inside a group names the group's call as its parent."""
    titles: dict[str, str] = {}  # the group's call id -> its title
    inside: dict[str, list[str]] = {}
    with zipfile.ZipFile(path) as trace:
        for name in trace.namelist():
            if not name.endswith(".trace"):
                continue
            for line in trace.open(name):
                event = json.loads(line)
                if event.get("type") != "before":
                    continue
                if event.get("method") == "tracingGroup":
                    titles[event["callId"]] = event["title"]
                    inside.setdefault(event["title"], [])
                elif event.get("parentId") in titles:
                    inside[titles[event["parentId"]]].append(event["method"])
    return inside
