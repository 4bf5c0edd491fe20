"""The agent's resolution policy: which level answers, kind words, ordinals,
names that look like phrases — each shown on a small page."""

import pytest

from tarnwick import StepFailed


@pytest.fixture
def on_page(open_agent):
    """on_page(html) -> an agent on that page; clicks write into #result."""

    def open_(html, **options):
        agent = open_agent(**options)
        agent.page.set_content(
            html
            + "<p id=result></p><script>document.body.addEventListener('click', e => {"
            "  if (e.target.id !== 'result') document.getElementById('result').textContent = e.target.id })"
            "</script>"
        )
        return agent

    return open_


def clicked(agent):
    return agent.page.inner_text("#result")


@pytest.mark.parametrize(
    "html, step, target, level",
    [
        # A kind word prefers that kind among equally good matches.
        ('<input id=field type=search> <button id=btn>Search</button>', "click Search button", "btn", "text"),
        ('<button id=btn>Search</button> <input id=field type=search>', "click Search field", "field", "text"),
        # ... but never filters: a link styled as a button is the Help there is.
        ('<a id=help href=#h class=btn>Help</a>', "click Help button", "help", "text"),
        # Ordinals count among the matches, in reading order.
        ("<button id=a>Edit</button><button id=b>Edit</button>", "click the second Edit button", "b", "layout"),
        ("<button id=a>Edit</button><button id=b>Edit</button>", "click second Edit", "b", "layout"),
        # A quoted name is a name, even when its first word is an ordinal.
        ('<button id=a>Hand</button><button id=b>Second Hand</button>', 'click "Second Hand"', "b", "text"),
        # Words that read like a relation are a name when an element bears it.
        ('<a id=near href=#n>Nearby stores</a> <a id=o href=#o>Stores</a>', "click Nearby stores", "near", "text"),
        ('<h3>Next steps</h3><button id=n>Next to last</button>', "click Next to last", "n", "text"),
        # Relations: the anchor's own row, not the neighbouring one.
        (
            "<table><tr><td>Ann</td><td><button id=a>Delete</button></td></tr>"
            "<tr><td>Bob</td><td><button id=b>Delete</button></td></tr></table>",
            "click Delete button next to Bob",
            "b",
            "layout",
        ),
        # A control named only by a title or a wrapping label, or a summary.
        ('<span id=x title="Close panel" style="cursor:default">x</span>', "click Close panel", "x", "accessible"),
        ("<details><summary id=s>More</summary>…</details>", "click More", "s", "accessible"),
    ],
)
def test_which_element_a_click_means(on_page, html, step, target, level):
    agent = on_page(html)
    agent.run(step)
    assert clicked(agent) == target
    assert agent._steps[-1]["level"] == level


def test_an_ordinal_beyond_the_matches_is_not_found(on_page):
    agent = on_page("<button id=a>Edit</button><button id=b>Edit</button>", timeout=0.2)
    with pytest.raises(StepFailed, match="no element matches"):
        agent.run("click the third Edit button")
    assert clicked(agent) == ""


def test_a_name_shared_by_several_elements_is_not_guessed_by_the_browser_lookup(on_page):
    # Neither level finds "Close" (title only); the browser finds two: no choice.
    agent = on_page('<span id=a title="Close">x</span><span id=b title="Close">y</span>', timeout=0.2)
    with pytest.raises(StepFailed, match='no element matches "Close"'):
        agent.run("click Close")


def test_kind_word_reaches_the_browser_lookup(on_page):
    agent = on_page(
        '<label><input id=c type=checkbox> Remember me</label> <a id=l href=#r>Remember me</a>'
    )
    agent.run("click Remember me checkbox")
    assert agent.page.is_checked("#c")


@pytest.mark.parametrize(
    "html, step",
    [
        # Two links bear the name; a title that merely contains it must not
        # settle which (the lookups stop at the first that finds several).
        (
            '<a id=sql href=#s title="select title, year from books">Edit SQL</a>'
            "<a id=a href=#a>year</a> <a id=b href=#b>year</a><h3>Orders</h3>",
            "click year below Orders",
        ),
        # The one Delete is above Orders: the relation rules it out.
        ("<a id=up href=#u>Delete</a><h3>Orders</h3><p>none yet</p>", "click Delete below Orders"),
    ],
)
def test_the_browser_lookup_does_not_guess_for_a_relation(on_page, html, step):
    agent = on_page(html, timeout=0.2)
    with pytest.raises(StepFailed, match="no element matches"):
        agent.run(step)
    assert clicked(agent) == ""


def test_the_browser_lookup_answers_a_relation_that_holds(on_page):
    agent = on_page("<h3>Orders</h3><details><summary id=s>More</summary>…</details>")
    agent.run("click More below Orders")
    assert clicked(agent) == "s" and agent._steps[-1]["level"] == "accessible"


