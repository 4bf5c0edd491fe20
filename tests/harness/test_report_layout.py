"""The report as a person sees it in Chromium, on a laptop (1280 × 800) and a
wide screen (1920 px): what is visible, what is clipped, what a click or a
key does."""

import base64

import pytest

from reports import render, result, step

FILE = "examples/demo/tests/test_failure_example.steps"
LONG_NAME = "The total is checked against a price the shop never had, on purpose, to show a failure"
FAILED_STEP = 'verify text next to "Total" is $99.00'
FOUND = (f'{FILE}:14: expected "$99.00" next to "Total", found "$53.99" '
         "(the nearest texts: \"Subtotal $53.99\", \"Shipping $0.00\"; waited 10 s)")
LONG_STEP_MESSAGE = "opened http://127.0.0.1:8000/products?" + "&".join(f"filter{i}=value{i}" for i in range(30))

# Whether an element's whole box is on screen: not cut by its own overflow,
# by an ancestor that clips, or by the window's sides.
FULLY_SHOWN = """el => {
  const r = el.getBoundingClientRect();
  if (r.width === 0 || r.height === 0) return 'not rendered';
  if (el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1) return 'overflows itself';
  for (let a = el.parentElement; a; a = a.parentElement) {
    const s = getComputedStyle(a);
    if (s.overflowX === 'visible' && s.overflowY === 'visible') continue;
    const b = a.getBoundingClientRect();
    if (r.left < b.left - 1 || r.right > b.right + 1 || r.top < b.top - 1 || r.bottom > b.bottom + 1)
      return 'cut by ' + a.tagName.toLowerCase() + '.' + a.className;
  }
  if (r.left < 0 || r.right > document.documentElement.clientWidth + 1) return 'off the side';
  return 'shown';
}"""


@pytest.fixture
def screenshot_png(browser):
    """A real page picture, as the agent takes one on a failure."""
    context = browser.new_context(viewport={"width": 1280, "height": 720})
    page = context.new_page()
    page.set_content("<h1>Cart</h1><table><tr><td>Total</td><td>$53.99</td></tr></table>")
    png = page.screenshot(type="png")
    context.close()
    return base64.b64encode(png).decode("ascii")


@pytest.fixture
def report(screenshot_png):
    failed = f"{FILE}::{LONG_NAME}"
    flaky = "examples/demo/tests/test_cart.steps::Adds two items"
    results = [
        result(failed, "failed", 11.2, message=f"StepFailed: {FAILED_STEP}: {FOUND}"),
        result(f"{FILE}::Opens the cart", "passed", 0.8),
        result(flaky, "passed", 1.4),
        result("examples/demo/tests/test_shop_in_python.py::test_search_finds_the_lamp", "passed", 2.1),
    ]
    steps = {
        failed: [
            step("navigate /", message=LONG_STEP_MESSAGE, duration=0.31),
            step('click "Add to cart" button', message='button "Add to cart"', duration=0.12),
            step(FAILED_STEP, "failed", FOUND, screenshot=screenshot_png, duration=10.04),
            step("click Checkout button", "skipped", "not run: an earlier step failed"),
        ],
        flaky: [step("click Add to cart", message='button "Add to cart"', duration=0.2)],
    }
    attempts = {flaky: [{"status": "failed", "duration": 10.3, "message": "StepFailed: click Add to cart",
                         "when": "call", "steps": [step("click Add to cart", "failed", "not found")]}]}
    return render(results, steps, attempts)


def open_report(page, html, width, height=800):
    page.set_viewport_size({"width": width, "height": height})
    page.set_content(html)


def shown(locator):
    return locator.evaluate(FULLY_SHOWN)


