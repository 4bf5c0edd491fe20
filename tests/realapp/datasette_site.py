"""A real Datasette, for trying the agent as a new user would: a small
SQLite database of a bookshop made in a temporary folder (authors, books
with a foreign key to their author, reviews with one to their book), served
by uvicorn on 127.0.0.1 in a thread. Pages of ten rows, so that a table of
books has a next page."""

from __future__ import annotations

import asyncio
import pathlib
import socket
import sqlite3
import threading
import time

AUTHORS = [
    (1, "Ursula Le Guin", "United States"),
    (2, "Stanislaw Lem", "Poland"),
    (3, "Octavia Butler", "United States"),
    (4, "Tove Jansson", "Finland"),
    (5, "Italo Calvino", "Italy"),
]

# (id, title, author id, genre, year, price)
BOOKS = [
    (1, "A Wizard of Earthsea", 1, "Fantasy", 1968, 9.5),
    (2, "The Left Hand of Darkness", 1, "Science fiction", 1969, 11.0),
    (3, "The Dispossessed", 1, "Science fiction", 1974, 12.5),
    (4, "The Lathe of Heaven", 1, "Science fiction", 1971, 8.0),
    (5, "Tehanu", 1, "Fantasy", 1990, 10.0),
    (6, "Solaris", 2, "Science fiction", 1961, 10.5),
    (7, "The Cyberiad", 2, "Humour", 1965, 9.0),
    (8, "His Master's Voice", 2, "Science fiction", 1968, 13.0),
    (9, "Fiasco", 2, "Science fiction", 1986, 12.0),
    (10, "The Futurological Congress", 2, "Humour", 1971, 7.5),
    (11, "Kindred", 3, "Science fiction", 1979, 11.5),
    (12, "Parable of the Sower", 3, "Science fiction", 1993, 12.0),
    (13, "Dawn", 3, "Science fiction", 1987, 9.0),
    (14, "Wild Seed", 3, "Fantasy", 1980, 10.0),
    (15, "Fledgling", 3, "Fantasy", 2005, 11.0),
    (16, "The Summer Book", 4, "Literary", 1972, 14.0),
    (17, "Finn Family Moomintroll", 4, "Children", 1948, 6.5),
    (18, "Moominsummer Madness", 4, "Children", 1954, 6.5),
    (19, "The True Deceiver", 4, "Literary", 1982, 13.5),
    (20, "Invisible Cities", 5, "Literary", 1972, 10.0),
    (21, "If on a winter's night a traveler", 5, "Literary", 1979, 12.0),
    (22, "The Baron in the Trees", 5, "Fantasy", 1957, 9.5),
    (23, "Cosmicomics", 5, "Science fiction", 1965, 8.5),
    (24, "Italian Folktales", 5, "Children", 1956, 15.0),
]

# (id, book id, reviewer, stars)
REVIEWS = [
    (1, 6, "ann", 5),
    (2, 6, "bob", 4),
    (3, 11, "ann", 5),
    (4, 20, "cy", 3),
    (5, 17, "bob", 5),
    (6, 9, "cy", 4),
]

PAGE_SIZE = 10


def make_database(path: pathlib.Path) -> None:
    db = sqlite3.connect(path)
    db.executescript(
        """
        CREATE TABLE authors (id INTEGER PRIMARY KEY, name TEXT NOT NULL, country TEXT);
        CREATE TABLE books (
            id INTEGER PRIMARY KEY, title TEXT NOT NULL,
            author_id INTEGER REFERENCES authors(id),
            genre TEXT, year INTEGER, price REAL);
        CREATE TABLE reviews (
            id INTEGER PRIMARY KEY, book_id INTEGER REFERENCES books(id),
            reviewer TEXT, stars INTEGER);
        """
    )
    db.executemany("INSERT INTO authors VALUES (?, ?, ?)", AUTHORS)
    db.executemany("INSERT INTO books VALUES (?, ?, ?, ?, ?, ?)", BOOKS)
    db.executemany("INSERT INTO reviews VALUES (?, ?, ?, ?)", REVIEWS)
    db.commit()
    db.close()


class DatasetteSite:
    """Datasette over the bookshop database; `url` is its home page, and
    the database's own page is `url + "bookshop"`."""

    def __init__(self, folder: pathlib.Path):
        import uvicorn
        from datasette.app import Datasette

        path = folder / "bookshop.db"
        make_database(path)
        app = Datasette([str(path)], settings={"default_page_size": PAGE_SIZE}).app()
        self._socket = socket.socket()
        self._socket.bind(("127.0.0.1", 0))
        port = self._socket.getsockname()[1]
        self.url = f"http://127.0.0.1:{port}/"
        config = uvicorn.Config(app, log_level="warning", lifespan="off")
        self._server = uvicorn.Server(config)
        # Serving in a thread: uvicorn's signal handlers belong to the main one.
        self._server.install_signal_handlers = lambda: None  # type: ignore[method-assign]
        self._thread = threading.Thread(
            target=lambda: asyncio.run(self._server.serve(sockets=[self._socket])), daemon=True
        )
        self._thread.start()
        deadline = time.monotonic() + 10
        while not self._server.started:
            if not self._thread.is_alive() or time.monotonic() > deadline:
                raise RuntimeError("datasette did not start")
            time.sleep(0.02)

    def close(self) -> None:
        self._server.should_exit = True
        self._thread.join(timeout=10)
        self._socket.close()
