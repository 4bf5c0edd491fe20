"""Run options of an agent: how long a step may wait, and the browser.

An option comes, from weakest to strongest, from its default, the project
configuration file (``TIMEOUT = 5``), the environment (the browser server
only, ``TARNWICK_BROWSER_WS``), the command line of the run
(``--tarnwick-timeout 5``, set by the pytest plug-in) and a keyword argument
of ``WebAgent``. The plug-in hands the agent the configuration it has already
read (``configured``), so the file runs once per test, as it always has.
"""

from __future__ import annotations

import contextlib
import contextvars
import math
import os
from dataclasses import dataclass, fields
from typing import Any, Iterator, Mapping

from tarnwick.chromium import ENDPOINT_VARIABLE, checked_endpoint

DEFAULT_TIMEOUT = 10.0
DEFAULT_NAVIGATION_TIMEOUT = 30.0

# Option name -> name of the setting in tarnwick.web.config.py.
CONFIG_KEYS = {
    "timeout": "TIMEOUT",
    "navigation_timeout": "NAVIGATION_TIMEOUT",
    "headed": "HEADED",
    "browser_ws": "BROWSER_WS",
}
# Option name -> environment variable; it outranks the configuration file,
# so a machine (a CI runner) can point a project at its own browser server.
ENVIRONMENT_KEYS = {"browser_ws": ENDPOINT_VARIABLE}


def _checked(name: str, value: Any, where: str) -> Any:
    """The option's value in its stored form; `where` names it in errors the
    way the author wrote it (TIMEOUT, --tarnwick-timeout, timeout)."""
    if name in ("timeout", "navigation_timeout"):
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise TypeError(f"{where} must be a number of seconds, not {type(value).__name__}")
        if math.isnan(value) or value < 0:
            raise ValueError(f"{where} must be zero or more seconds, not {value!r}")
        return float(value)
    if name == "headed":
        return bool(value)
    if name == "browser_ws":
        return checked_endpoint(value, where)
    return value


@dataclass(frozen=True)
class AgentOptions:
    timeout: float = DEFAULT_TIMEOUT
    """Seconds a step may spend waiting for its element, text or dialog."""
    navigation_timeout: float = DEFAULT_NAVIGATION_TIMEOUT
    """Seconds a page may take to load (the agent's first page, navigate)."""
    headed: bool = False
    """Show the browser window (the run's one browser is launched so)."""
    browser_ws: str | None = None
    """Address of a Playwright browser server to take the browser from,
    instead of launching Chromium here."""

    def __post_init__(self) -> None:
        for f in fields(self):
            object.__setattr__(self, f.name, _checked(f.name, getattr(self, f.name), f.name))


_run_overrides: dict[str, Any] = {}
_project_config: contextvars.ContextVar[Mapping[str, Any] | None] = contextvars.ContextVar(
    "tarnwick_project_config", default=None
)


def set_run_overrides(**values: Any) -> dict[str, Any]:
    """Options given on the command line of the run; None means not given.
    Returns the overrides they replace, for a nested run to put back."""
    previous = dict(_run_overrides)
    _run_overrides.clear()
    _run_overrides.update({k: v for k, v in values.items() if v is not None})
    return previous


@contextlib.contextmanager
def configured(project_config: Mapping[str, Any]) -> Iterator[None]:
    """Agents built inside take their settings from this configuration map
    instead of reading the configuration file themselves."""
    token = _project_config.set(project_config)
    try:
        yield
    finally:
        _project_config.reset(token)


def resolve_options(explicit: Mapping[str, Any]) -> AgentOptions:
    known = [f.name for f in fields(AgentOptions)]
    for name in explicit:
        if name not in known:
            raise TypeError(f"unknown WebAgent option {name!r}; expected one of {', '.join(known)}")
    config = _project_config.get()
    if config is None:
        from tarnwick.config import find_config

        config = find_config()[0]
    chosen: dict[str, tuple[Any, str]] = {}
    for name, key in CONFIG_KEYS.items():
        if config.get(key) is not None:
            chosen[name] = (config[key], key)
    for name, variable in ENVIRONMENT_KEYS.items():
        if os.environ.get(variable):
            chosen[name] = (os.environ[variable], variable)
    for name, value in _run_overrides.items():
        chosen[name] = (value, "--tarnwick-" + name.replace("_", "-"))
    for name, value in explicit.items():
        chosen[name] = (value, name)
    return AgentOptions(**{n: _checked(n, v, where) for n, (v, where) in chosen.items()})
