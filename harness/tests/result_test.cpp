/*
 * Checks how runner phase reports become records: which phases are kept, how a node id splits into
 * file and test, which status is chosen, the last line of a message, the key order of a record,
 * and a rerun report turning into an attempt. FakeReport plays the runner's report with fixed
 * answers. Only its phase, flags and crash message are settable, so each case states just the
 * fields it tests.
 */
#include "tarnwick/reporter/result.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace rep = tarnwick::reporter;

// Only a call phase, or a set-up that failed, is recorded. Teardown is never recorded, even when
// it failed, and phase names match case-sensitively, so "Call" is dropped.
TEST(ReporterResult, RecordsCallPhasesAndFailedSetupsOnly) {
    struct Case {
        const char* when;
        bool failed;
        bool recorded;
    };
    const Case cases[] = {
        {"call", false, true},   {"call", true, true},      {"setup", true, true},
        {"setup", false, false}, {"teardown", true, false}, {"teardown", false, false},
        {"", false, false},      {"Call", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rep::is_recorded(c.when, c.failed), c.recorded)
            << c.when << " failed=" << c.failed;
}

// The split is made at the first "::" only: "a.py:::b" leaves ":b" as the test, and "t[x::y]"
// keeps its inner separator. A node id with no separator is all file, with an empty test.
TEST(ReporterResult, SplitsNodeIdAtTheFirstSeparator) {
    struct Case {
        const char* nodeid;
        const char* file;
        const char* test;
    };
    const Case cases[] = {
        {"pkg/test_x.py::TestA::test_b", "pkg/test_x.py", "TestA::test_b"},
        {"tests/test_login.py::test_ok[chrome]", "tests/test_login.py", "test_ok[chrome]"},
        {"test_x.py", "test_x.py", ""},
        {"a.py::", "a.py", ""},
        {"a.py:::b", "a.py", ":b"},
        {"a.py::t[x::y]", "a.py", "t[x::y]"},
    };
    for (const Case& c : cases) {
        auto parts = rep::split_nodeid(c.nodeid);
        EXPECT_EQ(parts.file, c.file) << c.nodeid;
        EXPECT_EQ(parts.test, c.test) << c.nodeid;
    }
}

// Passed wins when both flags are set; with neither set the status is skipped.
TEST(ReporterResult, StatusPrefersPassedThenFailed) {
    EXPECT_EQ(rep::status_of(true, false), "passed");
    EXPECT_EQ(rep::status_of(true, true), "passed");
    EXPECT_EQ(rep::status_of(false, true), "failed");
    EXPECT_EQ(rep::status_of(false, false), "skipped");
}

// The whole text is trimmed before its last line is taken, so trailing blank lines go but the
// indent of an inner last line stays.
TEST(ReporterResult, LastLineOfTrimmedText) {
    EXPECT_EQ(rep::last_line("Traceback\n  frame\nE   boom\n\n  \n"), "E   boom");
    EXPECT_EQ(rep::last_line("first\n    indented last\n\n"), "    indented last");
    EXPECT_EQ(rep::last_line("  single  "), "single");
    EXPECT_EQ(rep::last_line(""), "");
    // Python's whitespace set: NBSP trims, and a lone CR is not a line feed.
    EXPECT_EQ(rep::last_line("a\nb\r c\u00a0"), "b\r c");
}

// Keys come back in this fixed order whatever the status, and duration stays a real number rather
// than text.
TEST(ReporterResult, RecordKeysInFixedOrder) {
    tarnwick::Map r = rep::make_result("a.py::T::t", "failed", 0.25, "boom", "setup");
    std::vector<std::string> keys;
    for (const auto& e : r) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"nodeid", "file", "test", "status", "duration",
                                              "message", "when"}));
    EXPECT_EQ(r.find("file")->as_text(), "a.py");
    EXPECT_EQ(r.find("test")->as_text(), "T::t");
    EXPECT_TRUE(r.find("duration")->is_real());
    EXPECT_EQ(r.find("duration")->as_real(), 0.25);
    EXPECT_EQ(r.find("message")->as_text(), "boom");
    EXPECT_EQ(r.find("when")->as_text(), "setup");
}

namespace {

// A phase report as the runner hands it over, answered from fields.
struct FakeReport final : rep::PhaseReport {
    std::string phase = "call";
    bool is_failed = false, is_passed = false, is_rerun = false;
    std::optional<std::string> crash;

    std::optional<std::string> when() override { return phase; }
    bool failed() override { return is_failed; }
    std::optional<double> duration() override { return 1.5; }
    std::string nodeid() override { return "a.py::t"; }
    bool passed() override { return is_passed; }
    bool rerun() override { return is_rerun; }
    bool has_longrepr() override { return true; }
    bool longrepr_truthy() override { return true; }
    // crash is empty unless a case sets it, so only the rerun case supplies a crash message.
    std::optional<std::string> crash_message() override { return crash; }
    std::string longrepr_text() override { return "Traceback\nE   boom"; }
};

}  // namespace

// A rerun report is not collected as a result. collect_attempt turns it into a failed attempt that
// takes its message from the crash text, along with the report's duration and phase. A passed
// report goes the other way: it is a result and not an attempt.
TEST(ReporterResult, ARerunReportIsAFailedAttemptNotAResult) {
    // A rerun report is neither passed nor failed: once read as a skip.
    FakeReport rerun;
    rerun.is_rerun = true;
    rerun.crash = "AssertionError: expected $99.00";
    EXPECT_FALSE(rep::collect(rerun));
    std::optional<tarnwick::Map> attempt = rep::collect_attempt(rerun);
    ASSERT_TRUE(attempt);
    EXPECT_EQ(attempt->find("status")->as_text(), "failed");
    EXPECT_EQ(attempt->find("message")->as_text(), "AssertionError: expected $99.00");
    EXPECT_EQ(attempt->find("duration")->as_real(), 1.5);
    EXPECT_EQ(attempt->find("when")->as_text(), "call");

    FakeReport passed;
    passed.is_passed = true;
    EXPECT_FALSE(rep::collect_attempt(passed));
    EXPECT_TRUE(rep::collect(passed));
}
