// Advice on a step beyond its parse: where its split is ambiguous, and which
// action a misspelled first word may have meant.
#include <algorithm>

#include "step.hpp"
#include "tarnwick/core/text.hpp"
#include "tarnwick/stepreader/instruction_parser.hpp"
#include "tarnwick/stepreader/tables.hpp"

namespace tarnwick::stepreader {

namespace {

// Re-encodes a code-point view to UTF-8 and quotes it with text::repr, for showing parts of the
// step inside a warning.
std::string quoted(cp::View s) { return text::repr(cp::encode(s)); }

std::string ambiguity(std::string_view separator, std::size_t count, std::string_view which,
                      const std::string& reading) {
    // Builds, for example, "Ambiguous split — the step has ' into ' 2 times and splits at the
    // first: …", followed by the reading the parser chose.
    return "Ambiguous split \u2014 the step has " + text::repr(separator) + " " +
           std::to_string(count) + " times and splits at the " + std::string(which) + ": " +
           reading;
}

// Edits that turn one word into the other: insertions, deletions,
// substitutions and swaps of neighbours, on code points.
std::size_t distance(std::u32string_view a, std::u32string_view b) {
    // This is an optimal-string-alignment table: d[i][j] holds the edits between the first i code
    // points of a and the first j of b. Row 0 and column 0 count pure insertions and deletions.
    // For example, "clik" against "click" comes out at 1.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Swapping two neighbouring code points costs one edit, not two, so "tpye" against
            // "type" comes out at 1.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// How many edits still read as a slip of the keyboard rather than another
// word ("tap" is no "type").
std::size_t slips_allowed(std::size_t length) { return length <= 4 ? 1 : 2; }

// The keywords as steps write them ("extract text"), each once.
std::vector<std::string_view> spellings() {
    // Collects both spellings of each action, stripped of spaces. Empty alternatives are skipped
    // and each spelling is kept once, in action-table order.
    std::vector<std::string_view> out;
    for (const actions::Action& a : actions::kActions)
        for (std::string_view k : {a.keyword, a.alternative}) {
            k = text::strip(k);
            if (!k.empty() && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
        }
    return out;
}

// Returns the text up to the first space, or the whole text when it has none.
std::string_view first_word(std::string_view s) { return s.substr(0, s.find(' ')); }

}  // namespace

std::vector<std::string> InstructionParser::warnings(std::string_view instruction) const {
    const detail::Step step = detail::cut(instruction);
    const std::optional<detail::Parsed> parsed = detail::parse_step(step);
    // A step that does not parse gets no warnings, since there is no split to call ambiguous.
    if (!parsed) return {};
    const actions::Action& a = *parsed->action;
    const std::size_t k = a.keyword.size();
    if (a.split == actions::Split::separator) {
        // Counts the separator only after the keyword, where the split looks for it. With fewer
        // than two occurrences, only one split is possible.
        const std::size_t count = detail::occurrences(step, k, a.part);
        if (count < 2) return {};
        const cp::View rest = step.rest(k);
        // This position is relative to the text after the keyword, the same origin as rest, so the
        // two can be cut at the same offset.
        const std::size_t at = cp::find(cp::slice(step.lower, k), a.part);
        // The reading shows the keyword, the quoted value before the first separator, the
        // separator without its last character, and then the quoted, stripped target.
        return {ambiguity(a.part, count, "first",
                          std::string(text::strip(a.keyword)) + " " + quoted(rest.substr(0, at)) +
                              std::string(a.part.substr(0, a.part.size() - 1)) + " " +
                              quoted(cp::strip(rest.substr(at + a.part.size()))))};
    }
    if (a.split == actions::Split::spatial_check) {
        const std::optional<detail::Separator> q = detail::spatial_separator(step, k);
        const std::size_t count = detail::occurrences(step, k, detail::kIs);
        // A split before a quoted expected text that ends the step is intentional, so it is not
        // reported. Otherwise two or more occurrences of " is " make the last-one rule worth
        // stating.
        if (!q || q->quoted || count < 2) return {};
        return {ambiguity(detail::kIs, count, "last",
                          quoted(cp::strip(cp::slice(step.raw, k, q->at))) + " is " +
                              quoted(cp::strip(step.rest(q->at + detail::kIs.size()))) +
                              "; quote the expected text to split at another")};
    }
    return {};
}

std::optional<std::string> InstructionParser::suggest_action(std::string_view instruction) const {
    const std::vector<std::string_view> words = text::split(instruction);
    if (words.empty()) return std::nullopt;
    const std::string word = text::lower(words.front());
    const std::vector<std::string_view> known = known_first_words();
    // A known first word gets no suggestion even when the step as a whole fails to parse.
    if (std::find(known.begin(), known.end(), word) != known.end()) return std::nullopt;

    const std::u32string typed = text::decode(word);
    std::string_view best;
    // The search starts one above the allowance, so only spellings within it can win. The strict
    // "<" keeps the earlier spelling on ties. For example, "clik" has 4 code points, so the
    // allowance is 1 and the start is 2; "click" at distance 1 replaces it.
    std::size_t best_distance = slips_allowed(typed.size()) + 1;
    for (std::string_view spelling : spellings()) {
        const std::size_t d = distance(typed, text::decode(first_word(spelling)));
        if (d < best_distance) {
            best = first_word(spelling);
            best_distance = d;
        }
    }
    // No first word of any spelling came within the allowance.
    if (best.empty()) return std::nullopt;

    // The keyword as a step writes it: the one its following words fit, the
    // longest first; else the only one of that first word; else the word.
    std::vector<std::string_view> with_word;
    for (std::string_view spelling : spellings())
        if (first_word(spelling) == best) with_word.push_back(spelling);
    // Sorting longest first with a stable sort lets longer keywords such as "extract text" be
    // tried before shorter ones that share the first word. Ties keep table order.
    std::stable_sort(with_word.begin(), with_word.end(),
                     [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    // The words are views into instruction, so the pointer difference gives the offset where the
    // first word ends. Everything after it is stripped and lower-cased.
    const std::string following = text::lower(text::strip(instruction.substr(
        static_cast<std::size_t>(words.front().data() - instruction.data()) + words.front().size())));
    for (std::string_view spelling : with_word) {
        const std::string_view more = spelling.substr(best.size());
        // A space is added on both sides so the match ends at a word boundary. For example,
        // following "text" becomes "text ", which fits the rest of "extract text"; following
        // "textual " does not.
        if (!more.empty() && text::starts_with(following + " ", std::string(text::strip(more)) + " "))
            return std::string(spelling);
    }
    // If only one spelling starts with this first word, it is returned even when the following
    // words do not fit it.
    if (with_word.size() == 1) return std::string(with_word.front());
    // Several spellings share the word and none fits, so only the bare first word is suggested.
    return std::string(best);
}

}  // namespace tarnwick::stepreader
