"""A real JupyterLab, for trying the agent as a new user would: a small
fixed project (a weather notebook with its outputs stored, a notes file, a
script, a data folder) made in a temporary folder and served by a
`jupyter lab` subprocess on 127.0.0.1.

Everything the server and the page keep lives in the folder too (config,
runtime files, user settings, workspaces), so nothing of the machine's own
Jupyter set-up shows, and nothing is fetched: no news, no update checks, no
extension manager. Autosave is off, so a scenario that edits a file without
saving leaves it as it was for the next one."""

from __future__ import annotations

import json
import os
import pathlib
import platform
import signal
import socket
import subprocess
import sys
import time
import urllib.error
import urllib.request

START_TIMEOUT = 60.0

# Files keep a fixed modification time, so the file browser's
# "Last Modified" column only ever says how long ago that date was.
FIXED_MTIME = 1_700_000_000  # 2023-11-14


def _cell(kind: str, source: str, **extra: object) -> dict:
    cell: dict = {"cell_type": kind, "metadata": {}, "source": source.splitlines(keepends=True)}
    if kind == "code":
        cell.update(execution_count=None, outputs=[])
    cell.update(extra)
    return cell


def _stream(text: str) -> dict:
    return {"name": "stdout", "output_type": "stream", "text": text.splitlines(keepends=True)}


WEATHER_NOTEBOOK = {
    "nbformat": 4,
    "nbformat_minor": 5,
    "metadata": {
        "kernelspec": {"display_name": "Python 3 (ipykernel)", "language": "python", "name": "python3"},
        # What the kernel reports on connecting, so that opening the
        # notebook does not mark it as changed.
        "language_info": {
            "codemirror_mode": {"name": "ipython", "version": 3},
            "file_extension": ".py",
            "mimetype": "text/x-python",
            "name": "python",
            "nbconvert_exporter": "python",
            "pygments_lexer": "ipython3",
            "version": platform.python_version(),
        },
    },
    "cells": [
        _cell("markdown", "# Weather report\n\nDaily highs for three cities, in degrees Celsius."),
        _cell("code", 'highs = {"Oslo": 12, "Lisbon": 24, "Cairo": 31}\nprint(max(highs, key=highs.get))',
              execution_count=1, outputs=[_stream("Cairo\n")]),
        _cell("code", "sum(highs.values()) / len(highs)", execution_count=2,
              outputs=[{"data": {"text/plain": ["22.333333333333332"]}, "execution_count": 2,
                        "metadata": {}, "output_type": "execute_result"}]),
        _cell("markdown", "## Notes"),
        _cell("markdown", "Lisbon was sunny all week."),
    ],
}

FILES = {
    "Weather.ipynb": json.dumps(WEATHER_NOTEBOOK, indent=1) + "\n",
    "notes.md": "# Field notes\n\n- Oslo: rain on Tuesday\n- Lisbon: sunny\n- Cairo: dust storm on Friday\n",
    "convert.py": 'def to_fahrenheit(celsius):\n    return celsius * 9 / 5 + 32\n\n\nprint(to_fahrenheit(24))\n',
    "data/cities.csv": "city,country,high\nOslo,Norway,12\nLisbon,Portugal,24\nCairo,Egypt,31\n",
    "data/stations.txt": "OSL-01\nLIS-02\nCAI-03\n",
}

# Page settings for every user of this server (the defaults a site gives).
OVERRIDES = {
    "@jupyterlab/apputils-extension:notification": {"fetchNews": "false", "checkForUpdates": False},
    "@jupyterlab/docmanager-extension:plugin": {"autosave": False},
    "@jupyterlab/extensionmanager-extension:plugin": {"enabled": False},
}


def make_project(root: pathlib.Path) -> None:
    for name, text in FILES.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    for path in [*root.rglob("*"), root]:
        os.utime(path, (FIXED_MTIME, FIXED_MTIME))


def _free_port() -> int:
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return int(probe.getsockname()[1])


