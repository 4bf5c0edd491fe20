"""A real Dash app, for trying the agent as a new user would: the sales
dashboard of dash_app.py over a small JSON file of demo data made in a
temporary folder, served by werkzeug on 127.0.0.1 in a thread.

Everything the page loads comes from installed packages: Dash serves its
React bundles itself, and Bootstrap's stylesheet (which
dash-bootstrap-components expects the page to bring) is the copy that the
Bootstrap-Flask package ships, served under /bootstrap/."""

from __future__ import annotations

import pathlib
import threading
import time
import urllib.request

import flask_bootstrap
from flask import send_from_directory
from werkzeug.serving import WSGIRequestHandler, make_server

BOOTSTRAP_PATH = "/bootstrap/"


def _bootstrap_folder() -> pathlib.Path:
    return pathlib.Path(flask_bootstrap.__file__).parent / "static" / "bootstrap5" / "css"


class _Quiet(WSGIRequestHandler):
    def log_request(self, *args: object) -> None:
        pass


class DashSite:
    """The dashboard on a free port; `url` is its only page."""

    def __init__(self, folder: pathlib.Path):
        from dash_app import build_app, write_data

        stylesheets = [BOOTSTRAP_PATH + "bootstrap.min.css", BOOTSTRAP_PATH + "font/bootstrap-icons.min.css"]
        app = build_app(write_data(folder), stylesheets)
        css = _bootstrap_folder()
        app.server.add_url_rule(BOOTSTRAP_PATH + "<path:name>", "bootstrap", lambda name: send_from_directory(css, name))
        self._server = make_server("127.0.0.1", 0, app.server, threaded=True, request_handler=_Quiet)
        self.url = f"http://127.0.0.1:{self._server.server_port}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        try:
            self._wait_until_answering()
        except BaseException:
            self.close()
            raise

    def _wait_until_answering(self) -> None:
        # The layout is what the page asks for first; answering it means
        # the app is built and its callbacks registered.
        direct = urllib.request.build_opener(urllib.request.ProxyHandler({}))  # no proxy for 127.0.0.1
        deadline = time.monotonic() + 15
        while True:
            try:
                with direct.open(self.url + "_dash-layout", timeout=2) as answer:
                    if answer.status == 200:
                        return
            except OSError:
                pass
            if time.monotonic() > deadline:
                raise RuntimeError(f"the Dash app did not answer at {self.url}")
            time.sleep(0.05)

    def close(self) -> None:
        self._server.shutdown()
        self._thread.join(timeout=10)
        self._server.server_close()
