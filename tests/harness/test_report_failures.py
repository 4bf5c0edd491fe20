"""What the report shows of a failure without opening anything, how it marks
each step, tests that were run again, and a run that stopped early."""

import pytest

from reports import render, result, step

SHOT = "iVBORw0KGgo="


def parsed(report_parser, *args, **kwargs):
    return report_parser(render(*args, **kwargs))[1]


def reason_of(tree):
    """(set-up label, failed step, message, screenshot button) of the only reason row."""
    (row,) = tree.find_all("tr", "reason-row")
    _, cell = row.elements
    when = [e.text for e in cell.find_all("span", "reason-when")]
    failed = [e.text for e in cell.find_all("div", "reason-step")]
    message = [e.text for e in cell.find_all("div", "step-msg")]
    button = [(b.attrs["data-steps"], b.attrs["data-shot"]) for b in cell.find_all("button", "shot-btn")]
    return when, failed, message, button


FAILED_STEP = [
    step("click Cart", message='link "Cart"'),
    step('verify text next to "Total" is $99.00', "failed",
         'expected "$99.00", found "$53.99"', screenshot=SHOT),
    step("click Checkout button", "skipped", "not run: an earlier step failed"),
]


@pytest.mark.parametrize(
    "steps, message, when, expected",
    [
        # The step that failed and what it found, with its screenshot.
        (FAILED_STEP, "StepFailed: verify ...", "call",
         ([], ['\u2717 verify text next to "Total" is $99.00'], ['expected "$99.00", found "$53.99"'],
          [("steps-t.steps-0", "0")])),
        # A test that caught one failure and then failed on another step.
        ([step("click A", "failed", "gone", screenshot=SHOT), step("click B", "error")],
         "KeyError: 'b'", "call", ([], ["\u2717 click B"], ["KeyError: 'b'"], [])),
        # Every step passed; the test's own assertion failed.
        ([step("click A")], "AssertionError: assert '$53.99' == '$99.00'", "call",
         ([], [], ["AssertionError: assert '$53.99' == '$99.00'"], [])),
        # No agent was ever made.
        ([], "RuntimeError: no database", "setup",
         (["error in set-up"], [], ["RuntimeError: no database"], [])),
    ],
    ids=["failed-step", "last-failed-step", "own-assertion", "setup-error"],
)
def test_a_failed_test_shows_its_reason_on_its_own_row(report_parser, steps, message, when, expected):
    nodeid = "t.steps::Pays"
    tree = parsed(report_parser, [result(nodeid, "failed", message=message, when=when)], {nodeid: steps})
    rows = [r.classes[0] for r in tree.find("tbody").elements]
    assert rows[:2] == ["test-row", "reason-row"]
    assert reason_of(tree) == expected


def test_no_reason_row_without_a_failure_or_a_reason(report_parser):
    tree = parsed(report_parser, [result("a.py::ok", "passed"), result("a.py::quiet", "failed"),
                                  result("a.py::skip", "skipped", message="no orders today")])
    assert not tree.find_all("tr", "reason-row")


def test_the_screenshot_button_names_the_failed_steps_picture(report_parser):
    # Earlier pictures (an earlier attempt's, an earlier caught failure's)
    # come first among the steps' pictures; the button counts them.
    nodeid = "t.py::pays"
    steps = [step("click A", "failed", "gone", screenshot="AAAA"), *FAILED_STEP]
    attempts = {nodeid: [{"status": "failed", "duration": 1.0, "message": "m", "when": "call",
                          "steps": [step("click A", "failed", "x", screenshot="BBBB")]}]}
    tree = parsed(report_parser, [result(nodeid, "failed")], {nodeid: steps}, attempts)
    *_, [(steps_id, shot)] = reason_of(tree)
    pictures = [img.attrs["src"] for img in tree.find("tr", id=steps_id).find_all("img")]
    assert pictures[int(shot)] == "data:image/png;base64," + SHOT


