"""Wagtail's admin over a garden shop, as a new user reads its screens (see
choices.py). Page ids: 2 Home; 3 Spring planting, 4 Tool care, 5 Winter
pruning, 6 Garden news (7 Pond opening, 8 New hedges below it). Each
scenario changes only what no other scenario reads."""

from choices import Pick, Scenario
from wagtail_site import ADMIN_PASSWORD, ADMIN_USER
from wagtail_site import WagtailSite as SITE  # noqa: F401

# The sign-in page sends the user on to the page asked for; the account
# menu at the foot of the sidebar shows that it has come.
SIGN_IN = (f"type {ADMIN_USER} into Username", f"type {ADMIN_PASSWORD} into Password", "click Sign in",
           'verify text "Ada" is visible')


def _sees(text, reads=True, kind=None):
    """A check that a text is on the screen."""
    return Pick(f'verify text "{text}" is visible', reads=reads, kind=kind,
                semantic=lambda page: page.get_by_text(text).is_visible())


def _row(page, name):
    return page.get_by_role("row").filter(has=page.get_by_role("link", name=name, exact=True))


def _first_in_column(page, header, text):
    """Whether the first cell of a column shows the text, as a Playwright
    user checks it."""
    headers = [h.inner_text().strip() for h in page.get_by_role("columnheader").all()]
    column = next(n for n, h in enumerate(headers) if h.startswith(header))
    return text in page.get_by_role("row").nth(1).get_by_role("cell").nth(column).inner_text()


def _hero_image(page):
    return page.get_by_role("region", name="Hero image")


def _in_row(page, name, text):
    return text in _row(page, name).inner_text()


def _click_then_wait_for(selector, act=lambda locator: locator.click()):
    """Acts (clicks), then waits for what the action brings (a dialog's
    content, a chosen item, a listing loaded in place), so that the next
    step starts from the settled page."""

    def by_hand(page, locator):
        act(locator)
        page.locator(selector).first.wait_for()

    return by_hand


def _flip_switch(page, switch):
    # The box is drawn over the input, which takes no clicks of its own.
    page.locator("label.switch").filter(has=switch).click()


def _write_in_editor(page, editor):
    editor.click()
    page.keyboard.type("Leaves make good compost.")


