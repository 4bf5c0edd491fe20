// Why a test failed, as the report shows it on the test's own row, without
// opening anything.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "tarnwick/reporter/render.hpp"

namespace tarnwick::reporter {

struct Reason {
    std::string_view step;     // the failed step's instruction; empty for the test's own failure
    std::string_view message;  // that step's message, else the result's
    std::optional<std::size_t> step_index;  // the failed step's position among the steps
    bool screenshot = false;                // the failed step has a screenshot
};

// A step that failed (any status but "passed" and "skipped") counts as
// the test's reason; of several, the last, which ended the test. Without
// one, the result's own message. nullopt when there is nothing to say.
std::optional<Reason> failure_reason(std::span<const StepView> steps, std::string_view message);

// Steps not run (status "skipped") are shown as such, not as failures.
bool is_not_run(std::string_view step_status);

}  // namespace tarnwick::reporter
