"""Run options of an agent: how long a step may wait, the browser, traces.

An option comes, from weakest to strongest, from its default, the project
configuration file (``TIMEOUT = 5``), the environment (the browser's address
only, ``TARNWICK_BROWSER_WS`` or ``TARNWICK_BROWSER_CDP``), the command line
of the run (``--tarnwick-timeout 5``, set by the pytest plug-in) and a
keyword argument of ``WebAgent``. The plug-in hands the agent the
configuration it has already read (``configured``), so the file runs once
per test, as it always has.

A browser server (``browser_ws``) and a DevTools endpoint (``browser_cdp``)
are two answers to one question, where the browser comes from: the
strongest place that names either decides, and one place naming both is an
error.
"""

from __future__ import annotations

import contextlib
import contextvars
import math
import os
from dataclasses import dataclass, fields
from typing import Any, Iterator, Mapping

from tarnwick.chromium import CDP_VARIABLE, ENDPOINT_VARIABLE, checked_cdp_endpoint, checked_endpoint

DEFAULT_TIMEOUT = 10.0
DEFAULT_NAVIGATION_TIMEOUT = 30.0
TRACING_MODES = ("off", "on", "retain-on-failure")

# Option name -> name of the setting in tarnwick.web.config.py.
CONFIG_KEYS = {
    "timeout": "TIMEOUT",
    "navigation_timeout": "NAVIGATION_TIMEOUT",
    "headed": "HEADED",
    "browser_ws": "BROWSER_WS",
    "browser_cdp": "BROWSER_CDP",
    "tracing": "TRACING",
}
# Option name -> environment variable; it outranks the configuration file,
# so a machine (a CI runner) can point a project at its own browser.
ENVIRONMENT_KEYS = {"browser_ws": ENDPOINT_VARIABLE, "browser_cdp": CDP_VARIABLE}
_BROWSER_SOURCES = ("browser_ws", "browser_cdp")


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
    if name == "browser_cdp":
        return checked_cdp_endpoint(value, where)
    if name == "tracing":
        if isinstance(value, bool):  # TRACING = True in the file reads naturally
            return "on" if value else "off"
        if value not in TRACING_MODES:
            raise ValueError(f"{where} must be one of {', '.join(TRACING_MODES)}, not {value!r}")
        return value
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
    browser_cdp: str | None = None
    """Address of a DevTools endpoint whose browser to use instead of
    launching Chromium here."""
    tracing: str = "off"
    """Record a Playwright trace of the agent's context: "on" or
    "retain-on-failure" (which the pytest plug-in tells apart), or "off"."""

    def __post_init__(self) -> None:
        for f in fields(self):
            object.__setattr__(self, f.name, _checked(f.name, getattr(self, f.name), f.name))
        one_browser_source({name: name for name in _BROWSER_SOURCES if getattr(self, name)})

    @property
    def remote_browser(self) -> str | None:
        """The address the browser comes from, when it is not launched here."""
        return self.browser_ws or self.browser_cdp


def one_browser_source(named: Mapping[str, str]) -> None:
    """Raises ValueError when one place of settings names two browser
    sources; `named`: the option -> how that place spells it."""
    if len(named) > 1:
        raise ValueError(f"{' and '.join(named.values())} both name a browser to use; give one")


_run_overrides: dict[str, Any] = {}
_project_config: contextvars.ContextVar[Mapping[str, Any] | None] = contextvars.ContextVar(
    "tarnwick_project_config", default=None
)


def _option_name(name: str) -> str:
    """How the command line spells an option: --tarnwick-browser-ws."""
    return "--tarnwick-" + name.replace("_", "-")


def set_run_overrides(**values: Any) -> dict[str, Any]:
    """Options given on the command line of the run; None means not given.
    Returns the overrides they replace, for a nested run to put back.
    A wrong value raises TypeError or ValueError and changes nothing."""
    given = {name: value for name, value in values.items() if value is not None}
    for name, value in given.items():
        _checked(name, value, _option_name(name))
    one_browser_source({name: _option_name(name) for name in _BROWSER_SOURCES if given.get(name)})
    previous = dict(_run_overrides)
    _run_overrides.clear()
    _run_overrides.update(given)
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
    places = [
        {name: (config[key], key) for name, key in CONFIG_KEYS.items() if config.get(key) is not None},
        {name: (os.environ[var], var) for name, var in ENVIRONMENT_KEYS.items() if os.environ.get(var)},
        {name: (value, _option_name(name)) for name, value in _run_overrides.items()},
        {name: (value, name) for name, value in explicit.items()},
    ]
    chosen: dict[str, tuple[Any, str]] = {}
    for place in places:  # weakest first
        browsers = {name: where for name, (value, where) in place.items() if name in _BROWSER_SOURCES and value}
        one_browser_source(browsers)
        if browsers:
            for name in _BROWSER_SOURCES:
                chosen.pop(name, None)
        chosen.update(place)
    return AgentOptions(**{n: _checked(n, v, where) for n, (v, where) in chosen.items()})
