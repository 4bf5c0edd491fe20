"""The project configuration file, ``tarnwick.web.config.py``.

It is plain Python, found from the working directory upwards and executed
into an empty namespace; every name it binds at top level is a setting.
"""

from __future__ import annotations

import os

CONFIG_FILE_NAME = "tarnwick.web.config.py"


def nearest_config_file() -> str | None:
    """Path of the nearest tarnwick.web.config.py from the working directory
    upwards, or None when there is none."""
    start = os.getcwd()
    while True:
        candidate = os.path.join(start, CONFIG_FILE_NAME)
        # Existence, not "is a file": a directory of that name ends the
        # search and fails to open, which is the author's mistake to see.
        if os.path.exists(candidate):
            return candidate
        parent = os.path.dirname(start)
        if parent == start:
            return None
        start = parent


def find_config() -> tuple[dict, str]:
    """(configuration map, configuration directory): the nearest
    tarnwick.web.config.py from the working directory upwards, executed;
    ({}, working directory) when there is none."""
    path = nearest_config_file()
    if path is None:
        return {}, os.getcwd()
    cfg: dict = {}
    with open(path) as f:
        source = f.read()
    exec(compile(source, path, "exec"), cfg)
    return cfg, os.path.dirname(path)
