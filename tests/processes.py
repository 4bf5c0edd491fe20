"""The processes a test started: found through /proc, for the tests that
check a browser or a server is gone when it should be; and a machine made
busy on purpose, for the tests of what a step says under load."""

from __future__ import annotations

import contextlib
import os
import subprocess
import sys
import time
from typing import Iterator


def descendants(root: int) -> list[int]:
    """Processes started, directly or not, by process `root`."""
    parents = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/stat") as f:
                parents[int(pid)] = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            pass
    found = []
    for pid in parents:
        ancestor = parents.get(pid)
        while ancestor and ancestor != root:
            ancestor = parents.get(ancestor)
        if ancestor == root:
            found.append(pid)
    return found


def program(pid: int) -> str:
    """The program a process runs, or "" once it has gone."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return f.read().split(b"\0")[0].decode(errors="replace")
    except OSError:
        return ""


def gone(pid: int, within: float = 10) -> bool:
    """True once `pid` has exited (a zombie counts), waiting up to `within` s."""
    end = time.monotonic() + within
    while True:
        try:
            with open(f"/proc/{pid}/stat") as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                    return True
        except OSError:
            return True
        if time.monotonic() > end:
            return False
        time.sleep(0.1)


def browser_processes(root: int) -> list[int]:
    """Main Chromium processes started by process `root` (its renderers and
    helpers carry a --type switch)."""
    found = []
    for pid in descendants(root):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if b"chrom" in args[0] and not any(a.startswith(b"--type=") for a in args):
            found.append(pid)
    return found


@contextlib.contextmanager
def busy_machine(per_core: int = 2) -> Iterator[None]:
    """Loads every core with `per_core` processes that spin until the block
    ends: a machine as busy as a shared CI runner at its worst."""
    spinners = [
        subprocess.Popen([sys.executable, "-c", "while True: pass"])
        for _ in range(per_core * (os.cpu_count() or 1))
    ]
    try:
        yield
    finally:
        for spinner in spinners:
            spinner.kill()
        for spinner in spinners:
            spinner.wait()
