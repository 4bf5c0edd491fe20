"""Pages that replace or pollute built-ins. With the reader's init script in
the browser context, both read modes see such a page exactly as they see
the same page untouched; the corpus pages hostile_* show that both modes
agree on them. A page that breaks what Playwright's own calls rely on gets
a read that says so, never a wrong one."""

import re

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
    # What the element-by-element read's own page functions would lean on.
    "array methods": "Array.prototype.filter = Array.prototype.map = function () { return []; };",
    "Object.fromEntries": "Object.fromEntries = () => ({});",
    "attribute getters": "Object.defineProperty(Element.prototype, 'attributes', {get() { return []; }});"
                         "String.prototype.startsWith = () => true;",
    "node getters": "Object.defineProperty(Node.prototype, 'nodeType', {get() { return 1; }});"
                    "NodeList.prototype[Symbol.iterator] = function* () {};",
}

# Each breaks something Playwright's own element calls rely on: they read
# keys of their protocol with `in` (Object.prototype.v), keep the objects
# they have seen in a Map, and spread their arguments (the iteration
# protocol).
BREAKING_PLAYWRIGHT = {
    "Object.prototype keys": BREAKERS["Object.prototype keys"],
    "Map": BREAKERS["Map"],
    "iteration protocol": "Array.prototype[Symbol.iterator] = function* () {};",
}
# Playwright makes a Map for every answer it sends back: no mode survives.
MAP_THAT_THROWS = "window.Map = function () { throw new TypeError('no maps here'); };"
SAYS_PLAYWRIGHT_IS_BROKEN = "the page has replaced built-ins that Playwright's (evaluate|element calls) rel"

# Every breaker in both modes, but for the one that breaks Playwright's own
# element calls, tried below.
BREAKER_CASES = [
    pytest.param(breaker, mode, id=f"{name}-{mode}")
    for name, breaker in BREAKERS.items()
    for mode in ("bulk", "handles")
    if not (name in BREAKING_PLAYWRIGHT and mode == "handles")
]


def read_with_init_script(browser, html):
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


@pytest.mark.parametrize("breaker, mode", BREAKER_CASES)
def test_replaced_built_ins_do_not_change_the_read(browser, read_mode, untouched, breaker, mode):
    elements, texts = untouched
    assert len(elements) >= 10 and len(texts) >= 10
    read_mode(mode)
    read = read_with_init_script(browser, f"<script>{breaker}</script>{BODY}")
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


@pytest.mark.parametrize("mode", ["bulk", "handles"])
@pytest.mark.parametrize("breaker", BREAKING_PLAYWRIGHT.values(), ids=list(BREAKING_PLAYWRIGHT))
def test_a_page_that_breaks_playwright_itself_is_read_right_or_not_at_all(
    browser, read_mode, untouched, breaker, mode
):
    # Which of them a mode survives is Playwright's business (it changes
    # between its versions); a read that comes back must be the right one.
    read_mode(mode)
    try:
        read = read_with_init_script(browser, f"<script>{breaker}</script>{BODY}")
    except Exception as error:
        assert re.search(SAYS_PLAYWRIGHT_IS_BROKEN, str(error)), error
    else:
        assert_same_records(read, untouched)


@pytest.mark.parametrize("mode", ["bulk", "handles"])
def test_a_page_that_breaks_playwright_itself_fails_the_read_clearly(browser, read_mode, mode):
    read_mode(mode)
    with pytest.raises(Exception, match=SAYS_PLAYWRIGHT_IS_BROKEN):
        read_with_init_script(browser, f"<script>{MAP_THAT_THROWS}</script>{BODY}")
