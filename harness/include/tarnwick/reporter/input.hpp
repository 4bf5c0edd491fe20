// The report's input read from the run's records wherever they live (see
// tarnwick/core/access.hpp): the result records and the steps map of node
// id -> step records. Malformed records raise errors naming their place.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tarnwick/core/access.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/text.hpp"
#include "tarnwick/reporter/render.hpp"

namespace tarnwick::reporter {

struct ReportInput {
    std::vector<ResultView> results;  // their steps are spans into `steps`
    std::vector<StepView> steps;
};

// `steps` may be null (no map). Views stay valid while the access keeps them.
template <class A>
ReportInput read_input(A& a, typename A::Handle results, typename A::Handle steps) {
    using Handle = typename A::Handle;
    read::require_list(a, results, Place("results"));
    if (steps && !a.is_null(steps) && !a.is_map(steps))
        wrong_kind("steps", "a dict", a.type_name(steps));
    const bool have_steps = steps && !a.is_null(steps);

    ReportInput in;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // first step, count
    for (std::size_t i = 0; i < a.list_size(results); ++i) {
        Handle row = a.list_item(results, i);
        const Place at("results", i);
        read::require_map(a, row, at);
        ResultView v;
        v.file = read::required_text_key(a, row, key::file, at);
        v.test = read::required_text_key(a, row, key::test, at);
        v.status = read::required_text_key(a, row, key::status, at);
        v.duration = read::required_number_key(a, row, key::duration, at).as_double();
        Handle nodeid = read::required(a, row, key::nodeid, at);
        std::string_view id = read::text(a, nodeid, at.at(key::nodeid));
        in.results.push_back(v);

        const std::size_t first = in.steps.size();
        if (Handle list = have_steps ? a.item_of(steps, nodeid) : Handle{}) {
            const std::string owner = "steps[" + text::repr(id) + "]";
            read::require_list(a, list, Place(owner));
            for (std::size_t j = 0; j < a.list_size(list); ++j) {
                Handle step = a.list_item(list, j);
                const Place step_at(owner, j);
                read::require_map(a, step, step_at);
                StepView s;
                s.instruction = read::required_text_key(a, step, key::instruction, step_at);
                s.status = read::required_text_key(a, step, key::status, step_at);
                s.message = read::optional_text_key(a, step, key::message, step_at);
                s.screenshot = read::optional_text_key(a, step, key::screenshot, step_at);
                in.steps.push_back(s);
            }
        }
        ranges.emplace_back(first, in.steps.size() - first);
    }
    // Spans are taken only now that the step storage no longer moves.
    for (std::size_t i = 0; i < in.results.size(); ++i)
        in.results[i].steps =
            std::span<const StepView>(in.steps).subspan(ranges[i].first, ranges[i].second);
    return in;
}

}  // namespace tarnwick::reporter
