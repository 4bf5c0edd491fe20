"""The agent's own page scripts, kept as files beside this module."""

from __future__ import annotations

from functools import cache
from importlib.resources import files


@cache
def page_script(name: str) -> str:
    return (files("tarnwick.agent") / "js" / f"{name}.js").read_text(encoding="utf-8")