SCENARIOS = [
    Scenario(
        "read the page listing and publish a draft from the bulk actions",
        "pages/2/",
        (
            Pick("verify text below Status is LIVE", reads=True, kind=4,
                 semantic=lambda page: _first_in_column(page, "Status", "LIVE")),
            Pick("verify text below Status is DRAFT", reads=False,
                 semantic=lambda page: _first_in_column(page, "Status", "DRAFT")),
            Pick("click the checkbox left of Winter pruning",
                 means="css=tr:has(#page_5_title) input.bulk-action-checkbox",
                 semantic=lambda page: _row(page, "Winter pruning").get_by_role("checkbox")),
            _sees("1 page selected"),
            Pick("click Publish", means="css=a.bulk-action-btn[href$='/publish/']",
                 semantic=lambda page: page.get_by_role("link", name="Publish selected pages", exact=True)),
            Pick("click Yes, publish", means="css=main form button[type=submit]",
                 semantic=lambda page: page.get_by_role("button", name="Yes, publish")),
            _sees("1 page has been published"),
            _sees("DRAFT", reads=False),
        ),
        before=SIGN_IN,
    ),
    Scenario(
        "the row and header menus of the page listing",
        "pages/2/",
        (
            Pick("click the ⋯ button next to Tool care", kind=3,
                 means="css=button[aria-label=\"More options for 'Tool care'\"]",
                 semantic=lambda page: page.get_by_role("button", name="More options for 'Tool care'")),
            Pick("click History", means="css=a[href='/admin/pages/4/history/']", kind=1,
                 semantic=lambda page: _row(page, "Tool care").get_by_role("link", name="History")),
            Pick("verify text next to Created is Ada Admin", reads=True,
                 semantic=lambda page: "Ada Admin" in page.get_by_role("row", name="Created").inner_text()),
            Pick("verify text below User is system", reads=False,
                 semantic=lambda page: "system" in page.get_by_role("row").nth(1).inner_text()),
            Pick("navigate /admin/pages/2/"),
            Pick("click the ⋯ button next to Home", means="css=header button[aria-label=Actions]", kind=3,
                 semantic=lambda page: page.get_by_role("button", name="Actions", exact=True)),
            Pick("click the item below Copy", means="css=header a[href^='/admin/pages/2/delete/']", kind=1,
                 semantic=lambda page: page.get_by_role("link", name="Delete", exact=True)),
            Pick("click No, don't delete", means="css=main a.button-secondary",
                 semantic=lambda page: page.get_by_role("link", name="No, don't delete")),
        ),
        before=SIGN_IN,
    ),
    Scenario(
        "add a child page, write its body and publish it",
        "pages/2/",
        (
            Pick("click the plus button next to Home", means="css=header a[aria-label='Add child page']", kind=3,
                 semantic=lambda page: page.get_by_role("link", name="Add child page")),
            Pick("type Autumn leaves into Page title", means="css=#id_title", kind=8,
                 semantic=lambda page: page.get_by_placeholder("Page title*")),
            Pick("type Leaves make good compost. into Body", kind=3,
                 means="css=#panel-child-content-body-section [contenteditable=true]",
                 semantic=lambda page: page.get_by_role("region", name="Body").get_by_role("textbox"),
                 by_hand=_write_in_editor),
            Pick("click the button right of Save draft",
                 means="css=nav[aria-label='Actions (footer)'] button.w-dropdown__toggle",
                 semantic=lambda page: page.get_by_role("button", name="More actions")),
            Pick("click Publish", means="css=nav[aria-label='Actions (footer)'] button[name=action-publish]",
                 semantic=lambda page: page.get_by_role("button", name="Publish", exact=True)),
            _sees("Page 'Autumn leaves' created and published."),
        ),
        before=SIGN_IN,
    ),
    Scenario(
        "choose an image for a page, then feature it",
        "pages/3/edit/",
        (
            Pick("verify text below Intro is Bulbs, seeds and the first beds of the year.", reads=True, kind=9,
                 semantic=lambda page: page.get_by_role("textbox", name="Intro").input_value()
                 == "Bulbs, seeds and the first beds of the year."),
            Pick("verify text below Intro is Keep blades sharp and handles dry.", reads=False,
                 semantic=lambda page: page.get_by_role("textbox", name="Intro").input_value()
                 == "Keep blades sharp and handles dry."),
            Pick("click Choose an image", means="css=#id_hero_image-chooser button.chooser__choose-button",
                 by_hand=_click_then_wait_for(".modal a[title='Blue pond']"),
                 semantic=lambda page: page.get_by_role("button", name="Choose an image")),
            Pick("click Blue pond", means="css=.modal a[title='Blue pond']",
                 by_hand=_click_then_wait_for("#id_hero_image-title:text-is('Blue pond')"),
                 semantic=lambda page: page.get_by_role("link", name="Blue pond")),
            Pick("verify text below Hero image is Blue pond", reads=True, kind=4,
                 semantic=lambda page: _hero_image(page).get_by_text("Blue pond").is_visible()),
            Pick("click the ⋯ button next to Blue pond", kind=3,
                 means="css=#id_hero_image-chooser button.w-dropdown__toggle",
                 semantic=lambda page: _hero_image(page).get_by_role("button", name="Actions")),
            Pick("click Change image", by_hand=_click_then_wait_for(".modal a[title='Red tulips']"),
                 means="css=button[data-chooser-action-choose][aria-describedby=id_hero_image-title]",
                 semantic=lambda page: page.get_by_role("button", name="Change image")),
            Pick("click Red tulips", means="css=.modal a[title='Red tulips']",
                 by_hand=_click_then_wait_for("#id_hero_image-title:text-is('Red tulips')"),
                 semantic=lambda page: page.get_by_role("link", name="Red tulips")),
            Pick("click Promote tab", means="css=[role=tab]:text-is('Promote')",
                 semantic=lambda page: page.get_by_role("tab", name="Promote")),
            Pick("click Featured on the home page checkbox", means="css=#id_featured",
                 semantic=lambda page: page.get_by_role("checkbox", name="Featured on the home page")),
            # The label reads "Slug*": the asterisk marks a required field.
            Pick("verify text below Slug is spring-planting", reads=True, kind=4,
                 semantic=lambda page: page.get_by_label("Slug").input_value() == "spring-planting"),
            Pick("click Save draft", means="css=nav[aria-label='Actions (footer)'] button.action-save",
                 semantic=lambda page: page.get_by_role("button", name="Save draft")),
            _sees("Page 'Spring planting' has been updated."),
        ),
        before=SIGN_IN,
    ),
    Scenario(
        "list the images, sort them and tag two at once",
        "images/",
        (
            Pick("click List layout", means="css=input[name=layout][value=list]",
                 by_hand=_click_then_wait_for("#listing-results th:has-text('Collection')"),
                 semantic=lambda page: page.get_by_role("radio", name="List layout")),
            # "Oldest" is one of the dropdown's options, hidden while it shows "Newest".
            _sees("Oldest", reads=False, kind=9),
            Pick("select Oldest from the dropdown", means="css=select[name=ordering]", kind=6,
                 by_hand=_click_then_wait_for("#listing-results tbody tr:first-child a:text-is('Red tulips')",
                                              lambda locator: locator.select_option(label="Oldest")),
                 semantic=lambda page: page.get_by_role("combobox", name="Sort by")),
            Pick("verify text below Title is Red tulips", reads=True,
                 semantic=lambda page: _first_in_column(page, "Title", "Red tulips")),
            Pick("click the checkbox left of Blue pond", means="css=input.bulk-action-checkbox[data-object-id='2']",
                 semantic=lambda page: page.get_by_role("row", name="Blue pond").get_by_role("checkbox")),
            Pick("click the checkbox left of Green hedge",
                 means="css=input.bulk-action-checkbox[data-object-id='3']",
                 semantic=lambda page: page.get_by_role("row", name="Green hedge").get_by_role("checkbox")),
            _sees("2 images selected"),
            Pick("click Add tags", means="css=a.bulk-action-btn[href*='add_tags']",
                 semantic=lambda page: page.get_by_role("link", name="Add tags")),
        ),
        before=SIGN_IN,
    ),
    Scenario(
        "sort the documents and delete one",
        "documents/",
        (
            Pick("click Title column header", means="css=thead a[href*='ordering=-title']", kind=6,
                 semantic=lambda page: page.get_by_role("columnheader", name="Title").get_by_role("link")),
            Pick("verify text below Title is Price list", reads=True,
                 semantic=lambda page: _first_in_column(page, "Title", "Price list")),
            Pick("verify text next to Planting guide is planting-guide.txt", reads=True,
                 semantic=lambda page: _in_row(page, "Planting guide", "planting-guide.txt")),
            Pick("verify text next to Price list is planting-guide.txt", reads=False,
                 semantic=lambda page: _in_row(page, "Price list", "planting-guide.txt")),
            Pick("click the checkbox left of Opening hours",
                 means="css=tr:has(#document_3_title) input.bulk-action-checkbox",
                 semantic=lambda page: _row(page, "Opening hours").get_by_role("checkbox")),
            Pick("click Delete", means="css=a.bulk-action-btn[href*='delete']",
                 semantic=lambda page: page.get_by_role("link", name="Delete selected documents")),
            Pick("click Yes, delete", means="css=main form button[type=submit]",
                 semantic=lambda page: page.get_by_role("button", name="Yes, delete")),
            Pick('verify text "Opening hours" is present', reads=False,
                 semantic=lambda page: page.get_by_text("Opening hours").count() > 0),
        ),
        before=SIGN_IN,
    ),
    Scenario(
        "turn the shop's switches in the settings",
        "",
        (
            Pick("click Settings", means="css=aside button:has-text('Settings')",
                 semantic=lambda page: page.get_by_role("button", name="Settings")),
            Pick("click Shop settings", means="css=aside a[href$='/shopsettings/']",
                 semantic=lambda page: page.get_by_role("link", name="Shop settings")),
            # Named right, but the drawn switch covers the input that is clicked.
            Pick("click Open on sundays switch", means="css=#id_open_on_sundays", by_hand=_flip_switch, kind=3,
                 semantic=lambda page: page.get_by_role("checkbox", name="Open on sundays")),
            Pick("click the switch below Show the banner", means="css=#id_show_banner", by_hand=_flip_switch, kind=1,
                 semantic=lambda page: page.get_by_role("checkbox", name="Show the banner")),
            Pick("type Summer sale into Banner text", means="css=#id_banner_text",
                 semantic=lambda page: page.get_by_role("textbox", name="Banner text")),
            Pick("verify text below Phone number is 555-0100", reads=True, kind=9,
                 semantic=lambda page: page.get_by_role("textbox", name="Phone number").input_value() == "555-0100"),
            Pick("verify text below Phone number is 555-0199", reads=False,
                 semantic=lambda page: page.get_by_role("textbox", name="Phone number").input_value() == "555-0199"),
            Pick("click Save", means="css=footer button[type=submit]",
                 semantic=lambda page: page.get_by_role("button", name="Save")),
            _sees("Shop settings updated."),
        ),
        before=SIGN_IN,
    ),
    Scenario(
        "give a user a second group",
        "users/",
        (
            Pick("verify text next to admin is Admin", reads=True, kind=5,
                 semantic=lambda page: _in_row(page, "Ada Admin", "Admin")),
            Pick("verify text next to Nora Green is milo", reads=False,
                 semantic=lambda page: _in_row(page, "Nora Green", "milo")),
            Pick("click the ⋯ button next to Milo Stone", kind=3,
                 means="css=button[aria-label=\"More options for 'milo'\"]",
                 semantic=lambda page: _row(page, "Milo Stone").get_by_role("button")),
            Pick("click Edit", means="css=tr:has(a:text-is('Milo Stone')) .w-dropdown__content a[href$='/edit/3/']",
                 semantic=lambda page: _row(page, "Milo Stone").get_by_role("link", name="Edit", exact=True)),
            Pick("click Roles tab", means="css=[role=tab]:text-is('Roles')",
                 semantic=lambda page: page.get_by_role("tab", name="Roles")),
            Pick("click Editors", means="css=input[name=groups][value='2']", kind=2,
                 semantic=lambda page: page.get_by_label("Editors")),
            Pick("click Save", means="css=footer button[type=submit]",
                 semantic=lambda page: page.get_by_role("button", name="Save")),
            _sees("User 'milo' updated."),
        ),
        before=SIGN_IN,
    ),
    Scenario(
        "search the pages from the dashboard",
        "",
        (
            Pick("type pond into Search all pages", means="css=main #id_q",
                 semantic=lambda page: page.get_by_placeholder("Search all pages…")),
            Pick("press Enter"),
            Pick('verify text "Search the whole site" is visible'),  # the results have come
            Pick("verify text below Pond opening is Garden news", reads=True,
                 semantic=lambda page: _row(page, "Pond opening").get_by_role("link", name="Garden news").is_visible()),
            Pick("verify text below Pond opening is Home", reads=False,
                 semantic=lambda page: _row(page, "Pond opening").get_by_role("link", name="Home").count() > 0),
            Pick("click the ⋯ button next to Pond opening", kind=3,
                 means="css=button[aria-label=\"More options for 'Pond opening'\"]",
                 semantic=lambda page: page.get_by_role("button", name="More options for 'Pond opening'")),
            Pick("click View live", means="css=a[href='/garden-news/pond-opening/']:has-text('View live')",
                 semantic=lambda page: page.get_by_role("link", name="View live")),
            _sees("The new pond opens in May."),
        ),
        before=SIGN_IN,
    ),
]
