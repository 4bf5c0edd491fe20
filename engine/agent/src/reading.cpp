/*
 * Turns one instruction into a StepReading. The step is cut, then parsed into a record by the
 * first action row that accepts it. The target is then read again from the step and the record to
 * find an ordinal, a relation phrase with its anchor, a trailing or leading kind word, and the
 * name left over. A literal (quoted) target skips the relation and kind splitting and keeps its
 * text as the name. A step no row accepts throws ValueError with the rejection message.
 */
#include "tarnwick/stepreader/reading.hpp"

#include "step.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/text.hpp"
#include "tarnwick/core/vocabulary.hpp"
#include "tarnwick/stepreader/instruction_parser.hpp"

namespace tarnwick::stepreader {

namespace {

using detail::Step;

// Joins words[from, to) with single spaces, so an empty range gives empty text; for example
// {"the","Save","button"} from 1 to 3 gives "Save button".
cp::Text join(const std::vector<cp::View>& words, std::size_t from, std::size_t to) {
    cp::Text out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out.push_back(U' ');
        out.append(words[i]);
    }
    return out;
}

// `name` is what is left once the kind word is taken off; `word` stays null when no kind word
// matched.
struct KindSplit {
    cp::Text name;
    const vocabulary::KindWord* word = nullptr;
};

// The description without a kind word at its end (or, failing that, its
// start), and the word. A description that is only a kind word leaves an
// empty name.
KindSplit split_kind(cp::View description) {
    const std::vector<cp::View> words = cp::split(description);
    const std::size_t n = words.size();
    // Lower-cases words [from, from+size), joins them with single spaces and looks the phrase up;
    // an entry whose first kind is empty counts as no kind word.
    auto kind_at = [&](std::size_t from, std::size_t size) -> const vocabulary::KindWord* {
        std::string phrase;
        for (std::size_t i = from; i < from + size; ++i)
            phrase.append(i > from ? " " : "").append(cp::lower_word(words[i]));
        const vocabulary::KindWord* k = vocabulary::kind_word(phrase);
        return k && !k->kinds[0].empty() ? k : nullptr;
    };
    // Two-word phrases are tried before one-word ones, at the end first, and `n > size` keeps at
    // least one word for the name: "Save button" (n=2) skips size 2, then size 1 can take "button"
    // and leave "Save".
    for (std::size_t size : {2, 1})
        if (n > size)
            if (const auto* k = kind_at(n - size, size)) return {join(words, 0, n - size), k};
    // The start is tried only when the end gives no kind word, so "button Save" can still leave
    // the name "Save".
    for (std::size_t size : {2, 1})
        if (n > size)
            if (const auto* k = kind_at(0, size)) return {join(words, size, n), k};
    // A description that is the kind phrase alone gets here because the `n > size` tests above
    // refused it.
    if (n == 1 || n == 2)
        if (const auto* k = kind_at(0, n)) return {cp::Text(), k};
    // With no kind word the whole stripped description is the name.
    return {cp::Text(cp::strip(description)), nullptr};
}

// [at, end) is the phrase's place in the lower-cased text, and `relation` its table row.
struct RelationAt {
    std::size_t at, end;
    const vocabulary::Relation* relation;
};

// True at either end of `s` or where a neighbouring character is not a word character, so a phrase
// inside a longer word does not count.
bool word_edge(cp::View s, std::size_t i) {
    return i == 0 || i >= s.size() || !text::is_word_char(s[i - 1]) || !text::is_word_char(s[i]);
}

// The first relation phrase standing as whole words in a lower-cased text.
std::optional<RelationAt> find_relation(cp::View lower) {
    // Each relation's occurrences are scanned left to right, and the earliest whole-word
    // occurrence over all relations wins; at an equal position the row met first in kRelations is
    // kept.
    std::optional<RelationAt> first;
    for (const vocabulary::Relation& r : vocabulary::kRelations) {
        for (std::size_t at = cp::find(lower, r.phrase); at != cp::View::npos;
             at = cp::find(lower, r.phrase, at + 1)) {
            const std::size_t end = at + r.phrase.size();
            // Once this phrase reaches the best position already found, its later occurrences
            // cannot be earlier, so the scan stops.
            if (first && first->at <= at) break;
            if (word_edge(lower, at) && word_edge(lower, end)) {
                first = RelationAt{at, end, &r};
                break;
            }
        }
    }
    return first;
}

// The number the vocabulary gives for the lower-cased word, or nullopt.
std::optional<std::int64_t> ordinal_of(cp::View word) {
    return vocabulary::ordinal_number(cp::lower_word(word));
}

// Whether the parser took the word for the step's ordinal.
bool took_ordinal(cp::View word) {
    // Checks kOrdinalWords itself rather than ordinal_number, matching the lower-cased word
    // exactly.
    const std::string lower = cp::lower_word(word);
    for (const vocabulary::Ordinal& o : vocabulary::kOrdinalWords)
        if (o.word == lower) return true;
    return false;
}

// The quoted literal the text opens with, if any.
std::optional<cp::View> leading_literal(const Step& step, cp::View text) {
    const cp::View stripped = cp::strip(text);
    if (stripped.empty()) return std::nullopt;
    // The position comes from pointer difference, so `text` must be a view into step.raw; only a
    // literal span starting exactly at the first non-blank character matches.
    const std::size_t at = static_cast<std::size_t>(stripped.data() - step.raw.data());
    for (const auto& [first, end] : step.spans)
        if (first == at) return cp::slice(step.raw, first, end);
    return std::nullopt;
}

std::string utf8(cp::View s) { return cp::encode(s); }

// The record's target is taken as empty when it is missing or not text, and `literal` is set only
// by a boolean true.
TargetReading read_target(const Step& step, const detail::Parsed& parsed) {
    const Map& record = parsed.record;
    const Value* target_value = record.find(key::target);
    const Value* literal_value = record.find(key::literal_target);
    cp::Text target = cp::decode(target_value && target_value->is_text() ? target_value->as_text()
                                                                          : std::string_view());
    TargetReading r;
    r.literal = literal_value && literal_value->is_bool() && literal_value->as_bool();
    r.written = utf8(target);

    // For ordinal_target rows the written target becomes the stripped text after the keyword.
    if (parsed.action->split == actions::Split::ordinal_target) {
        const cp::View rest = detail::ordinal_target_text(step, *parsed.action);
        r.written = utf8(cp::strip(rest));
        const std::vector<cp::View> first = cp::split_once(rest);
        const std::optional<cp::View> quoted = leading_literal(step, rest);
        const std::vector<cp::View> quoted_words = quoted ? cp::split(*quoted) : std::vector<cp::View>{};
        if (!quoted_words.empty() && ordinal_of(quoted_words.front())) {
            // click "Second Hand": the quotes make the whole text the name.
            target = cp::Text(*quoted);
            r.literal = true;
        } else if (!first.empty() && took_ordinal(first.front())) {
            // The find result is dereferenced unchecked, so this branch needs the parser to have
            // stored an integer ordinal in the record.
            r.ordinal = record.find(key::ordinal)->as_integer();
        }
    }

    if (!r.ordinal && !r.literal) {
        // "the second Quantity": an ordinal after leading articles.
        const std::vector<cp::View> words = cp::split(target);
        std::size_t i = 0;
        while (i < words.size() && vocabulary::is_article(cp::lower_word(words[i]))) ++i;
        // `i + 1 < words.size()` needs a word after the ordinal: "the second Quantity" gives
        // ordinal 2 and target "Quantity", while "the second" alone stays as it is.
        if (i + 1 < words.size())
            if (std::optional<std::int64_t> n = ordinal_of(words[i])) {
                r.ordinal = n;
                target = join(words, i + 1, words.size());
            }
    }
    r.target = utf8(target);

    std::optional<RelationAt> relation;
    // Positions found in the folded text are used to slice `target` itself.
    if (!r.literal) relation = find_relation(cp::fold(target));
    KindSplit kind;
    if (r.literal) {
        kind.name = target;
    } else if (relation) {
        r.relation = std::string(relation->relation->phrase);
        // Text after the phrase is the anchor and text before it is split for a kind word: "Total
        // field below Subtotal" gives relation "below", anchor "Subtotal", and "Total field" to
        // split.
        r.anchor = utf8(cp::strip(cp::slice(target, relation->end)));
        kind = split_kind(cp::slice(target, 0, relation->at));
    } else {
        kind = split_kind(target);
    }
    r.name = utf8(cp::strip(kind.name));
    if (kind.word) {
        r.kind_word = std::string(kind.word->word);
        // Empty slots in the kind list are skipped.
        for (std::string_view k : kind.word->kinds)
            if (!k.empty()) r.kinds.push_back(k);
    }
    return r;
}

}  // namespace

StepReading InstructionParser::read(std::string_view instruction) const {
    const Step step = detail::cut(instruction);
    std::optional<detail::Parsed> parsed = detail::parse_step(step);
    // A step no action row accepts is rejected here, before any target is read.
    if (!parsed) throw ValueError(rejection_message(instruction));
    TargetReading target = read_target(step, *parsed);
    return {std::move(parsed->record), std::move(target)};
}

}  // namespace tarnwick::stepreader
