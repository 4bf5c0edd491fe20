"""Steps in pytest's JUnit XML: each test case lists its steps, in order,
and the file stays well-formed XML whatever the steps say."""

import textwrap
import xml.etree.ElementTree as ET

import pytest

pytest_plugins = ["pytester"]

# Texts that XML must not see raw: markup, quotes, a CDATA end, control
# characters, characters beyond the basic plane; and a lone surrogate.
AWKWARD = ['click "<b>Log in</b>" & go', "type ]]> into x", "press \x00\x1b\x7f", "verify 🐍 is present"]
SURROGATE = "find \ud800 text"


def suite(texts):
    return textwrap.dedent(
        f"""
        def test_login(agent):
            agent._steps += [{{"instruction": t, "status": "passed", "message": "done <ok>"}} for t in {texts!r}]
            agent._steps.append({{"instruction": "click Pay", "status": "failed", "message": 'no button "Pay"'}})

        def test_without_steps(agent):
            pass

        def test_without_agent():
            pass
        """
    )


@pytest.mark.parametrize(
    "workers, texts",
    [
        ([], [*AWKWARD, SURROGATE]),
        (["-n", "2"], AWKWARD),
        # The worker dies shipping the step to the controller (workers.portable
        # hands execnet the surrogate as it is); reported, not this file's.
        pytest.param(["-n", "2"], [SURROGATE], marks=pytest.mark.xfail(strict=True, reason="lone surrogate over xdist")),
    ],
    ids=["one-process", "xdist", "xdist-lone-surrogate"],
)
def test_each_test_case_carries_its_steps(stub_pytester, workers, texts):
    if workers:
        pytest.importorskip("xdist")
    stub_pytester.makepyfile(suite(texts))
    stub_pytester.runpytest("-p", "no:cacheprovider", "--junitxml", "junit.xml", *workers).assert_outcomes(passed=3)
    cases = {case.get("name"): case for case in ET.parse(stub_pytester.path / "junit.xml").iter("testcase")}

    def steps(name):
        return [p.get("value") for p in cases[name].iter("property") if p.get("name") == "tarnwick_step"]

    login = steps("test_login")
    assert len(login) == len(texts) + 1
    assert login[-1] == 'failed: click Pay — no button "Pay"'
    if texts[0] == AWKWARD[0]:
        assert login[0] == 'passed: click "<b>Log in</b>" & go — done <ok>'
        assert "🐍" in login[3] and "\x00" not in "".join(login)
    assert steps("test_without_steps") == [] and steps("test_without_agent") == []


def test_without_junit_xml_no_step_properties(stub_pytester):
    stub_pytester.makepyfile(suite(AWKWARD))
    reprec = stub_pytester.inline_run("-p", "no:cacheprovider")
    reprec.assertoutcome(passed=3)
    assert all(not r.user_properties for r in reprec.getreports("pytest_runtest_logreport"))