def step_rows(tree):
    out = []
    for row in tree.find_all("tr", "step-row"):
        mark, text, duration = row.elements
        (icon,) = mark.elements
        messages = [(m.classes, m.text) for m in text.find_all("div")]
        out.append((icon.classes[1], icon.text, messages, duration.classes, duration.text))
    return out


def test_step_marks_messages_and_durations(report_parser):
    nodeid = "t.py::t"
    steps = [
        step("click Login", "passed", 'button "Log in"', duration=0.4267),
        step("verify Paid is present", "failed", "no text matches", duration=10.5),
        step("click Home", "skipped", "not run: an earlier step failed", duration=0.0),
        step("hover Menu", "error", "boom", duration=None),
    ]
    tree = parsed(report_parser, [result(nodeid, "failed")], {nodeid: steps})
    assert step_rows(tree) == [
        # A passed step's detail is information; a step that did not run is
        # neither passed nor failed, and took no time.
        ("passed", "\u2713", [(["step-msg", "info"], 'button "Log in"')], ["step-dur"], "0.43s"),
        ("failed", "\u2717", [(["step-msg"], "no text matches")], ["step-dur"], "10.50s"),
        ("skipped", "\u25cb", [(["step-msg", "not-run"], "not run: an earlier step failed")], ["step-dur"], ""),
        ("error", "\u2717", [(["step-msg"], "boom")], ["step-dur"], ""),
    ]


@pytest.mark.parametrize("duration, error", [(True, TypeError), ("1s", TypeError), ([1], TypeError)])
def test_a_step_duration_of_the_wrong_kind_is_named(duration, error):
    nodeid = "a.py::t"
    with pytest.raises(error, match=r"steps\['a.py::t'\]\[0\]\['duration'\] must be a number"):
        render([result(nodeid)], {nodeid: [step("click A", duration=duration)]})


def attempt(status="failed", message="", steps=(), duration=1.0, when="call"):
    return {"status": status, "duration": duration, "message": message, "when": when, "steps": list(steps)}


def test_a_test_run_again_is_one_row_with_every_attempt(report_parser):
    flaky, broken, plain = "shop.py::test_pay", "shop.py::test_refund", "shop.py::test_list"
    results = [result(flaky, "passed", 0.5), result(broken, "failed", 0.7, message="AssertionError: no refund"),
               result(plain, "passed")]
    steps = {flaky: [step("click Pay", message='button "Pay"')], broken: [step("click Refund")]}
    attempts = {
        flaky: [attempt(message="StepFailed: click Pay", steps=[
            step("click Pay", "failed", 'no element matches button "Pay"', screenshot=SHOT)])],
        broken: [attempt(message="RuntimeError: no database", when="setup"),
                 attempt(message="AssertionError: no refund", steps=[step("click Refund")])],
    }
    tree = parsed(report_parser, results, steps, attempts)

    rows = tree.find_all("tr", "test-row")
    assert [(r.attrs["data-status"], r.attrs.get("data-reruns")) for r in rows] == [
        ("passed", "1"), ("failed", "2"), ("passed", None)]
    assert [[b.text for b in r.elements[3].elements] for r in rows] == [
        ["passed", "flaky \u00b7 1 rerun"], ["failed", "2 reruns"], ["passed"]]
    assert [c.text for c in tree.find_all("div", "card")][:5] == [
        "Total3", "Passed2", "Failed1", "Skipped0", "Pass Rate67%"]
    assert tree.find("button", "rerun").attrs["onclick"] == "filter('rerun', this)"

    def shown(steps_id):
        out = []
        for row in tree.find("tr", id=steps_id).find_all("tr"):
            if "attempt-row" in row.classes:
                (cell,) = row.elements
                out.append(("attempt", cell.children[0], [m.text for m in cell.find_all("div", "step-msg")]))
            else:
                out.append(("step", row.elements[1].children[0],
                            [m.text for m in row.elements[1].find_all("div", "step-msg")],
                            [i.attrs["src"] for i in row.find_all("img")]))
        return out

    assert shown("steps-shop.py-0") == [
        ("attempt", "Attempt 1 of 2 \u00b7 failed \u00b7 1.00s", []),
        ("step", "click Pay", ['no element matches button "Pay"'], ["data:image/png;base64," + SHOT]),
        ("attempt", "Attempt 2 of 2 \u00b7 passed \u00b7 0.50s", []),
        ("step", "click Pay", ['button "Pay"'], []),
    ]
    # A failure no step explains is said in its attempt's heading.
    assert shown("steps-shop.py-1") == [
        ("attempt", "Attempt 1 of 3 \u00b7 failed \u00b7 1.00s", ["RuntimeError: no database"]),
        ("attempt", "Attempt 2 of 3 \u00b7 failed \u00b7 1.00s", ["AssertionError: no refund"]),
        ("step", "click Refund", [], []),
        ("attempt", "Attempt 3 of 3 \u00b7 failed \u00b7 0.70s", ["AssertionError: no refund"]),
        ("step", "click Refund", [], []),
    ]


