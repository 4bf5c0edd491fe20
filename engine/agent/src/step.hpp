// One step as the parser cuts it, shared by parsing, the agent's reading of
// the target and the checks that warn about a step.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "codepoints.hpp"
#include "target_text.hpp"
#include "tarnwick/core/actions.hpp"
#include "tarnwick/core/value.hpp"

namespace tarnwick::stepreader::detail {

// `raw` is the trimmed, unquoted step and `lower` its per-character
// lower-cased copy, so a position found in `lower` cuts `raw`.
struct Step {
    cp::Text raw;
    cp::Text lower;
    std::vector<cp::Text> literals;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // of the literals in raw

    cp::View rest(std::size_t from) const { return cp::slice(raw, from); }
    bool is_literal(cp::View t) const;
    // A literal stays as written; anything else is cleaned.
    cp::Text choose_target(cp::View t) const;
    // As choose_target, but a literal is recognised (and kept) trimmed.
    cp::Text choose_trimmed_target(cp::View t) const;
};

Step cut(std::string_view instruction);

// The record of the first action row that accepts the step, and the row.
struct Parsed {
    const actions::Action* action;
    Map record;
};
std::optional<Parsed> parse_step(const Step& step);

// For a row split as ordinal_target: the text after the keyword and the
// word it may skip ("extract text from …"), where the ordinal is looked for.
cp::View ordinal_target_text(const Step& step, const actions::Action& a);

// The separator before an expected text that is one quoted text running to
// the end of the step (… is "Search is slow"), searched from `from`;
// nullopt when the step does not end so.
std::optional<std::size_t> separator_before_quoted_end(const Step& step, std::size_t from,
                                                       std::string_view separator);

// Whether a lower-cased text opens with a relation phrase and a blank
// ("below Total"): a spatial target.
bool opens_with_relation(cp::View lower);

// The " is " of a spatial check ("verify text below Total is $5"), in the
// text after the keyword (which ends at `from`): before a quoted expected
// text that ends the step, else the last; `quoted` says which. nullopt
// when the text opens with no relation phrase or a side would be empty.
inline constexpr std::string_view kIs = " is ";
struct Separator {
    std::size_t at;
    bool quoted;
};
std::optional<Separator> spatial_separator(const Step& step, std::size_t from);

// How many times `separator` stands in the step's lower-cased text from `from`.
std::size_t occurrences(const Step& step, std::size_t from, std::string_view separator);

}  // namespace tarnwick::stepreader::detail
