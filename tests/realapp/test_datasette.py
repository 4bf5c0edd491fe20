"""The agent on a second real application: Datasette over a small bookshop
database, driven as a new user would write the steps, by what the pages show."""

import pytest

from tarnwick import StepFailed, WebAgent


@pytest.fixture
def agent(datasette_site):
    agent = WebAgent(url=datasette_site, timeout=5)
    yield agent
    agent.close()


def test_browse_sort_facet_and_page_through_a_table(agent):
    agent.run_steps(
        """
        click bookshop
        verify text "Custom SQL query" is visible
        click books
        verify text "24 rows" is present
        # the column header, not the suggested facet of the same name above it
        click the second year link
        verify text "Finn Family Moomintroll" is visible
        click Next page
        verify text "Wild Seed" is visible
        click Next page
        verify text "Fledgling" is visible
        navigate /bookshop/books
        click genre
        # the facet's value; the table's cells saying Fantasy are no links
        click Fantasy
        verify text "5 rows where genre" is present
        """
    )
    assert "genre=Fantasy" in agent.page.url
    assert agent.run("extract text next to A Wizard of Earthsea") == "Ursula Le Guin"
    assert agent.run("extract text next to Tehanu") == "Ursula Le Guin"


def test_filter_rows_then_follow_links_to_an_author_and_a_row(agent):
    agent.run_steps(
        """
        navigate /bookshop/books
        select genre from column
        # the operator list has no label of its own
        select contains from the second dropdown
        type fiction into value
        click Apply
        verify text "10 rows where genre contains" is present
        click Stanislaw Lem
        verify text "Poland" is visible
        navigate /bookshop/books/6
        verify text "Solaris" is visible
        verify text below title is Solaris
        click 2 rows
        verify text "2 rows where book_id = 6" is present
        """
    )
    assert agent.run("extract text below reviewer") == "ann"


def test_a_custom_query_replaces_the_editor_text(agent):
    # The editor is CodeMirror: the text goes in through its clipped capture
    # field and must replace the sample query, not be added before it.
    agent.run_steps(
        """
        navigate /bookshop
        type select title, year from books where year < 1960 order by year into Custom SQL query
        click Run SQL
        verify text "Finn Family Moomintroll" is visible
        """
    )
    assert "order+by+year&" in agent.page.url + "&" and "authors" not in agent.page.url
    assert agent.run("extract text next to Finn Family Moomintroll") == "1948"


def test_a_link_named_like_others_is_found_by_where_it_is(agent):
    # Two links say "year": a suggested facet and, below the line of
    # suggestions ("Suggested facets:", with its colon), the column header.
    # The "View and edit SQL" link's title holds the word too, and is above.
    agent.run("navigate /bookshop/books")
    agent.run("click year below Suggested facets")
    assert agent.page.url.endswith("_sort=year")
    agent.run("verify text \"sorted by year\" is present")
