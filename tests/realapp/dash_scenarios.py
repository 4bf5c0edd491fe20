"""The Dash sales dashboard (dash_app.py), as a new user reads its screens
(see choices.py). The steps name things as the screen shows them; the
selectors in `means` are where the page's structure was read.

Dash answers most actions with a callback to the server and redraws when
it returns, so every action done by hand here waits until the app has no
callback left to run (`_settled`): the next step then sees the page a
person would look at."""

from typing import Any

from choices import Pick, Scenario
from dash_site import DashSite as SITE  # noqa: F401

# Dash's renderer keeps its state in a store on window; a callback is in
# one of these queues from the moment the action asks for it.
_IDLE = """() => {
    const state = window.store && window.store.getState();
    if (!state || state.isLoading) return false;
    const queues = ['requested', 'prioritized', 'executing', 'watched', 'executed', 'stored', 'blocked'];
    return queues.every(name => (state.callbacks[name] || []).length === 0);
}"""


def _settled(page: Any) -> None:
    page.wait_for_function(_IDLE)


def _click(page: Any, locator: Any) -> None:
    locator.click()
    _settled(page)


def _hover_tip(page: Any, locator: Any) -> None:
    locator.hover()
    page.get_by_role("tooltip").wait_for()


def _choose(option: str) -> Any:
    """Chooses an option of one of Dash's dropdowns by hand."""

    def choose(page: Any, locator: Any) -> None:
        locator.click()
        page.get_by_role("option", name=option, exact=True).click()
        _settled(page)

    return choose


def _pick(step: str, means: str, semantic: Any, kind: int | None = None) -> Pick:
    """An action step, done by hand as a click (or the plain action) that
    waits for the app to settle."""
    return Pick(step, means=means, semantic=semantic, kind=kind,
                by_hand=_click if step.startswith("click ") else None)


def _check(step: str, reads: bool | str, semantic: Any = None, kind: int | None = None) -> Pick:
    return Pick(step, reads=reads, semantic=semantic, kind=kind)


# A scenario starts once the first answer from the server is shown and the
# widgets that React draws a moment later (the slider, the date picker) are
# there.
_LOADED = ('verify text "Showing 10 of 10 orders" is visible', 'verify text "$400" is visible',
           'verify "Any date" is present')


def _option(name: str) -> str:
    return f"xpath=//*[@role='listbox']//label[@role='option'][normalize-space()='{name}']"


def _card(page: Any, label: str) -> str:
    card = page.locator(".card").filter(has=page.get_by_text(label, exact=True))
    return card.get_by_role("heading").inner_text()


def _cell(page: Any, row: int, column: int) -> str:
    # Rows of the orders table: the header, the filter row, then the data.
    return page.get_by_role("row").nth(row + 2).get_by_role("cell").nth(column).inner_text()


def _member(name: str, button: str) -> str:
    return f"xpath=//div[contains(@class,'row')][.//span[normalize-space()='{name}']]//button[{button}]"


FILTERS = Scenario(
    "filter orders by region and product",
    "/",
    (
        _check("verify text below Revenue is $1,455.50", True, lambda p: _card(p, "Revenue") == "$1,455.50"),
        # "Orders" is a card's label and a tab's caption.
        _check("extract text below Orders", "10", lambda p: _card(p, "Orders"), kind=5),
        _pick("click All regions", "css=#region", lambda p: p.get_by_role("button", name="All regions")),
        _pick("click the option below North", _option("South"), lambda p: p.get_by_role("option", name="South"),
              kind=1),
        _pick("click Any product", "css=#products", lambda p: p.get_by_role("button", name="Any product")),
        # The open list covers the form; the table shows Pears too.
        _pick("click Pears", _option("Pears"), lambda p: p.get_by_role("option", name="Pears")),
        _pick("click the first option", _option("Apples"), lambda p: p.get_by_role("option").first),
        Pick("press Escape"),
        # The box shows both products chosen.
        _check("verify text below Products is Pears", False,
               lambda p: p.get_by_text("Products", exact=True).locator("..").get_by_role("button").inner_text()
               == "Pears", kind=9),
        # Region's box has a clearing cross too, now that South is chosen.
        _pick("click the x next to 2 selected", "css=#products .dash-dropdown-clear",
              lambda p: p.get_by_title("Clear selection").nth(1), kind=3),
        _check('verify text "2 selected" is present', False, lambda p: p.get_by_text("2 selected").count() > 0),
        # Region's label sits above its box, untied to it; the table has a
        # Region column too.
        Pick("select East from Region", means="css=#region", semantic=lambda p: p.get_by_text("Region", exact=True).locator("..").get_by_role("button"),
             by_hand=_choose("East")),
        _check("verify text below Revenue is $390.00", True, lambda p: _card(p, "Revenue") == "$390.00"),
    ),
    before=_LOADED,
)

