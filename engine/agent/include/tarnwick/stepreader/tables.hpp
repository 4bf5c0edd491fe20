// The fixed vocabulary of the step language beside the action table. The
// parser searches these tables in their stored order, so the order is part
// of the grammar.
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "tarnwick/core/actions.hpp"

namespace tarnwick::stepreader {

// The actions named in the rejection message, in its order.
std::vector<std::string_view> supported_actions();

// State ending -> action, in parse order, for the rows split as `split`
// (state: "verify X is present"; text_state: "verify text X is present").
using StateEntry = std::pair<std::string_view, std::string_view>;
std::vector<StateEntry> state_endings(actions::Split split);

// Leading words dropped from element descriptions.
inline constexpr std::array<std::string_view, 7> kStopWords{"on", "the", "a",   "an",
                                                            "in", "at",  "into"};

// First words validation accepts: the first word of every action keyword,
// and these, which no rule parses yet.
inline constexpr std::array<std::string_view, 2> kWordsWithoutRule{"back", "refresh"};
std::vector<std::string_view> known_first_words();

using OrdinalEntry = std::pair<std::string_view, int>;
inline constexpr std::array<OrdinalEntry, 5> kOrdinals{
    {{"first", 1}, {"second", 2}, {"third", 3}, {"fourth", 4}, {"fifth", 5}}};

// Keywords that open a spatial phrase, each with its trailing blank.
inline constexpr std::array<std::string_view, 7> kSpatialKeywords{
    "next to ", "below ", "above ", "left of ", "right of ", "under ", "near "};

// A double-quoted literal: the quotes and at least one non-quote character.
inline constexpr std::string_view kQuotePattern = "\"([^\"]+)\"";

}  // namespace tarnwick::stepreader
