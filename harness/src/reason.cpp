/*
 * Finds why a test failed by scanning its steps from the last one back, so the last failing step
 * wins, and falls back to the result's own message when no step failed.
 */
#include "tarnwick/reporter/reason.hpp"

namespace tarnwick::reporter {

bool is_not_run(std::string_view step_status) { return step_status == "skipped"; }

std::optional<Reason> failure_reason(std::span<const StepView> steps, std::string_view message) {
    // The `i-- > 0` countdown runs no iteration for an empty span and still visits index 0.
    for (std::size_t i = steps.size(); i-- > 0;) {
        const StepView& s = steps[i];
        if (s.status == "passed" || is_not_run(s.status)) continue;
        return Reason{s.instruction, s.message.empty() ? message : s.message, i,
                      !s.screenshot.empty()};
    }
    if (message.empty()) return std::nullopt;
    return Reason{{}, message, std::nullopt, false};
}

}  // namespace tarnwick::reporter
