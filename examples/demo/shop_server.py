"""The demo shop: pages, their scripts and a small JSON API, served on
127.0.0.1 by Python's standard library alone.

    python examples/demo/shop_server.py --port 8000

The tests start it themselves (see conftest.py) on a free port. Everything
the shop remembers (who signed in, the cart) lives in the browser's session
storage, so every test's fresh browser context starts with an empty shop.
"""

from __future__ import annotations

import argparse
import json
import sys
import threading
import time
from http import HTTPStatus
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from string import Template
from typing import NamedTuple
from urllib.parse import parse_qs, urlsplit

HERE = Path(__file__).resolve().parent
SITE = HERE / "site"  # scripts and the stylesheet, served as they are
PAGE_PARTS = HERE / "pages"  # each page's <main>, and the layout around it

# Long enough that a step must wait for the list, short enough for a demo.
PRODUCTS_DELAY_SECONDS = 0.8

PRODUCTS = [
    {"id": "mug", "name": "Trail Mug", "price": 12.00,
     "description": "Enamel mug that survives the campfire."},
    {"id": "backpack", "name": "Canvas Backpack", "price": 49.00,
     "description": "Twenty litres, waxed canvas, leather straps."},
    {"id": "lamp", "name": "Pocket Lamp", "price": 17.50,
     "description": "Rechargeable, three brightness levels."},
    {"id": "bottle", "name": "Steel Bottle", "price": 21.00,
     "description": "Keeps water cold for a whole day."},
    {"id": "socks", "name": "Wool Socks", "price": 9.99,
     "description": "Merino blend, two pairs."},
    {"id": "tin-mug", "name": "Tin Mug", "price": 7.00,
     "description": "The lighter mug for long hikes."},
]



class Page(NamedTuple):
    main: str  # the file in pages/ that holds the page's <main>
    title: str
    scripts: tuple[str, ...]  # besides shop.js; the last one runs deferred
    signed_in: bool = True  # shows the shop's links and Sign out


# Clean addresses: /cart is the cart page.
PAGES = {
    "/": Page("index.html", "Sign in", ("sign-in.js",), signed_in=False),
    "/products": Page("products.html", "Products", ("products.js",)),
    # The coupon box is a custom element, defined before the page is parsed.
    "/cart": Page("cart.html", "Cart", ("coupon-box.js", "cart.js")),
    "/checkout": Page("checkout.html", "Checkout", ("checkout.js",)),
    "/order": Page("order.html", "Order placed", ("order.js",)),
}


def _part(name: str) -> str:
    return (PAGE_PARTS / name).read_text(encoding="utf-8")


def _indented(text: str, spaces: int) -> str:
    return "\n".join((" " * spaces + line).rstrip() for line in text.splitlines())


def render(page: Page) -> bytes:
    """The page: its <main> in the layout every page of the shop shares."""
    layout = Template(_part("layout.html"))
    *first, last = page.scripts
    scripts = [f'<script src="/{name}"></script>' for name in first]
    scripts.append(f'<script src="/{last}" defer></script>')
    nav = _part("nav.html") if page.signed_in else ""
    html = layout.substitute(
        title=page.title,
        scripts=_indented("\n".join(scripts), 2),
        nav=_indented(nav, 4),
        main=_indented(_part(page.main), 2),
    )
    return html.encode("utf-8")


class ShopHandler(SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=str(SITE), **kwargs)

    def do_GET(self):
        address = urlsplit(self.path)
        if address.path == "/api/products":
            time.sleep(PRODUCTS_DELAY_SECONDS)
            self._send_json(PRODUCTS)
            return
        if address.path == "/api/search":
            words = parse_qs(address.query).get("q", [""])[0].casefold().split()
            found = [p for p in PRODUCTS
                     if all(w in f"{p['name']} {p['description']}".casefold() for w in words)]
            self._send_json(found)
            return
        if address.path in PAGES:
            self._send(render(PAGES[address.path]), "text/html; charset=utf-8")
            return
        super().do_GET()

    def _send_json(self, value) -> None:
        self._send(json.dumps(value).encode("utf-8"), "application/json")

    def _send(self, body: bytes, content_type: str) -> None:
        self.send_response(HTTPStatus.OK)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def end_headers(self):
        # A shop under test must never be served from a stale cache.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass  # a request log would bury the test output


class _QuietServer(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that navigates away closes its connection mid-answer;
        # that is how browsers work, not a fault of the shop.
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)


class ShopServer:
    """The shop on 127.0.0.1, served from a background thread.

    ``with ShopServer() as shop:`` starts it on a free port (``shop.url``)
    and stops it, with its open connections, on leaving the block.
    """

    def __init__(self, port: int = 0):
        self._server = _QuietServer(("127.0.0.1", port), ShopHandler)
        self._thread = threading.Thread(target=self._server.serve_forever,
                                        name="demo-shop", daemon=True)

    @property
    def url(self) -> str:
        host, port = self._server.server_address[:2]
        return f"http://{host}:{port}/"

    def start(self) -> ShopServer:
        self._thread.start()
        return self

    def stop(self) -> None:
        if self._thread.is_alive():
            self._server.shutdown()
            self._thread.join()
        self._server.server_close()

    def __enter__(self) -> ShopServer:
        return self.start()

    def __exit__(self, *exc) -> None:
        self.stop()


def main(argv: list[str] | None = None) -> None:
    ap = argparse.ArgumentParser(description="Serve the tarnwick demo shop on 127.0.0.1.")
    ap.add_argument("--port", type=int, default=8000, help="port to listen on (default 8000)")
    args = ap.parse_args(argv)
    with ShopServer(args.port) as shop:
        print(f"Demo shop at {shop.url} (Ctrl+C stops it)", flush=True)
        try:
            threading.Event().wait()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
