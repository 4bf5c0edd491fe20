// The HTML report: one self-contained document (inline styles and script,
// screenshots as data URLs) built from the run's results and the steps the
// agents recorded.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tarnwick/reporter/run.hpp"

namespace tarnwick::reporter {

// One executed step as the report reads it. An empty message or screenshot
// is not shown; a step without a duration shows none.
struct StepView {
    std::string_view instruction;
    std::string_view status;
    std::string_view message;
    std::string_view screenshot;  // Base64 PNG without the data-URL prefix
    std::optional<double> duration;
};

// An earlier attempt of a test that was run again (a rerun): its outcome and
// its own steps. The test's result is its last attempt.
struct AttemptView {
    std::string_view status;
    std::string_view message;
    std::string_view when;
    double duration = 0.0;
    std::span<const StepView> steps;
};

// One recorded test with the steps joined to it by node id.
struct ResultView {
    std::string_view file;
    std::string_view test;
    std::string_view status;
    double duration = 0.0;
    std::span<const StepView> steps;
    std::string_view message;  // the failure message of the result record
    std::string_view when;     // the phase the result came from
    std::span<const AttemptView> attempts;  // earlier attempts, first first
};

inline constexpr std::string_view kPageTitle = "tarnwick \u2014 Test Report";

// The whole document. `elapsed_seconds` is the run time shown in the
// header and the Duration card; `end` says whether the run stopped early.
std::string render_report(std::span<const ResultView> results, double elapsed_seconds,
                          const RunEnd& end = {});

}  // namespace tarnwick::reporter
