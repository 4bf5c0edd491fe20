"""Writing command output that never fails on a console's encoding."""

from __future__ import annotations


def write_line(stream, text: str) -> None:
    try:
        stream.write(text + "\n")
    except UnicodeEncodeError:
        # A console that cannot show a character still gets the whole output.
        encoding = getattr(stream, "encoding", None) or "ascii"
        stream.write(text.encode(encoding, "backslashreplace").decode(encoding) + "\n")
