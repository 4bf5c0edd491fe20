"""Datasette's bookshop, as a new user reads its screens (see choices.py)."""

from choices import Pick, Scenario
from datasette_site import DatasetteSite as SITE  # noqa: F401

SCENARIOS = [
    Scenario(
        "browse books",
        "/bookshop/books",
        (
            Pick("verify text \"24 rows\" is present", reads=True,
                 semantic=lambda page: page.get_by_text("24 rows").count() > 0),
            Pick("click the second year link", means="css=th.col-year a",
                 semantic=lambda page: page.get_by_role("link", name="year", exact=True).nth(1)),
            Pick("extract text next to Solaris", reads="Stanislaw Lem",
                 semantic=lambda page: page.get_by_role("row").filter(has_text="Solaris").locator("td.col-author_id").inner_text().split()[0] + " " + page.get_by_role("row").filter(has_text="Solaris").locator("td.col-author_id").inner_text().split()[1]),
            Pick("click Next page", means="css=a[href*='_next']",
                 semantic=lambda page: page.get_by_role("link", name="Next page")),
        ),
    ),
]
