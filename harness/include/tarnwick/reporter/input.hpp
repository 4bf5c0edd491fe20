// The report's input read from the run's records wherever they live (see
// tarnwick/core/access.hpp): the result records, the steps map of node id
// -> step records, the earlier attempts of tests that were run again (node
// id -> attempt records, each with its own steps) and how the run ended.
// Malformed records raise errors naming their place.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tarnwick/core/access.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/text.hpp"
#include "tarnwick/reporter/render.hpp"
#include "tarnwick/reporter/run.hpp"

namespace tarnwick::reporter {

struct ReportInput {
    std::vector<ResultView> results;  // their steps and attempts are spans into the storage below
    std::vector<AttemptView> attempts;
    std::vector<StepView> steps;
    RunEnd end;
};

namespace input_detail {

using Range = std::pair<std::size_t, std::size_t>;  // first, count

// A null or absent value reads as "none".
template <class A>
bool given(A& a, typename A::Handle h) {
    return h && !a.is_null(h);
}

template <class A>
void require_map_or_none(A& a, typename A::Handle h, std::string_view name) {
    if (given(a, h) && !a.is_map(h)) wrong_kind(name, "a dict", a.type_name(h));
}

template <class A>
StepView read_step(A& a, typename A::Handle step, const Place& at) {
    read::require_map(a, step, at);
    StepView s;
    s.instruction = read::required_text_key(a, step, key::instruction, at);
    s.status = read::required_text_key(a, step, key::status, at);
    s.message = read::optional_text_key(a, step, key::message, at);
    s.screenshot = read::optional_text_key(a, step, key::screenshot, at);
    typename A::Handle d = a.item(step, key::duration);
    if (given(a, d)) s.duration = read::number(a, d, at.at(key::duration)).as_double();
    return s;
}

// Appends the step records of `list` (which must be a list) to `out`.
template <class A>
Range read_steps(A& a, typename A::Handle list, const std::string& owner,
                 std::vector<StepView>& out) {
    read::require_list(a, list, Place(owner));
    const std::size_t first = out.size();
    for (std::size_t j = 0; j < a.list_size(list); ++j)
        out.push_back(read_step(a, a.list_item(list, j), Place(owner, j)));
    return {first, out.size() - first};
}

// One earlier attempt into `out`, its steps appended to `steps`; returns their range.
template <class A>
Range read_attempt(A& a, typename A::Handle record, const Place& at, AttemptView& out,
                   std::vector<StepView>& steps) {
    read::require_map(a, record, at);
    out.status = read::required_text_key(a, record, key::status, at);
    out.message = read::optional_text_key(a, record, key::message, at);
    out.when = read::optional_text_key(a, record, key::when, at);
    if (std::optional<Number> d = read::optional_number_key(a, record, key::duration, at))
        out.duration = d->as_double();
    typename A::Handle list = a.item(record, key::steps);
    if (!given(a, list)) return {steps.size(), 0};
    return read_steps(a, list, at.at(key::steps).str(), steps);
}

template <class A>
std::vector<std::string_view> read_ids(A& a, typename A::Handle record, Key k, const Place& at) {
    std::vector<std::string_view> ids;
    typename A::Handle list = a.item(record, k);
    if (!given(a, list)) return ids;
    const Place list_at = at.at(k);
    read::require_list(a, list, list_at);
    ids.reserve(a.list_size(list));
    for (std::size_t i = 0; i < a.list_size(list); ++i) {
        const std::string owner = list_at.str();
        ids.push_back(read::text(a, a.list_item(list, i), Place(owner, i)));
    }
    return ids;
}

}  // namespace input_detail

template <class A>
RunEnd read_end(A& a, typename A::Handle end) {
    using namespace input_detail;
    RunEnd out;
    require_map_or_none(a, end, "end");
    if (!given(a, end)) return out;
    const Place at("end");
    out.kind = end_kind(read::text_key(a, end, key::stop, at));
    out.detail = read::optional_text_key(a, end, key::detail, at);
    out.planned = read_ids(a, end, key::planned, at);
    out.ran = read_ids(a, end, key::ran, at);
    out.running = read_ids(a, end, key::running, at);
    return out;
}

// `steps`, `attempts` and `end` may be null (none). Views stay valid while
// the access keeps the records.
template <class A>
ReportInput read_input(A& a, typename A::Handle results, typename A::Handle steps,
                       typename A::Handle attempts = {}, typename A::Handle end = {}) {
    using Handle = typename A::Handle;
    using namespace input_detail;
    read::require_list(a, results, Place("results"));
    require_map_or_none(a, steps, "steps");
    require_map_or_none(a, attempts, "attempts");

    ReportInput in;
    std::vector<Range> step_ranges;     // per result
    std::vector<Range> attempt_ranges;  // per result
    std::vector<Range> attempt_steps;   // per attempt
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
        v.message = read::optional_text_key(a, row, key::message, at);
        v.when = read::optional_text_key(a, row, key::when, at);
        in.results.push_back(v);

        Range own{in.steps.size(), 0};
        if (Handle list = given(a, steps) ? a.item_of(steps, nodeid) : Handle{})
            own = read_steps(a, list, "steps[" + text::repr(id) + "]", in.steps);
        step_ranges.push_back(own);

        Range tries{in.attempts.size(), 0};
        if (Handle list = given(a, attempts) ? a.item_of(attempts, nodeid) : Handle{}) {
            const std::string owner = "attempts[" + text::repr(id) + "]";
            read::require_list(a, list, Place(owner));
            for (std::size_t j = 0; j < a.list_size(list); ++j) {
                AttemptView& t = in.attempts.emplace_back();
                Handle record = a.list_item(list, j);
                attempt_steps.push_back(read_attempt(a, record, Place(owner, j), t, in.steps));
            }
            tries.second = in.attempts.size() - tries.first;
        }
        attempt_ranges.push_back(tries);
    }
    in.end = read_end(a, end);

    // Spans are taken only now that the storage no longer moves.
    const std::span<const StepView> all_steps(in.steps);
    for (std::size_t i = 0; i < in.attempts.size(); ++i)
        in.attempts[i].steps = all_steps.subspan(attempt_steps[i].first, attempt_steps[i].second);
    const std::span<const AttemptView> all_attempts(in.attempts);
    for (std::size_t i = 0; i < in.results.size(); ++i) {
        in.results[i].steps = all_steps.subspan(step_ranges[i].first, step_ranges[i].second);
        in.results[i].attempts =
            all_attempts.subspan(attempt_ranges[i].first, attempt_ranges[i].second);
    }
    return in;
}

}  // namespace tarnwick::reporter
