"""Servers on 127.0.0.1 for the harness tests: a folder of pages over HTTP,
and Playwright's own browser server."""

from __future__ import annotations

import functools
import http.server
import json
import os
import select
import signal
import subprocess
import sys
import threading


CHROMIUM = os.environ.get("TARNWICK_CHROMIUM", "/usr/bin/chromium")


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class PageServer:
    """Serves `directory` on 127.0.0.1 until closed."""

    def __init__(self, directory) -> None:
        handler = functools.partial(_QuietHandler, directory=str(directory))
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self) -> None:
        self._server.shutdown()
        self._server.server_close()


class BrowserServer:
    """`playwright run-server` on a free port of 127.0.0.1, in a process
    group of its own so that the test can take it away whole.

    Playwright's browser download does not exist here, so the server is
    started with --unsafe and `endpoint` asks it for Debian's Chromium;
    `bare_endpoint` asks for nothing."""

    def __init__(self, start_timeout: float = 60) -> None:
        self._process = subprocess.Popen(
            [sys.executable, "-m", "playwright", "run-server", "--host", "127.0.0.1", "--port", "0", "--unsafe"],
            stdout=subprocess.PIPE,
            text=True,
            start_new_session=True,
        )
        self.pid = self._process.pid
        line = self._first_line(start_timeout)
        # "Listening on ws://127.0.0.1:PORT/"
        self.bare_endpoint = line.split()[-1]
        # Written as a user would, unencoded.
        self.endpoint = f"{self.bare_endpoint}?launch-options={json.dumps({'executablePath': CHROMIUM})}"

    def _first_line(self, timeout: float) -> str:
        ready, _, _ = select.select([self._process.stdout], [], [], timeout)
        line = self._process.stdout.readline() if ready else ""
        if not line.startswith("Listening on ws://"):
            self.kill()
            raise RuntimeError(f"playwright run-server did not start: {line!r}")
        return line.strip()

    def kill(self) -> None:
        """Takes the server away at once, as a crash would."""
        if self._process.poll() is None:
            os.killpg(self.pid, signal.SIGKILL)
        self._process.wait(timeout=30)
        self._process.stdout.close()