# A name may begin with an article, and a label end in a colon.
ANCHORS = (
    "<table><tr><td>A Wizard of Earthsea</td><td>1968</td><td><button id=a>Edit</button></td></tr>"
    "<tr><td>Tehanu</td><td>1990</td><td><button id=b>Edit</button></td></tr>"
    "<tr><td>Total:</td><td>$29.00</td></tr></table>"
    "<div><span>Size:</span> <button id=pick>Pick</button></div>"
)


@pytest.mark.parametrize(
    "step, value",
    [
        ("extract text next to A Wizard of Earthsea", "1968"),
        ("extract text next to the Tehanu", "1990"),  # an article the page does not write
        ("extract text next to Total", "$29.00"),
    ],
)
def test_anchors_as_the_page_writes_them(on_page, step, value):
    assert on_page(ANCHORS).run(step) == value


@pytest.mark.parametrize(
    "step, target",
    [("click Edit next to A Wizard of Earthsea", "a"), ("click Pick button next to Size", "pick")],
)
def test_clicks_beside_anchors_as_the_page_writes_them(on_page, step, target):
    agent = on_page(ANCHORS)
    agent.run(step)
    assert clicked(agent) == target


def test_a_link_is_named_by_its_own_words_before_a_label_from_nearby_text(on_page):
    # The page reader labels the header links with the paragraph above them,
    # which mentions "year": only the link that says year is it.
    agent = on_page(
        '<p>Suggested facets: <a id=g href=#g>genre</a>, <a id=f href=#f>year</a></p>'
        "<table><tr><th><a id=i href=#i>id</a></th><th><a id=y href=#y>year</a></th></tr></table>"
    )
    agent.run("click year below Suggested facets")
    assert clicked(agent) == "y"


# Shapes of the Django admin's change list: a row's checkbox before its name,
# a filter list under a <summary> (no text of the page read), an action
# dropdown named by a wrapping label beside a "select all" box whose label
# also holds the word.
CHANGE_LIST = (
    "<details open><summary>By staff status</summary><ul>"
    "<li><a id=all href=#all>All</a></li><li><a id=yes href=#yes>Yes</a></li></ul></details>"
    "<details open><summary>By active</summary><ul>"
    "<li><a id=all2 href=#all2>All</a></li><li><a id=yes2 href=#yes2>Yes</a></li></ul></details>"
    "<label>Action: <select id=action><option>---------</option><option>Delete selected users</option>"
    "</select></label>"
    "<table><tr><td><input type=checkbox id=toggle aria-label='Select all objects for an action'></td></tr>"
    "<tr><td><input type=checkbox id=cb-ann></td><th><a id=ann href=#ann>ann</a></th></tr>"
    "<tr><td><input type=checkbox id=cb-bob></td><th><a id=bob href=#bob>bob</a></th>"
    "<td><img id=icon alt=True src='data:image/gif;base64,R0lGODlhAQABAAAAACw=' width=10 height=10></td></tr></table>"
)


@pytest.mark.parametrize(
    "step, target",
    [
        # "next to" is beside, on either side: the right first, then the left.
        ("click the checkbox next to bob", "cb-bob"),
        # An anchor the page read keeps no text for is found in the page.
        ("click Yes below By active", "yes2"),
    ],
)
def test_admin_change_list_steps(on_page, step, target):
    agent = on_page(CHANGE_LIST)
    agent.run(step)
    assert clicked(agent) == target


def test_a_field_label_shared_with_another_kind_does_not_end_the_lookups(on_page):
    agent = on_page(CHANGE_LIST)
    agent.run("select Delete selected users from Action")
    assert agent.page.input_value("#action") == "Delete selected users"


@pytest.mark.parametrize(
    "step, message, level",
    [
        # A heading or paragraph the read holds as a text answers at once.
        ('verify "Note for the reader" is present', 'p "Note for the reader" is present', "text"),
        ('verify "note  FOR the Reader" is visible', 'p "Note for the reader" is visible', "text"),
        # Part of a text is no name of it: the browser's lookups answer.
        ('verify "Note for" is present', "the element found by", "accessible"),
        ('verify "Pay" button is present', 'button "Pay" is present', "text"),
        # A hidden text is no text of the read: the browser says it is hidden.
        ('verify "Ships soon" is visible', None, None),
    ],
)
def test_verifying_an_element_that_is_a_plain_text(on_page, step, message, level):
    agent = on_page("<h2>Shipping</h2><p>Note for the reader</p><button>Pay</button><p hidden>Ships soon</p>",
                    timeout=0.5)
    if message is None:
        with pytest.raises(StepFailed):
            agent.run(step)
        return
    agent.run(step)
    assert agent.steps[-1]["message"].startswith(message) and agent.steps[-1]["level"] == level
