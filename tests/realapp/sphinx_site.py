"""A real documentation site: a small Sphinx project built with the default
theme in a temporary folder and served by the standard library on
127.0.0.1 in a thread. Its pages have what documentation has: a sidebar of
contents, headings with hidden permalinks, tables, admonitions, a glossary,
API entries and a search page driven by the site's own script."""

from __future__ import annotations

import functools
import pathlib
import threading
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

SOURCES = {
    "conf.py": 'project = "Harbour"\nauthor = "Harbour team"\nrelease = "2.1"\nhtml_theme = "alabaster"\n',
    "index.rst": """
Harbour documentation
=====================

Harbour moves containers between quays.

.. toctree::
   :maxdepth: 2
   :caption: Contents

   install
   usage
   reference
""",
    "install.rst": """
Installation
============

Install Harbour with pip::

   pip install harbour

Requirements
------------

.. list-table:: Supported versions
   :header-rows: 1

   * - Component
     - Minimum
     - Recommended
   * - Python
     - 3.9
     - 3.12
   * - SQLite
     - 3.31
     - 3.45

.. note:: Harbour needs a writable cache folder.

.. warning:: Version 1 stored quays in a different format.
""",
    "usage.rst": """
Usage
=====

Moving a container
------------------

Call :func:`move` with the container's number and the quay.

.. glossary::

   Quay
      A place where ships load and unload.

   Berth
      A quay's slot for one ship.

Configuration
-------------

============  =======  ===================================
Option        Default  Meaning
============  =======  ===================================
``timeout``   30       Seconds before a move is abandoned
``retries``   3        Attempts before giving up
============  =======  ===================================
""",
    "reference.rst": """
API reference
=============

.. function:: move(number, quay, *, priority=0)

   Move container *number* to *quay*.

.. function:: locate(number)

   Where container *number* stands now.
""",
}


class _QuietHandler(SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class SphinxSite:
    def __init__(self, folder: pathlib.Path):
        from sphinx.cmd.build import build_main

        source, html = folder / "source", folder / "html"
        source.mkdir()
        for name, text in SOURCES.items():
            (source / name).write_text(text.lstrip("\n"))
        if build_main(["-q", "-b", "html", str(source), str(html)]) != 0:
            raise RuntimeError("the documentation did not build")
        handler = functools.partial(_QuietHandler, directory=str(html))
        self._server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self._server.daemon_threads = True
        self.url = f"http://127.0.0.1:{self._server.server_port}/"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self) -> None:
        self._server.shutdown()
        self._server.server_close()
