"""The agent on a real application it was not written for: the Django admin,
driven as a new user would write the steps, by what the pages show."""

import pytest

from tarnwick import WebAgent

from django_site import ADMIN_PASSWORD, ADMIN_USER


@pytest.fixture
def admin(django_admin):
    """An agent signed in to the admin."""
    agent = WebAgent(url=django_admin, timeout=5)
    try:
        agent.run_steps(
            f"""
            type {ADMIN_USER} into Username
            type {ADMIN_PASSWORD} into Password
            click Log in button
            verify text "Site administration" is visible
            """
        )
        yield agent
    finally:
        agent.close()


def test_a_user_is_added_found_and_deleted(admin):
    admin.run_steps(
        """
        click Users
        click Add user
        type alice into Username
        type pw-Alice-12345 into Password
        type pw-Alice-12345 into Password confirmation
        click Save button
        verify text "was added successfully" is present
        type alice@example.test into Email address
        click Staff status checkbox
        click Save and continue editing
        click Users
        # the search box is labelled by a magnifier image whose alt is Search;
        # the menu's filter field has type=search
        type alice into search
        press Enter
        verify text "1 result" is present
        # the link, not the search box that now holds "alice"
        click alice
        click Delete
        verify text "Are you sure you want to delete" is visible
        # the page writes a typographic apostrophe: I’m
        click Yes, I'm sure
        verify text "was deleted successfully" is present
        click Groups
        click Add group
        type Editors into Name
        # the permission picker's filter, not the menu's (whose id is nav-filter)
        type view into Filter
        """
    )
    assert admin.page.input_value("#id_permissions_input") == "view"
    admin.run_steps(["click Save", 'verify text "was added successfully" is present', "click Log out"])
    levels = [s["level"] for s in admin._steps if s["level"]]
    assert levels.count("text") > levels.count("accessible")


def test_the_change_list_filtered_and_a_row_deleted_by_the_action(admin):
    admin.run_steps(
        """
        # the Add link on the Users row of the dashboard
        click Add next to Users
        type bob into Username
        type pw-Bob-123456 into Password
        type pw-Bob-123456 into Password confirmation
        click Save
        click Users
        # the filter's heading is a <summary>, which the page read keeps no text for
        click No below By staff status
        verify text "bob" is visible
        click All below By staff status
        # the row's checkbox stands before the name
        click the checkbox next to bob
        # the dropdown is named by a wrapping label; the select-all box's label says "action" too
        select Delete selected users from Action
        click Go
        verify text "Are you sure" is visible
        click Yes, I'm sure
        verify text "Successfully deleted 1 user" is present
        """
    )
