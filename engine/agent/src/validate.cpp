#include <algorithm>

#include "tarnwick/core/text.hpp"
#include "tarnwick/stepreader/instruction_parser.hpp"
#include "tarnwick/stepreader/tables.hpp"

namespace tarnwick::stepreader {

namespace {

std::string expected_endings(const std::vector<StateEntry>& states) {
    std::vector<std::string_view> keys;
    for (const auto& entry : states) keys.push_back(entry.first);
    return text::join(keys, " | ");
}

bool ends_with_any(std::string_view s, const std::vector<StateEntry>& states) {
    return std::any_of(states.begin(), states.end(),
                       [&](const StateEntry& e) { return text::ends_with(s, e.first); });
}

bool starts_with_any(std::string_view s, std::initializer_list<std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view p) { return text::starts_with(s, p); });
}

// "verify text below …": the validator's relation words, which are not all
// the parser's (it takes no "under" or "near").
bool opens_with_checked_relation(std::string_view lower) {
    constexpr std::string_view kVerifyText = "verify text ";
    if (!text::starts_with(lower, kVerifyText)) return false;
    const std::string_view rest = lower.substr(kVerifyText.size());
    return std::any_of(std::begin(vocabulary::kRelations), std::end(vocabulary::kRelations),
                       [&](const vocabulary::Relation& r) {
                           return !r.validated_as.empty() && text::starts_with(rest, r.validated_as);
                       });
}

// "type <text> into ...": is the value before the separator empty? `step`
// is trimmed; the keyword is ASCII and lower-cases to itself, so its length
// in bytes cuts both the step and its lower-cased form.
bool missing_value(std::string_view step, const actions::Action& a) {
    std::string after_keyword = text::lower(step.substr(a.keyword.size()));
    std::size_t p = after_keyword.find(a.part);
    if (p == std::string::npos) return true;
    return text::strip(std::string_view(after_keyword).substr(0, p)).empty();
}

// Issues of the steps that split at a separator ("type <text> into <target>").
void check_separators(std::string_view step, std::string_view lower,
                      std::vector<std::string>& issues) {
    for (const actions::Action& a : actions::kActions) {
        if (a.split != actions::Split::separator || !text::starts_with(lower, a.keyword)) continue;
        // "`type` instruction missing <what>. Expected: type <text> into <target>"
        auto issue = [&](std::string_view what) {
            std::string s("`");
            s.append(text::strip(a.keyword)).append("` instruction missing ").append(what);
            s.append(". Expected: ").append(a.usage);
            return s;
        };
        if (!text::contains(lower, a.part))
            issues.push_back(
                issue(std::string("`").append(text::strip(a.part)).append("` keyword")));
        else if (!a.missing_value.empty() && missing_value(step, a))
            issues.push_back(issue(a.missing_value));
    }
}

}  // namespace

std::vector<std::string> InstructionParser::validate(std::string_view instruction) const {
    std::string_view step = text::strip(instruction);
    if (step.empty()) return {"Instruction is empty."};

    if (std::count(step.begin(), step.end(), '"') % 2 != 0)
        return {"Unbalanced quote \u2014 missing closing `\"` in: " + text::repr(step)};

    const std::string lower = text::lower(step);
    // A trimmed, non-empty step always has a first word; the guard keeps
    // odd bytes from C++ callers from ever reading past an empty list.
    const std::vector<std::string_view> words = text::split(lower);
    const std::string_view first_word = words.empty() ? std::string_view() : words.front();
    const std::vector<std::string_view> known = known_first_words();
    if (std::find(known.begin(), known.end(), first_word) == known.end())
        return {"Unknown action " + text::repr(first_word) +
                ". Expected one of: click, type, verify, hover, select, press, wait, find, "
                "extract, sendkeys."};

    std::vector<std::string> issues;
    check_separators(step, lower, issues);

    const std::vector<StateEntry> states = state_endings(actions::Split::state);
    const std::vector<StateEntry> text_states = state_endings(actions::Split::text_state);
    if (text::starts_with(lower, "verify ") &&
        !starts_with_any(lower, {"verify text ", "verify dialog"}) && !ends_with_any(lower, states))
        issues.push_back("`verify` instruction missing state. Expected ending: " +
                         expected_endings(states));

    if (text::starts_with(lower, "verify text ") && !opens_with_checked_relation(lower) &&
        !ends_with_any(lower, text_states))
        issues.push_back("`verify text` instruction missing state. Expected ending: " +
                         expected_endings(text_states));

    if (text::starts_with(lower, "wait ")) {
        std::string_view amount =
            text::strip_chars(text::strip_chars(text::strip(step.substr(5)), "\""), "'");
        if (!text::is_ascii_digits(amount))
            issues.push_back("`wait` value must be a number in milliseconds. Got: " +
                             text::repr(amount));
    }
    return issues;
}

NumberedIssues InstructionParser::validate_all(const std::vector<std::string>& instructions) const {
    NumberedIssues out;
    for (std::size_t i = 0; i < instructions.size(); ++i) {
        std::vector<std::string> issues = validate(instructions[i]);
        if (!issues.empty()) out.emplace_back(i + 1, std::move(issues));
    }
    return out;
}

}  // namespace tarnwick::stepreader
