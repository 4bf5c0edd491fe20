"""The demo shop driven from Python: the same steps as in the step files,
with values read back from the page into the test."""

import re


def sign_in(agent):
    agent.run_steps(
        """
        # Every test starts on the sign-in page.
        type standard_user into "Username"
        type secret_sauce into "Password"
        click "Sign in" button
        """
    )


def test_order_number_and_total(agent):
    sign_in(agent)
    agent.run('click the Add to cart button below "Wool Socks"')
    agent.run("click Cart link")
    total = agent.run('extract text right of "Total"')
    assert total == "$14.98"  # $9.99 and $4.99 shipping

    agent.run_steps(
        [
            "click Checkout button",
            'type Grace into "First name"',
            'type Hopper into "Last name"',
            'type grace@example.com into "Email address"',
            'type 1 Harbour Road into "Street and house number"',
            'type 1012 into "Postal code"',
            "type Amsterdam into City",
            "select Netherlands from Country",
            'click "I accept the terms of sale" checkbox',
            "click Place order button",
        ]
    )
    number = agent.run('extract text right of "Order number"')
    assert re.fullmatch(r"TW-\d{4}", number), number
    assert agent.run('extract text right of "Total paid"') == total


def test_search_reports_what_it_found(agent):
    sign_in(agent)
    agent.run('type mug into "Search products"')
    agent.run("press Enter")
    assert agent.run("extract text from Found") == "Found 2 products for mug"