@pytest.mark.parametrize("width", [1280, 1920])
def test_a_failure_reads_at_a_glance(page, report, width):
    open_report(page, report, width)
    for group in page.locator(".file-group").all():
        card = group.bounding_box()
        table = group.locator(".test-table").bounding_box()
        assert abs(table["width"] - card["width"]) <= 1, (table, card)

    headings = page.locator(".test-table thead th")
    assert {shown(h) for h in headings.all()} == {"shown"}

    names = page.locator(".test-name")
    assert names.first.inner_text() == LONG_NAME
    assert [shown(n) for n in names.all()] == ["shown"] * 4

    # The reason is on screen without opening anything, whole.
    assert page.locator(".steps-container").first.is_hidden()
    reason = page.locator(".reason-row")
    assert reason.count() == 1 and reason.is_visible()
    assert shown(reason.locator(".reason-step")) == "shown"
    message = reason.locator(".step-msg")
    assert message.inner_text() == FOUND and shown(message) == "shown"

    # The steps, once opened, wrap too.
    page.locator(".expand-btn").first.click()
    texts = page.locator(".steps-container:visible .step-text")
    assert [shown(t) for t in texts.all()] == ["shown"] * texts.count()
    assert shown(page.locator(".step-msg.info").first) == "shown"


def test_a_screenshot_opens_full_size_and_escape_closes_it(page, report):
    open_report(page, report, 1280)
    page.locator(".expand-btn").first.click()
    thumbnail = page.locator(".steps-container:visible .step-screenshot img")
    assert thumbnail.bounding_box()["width"] <= 320

    thumbnail.click()
    viewer = page.locator(".lightbox img")
    viewer.wait_for()
    natural = viewer.evaluate("img => img.naturalWidth")
    assert natural == 1280
    # As large as the picture, or as the window allows (a 16 px margin).
    assert viewer.bounding_box()["width"] >= min(natural, 1280 - 32) - 1
    assert shown(viewer) == "shown"
    page.keyboard.press("Escape")
    viewer.wait_for(state="detached")

    # The reason row's button shows the same picture.
    page.locator(".reason-row .shot-btn").click()
    assert viewer.get_attribute("src") == thumbnail.get_attribute("src")
    viewer.click()  # a click closes it too
    viewer.wait_for(state="detached")


def colour(locator, prop="color"):
    return locator.evaluate(f"e => getComputedStyle(e).{prop}")


def test_passed_details_read_as_information_and_a_step_not_run_has_its_own_mark(page, report):
    open_report(page, report, 1280)
    page.locator(".expand-btn").first.click()
    rows = page.locator(".steps-container:visible .step-row")
    error, info = rows.nth(2).locator(".step-msg"), rows.nth(1).locator(".step-msg")
    assert colour(info) != colour(error) and colour(info, "backgroundColor") != colour(error, "backgroundColor")
    assert colour(error) == "rgb(255, 59, 48)"

    marks = [(r.locator(".icon").inner_text(), colour(r.locator(".icon"))) for r in rows.all()]
    passed, _, failed, not_run = marks
    assert len({passed, failed, not_run}) == 3
    assert len({passed[0], failed[0], not_run[0]}) == 3 and len({passed[1], failed[1], not_run[1]}) == 3


def visible_names(page):
    return page.locator(".test-row:visible .test-name").all_inner_texts()


def test_search_and_filters_together(page, report):
    open_report(page, report, 1280)
    search = page.get_by_placeholder("Search tests")
    search.fill("CART")  # the name or the file, in any case
    assert visible_names(page) == ["Opens the cart", "Adds two items"]
    search.fill("lamp")
    assert visible_names(page) == ["test_search_finds_the_lamp"]
    assert page.locator(".file-group:visible").count() == 1
    assert page.locator(".reason-row").is_hidden()  # it goes with its test

    search.fill("")
    page.click("button.filter-btn.failed")
    assert visible_names(page) == [LONG_NAME] and page.locator(".reason-row").is_visible()
    search.fill("total")
    assert visible_names(page) == [LONG_NAME]
    search.fill("cart")
    assert visible_names(page) == [] and page.locator(".file-group:visible").count() == 0
    page.click("button.filter-btn.rerun")
    assert visible_names(page) == ["Adds two items"]
    search.fill("nothing like it")
    assert visible_names(page) == [] and page.locator(".file-group:visible").count() == 0
