/*
 * Turns a step into a ParsedInstruction record. cut decodes the UTF-8 step to code points, removes
 * quotes while recording each literal and its span, and adds a folded copy. Separators are
 * searched in that folded copy, and texts are cut from the raw one at the same positions.
 * parse_step tries the rows of actions::kActions in order: opens tests the keyword, parse_as
 * applies the row's split, and the first row that fits wins. parse throws ValueError with the
 * rejection message when no row fits, and the advice code reuses cut, parse_step and the separator
 * helpers.
 */
#include <algorithm>
#include <optional>

#include "step.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/text.hpp"
#include "tarnwick/stepreader/instruction_parser.hpp"
#include "tarnwick/stepreader/tables.hpp"

namespace tarnwick::stepreader {

namespace detail {

// An empty text is never literal. Otherwise the text is literal only if it exactly equals one of
// the quoted literals.
bool Step::is_literal(cp::View t) const {
    return !t.empty() && std::find(literals.begin(), literals.end(), t) != literals.end();
}

// A literal target is kept exactly as quoted. Any other target is cleaned of surrounding stop
// words and extra whitespace.
cp::Text Step::choose_target(cp::View t) const {
    return is_literal(t) ? cp::Text(t) : detail::clean_target(t);
}

// The literal test uses the stripped text, so blanks around a quoted name still count as literal.
// The cleaning, however, works on the unstripped text.
cp::Text Step::choose_trimmed_target(cp::View t) const {
    cp::View trimmed = cp::strip(t);
    return is_literal(trimmed) ? cp::Text(trimmed) : detail::clean_target(t);
}

// The step is stripped before unquoting, so literal spans count from its first non-blank
// character. The folded copy is made last, from the already-unquoted text.
Step cut(std::string_view instruction) {
    cp::Text decoded = cp::decode(instruction);
    Unquoted u = unquote(cp::strip(decoded));
    Step step{std::move(u.text), {}, std::move(u.literals), std::move(u.spans)};
    step.lower = cp::fold(step.raw);
    return step;
}

// Skips the keyword and, when the row has a part that the folded text continues with, that part as
// well, leaving the text that may begin with an ordinal word.
cp::View ordinal_target_text(const Step& step, const actions::Action& a) {
    cp::View rest = step.rest(a.keyword.size());
    if (!a.part.empty() && cp::starts_with(cp::slice(step.lower, a.keyword.size()), a.part))
        rest = rest.substr(a.part.size());
    return rest;
}

std::optional<std::size_t> separator_before_quoted_end(const Step& step, std::size_t from,
                                                       std::string_view separator) {
    // This path applies only when the last literal's span ends exactly at the end of the step.
    if (step.spans.empty() || step.spans.back().second != step.raw.size()) return std::nullopt;
    const std::size_t opening = step.spans.back().first;
    // Searches for the separator only before the opening of that literal, so an " is " inside it
    // is ignored. For example, in … is "Search is slow", the " is " before the quote is found. A
    // match before from is rejected.
    const std::size_t at = cp::rfind(cp::slice(step.lower, 0, opening), separator);
    if (at == cp::View::npos || at < from) return std::nullopt;
    // Only blanks between the separator and the quoted text.
    if (!cp::strip(cp::slice(step.raw, at + separator.size(), opening)).empty()) return std::nullopt;
    return at;
}

std::optional<Separator> spatial_separator(const Step& step, std::size_t from) {
    if (!opens_with_relation(cp::slice(step.lower, from))) return std::nullopt;
    auto both_sides = [&](std::size_t at) {
        return !cp::strip(cp::slice(step.raw, from, at)).empty() &&
               !cp::strip(step.rest(at + kIs.size())).empty();
    };
    // A separator before a quoted ending wins and is marked quoted. Otherwise the last " is " in
    // the whole step is used. Either way both sides must hold non-blank text.
    if (std::optional<std::size_t> at = separator_before_quoted_end(step, from, kIs))
        if (both_sides(*at)) return Separator{*at, true};
    std::size_t at = cp::rfind(step.lower, kIs);
    if (at == cp::View::npos || !both_sides(at)) return std::nullopt;
    return Separator{at, false};
}

std::size_t occurrences(const Step& step, std::size_t from, std::string_view separator) {
    std::size_t count = 0;
    // Searching resumes one position after each match, so overlapping occurrences are counted too.
    for (std::size_t at = cp::find(step.lower, separator, from); at != cp::View::npos;
         at = cp::find(step.lower, separator, at + 1))
        ++count;
    return count;
}

}  // namespace detail

namespace {

using detail::Step;

std::optional<std::string> text_of(std::optional<cp::View> t) {
    if (!t) return std::nullopt;
    return cp::encode(*t);
}

// Absent target or value views become absent strings, and schema::parsed_instruction shapes the
// record.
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
    // Strips whitespace, then double quotes at either end, then single quotes, so a target such as
    // "'Enter'" loses both layers.
    return cp::strip_char(cp::strip_char(cp::strip(s), U'"'), U'\'');
}

bool opens(cp::View lower, const actions::Action& a) {
    // A bare row matches only when the whole step equals its keyword. Every other row needs the
    // step to start with its keyword or its alternative spelling.
    if (a.split == actions::Split::bare) return cp::equals(lower, a.keyword);
    return cp::starts_with(lower, a.keyword) ||
           (!a.alternative.empty() && cp::starts_with(lower, a.alternative));
}

// "<relation phrase> is <expected>": the expected text follows the last
// " is ", so a phrase may hold "is" itself, unless it is one quoted text that
// runs to the end of the step (… is "Search is slow"), which may hold it
// too. An empty side leaves the step to the state endings.
std::optional<Map> spatial_check(const Step& step, const actions::Action& a) {
    std::optional<detail::Separator> q = detail::spatial_separator(step, a.keyword.size());
    if (!q) return std::nullopt;
    // Both sides are stripped. The literal flag is always false, because the expected text is
    // compared as written.
    return record(a.name, cp::strip(cp::slice(step.raw, a.keyword.size(), q->at)),
                  cp::strip(step.rest(q->at + detail::kIs.size())), false);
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
            // The value is the text before the first separator, untrimmed. The target is
            // everything after it, stripped before the literal test.
            cp::Text target = step.choose_trimmed_target(rest.substr(p + a.part.size()));
            return chosen(step, a.name, target, rest.substr(0, p));
        }
        case Split::verbatim:
            // The rest of the step after the keyword is kept exactly as written, and marked
            // literal when it equals a quoted literal.
            return record(a.name, rest, std::nullopt, step.is_literal(rest));
        case Split::target:
            return chosen(step, a.name, step.choose_target(rest));
        case Split::ordinal_target: {
            // When there is no ordinal word, extract_ordinal yields 1 and the text unchanged.
            auto [ordinal, t] = detail::extract_ordinal(detail::ordinal_target_text(step, a));
            return chosen(step, a.name, step.choose_target(t), std::nullopt, ordinal);
        }
        case Split::spatial:
            // Without a relation phrase right after the keyword, this row does not fit, and
            // parse_step goes on to later rows.
            if (!detail::opens_with_relation(rest_lower)) return std::nullopt;
            return record(a.name, rest, std::nullopt, false);
        case Split::unquoted:
            return record(a.name, strip_quote_chars(rest), std::nullopt, false);
        case Split::keys: {
            cp::View keys = strip_quote_chars(rest);
            // The keys are both the target and the value of the record.
            return record(a.name, keys, keys, false);
        }
        case Split::stripped:
            return record(a.name, cp::strip(rest), std::nullopt, false);
        case Split::bare:
            return record(a.name, std::nullopt, std::nullopt, false);
        case Split::value:
            return record(a.name, std::nullopt, rest, false);
        case Split::spatial_check:
            return spatial_check(step, a);
        case Split::text_state:
        case Split::state: {
            // The step must end with this row's state ending. The target lies between the keyword
            // and that ending. A state row cleans it, while a text_state row keeps it as written.
            if (!cp::ends_with(lower, a.part)) return std::nullopt;
            cp::View t = cp::strip(cp::slice(step.raw, k, step.raw.size() - a.part.size()));
            if (a.split == Split::state) return chosen(step, a.name, step.choose_target(t));
            return record(a.name, t, std::nullopt, step.is_literal(t));
        }
    }
    // Reached only for a split value outside the cases listed above.
    return std::nullopt;
}

}  // namespace

namespace detail {

std::optional<Parsed> parse_step(const Step& step) {
    for (const actions::Action& a : actions::kActions) {
        // A row whose keyword opens the step but whose split does not fit falls through to later
        // rows, so the order of kActions decides between them.
        if (!opens(step.lower, a)) continue;
        if (std::optional<Map> parsed = parse_as(step, a)) return Parsed{&a, std::move(*parsed)};
    }
    return std::nullopt;
}

}  // namespace detail

// The instruction is quoted as passed, not as decoded or unquoted, and the supported actions
// follow in table order.
std::string InstructionParser::rejection_message(std::string_view instruction) {
    std::vector<std::string> names;
    for (std::string_view name : supported_actions()) names.emplace_back(name);
    return "Unrecognised instruction: " + text::repr(instruction) +
           ". Supported actions: " + text::repr_list(names);
}

Map InstructionParser::parse(std::string_view instruction) const {
    // The instruction is cut first, so parse, warnings and the advice code all see the same
    // unquoted, folded step.
    if (std::optional<detail::Parsed> parsed = detail::parse_step(detail::cut(instruction)))
        return std::move(parsed->record);
    throw ValueError(rejection_message(instruction));
}

}  // namespace tarnwick::stepreader
