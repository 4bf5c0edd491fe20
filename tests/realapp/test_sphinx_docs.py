"""The agent on a documentation site built by Sphinx, driven as a reader
of the docs would write the steps."""

from tarnwick import WebAgent


def test_reading_the_docs_and_searching_them(sphinx_docs):
    agent = WebAgent(url=sphinx_docs, timeout=5)
    try:
        agent.run_steps(
            """
            verify text "Harbour documentation" is visible
            click Installation
            verify text next to Python is 3.9
            verify text next to SQLite is 3.31
            # the column under the header, the row beside the label
            verify text below Recommended is 3.12
            # the note's own paragraph, not the next box's title further down
            verify text below Note is "Harbour needs a writable cache folder."
            click Usage
            verify text next to retries is 3
            # a glossary term is a <dt>, which the page read keeps no text for
            verify text below Quay is "A place where ships load and unload."
            # the page writes a typographic apostrophe: quay’s
            verify text below Berth is "A quay's slot for one ship."
            """
        )
        assert agent.run("extract text below Default") == "30"
        agent.run_steps(
            """
            click move
            verify text "Move container" is visible
            type berth into search
            press Enter
            verify text "Search Results" is visible
            click the first link below Search Results
            """
        )
        assert agent.page.url.endswith("usage.html#term-Berth")
    finally:
        agent.close()
