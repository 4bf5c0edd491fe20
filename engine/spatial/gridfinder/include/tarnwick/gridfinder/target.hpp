// Target phrases: "Delete button next to John", "second link below Orders",
// "third input". A shallow parse with fixed word tables: relation phrases are
// found as substrings, ordinal and type words as whole words.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "tarnwick/core/vocabulary.hpp"

namespace tarnwick::gridfinder {

// The phrase reader's words, from the vocabulary (engine/core): relation
// phrases with their strategies, ordinals (words, then digits), type words
// with their element types, and articles.
using Pair = std::pair<std::string_view, std::string_view>;

// Relation phrase → strategy, in stored order. They are searched longest
// first (ties in stored order): see relation_search_order().
std::span<const Pair> relations();
std::span<const Pair> relation_search_order();

inline constexpr auto kOrdinals = vocabulary::all_ordinals();

// Type word → element type, in stored order.
std::span<const Pair> type_keywords();

inline constexpr const auto& kArticles = vocabulary::kArticles;

// The six members in their fixed order; nullopt is "absent". An empty
// anchor_text ("button under") differs from an absent one ("Save").
struct Target {
    std::optional<std::string> anchor_text;
    std::optional<std::string_view> strategy;
    std::optional<std::string_view> type_filter;
    std::optional<std::int64_t> ordinal;
    std::optional<std::string> search_text;
    std::optional<std::string> target_text;

    bool operator==(const Target&) const = default;
};

// With `kind_before_relation`, only the words before a relation phrase are
// searched for a type word (see Options in resolver.hpp).
Target parse_target(std::string_view target, bool kind_before_relation = false);

// The anchor as the phrase writes it, lower-cased and its article kept
// ("next to A Wizard of Earthsea"); nullopt without a relation phrase.
std::optional<std::string> written_anchor(std::string_view target);

// Lower-cased, then every U+0020 and "-" removed; other whitespace stays.
std::string normalize(std::string_view text);

}  // namespace tarnwick::gridfinder
