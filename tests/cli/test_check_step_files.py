"""`tarnwick check` on step files: format problems and step issues, by file
and line, in line order."""

import json
import pathlib

from tarnwick import cli

DEMO_STEPS = sorted((pathlib.Path(__file__).parents[2] / "examples" / "demo" / "tests").glob("*.steps"))

CART = """\
# The cart.
Before each test:
    navigate /
    tap Login

Add two items:
    click second "Add to cart" button
stray line
    verify text next to Cart is

Add two items:
    wait 1.5
"""


def run(capsys, *args):
    code = cli.main(["check", *map(str, args)])
    out, err = capsys.readouterr()
    return code, out.splitlines(), err


def test_the_demo_step_files_are_clean(capsys):
    assert len(DEMO_STEPS) >= 4
    code, out, err = run(capsys, *DEMO_STEPS)
    assert (code, err) == (0, "")
    assert out == [out[-1]] and out[-1].endswith(f"in {len(DEMO_STEPS)} files: no issues")


def test_format_problems_and_step_issues_in_line_order(capsys, tmp_path):
    path = tmp_path / "test_cart.steps"
    path.write_text(CART, encoding="utf-8")
    code, out, err = run(capsys, path)
    assert code == 1 and err == ""
    located = [line.split(": ", 1) for line in out[:-1]]
    assert [loc for loc, _ in located] == [f"{path}:{n}" for n in (4, 4, 8, 9, 11, 12)]
    messages = [m for _, m in located]
    assert messages[0].startswith("Unknown action 'tap'.")
    assert messages[2].startswith("'stray line' is neither a test name")
    assert messages[3].startswith("Unrecognised instruction: 'verify text next to Cart is'.")
    assert messages[4] == "test name 'Add two items' is already used at line 6"
    # Steps under a heading that is wrong are still checked.
    assert messages[5].startswith("`wait` value must be a number")
    assert out[-1] == "5 steps in 1 file: 4 issues in 3 steps, 2 format errors"


def test_json_marks_format_problems_as_errors(capsys, tmp_path):
    path = tmp_path / "test_cart.steps"
    path.write_text(CART, encoding="utf-8")
    code, out, _ = run(capsys, "--json", path)
    assert code == 1
    records = [json.loads(line) for line in out]
    assert [r["line"] for r in records] == [3, 4, 7, 8, 9, 11, 12]
    assert records[3] == {"file": str(path), "line": 8,
                          "error": "'stray line' is neither a test name ending in ':' nor an indented step"}
    assert records[2]["step"] == 'click second "Add to cart" button'  # without its indentation
    assert records[2]["parsed"]["ordinal"] == 2


def test_other_files_keep_one_step_a_line(capsys, tmp_path):
    # A line ending in ':' is a step like any other outside a .steps file.
    path = tmp_path / "flow.txt"
    path.write_text("Add two items:\nclick Login\n", encoding="utf-8")
    code, out, _ = run(capsys, path)
    assert code == 1
    assert out[0].startswith(f"{path}:1: Unknown action 'add'.")


def test_a_misspelled_action_gets_its_likely_meaning_once(capsys, tmp_path):
    path = tmp_path / "test_login.steps"
    path.write_text("Signs in:\n    clik Log in button\n", encoding="utf-8")
    code, out, _ = run(capsys, path)
    assert code == 1
    assert out[0].startswith(f"{path}:2: Unknown action 'clik'.")
    assert out[1].startswith(f"{path}:2: Unrecognised instruction: 'clik Log in button'.")
    assert out[1].endswith("]; did you mean click?")
    assert sum(line.count("did you mean") for line in out) == 1


AMBIGUOUS = (
    "Ambiguous split \u2014 the step has ' is ' 2 times and splits at the last: "
    "'next to Summary is Search' is 'slow'; quote the expected text to split at another"
)


def test_an_ambiguous_split_is_a_warning_not_an_issue(capsys, tmp_path):
    path = tmp_path / "test_search.steps"
    path.write_text(
        "Searches:\n"
        "    verify text next to Summary is Search is slow\n"
        '    verify text next to "Summary" is "Search is slow"\n',
        encoding="utf-8",
    )
    code, out, _ = run(capsys, path)
    assert code == 0
    assert out == [f"{path}:2: warning: {AMBIGUOUS}", "2 steps in 1 file: no issues, 1 warning"]
    code, out, _ = run(capsys, "--json", path)
    first, second = (json.loads(line) for line in out)
    assert first["warnings"] == [AMBIGUOUS]
    assert "warnings" not in second and second["parsed"]["value"] == "Search is slow"


def test_a_folder_stands_for_its_step_files(capsys, tmp_path):
    files = {
        "test_login.steps": "Signs in:\n    click Log in button\n",
        "checkout/test_cart.steps": "Pays:\n    tap Pay\n",
        "checkout/shared.steps": "Opens:\n    navigate /\n",
        "checkout/notes.txt": "not a step file\n",
        ".cache/test_old.steps": "Old:\n    tap Old\n",
        "__pycache__/test_x.steps": "X:\n    tap X\n",
    }
    for name, text in files.items():
        (tmp_path / name).parent.mkdir(parents=True, exist_ok=True)
        (tmp_path / name).write_text(text, encoding="utf-8")
    code, out, err = run(capsys, tmp_path)
    assert (code, err) == (1, "")
    assert out[0].startswith(f"{tmp_path / 'checkout' / 'test_cart.steps'}:2: Unknown action 'tap'.")
    assert out[-1] == "3 steps in 3 files: 2 issues in 1 step"


def test_a_folder_without_step_files(capsys, tmp_path):
    (tmp_path / "steps.txt").write_text("click Login\n", encoding="utf-8")
    code, out, err = run(capsys, tmp_path)
    assert code == 2 and out == []
    assert err == f"tarnwick: cannot read {tmp_path}: no step files (*.steps) in this folder\n"
    # Beside a readable file, the files read are still summed up.
    code, out, err = run(capsys, tmp_path, tmp_path / "steps.txt")
    assert code == 2 and out == ["1 step in 1 file: no issues"] and err