NARROWING = Scenario(
    "narrow orders by date, amount and status",
    "/",
    (
        _pick("click Any date", "css=#since", lambda p: p.get_by_placeholder("Any date")),
        # The Orders card says 10 too; the calendar is open over the form.
        _pick("click 10", "xpath=//table[contains(@class,'dash-datepicker-calendar')]//td[normalize-space()='10']",
              lambda p: p.get_by_role("cell", name="10", exact=True), kind=1),
        _check("verify text below Ordered since is 10 Mar 2024", True,
               lambda p: p.get_by_placeholder("Any date").input_value() == "10 Mar 2024", kind=9),
        # The slider's number box; it applies what was typed when it loses focus.
        _pick("type 200 into Minimum amount", "css=#minimum input[type=number]",
              lambda p: p.get_by_text("Minimum amount").locator("..").get_by_role("spinbutton"), kind=7),
        # Dash's checklist: options of a listbox, each a label around its box.
        _pick("click Pending", "css=#statuses label[role=option]:has(input[value=Pending])",
              lambda p: p.get_by_role("option", name="Pending", exact=True)),
        _check("verify text below Average order is $310.00", True, lambda p: _card(p, "Average order") == "$310.00"),
        _pick("click Reset filters", "css=#reset", lambda p: p.get_by_role("button", name="Reset filters")),
        _check('verify text "Showing 10 of 10 orders" is visible', True,
               lambda p: p.get_by_text("Showing 10 of 10 orders").is_visible()),
        _check('verify text "10 Mar 2024" is present', False,
               lambda p: p.get_by_placeholder("Any date").input_value() == "10 Mar 2024"),
    ),
    before=_LOADED,
)

TABLE = Scenario(
    "sort, filter and trim the orders table",
    "/",
    (
        # The table sorts with the arrows beside a header's name, not the name.
        _pick("click the sort icon left of Amount",
              "css=th.dash-header[data-dash-column=Amount] .column-header--sort",
              lambda p: p.get_by_role("columnheader", name="Amount"), kind=3),
        _check("extract text below Customer", "Greenway", lambda p: _cell(p, 0, 2)),
        # Only the first column's filter box shows its placeholder.
        _pick("type Delta into the field below Customer",
              "css=th.dash-filter[data-dash-column=Customer] input[type=text]",
              lambda p: p.get_by_placeholder("filter data...").nth(1), kind=4),
        Pick("press Enter"),
        _check('verify text "Evergreen" is visible', False, lambda p: p.get_by_text("Evergreen").is_visible()),
        _pick("click the × next to A-1008",
              "xpath=//tr[td[@data-dash-column='Order'][normalize-space()='A-1008']]"
              "/td[contains(@class,'dash-delete-cell')]",
              lambda p: p.get_by_role("row").filter(has_text="A-1008").get_by_role("cell", name="×")),
        # An icon-only button: a glyph of an icon font, named by its title.
        _pick("click Download CSV", "css=#download", lambda p: p.get_by_title("Download CSV")),
        # Dash's radio items: options of a listbox, each a label around its radio.
        _pick("click Paid orders", "css=#revenue-from label[role=option]:has(input[value='Paid orders'])",
              lambda p: p.get_by_role("option", name="Paid orders")),
        # Paid orders without the deleted A-1008.
        _check("verify text below Revenue is $820.00", True, lambda p: _card(p, "Revenue") == "$820.00"),
    ),
    before=_LOADED,
)

NEW_ORDER = Scenario(
    "add an order in the dialog, then use the menu",
    "/",
    (
        _pick("click New order", "css=#open-new", lambda p: p.get_by_role("button", name="New order")),
        # The dialog's closing cross: a button named Close, drawn as an x.
        _pick("click the x", "css=.modal .btn-close", lambda p: p.get_by_role("button", name="Close"), kind=3),
        _pick("click New order", "css=#open-new", lambda p: p.get_by_role("button", name="New order")),
        # The table behind the dialog has a Customer column with a filter box.
        _pick("type Juniper Cafe into Customer", "css=#new-customer", lambda p: p.get_by_label("Customer")),
        _pick("click Choose a region", "css=#new-region", lambda p: p.get_by_role("button", name="Choose a region")),
        _pick("click West", _option("West"), lambda p: p.get_by_role("option", name="West")),
        _pick("type 75 into Amount", "css=#new-amount", lambda p: p.get_by_label("Amount")),
        _pick("click Save order", "css=#save-new", lambda p: p.get_by_role("button", name="Save order")),
        _check('verify text "Showing 11 of 11 orders" is visible', True,
               lambda p: p.get_by_text("Showing 11 of 11 orders").is_visible()),
        _pick("click ⋮", "css=.navbar .dropdown > a.nav-link", lambda p: p.get_by_role("button", name="⋮")),
        # The menu's entries are plain buttons, shown as a list of items.
        _pick("click the item below Export CSV", "css=#menu-refresh",
              lambda p: p.get_by_role("button", name="Refresh data"), kind=1),
        _check('verify text "Data refreshed" is visible', True, lambda p: p.get_by_text("Data refreshed").is_visible()),
    ),
    before=_LOADED,
)

