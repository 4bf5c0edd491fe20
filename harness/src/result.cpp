/*
 * Decides how one phase report becomes a result record or an attempt record, asking a PhaseReport
 * its questions in a fixed order. It also holds the small rules those records use: which phases
 * count, how a node id splits into file and test, the status word, and the failure message.
 * make_result and collect_attempt fix the key order of the Maps they return.
 */
#include "tarnwick/reporter/result.hpp"

#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/text.hpp"

namespace tarnwick::reporter {

bool is_recorded(std::string_view when, bool failed) {
    // A failed setup is recorded; a passing or skipped setup and every teardown are not.
    return when == "call" || (when == "setup" && failed);
}

NodeIdParts split_nodeid(std::string_view nodeid) {
    // Splits at the first "::": "t/a.py::C::test_x" gives file "t/a.py" and test "C::test_x".
    // Without "::" the test part is empty.
    std::size_t sep = nodeid.find("::");
    if (sep == std::string_view::npos) return {nodeid, {}};
    return {nodeid.substr(0, sep), nodeid.substr(sep + 2)};
}

std::string_view status_of(bool passed, bool failed) {
    // passed is checked first, and a report that is neither passed nor failed reads as skipped.
    if (passed) return "passed";
    if (failed) return "failed";
    return "skipped";
}

std::string_view last_line(std::string_view text) {
    // The text is trimmed as a whole, so for "Trace\n    Error: x\n" the result is "    Error: x",
    // with that line's own indent kept.
    std::string_view trimmed = text::strip(text);
    std::size_t nl = trimmed.rfind('\n');
    return nl == std::string_view::npos ? trimmed : trimmed.substr(nl + 1);
}

Map make_result(std::string_view nodeid, std::string_view status, double duration,
                std::string message, std::string_view when) {
    NodeIdParts parts = split_nodeid(nodeid);
    Map record;
    record.reserve(7);
    record.append(std::string(key::nodeid), Value(nodeid));
    record.append(std::string(key::file), Value(parts.file));
    record.append(std::string(key::test), Value(parts.test));
    record.append(std::string(key::status), Value(status));
    record.append(std::string(key::duration), Value(duration));
    record.append(std::string(key::message), Value(std::move(message)));
    record.append(std::string(key::when), Value(when));
    return record;
}

std::string failure_message(PhaseReport& report) {
    // A None long representation gives an empty message even for a failed result.
    if (!report.has_longrepr()) return {};
    if (std::optional<std::string> crash = report.crash_message()) return std::move(*crash);
    return std::string(last_line(report.longrepr_text()));
}

std::optional<Map> collect(PhaseReport& report) {
    std::optional<std::string> when = report.when();
    // A rerun report yields no result even in the call phase; collect_attempt records it instead.
    if (!when || report.rerun()) return std::nullopt;
    const bool failed = report.failed();
    if (!is_recorded(*when, failed)) return std::nullopt;
    const double duration = report.duration().value_or(0.0);
    const std::string nodeid = report.nodeid();
    const std::string_view status = status_of(report.passed(), failed);
    std::string message;
    // A skipped result takes the whole long representation text, and only when it is truthy. A
    // passed result always has an empty message.
    if (status == "failed")
        message = failure_message(report);
    else if (status == "skipped" && report.longrepr_truthy())
        message = report.longrepr_text();
    return make_result(nodeid, status, duration, std::move(message), *when);
}

std::optional<Map> collect_attempt(PhaseReport& report) {
    if (!report.rerun()) return std::nullopt;
    Map record;
    record.reserve(4);
    record.append(std::string(key::status), Value("failed"));
    record.append(std::string(key::duration), Value(report.duration().value_or(0.0)));
    record.append(std::string(key::message), Value(failure_message(report)));
    // A "when" that is not text is recorded as an empty string.
    record.append(std::string(key::when), Value(report.when().value_or(std::string())));
    return record;
}

}  // namespace tarnwick::reporter
