#include <algorithm>
#include <optional>

#include "codepoints.hpp"
#include "target_text.hpp"
#include "tarnwick/core/actions.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/text.hpp"
#include "tarnwick/stepreader/instruction_parser.hpp"
#include "tarnwick/stepreader/tables.hpp"

namespace tarnwick::stepreader {

namespace {

// One step being parsed: `raw` is the trimmed, unquoted step and `lower` its
// per-character lower-cased copy, so a position found in `lower` cuts `raw`.
struct Step {
    cp::Text raw;
    cp::Text lower;
    std::vector<cp::Text> literals;

    cp::View rest(std::size_t from) const { return cp::slice(raw, from); }

    bool is_literal(cp::View t) const {
        return !t.empty() && std::find(literals.begin(), literals.end(), t) != literals.end();
    }

    // A literal stays as written; anything else is cleaned.
    cp::Text choose_target(cp::View t) const {
        return is_literal(t) ? cp::Text(t) : detail::clean_target(t);
    }

    // As choose_target, but a literal is recognised (and kept) trimmed.
    cp::Text choose_trimmed_target(cp::View t) const {
        cp::View trimmed = cp::strip(t);
        return is_literal(trimmed) ? cp::Text(trimmed) : detail::clean_target(t);
    }
};

std::optional<std::string> text_of(std::optional<cp::View> t) {
    if (!t) return std::nullopt;
    return cp::encode(*t);
}

Map record(std::string_view action, std::optional<cp::View> target, std::optional<cp::View> value,
           bool literal, std::optional<int> ordinal = std::nullopt) {
    return schema::parsed_instruction(action, text_of(target), text_of(value), literal, ordinal);
}

// A record whose target went through target choice: the literal test is
// applied to the final target.
Map chosen(const Step& step, std::string_view action, const cp::Text& target,
           std::optional<cp::View> value = std::nullopt,
           std::optional<int> ordinal = std::nullopt) {
    return record(action, cp::View(target), value, step.is_literal(target), ordinal);
}

cp::View strip_quote_chars(cp::View s) {
    return cp::strip_char(cp::strip_char(cp::strip(s), U'"'), U'\'');
}

bool starts_with_spatial_keyword(cp::View lower) {
    return std::any_of(kSpatialKeywords.begin(), kSpatialKeywords.end(),
                       [&](std::string_view kw) { return cp::starts_with(lower, kw); });
}

bool opens(cp::View lower, const actions::Action& a) {
    if (a.split == actions::Split::bare) return cp::equals(lower, a.keyword);
    return cp::starts_with(lower, a.keyword) ||
           (!a.alternative.empty() && cp::starts_with(lower, a.alternative));
}

// The step as action `a`, or nullopt when the rest of the step does not fit
// its split. Keywords are ASCII (both spellings of one length), so their
// length in bytes is their length in characters.
std::optional<Map> parse_as(const Step& step, const actions::Action& a) {
    using actions::Split;
    const cp::View lower = step.lower;
    const std::size_t k = a.keyword.size();
    const cp::View rest = step.rest(k);
    const cp::View rest_lower = cp::slice(lower, k);
    switch (a.split) {
        case Split::separator: {
            // The first separator after the keyword splits ("type a into b").
            std::size_t p = cp::find(rest_lower, a.part);
            if (p == cp::View::npos) return std::nullopt;
            cp::Text target = step.choose_trimmed_target(rest.substr(p + a.part.size()));
            return chosen(step, a.name, target, rest.substr(0, p));
        }
        case Split::verbatim:
            return record(a.name, rest, std::nullopt, step.is_literal(rest));
        case Split::target:
            return chosen(step, a.name, step.choose_target(rest));
        case Split::ordinal_target: {
            cp::View r = rest;
            if (!a.part.empty() && cp::starts_with(rest_lower, a.part)) r = r.substr(a.part.size());
            auto [ordinal, t] = detail::extract_ordinal(r);
            return chosen(step, a.name, step.choose_target(t), std::nullopt, ordinal);
        }
        case Split::spatial:
            if (!starts_with_spatial_keyword(rest_lower)) return std::nullopt;
            return record(a.name, rest, std::nullopt, false);
        case Split::unquoted:
            return record(a.name, strip_quote_chars(rest), std::nullopt, false);
        case Split::keys: {
            cp::View keys = strip_quote_chars(rest);
            return record(a.name, keys, keys, false);
        }
        case Split::stripped:
            return record(a.name, cp::strip(rest), std::nullopt, false);
        case Split::bare:
            return record(a.name, std::nullopt, std::nullopt, false);
        case Split::value:
            return record(a.name, std::nullopt, rest, false);
        case Split::spatial_check: {
            // The expected text follows the last " is ", so a phrase may hold
            // "is" itself; an empty side leaves the step to the state endings.
            if (!starts_with_spatial_keyword(rest_lower)) return std::nullopt;
            std::size_t q = cp::rfind(lower, " is ");
            if (q == cp::View::npos) return std::nullopt;
            cp::View target = cp::strip(cp::slice(step.raw, k, q));
            cp::View value = cp::strip(step.rest(q + 4));
            if (target.empty() || value.empty()) return std::nullopt;
            return record(a.name, target, value, false);
        }
        case Split::text_state:
        case Split::state: {
            if (!cp::ends_with(lower, a.part)) return std::nullopt;
            cp::View t = cp::strip(cp::slice(step.raw, k, step.raw.size() - a.part.size()));
            if (a.split == Split::state) return chosen(step, a.name, step.choose_target(t));
            return record(a.name, t, std::nullopt, step.is_literal(t));
        }
    }
    return std::nullopt;
}

std::optional<Map> parse_step(const Step& step) {
    for (const actions::Action& a : actions::kActions) {
        if (!opens(step.lower, a)) continue;
        if (std::optional<Map> parsed = parse_as(step, a)) return parsed;
    }
    return std::nullopt;
}

}  // namespace

std::string InstructionParser::rejection_message(std::string_view instruction) {
    std::vector<std::string> names;
    for (std::string_view name : supported_actions()) names.emplace_back(name);
    return "Unrecognised instruction: " + text::repr(instruction) +
           ". Supported actions: " + text::repr_list(names);
}

Map InstructionParser::parse(std::string_view instruction) const {
    cp::Text decoded = cp::decode(instruction);
    detail::Unquoted u = detail::unquote(cp::strip(decoded));
    Step step{std::move(u.text), {}, std::move(u.literals)};
    step.lower = cp::fold(step.raw);
    if (std::optional<Map> parsed = parse_step(step)) return std::move(*parsed);
    throw ValueError(rejection_message(instruction));
}

}  // namespace tarnwick::stepreader
