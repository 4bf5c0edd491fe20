// How a run ended: completed, or stopped before every collected test ran
// (Ctrl-C, pytest's -x or --maxfail, pytest.exit). A stopped run says so
// in the report's header and lists the tests that never ran.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::reporter {

enum class EndKind { completed, interrupted, stopped };

// "" -> completed, "interrupted", "stopped"; ValueError for anything else.
EndKind end_kind(std::string_view word);

struct RunEnd {
    EndKind kind = EndKind::completed;
    std::string_view detail;                // pytest's reason for a stop, if any
    std::vector<std::string_view> planned;  // node ids collected to run, in order
    std::vector<std::string_view> ran;      // node ids that finished or have a result
    std::vector<std::string_view> running;  // started and never finished
};

struct NotRun {
    std::string_view nodeid;
    bool was_running = false;  // it had started when the run stopped
};

struct Progress {
    std::size_t ran = 0;      // planned tests that ran
    std::size_t planned = 0;  // tests collected to run
    std::vector<NotRun> not_run;  // planned tests that did not run, in planned order
};

Progress progress(const RunEnd& end);

// "Interrupted after 3 of 10 tests", "Stopped after 1 of 4 tests
// (stopping after 1 failures)", "Interrupted before any test ran".
std::string stop_headline(const RunEnd& end, const Progress& p);

}  // namespace tarnwick::reporter
