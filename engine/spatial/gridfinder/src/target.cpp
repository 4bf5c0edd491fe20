/*
 * Builds the phrase reader's word tables once from the vocabulary and parses a target phrase into
 * a Target. parse_target lower-cases the phrase and takes the first relation phrase found as a
 * substring, longest first. It then takes the first ordinal and type word found as whole words, in
 * table order. The anchor is the text after the relation and the target text is the words before
 * it, while search text is kept only when an ordinal comes without an anchor.
 */
#include "tarnwick/gridfinder/target.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "lowered.hpp"
#include "tarnwick/core/text.hpp"

namespace tarnwick::gridfinder {

namespace {

using Words = std::vector<std::string_view>;

bool has_word(const Words& words, std::string_view w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}

std::optional<std::string> joined_or_absent(const Words& words) {
    if (words.empty()) return std::nullopt;
    return text::join(words, " ");
}

}  // namespace

std::span<const Pair> relations() {
    // Built on the first call and held in a function-local static, so the returned span stays
    // valid.
    static const auto table = [] {
        std::array<Pair, std::size(vocabulary::kRelations)> a{};
        std::size_t i = 0;
        for (const vocabulary::Relation& r : vocabulary::kRelations) a[i++] = {r.phrase, r.strategy};
        return a;
    }();
    return table;
}

std::span<const Pair> relation_search_order() {
    static const auto order = [] {
        constexpr auto longest_first = vocabulary::relations_longest_first();
        std::array<Pair, longest_first.size()> a{};
        std::size_t i = 0;
        for (const vocabulary::Relation& r : longest_first) a[i++] = {r.phrase, r.strategy};
        return a;
    }();
    return order;
}

std::span<const Pair> type_keywords() {
    static const auto table = [] {
        std::vector<Pair> v;
        for (const vocabulary::KindWord& k : vocabulary::kKindWords)
            if (!k.matrix_type.empty()) v.emplace_back(k.word, k.matrix_type);
        return v;
    }();
    return table;
}

Target parse_target(std::string_view target, bool kind_before_relation) {
    const std::string t = text::lower(target);
    const Words words = text::split(t);
    Target r;

    std::string_view phrase;
    std::size_t at = std::string::npos;
    for (const auto& [p, strategy] : relation_search_order()) {
        // A longer phrase is tried before any shorter one it contains, so the shorter never claims
        // its text.
        at = t.find(p);
        if (at != std::string::npos) {
            phrase = p;
            r.strategy = strategy;
            break;
        }
    }

    std::string_view ordinal_word;
    for (const auto& [w, n] : kOrdinals) {
        if (has_word(words, w)) {
            ordinal_word = w;
            r.ordinal = n;
            break;
        }
    }

    // Table order decides, not phrase order.
    const Words typed =
        kind_before_relation && r.strategy ? text::split(std::string_view(t).substr(0, at)) : words;
    std::string_view type_word;
    for (const auto& [w, type] : type_keywords()) {
        if (has_word(typed, w)) {
            type_word = w;
            r.type_filter = type;
            break;
        }
    }

    if (r.strategy) {
        std::string_view anchor = text::strip(std::string_view(t).substr(at + phrase.size()));
        // Each article once, in table order, only when followed by one space.
        for (std::string_view article : kArticles) {
            // The size test keeps the index of the following space in range.
            if (anchor.size() > article.size() && anchor.starts_with(article) &&
                anchor[article.size()] == ' ')
                anchor.remove_prefix(article.size() + 1);
        }
        r.anchor_text = std::string(text::strip(anchor));

        Words before;
        for (std::string_view w : text::split(std::string_view(t).substr(0, at)))
            if (w != type_word && w != ordinal_word) before.push_back(w);
        r.target_text = joined_or_absent(before);
    }

    if (r.ordinal && (!r.anchor_text || r.anchor_text->empty())) {
        // With no relation the phrase is empty and removes no words.
        const Words phrase_words = text::split(phrase);
        Words rest;
        for (std::string_view w : words) {
            if (w == ordinal_word || w == type_word || has_word(phrase_words, w) || vocabulary::is_article(w))
                continue;
            rest.push_back(w);
        }
        // For "second submit button" the ordinal and type words drop out, leaving search text
        // "submit".
        r.search_text = joined_or_absent(rest);
    }
    return r;
}

std::optional<std::string> written_anchor(std::string_view target) {
    const std::string t = text::lower(target);
    for (const auto& [phrase, strategy] : relation_search_order()) {
        const std::size_t at = t.find(phrase);
        if (at != std::string::npos)
            return std::string(text::strip(std::string_view(t).substr(at + phrase.size())));
    }
    return std::nullopt;
}

std::string normalize(std::string_view s) {
    std::string out = detail::lower(s);
    // "e-mail Address" and "Email address" both become "emailaddress".
    std::erase_if(out, [](char c) { return c == ' ' || c == '-'; });
    return out;
}

}  // namespace tarnwick::gridfinder
