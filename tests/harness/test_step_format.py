"""The step file format, read without pytest: tests, the set-up block, tags,
and every format problem with its line."""

import textwrap

import pytest

from tarnwick.harness import stepformat
from tarnwick.harness.stepformat import StepLine


def parse(text):
    return stepformat.parse(textwrap.dedent(text))


def test_a_well_formed_file():
    content = parse(
        """\
        # The cart.
        Before each test:
            navigate /
        \t  type bob into "Username"

        @slow @smoke
          # a comment between tags and name is fine
        Add two items:
            click second "Add to cart" button

            verify text next to "Cart" is 2:

        Empty cart  :
        \tclick Empty cart
        """
    )
    assert content.errors == []
    assert content.setup == [StepLine(3, "navigate /"), StepLine(4, 'type bob into "Username"')]
    assert [(t.name, t.line, t.tags) for t in content.tests] == [
        ("Add two items", 8, ("slow", "smoke")),
        ("Empty cart", 13, ()),
    ]
    # A step may end in ':' itself; its indentation says it is a step.
    assert content.tests[0].steps == [
        StepLine(9, 'click second "Add to cart" button'),
        StepLine(11, 'verify text next to "Cart" is 2:'),
    ]
    assert content.tests[1].steps == [StepLine(14, "click Empty cart")]


def test_lines_are_counted_at_line_feeds_only():
    content = stepformat.parse("A:\r\n  click a\u2028b\r\n  click c\n")
    assert content.tests[0].steps == [StepLine(2, "click a\u2028b"), StepLine(3, "click c")]


def test_an_empty_file_has_no_tests():
    assert stepformat.parse("") == stepformat.StepFile()
    assert stepformat.parse("# only a comment\n\n").tests == []


@pytest.mark.parametrize(
    "text, errors",
    [
        ("  click Login\n", [(1, "step 'click Login' is outside a test")]),
        ("Login\n  click Login\n",
         [(1, "'Login' is neither a test name ending in ':'"), (2, "is outside a test")]),
        ("A:\nclick x\n  click y\n", [(2, "'click x' is neither a test name")]),
        ("A:\n\nB:\n  click b\n", [(1, "'A' has no steps")]),
        ("A:\n  click a\nB:\n", [(3, "'B' has no steps")]),
        (":\n  click a\n", [(1, "a test needs a name before the ':'")]),
        ("A:\n  click a\nA:\n  click b\n", [(3, "test name 'A' is already used at line 1")]),
        ("A::B:\n  click a\n", [(1, "holds '::'")]),
        ("Total [tax]:\n  click a\n", [(1, "holds '['")]),
        ("@slow\n", [(1, "tags must stand right above a test name")]),
        ("A:\n  click a\n@slow\n  click b\n", [(3, "tags must stand right above a test name")]),
        ("@slow-test\nA:\n  click a\n", [(1, "tag '@slow-test' is not '@' followed by a marker name")]),
        ("@ slow\nA:\n  click a\n", [(1, "tag '@' is not"), (1, "tag 'slow' is not")]),
        ("@slow\nBefore each test:\n  navigate /\n", [(1, "tags apply to tests, not to 'Before each test'")]),
        ("A:\n  click a\nbefore each TEST:\n  navigate /\n",
         [(3, "'Before each test' must come before the first test")]),
        ("Before each test:\n  navigate /\nBefore each test:\n  navigate /x\n",
         [(3, "a second 'Before each test' block (the first is at line 1)")]),
        ("Before each test:\nA:\n  click a\n", [(1, "'Before each test' has no steps")]),
    ],
)
def test_format_errors_name_their_line(text, errors):
    found = stepformat.parse(text).errors
    assert [line for line, _ in found] == [line for line, _ in errors]
    for (_, message), (_, expected) in zip(found, errors):
        assert expected in message


def test_every_error_is_reported_and_the_rest_still_read():
    content = parse(
        """\
        stray line
        A:
            click a
        A:
            click b
        B:
        @bad-tag
        C:
            click c
        """
    )
    assert [line for line, _ in content.errors] == [1, 4, 6, 7]
    # Every heading is kept, so that its steps can still be checked.
    assert [t.name for t in content.tests] == ["A", "A", "B", "C"]
    assert content.tests[0].steps == [StepLine(3, "click a")]


@pytest.mark.parametrize(
    "name, collected",
    [("test_cart.steps", True), ("cart_test.steps", True), ("cart.steps", False),
     ("test_cart.txt", False), ("test_cart.steps.bak", False)],
)
def test_which_files_are_step_files(name, collected):
    assert stepformat.is_step_file_name(name) is collected


@pytest.mark.parametrize(
    "make, reason",
    [
        (lambda d: d / "missing.steps", "No such file or directory"),
        (lambda d: d, "Is a directory"),
        (lambda d: (d / "latin1.steps").write_bytes(b"A:\n  click Caf\xe9\n") and d / "latin1.steps",
         "not UTF-8 text (byte 14)"),
    ],
)
def test_unreadable_files(tmp_path, make, reason):
    path = make(tmp_path)
    with pytest.raises(stepformat.UnreadableFile) as error:
        stepformat.read_text(str(path))
    assert str(error.value).startswith(f"{path}: ") and reason in str(error.value)


def test_a_byte_order_mark_is_not_part_of_the_first_line(tmp_path):
    path = tmp_path / "test_bom.steps"
    path.write_bytes("\ufeffA:\n  click a\n".encode("utf-8"))
    assert stepformat.parse(stepformat.read_text(str(path))).tests[0].name == "A"
