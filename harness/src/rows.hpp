// The report's file groups: a header with counts, then a table with one row
// per test, the reason of a failed test, and its steps (every attempt's).
#pragma once

#include <vector>

#include "tarnwick/reporter/render.hpp"
#include "writer.hpp"

namespace tarnwick::reporter {

struct Counts {
    std::size_t passed = 0, failed = 0, skipped = 0;

    void add(std::string_view status) {
        passed += status == "passed";
        failed += status == "failed";
        skipped += status == "skipped";
    }
};

void write_group(Writer& w, const std::vector<const ResultView*>& records);

}  // namespace tarnwick::reporter
