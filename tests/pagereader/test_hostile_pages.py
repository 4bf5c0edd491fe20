"""Pages that replace or pollute built-ins. With the reader's init script in
the browser context, the one-call read sees such a page exactly as it sees
the same page untouched; the corpus pages hostile_* show that both read
modes agree on them."""

import pytest

from pagereader_support import assert_same_records
from tarnwick.engine.browser.pagereader import PRISTINE_INIT_SCRIPT, PRISTINE_PROPERTY, DOMParser

BODY = """
<style>.pick { cursor: pointer; display: inline-block; margin: 4px; }</style>
<h1>Orders</h1>
<nav><span class="pick">Open</span><span class="pick" aria-label="Closed orders">Closed</span></nav>
<form>
  <h3>Find an order</h3>
  <label for=":r1:">Order number</label><input id=":r1:" name="number" data-field="number">
  <span id="who">Customer</span><input aria-labelledby="who" name="customer">
  <div class="editable-box" contenteditable="true">Note</div>
  <fieldset disabled><button type="button">Locked</button></fieldset>
  <div role="button" aria-disabled="true">Gift wrap</div>
  <button type="submit" data-testid="search">Search</button>
</form>
<table><tr><th>Order</th><th>Total</th></tr><tr><td>A-1</td><td><span>$29.00</span></td></tr></table>
<ul><li><span>Only child</span></li><li>Own text <b>and more</b></li></ul>
<div id="host"></div>
<script>
  document.getElementById('host').attachShadow({ mode: 'open' }).innerHTML =
    '<label for="inner">Inner field</label><input id="inner"><a href="/deep">Deep link</a>';
</script>
"""

# Each replaces one thing the read relies on, so that it breaks outright.
BREAKERS = {
    "Array.from": "Array.from = () => [];",
    "Map": "window.Map = function () {}; Map.prototype.get = () => 1;",
    "Map methods": "Map.prototype.get = () => undefined; Map.prototype.set = function () { return this; };",
    "Set": "Set.prototype.has = () => true;",
    "JSON.stringify": "JSON.stringify = () => '{}';",
    "toJSON on arrays": "Array.prototype.toJSON = function () { return 'array'; };",
    "toJSON on objects": "Object.prototype.toJSON = function () { return 'object'; };",
    "getBoundingClientRect": "Element.prototype.getBoundingClientRect = () => ({x: 0, y: 0, width: 0, height: 0});",
    "querySelectorAll": "Document.prototype.querySelectorAll = Element.prototype.querySelectorAll = "
                        "DocumentFragment.prototype.querySelectorAll = () => [];",
    "Object.prototype keys": "Object.prototype.v = true; Object.prototype.t = 'x'; Object.prototype.b = [0, 0, 1, 1];"
                             " Object.prototype.first = 1; Object.prototype.x = 3; Object.prototype.s = 'y';",
    "getter replaced": "Object.defineProperty(Element.prototype, 'tagName', {get() { return 'X'; }});"
                       "Object.defineProperty(HTMLElement.prototype, 'innerText', {get() { return ''; }});",
    "string methods": "String.prototype.trim = function () { return 'x'; };"
                      "String.prototype.toLowerCase = function () { return 'x'; };",
    "call and apply": "Function.prototype.call = Function.prototype.apply = Reflect.apply = "
                      "() => { throw new Error('replaced'); };",
    "style and visibility": "window.getComputedStyle = () => ({display: 'none', cursor: 'auto'});"
                            "Element.prototype.checkVisibility = () => false;",
    "CSS.escape": "CSS.escape = () => 'nope';",
}


def bulk_read(browser, html, read_mode):
    read_mode("bulk")
    context = browser.new_context()
    try:
        context.add_init_script(script=PRISTINE_INIT_SCRIPT)
        page = context.new_page()
        page.set_content(html)
        return DOMParser(page).extract_interactable_elements()
    finally:
        context.close()


@pytest.fixture(scope="module")
def untouched():
    from tarnwick.chromium import shared_browser
    from tarnwick.engine import settings

    browser = shared_browser()
    saved = vars(settings).get("READ_MODE")
    settings.READ_MODE = "bulk"
    try:
        context = browser.new_context()
        page = context.new_page()
        page.set_content(BODY)
        read = DOMParser(page).extract_interactable_elements()
        context.close()
        return read
    finally:
        if saved is None:
            vars(settings).pop("READ_MODE", None)
        else:
            settings.READ_MODE = saved


@pytest.mark.parametrize("breaker", BREAKERS.values(), ids=list(BREAKERS))
def test_replaced_built_ins_do_not_change_the_read(browser, read_mode, untouched, breaker):
    elements, texts = untouched
    assert len(elements) >= 10 and len(texts) >= 10
    read = bulk_read(browser, f"<script>{breaker}</script>{BODY}", read_mode)
    assert_same_records(read, untouched)


def test_the_captured_built_ins_are_hidden_and_fixed(load):
    page = load(html="<p>x</p>", pristine=True)
    found = page.evaluate(
        """name => {
        const before = window[name];
        try { window[name] = 1; } catch (e) {}
        try { delete window[name]; } catch (e) {}
        let redefined = true;
        try { Object.defineProperty(window, name, { value: 2 }); } catch (e) { redefined = false; }
        return [Object.keys(window).includes(name), window[name] === before, redefined,
                Object.isFrozen(before), Object.getPrototypeOf(before), typeof before.getBoundingClientRect];
    }""",
        PRISTINE_PROPERTY,
    )
    assert found == [False, True, False, True, None, "function"]


def test_the_init_script_twice_is_harmless(page):
    errors = []
    page.on("pageerror", lambda error: errors.append(error))
    page.add_init_script(script=PRISTINE_INIT_SCRIPT)
    page.add_init_script(script=PRISTINE_INIT_SCRIPT)
    page.set_content("<button>Go</button>")
    page.goto("data:text/html,<button>Go</button>")
    assert errors == []
    assert [e["text"] for e in DOMParser(page).extract_interactable_elements()[0]] == ["Go"]


def test_without_the_init_script_a_broken_page_fails_the_read_clearly(load, read_mode):
    read_mode("bulk")
    page = load(html="<script>JSON.stringify = () => '{}';</script><button>Go</button>")
    with pytest.raises(Exception, match="no usable answer: the page has replaced built-ins.*PRISTINE_INIT_SCRIPT"):
        DOMParser(page).extract_interactable_elements()


def test_a_page_that_breaks_playwright_itself_fails_the_read_clearly(load, read_mode):
    # Playwright's own evaluate iterates arrays: with the iteration protocol
    # replaced it answers null to every script.
    read_mode("bulk")
    page = load(html="<script>Array.prototype[Symbol.iterator] = function* () {};</script><button>Go</button>",
                pristine=True)
    with pytest.raises(Exception, match="replaced built-ins that Playwright's evaluate relies on"):
        DOMParser(page).extract_interactable_elements()
