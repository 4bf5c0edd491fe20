// Result collection: how one phase report of the test runner becomes (or
// does not become) a result record. The binding reads the report object;
// the rules live here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tarnwick/core/value.hpp"

namespace tarnwick::reporter {

// Only the call phase, or a set-up phase that failed, yields a record: a
// test has at most one, skip markers (skipped set-up) leave none, and a
// teardown failure never changes a test's outcome in the report.
bool is_recorded(std::string_view when, bool failed);

struct NodeIdParts {
    std::string_view file;  // up to the first "::" (all of it when there is none)
    std::string_view test;  // the rest, further "::" kept
};
NodeIdParts split_nodeid(std::string_view nodeid);

// "passed", "failed" or "skipped", tested in that order.
std::string_view status_of(bool passed, bool failed);

// Message of a long representation without a usable crash point: the last
// line of the trimmed text, that line's own leading spaces kept.
std::string_view last_line(std::string_view text);

// What collection asks of one phase report of the test runner, in the order
// it asks. A binding answers from the runner's report object.
class PhaseReport {
  public:
    virtual ~PhaseReport() = default;
    virtual std::optional<std::string> when() = 0;  // nullopt: not a text (a phase we do not know)
    virtual bool failed() = 0;
    virtual std::optional<double> duration() = 0;  // nullopt: the report has none
    virtual std::string nodeid() = 0;
    virtual bool passed() = 0;
    // A failed attempt that will be run again (pytest-rerunfailures marks
    // its report with the outcome "rerun").
    virtual bool rerun() = 0;
    // The long representation of the outcome.
    virtual bool has_longrepr() = 0;  // it is not null
    virtual bool longrepr_truthy() = 0;
    virtual std::optional<std::string> crash_message() = 0;  // nullopt: no crash point
    virtual std::string longrepr_text() = 0;
};

// The failure message: the crash point's message, else the last line of the
// long representation's text; empty without one.
std::string failure_message(PhaseReport& report);

// The result record of a phase report, or nullopt for a phase not recorded.
// A rerun report is no result: the test's result is its last attempt.
std::optional<Map> collect(PhaseReport& report);

// The record of a failed attempt from its rerun report: status "failed",
// duration, message, when; nullopt for any other report.
std::optional<Map> collect_attempt(PhaseReport& report);

// The result record, keys in the order readers rely on:
// nodeid, file, test, status, duration, message, when.
Map make_result(std::string_view nodeid, std::string_view status, double duration,
                std::string message, std::string_view when);

}  // namespace tarnwick::reporter
