"""The demo shop's server: pages under clean addresses, the JSON API, nothing
outside the site, and a clean stop."""

import importlib
import json
import pathlib
import socket
import sys
import urllib.error
import urllib.request

import pytest

DEMO = pathlib.Path(__file__).parents[2] / "examples" / "demo"


def load_shop_server():
    """The demo's server module, imported from the demo's folder."""
    sys.path.insert(0, str(DEMO))
    try:
        return importlib.import_module("shop_server")
    finally:
        sys.path.remove(str(DEMO))


shop_server = load_shop_server()


@pytest.fixture(scope="module")
def shop():
    shop_server.PRODUCTS_DELAY_SECONDS = 0  # the delay is for the browser tests
    with shop_server.ShopServer() as server:
        yield server.url


def get(url):
    try:
        with urllib.request.urlopen(url, timeout=10) as answer:
            return answer.status, answer.headers, answer.read()
    except urllib.error.HTTPError as e:
        return e.code, e.headers, b""


@pytest.mark.parametrize(
    "path, marker",
    [("", b"<h1>Sign in</h1>"), ("products", b"<h1>Products</h1>"), ("cart", b"<h1>Your Cart</h1>"),
     ("checkout", b"<h1>Checkout</h1>"), ("order", b"Thank you for your order"),
     ("products?q=x", b"<h1>Products</h1>"), ("shop.js", b"const shop")],
)
def test_pages(shop, path, marker):
    status, headers, body = get(shop + path)
    assert status == 200 and marker in body
    assert headers["Cache-Control"] == "no-store"


@pytest.mark.parametrize(
    "query, names",
    [("", 6), ("mug", ["Trail Mug", "Tin Mug"]), ("MUG  enamel", ["Trail Mug"]), ("teapot", [])],
)
def test_product_api(shop, query, names):
    path = "api/products" if query == "" else "api/search?q=" + urllib.request.quote(query)
    status, headers, body = get(shop + path)
    assert status == 200 and headers["Content-Type"] == "application/json"
    products = json.loads(body)
    assert len(products) == names if isinstance(names, int) else [p["name"] for p in products] == names


@pytest.mark.parametrize("path", ["nothing-here", "../shop_server.py", "%2e%2e/shop_server.py",
                                  "..%2fshop_server.py", "site/../../conftest.py"])
def test_nothing_outside_the_site(shop, path):
    status, _, body = get(shop + path)
    assert status == 404 and b"ShopServer" not in body


def test_stop_closes_the_port():
    server = shop_server.ShopServer().start()
    port = int(server.url.rsplit(":", 1)[1].strip("/"))
    assert get(server.url)[0] == 200
    server.stop()
    with pytest.raises(ConnectionRefusedError):
        socket.create_connection(("127.0.0.1", port), timeout=5).close()
    server.stop()  # a second stop is harmless


def test_a_search_answered_before_the_first_list_keeps_its_result(monkeypatch):
    # The first list takes its time; a search answered before it must not
    # be overwritten when it finally arrives. The race is run by hand: the
    # agent's own click would wait for the list the sign-in asked for.
    from tarnwick import WebAgent

    monkeypatch.setattr(shop_server, "PRODUCTS_DELAY_SECONDS", 2)
    with shop_server.ShopServer() as server:
        agent = WebAgent(url=server.url, timeout=10)
        page = agent.page
        lists = []
        page.on("requestfinished", lambda r: lists.append(r) if r.url.endswith("/api/products") else None)
        try:
            page.get_by_label("Username").fill("standard_user")
            page.get_by_label("Password").fill("secret_sauce")
            page.get_by_role("button", name="Sign in").click()
            page.get_by_label("Search products").fill("teapot")
            page.keyboard.press("Enter")
            agent.run('verify text "No products found for teapot" is present')
            assert not lists, "the first list came before the search: nothing was tried"
            agent.page.wait_for_event("requestfinished", lambda r: r.url.endswith("/api/products"))
            agent.run('verify text "No products found for teapot" is present')
        finally:
            agent.close()
