"""The agent tests' web app: the pages beside this file, served on
127.0.0.1, plus /hang, which accepts a request and never answers,
/slow-forms, a page whose document arrives in two parts half a second apart,
and /answer?ms=N, a server's answer that takes N milliseconds."""

from __future__ import annotations

import functools
import http.server
import pathlib
import threading
import time
import urllib.parse

APP_DIR = pathlib.Path(__file__).parent / "app"


class _Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.startswith("/hang"):
            time.sleep(30)
            return
        if self.path.startswith("/slow-forms"):
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.end_headers()
            self.wfile.write(b"<!doctype html><html><body><p>Loading</p>" + b" " * 4096)
            self.wfile.flush()
            time.sleep(0.5)
            self.wfile.write(b"<form><button type=button>Save profile</button></form></body></html>")
            return
        if self.path.startswith("/answer"):
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
            time.sleep(int(query.get("ms", ["0"])[0]) / 1000)
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.end_headers()
            self.wfile.write(b'{"ok": true}')
            return
        super().do_GET()

    def log_message(self, *args):
        pass  # keep the test output clean


class AppServer:
    def __init__(self) -> None:
        handler = functools.partial(_Handler, directory=str(APP_DIR))
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def close(self) -> None:
        self._server.shutdown()
        self._server.server_close()


def result_text(agent) -> str:
    """What the page's last action wrote into its #result paragraph."""
    return agent.page.inner_text("#result")