def _die_with_parent() -> None:
    # A server outliving a killed test run would hold its port and a kernel.
    import ctypes

    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    os.setsid()


class JupyterSite:
    """JupyterLab over the demo project; `url` is the server's root, and
    the application is at `url + "lab"`."""

    def __init__(self, folder: pathlib.Path):
        self._folder = folder
        self._root = folder / "project"
        make_project(self._root)
        self._environment = self._isolate(folder)
        self._log = open(folder / "server.log", "wb")
        self._process: subprocess.Popen[bytes] | None = None
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _isolate(self, folder: pathlib.Path) -> dict[str, str]:
        places = {
            "HOME": folder / "home",
            "JUPYTER_CONFIG_DIR": folder / "config",
            "JUPYTER_DATA_DIR": folder / "data",
            "JUPYTER_RUNTIME_DIR": folder / "runtime",
            "JUPYTERLAB_SETTINGS_DIR": folder / "user-settings",
            "JUPYTERLAB_WORKSPACES_DIR": folder / "workspaces",
            "IPYTHONDIR": folder / "ipython",
        }
        for place in places.values():
            place.mkdir(parents=True, exist_ok=True)
        app_settings = folder / "app-settings"
        app_settings.mkdir(exist_ok=True)
        (app_settings / "overrides.json").write_text(json.dumps(OVERRIDES, indent=1))
        (places["JUPYTER_CONFIG_DIR"] / "jupyter_server_config.json").write_text(json.dumps({
            "ServerApp": {
                "ip": "127.0.0.1",
                "allow_root": True,  # test machines often run as root
                "jpserver_extensions": {"jupyter_lsp": False},
                "open_browser": False,
                "port_retries": 0,
                "root_dir": str(self._root),
                "terminals_enabled": False,
            },
            "IdentityProvider": {"token": ""},
            "PasswordIdentityProvider": {"hashed_password": ""},
            "LabApp": {
                # The build shipped with the package, without the extensions
                # other packages of the environment bring (their build check
                # would open a dialog, their panels change the screen).
                "core_mode": True,
                "news_url": None,
                "check_for_updates_class": "jupyterlab.NeverCheckForUpdate",
                "extension_manager": "readonly",
                "app_settings_dir": str(app_settings),
            },
        }, indent=1))
        environment = {k: v for k, v in os.environ.items() if not k.startswith(("JUPYTER", "IPYTHON"))}
        environment.update({k: str(v) for k, v in places.items()})
        environment["JUPYTER_PLATFORM_DIRS"] = "1"
        return environment

    def _start(self) -> None:
        # The port is free when chosen; another program may take it before
        # the server binds it, and then the server exits and we try again.
        for _ in range(3):
            port = _free_port()
            self.url = f"http://127.0.0.1:{port}/"
            self._process = subprocess.Popen(
                [sys.executable, "-m", "jupyterlab", f"--ServerApp.port={port}"],
                env=self._environment, cwd=self._root, stdin=subprocess.DEVNULL,
                stdout=self._log, stderr=subprocess.STDOUT, preexec_fn=_die_with_parent,
            )
            if self._answers():
                return
        raise RuntimeError(f"jupyter lab did not start; see {self._folder / 'server.log'}")

    def _answers(self) -> bool:
        assert self._process is not None
        deadline = time.monotonic() + START_TIMEOUT
        while time.monotonic() < deadline:
            if self._process.poll() is not None:
                return False
            try:
                with urllib.request.urlopen(self.url + "lab", timeout=2) as answer:
                    if answer.status == 200:
                        return True
            except (urllib.error.URLError, OSError):
                pass
            time.sleep(0.1)
        self._stop()
        raise RuntimeError(f"jupyter lab did not answer within {START_TIMEOUT:.0f} s")

    def _stop(self) -> None:
        process, self._process = self._process, None
        if process is None or process.poll() is not None:
            return
        # The server's group holds its kernels too.
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()

    def close(self) -> None:
        try:
            self._stop()
        finally:
            self._log.close()
