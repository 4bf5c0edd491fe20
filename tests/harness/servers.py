"""Servers on 127.0.0.1 for the harness tests: a folder of pages over HTTP,
Playwright's own browser server, and a Chromium behind its DevTools endpoint."""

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
import time
import urllib.request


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


class DevToolsChromium:
    """Debian's Chromium with its DevTools endpoint on a free port of
    127.0.0.1, as a browser pool or a container would run it; in a process
    group of its own, so that the test can freeze or kill it whole."""

    def __init__(self, profile, start_timeout: float = 60) -> None:
        self._process = subprocess.Popen(
            [CHROMIUM, "--headless", "--no-sandbox", "--remote-debugging-address=127.0.0.1",
             "--remote-debugging-port=0", f"--user-data-dir={profile}", "about:blank"],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )  # fmt: skip
        self.pid = self._process.pid
        # Chromium writes the port it took into the profile once it listens.
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.monotonic() + start_timeout
        while not (os.path.exists(port_file) and open(port_file).read().strip()):
            if self._process.poll() is not None or time.monotonic() > deadline:
                self.kill()
                raise RuntimeError("Chromium did not open its DevTools endpoint")
            time.sleep(0.05)
        with open(port_file) as f:
            self.endpoint = f"http://127.0.0.1:{f.read().split()[0]}"

    def page_urls(self) -> list[str]:
        """The addresses of the pages open in this browser, as it lists them."""
        with urllib.request.urlopen(self.endpoint + "/json/list", timeout=10) as answer:
            return [target["url"] for target in json.load(answer) if target["type"] == "page"]

    def signal(self, signum: int) -> None:
        os.killpg(self.pid, signum)

    def alive(self) -> bool:
        return self._process.poll() is None

    def kill(self) -> None:
        if self._process.poll() is None:
            os.killpg(self.pid, signal.SIGKILL)
        self._process.wait(timeout=30)
