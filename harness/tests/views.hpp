// Steps and results for the reporter's tests, the fields a test does not
// name left empty.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "tarnwick/reporter/render.hpp"

namespace tarnwick::reporter::testing {

inline StepView step(std::string_view instruction, std::string_view status,
                     std::string_view message = {}, std::string_view screenshot = {},
                     std::optional<double> duration = std::nullopt) {
    StepView s;
    s.instruction = instruction;
    s.status = status;
    s.message = message;
    s.screenshot = screenshot;
    s.duration = duration;
    return s;
}

inline ResultView result(std::string_view file, std::string_view test, std::string_view status,
                         double duration, std::span<const StepView> steps = {}) {
    ResultView r;
    r.file = file;
    r.test = test;
    r.status = status;
    r.duration = duration;
    r.steps = steps;
    return r;
}

}  // namespace tarnwick::reporter::testing