def test_the_rerun_filter_only_in_a_run_with_reruns(report_parser):
    tree = parsed(report_parser, [result("a.py::t")])
    assert not tree.find_all("button", "rerun") and not tree.find_all(cls="attempt-row")


def stop(kind="interrupted", detail="", planned=(), ran=(), running=()):
    return {"stop": kind, "detail": detail, "planned": list(planned), "ran": list(ran), "running": list(running)}


@pytest.mark.parametrize(
    "end, headline, never_ran",
    [
        (stop(planned=["a::1", "a::2", "b::1", "b::2"], ran=["a::1"], running=["a::2"]),
         "Interrupted after 1 of 4 tests \u00b7 3 never ran",
         ["a::2 stopped while running", "b::1", "b::2"]),
        (stop("stopped", "stopping after 1 failures", planned=["a::1", "a::2"], ran=["a::1"]),
         "Stopped after 1 of 2 tests (stopping after 1 failures) \u00b7 1 never ran", ["a::2"]),
        (stop("stopped", "<b>1 error</b> during collection"),
         "Stopped before any test ran (<b>1 error</b> during collection)", None),
        (stop("", planned=["a::1", "a::2"], ran=["a::1"]), None, None),
        (None, None, None),
    ],
    ids=["interrupted", "maxfail", "collection", "completed", "no-end"],
)
def test_a_run_that_stopped_early_says_how_far_it_got(report_parser, end, headline, never_ran):
    tree = parsed(report_parser, [result("a::1")], end=end)
    header = tree.find("div", "header")
    lines = [d.text for d in header.find_all("div", "stopped")]
    assert lines == ([headline] if headline else [])
    lists = tree.find_all("div", "never-ran")
    if never_ran is None:
        assert not lists
    else:
        (block,) = lists
        assert block.attrs["id"] == "never-ran" and header.find("a").attrs["href"] == "#never-ran"
        assert [li.text for li in block.find_all("li")] == never_ran
        assert block.find("h2").text == f"{len(never_ran)} test{'s' * (len(never_ran) != 1)} never ran"


def test_an_unknown_end_of_run_is_named():
    with pytest.raises(ValueError, match="unknown end of run 'aborted'"):
        render([], end=stop("aborted"))


@pytest.mark.parametrize(
    "attempts, end, error, match",
    [
        ("x", None, TypeError, "attempts must be a dict, not str"),
        ({"a.py::t": "x"}, None, TypeError, r"attempts\['a.py::t'\] must be a list"),
        ({"a.py::t": [{"duration": 1.0}]}, None, ValueError, r"attempts\['a.py::t'\]\[0\] has no 'status'"),
        ({"a.py::t": [{"status": "failed", "steps": [{"status": "passed"}]}]}, None, ValueError,
         r"attempts\['a.py::t'\]\[0\]\['steps'\]\[0\] has no 'instruction'"),
        (None, "x", TypeError, "end must be a dict, not str"),
        (None, stop(planned=[1]), TypeError, r"end\['planned'\]\[0\] must be str, not int"),
    ],
)
def test_malformed_attempts_and_ends_are_named(attempts, end, error, match):
    with pytest.raises(error, match=match):
        render([result("a.py::t")], attempts=attempts, end=end)