TEAM = Scenario(
    "edit and remove team members",
    "/",
    (
        # Dash's tabs carry no tab role: a clickable box around a caption.
        _pick("click Team", "xpath=//div[contains(@class,'tab-container')]/div[normalize-space()='Team']",
              lambda p: p.get_by_text("Team", exact=True)),
        # The row's role badge says Editor; its edit button is titled Edit.
        _check("verify text next to Ada Brook is Edit", False,
               lambda p: p.get_by_text("Ada Brook").locator("../..").get_by_text("Edit", exact=True).count() > 0,
               kind=5),
        # The empty box shows its placeholder; the role box right of it shows
        # Viewer, and Admin is one of its hidden options.
        _check("verify text right of Email address is Viewer", True,
               lambda p: p.get_by_role("combobox").input_value() == "Viewer", kind=8),
        _check("verify text right of Email address is Admin", False,
               lambda p: p.get_by_role("combobox").input_value() == "Admin"),
        Pick("select Editor from the dropdown right of Email address", means="css=#invite-role",
             semantic=lambda p: p.get_by_role("combobox")),
        _pick("type kim@orchard.test into the field below Invite a colleague", "css=#invite-email",
              lambda p: p.get_by_placeholder("Email address")),
        _pick("click Invite", "css=#invite", lambda p: p.get_by_role("button", name="Invite")),
        _check('verify text "Invited kim@orchard.test as Editor" is visible', True,
               lambda p: p.get_by_text("Invited kim@orchard.test as Editor").is_visible()),
        _pick("click the second Remove button", _member("Ben Carver", "normalize-space()='Remove'"),
              lambda p: p.get_by_role("button", name="Remove").nth(1)),
        _check('verify text "Members (3)" is visible', True, lambda p: p.get_by_text("Members (3)").is_visible()),
        _pick("click ✎ next to Cleo Dunn", _member("Cleo Dunn", "@title='Edit'"),
              lambda p: p.get_by_role("button", name="✎").nth(1)),
        _check('verify text "Editing Cleo Dunn" is visible', True,
               lambda p: p.get_by_text("Editing Cleo Dunn").is_visible()),
        _pick("click Remove next to Dev Ellis", _member("Dev Ellis", "normalize-space()='Remove'"),
              lambda p: p.get_by_role("button", name="Remove").last),
        _check('verify text "Members (2)" is visible', True, lambda p: p.get_by_text("Members (2)").is_visible()),
        _check('verify text "Dev Ellis" is present', False, lambda p: p.get_by_text("Dev Ellis").count() > 0),
    ),
    before=_LOADED,
)

SETTINGS = Scenario(
    "change the settings",
    "/",
    (
        _pick("click the Settings tab",
              "xpath=//div[contains(@class,'tab-container')]/div[normalize-space()='Settings']",
              lambda p: p.get_by_text("Settings", exact=True), kind=6),
        # Bootstrap's switch is a checkbox drawn as a switch, without the switch role.
        _pick("click the Weekly digest switch", "css=#digest",
              lambda p: p.get_by_role("checkbox", name="Weekly digest")),
        _pick("click the Count weekend orders checkbox", "css=#weekends",
              lambda p: p.get_by_role("checkbox", name="Count weekend orders")),
        _pick("click GBP", "css=#currency input[value=GBP]", lambda p: p.get_by_label("GBP")),
        # A number box between a minus and a plus button, under its label.
        _pick("click + below Alert threshold", "css=#threshold-up", lambda p: p.get_by_role("button", name="+"),
              kind=2),
        _check("verify text below Alert threshold is 110", True,
               lambda p: p.get_by_role("spinbutton").input_value() == "110", kind=9),
        _pick("click the minus button below Alert threshold", "css=#threshold-down",
              lambda p: p.get_by_role("button", name="−"), kind=3),
        Pick("hover ? next to Email alerts", means="css=#alerts-info", semantic=lambda p: p.get_by_text("?", exact=True),
             by_hand=_hover_tip),
        _check('verify text "Alerts go to the team inbox" is visible', True,
               lambda p: p.get_by_role("tooltip").inner_text() == "Alerts go to the team inbox"),
        # The Notes label sits above the box with no tie to it.
        _pick("type Call Birch & Co on Monday into Notes", "css=#notes",
              lambda p: p.get_by_placeholder("Anything the team should know")),
        _pick("click Save settings", "css=#save-settings", lambda p: p.get_by_role("button", name="Save settings")),
        _check('verify text "Saved: alerts on, digest on, weekends ignored, threshold £100" is visible', True,
               lambda p: p.get_by_text("Saved: alerts on, digest on, weekends ignored, threshold £100").is_visible()),
        _check('verify text "threshold £110" is present', False, lambda p: p.get_by_text("threshold £110").count() > 0),
    ),
    before=_LOADED,
)

SCENARIOS = [FILTERS, NARROWING, TABLE, NEW_ORDER, TEAM, SETTINGS]
