// The step language's tables as the parser reads them, drawn from the action
// table and the vocabulary (engine/core). The parser searches them in their
// stored order, so the order is part of the grammar.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "tarnwick/core/actions.hpp"
#include "tarnwick/core/vocabulary.hpp"

namespace tarnwick::stepreader {

// The actions named in the rejection message, in its order.
std::vector<std::string_view> supported_actions();

// State ending -> action, in parse order, for the rows split as `split`
// (state: "verify X is present"; text_state: "verify text X is present").
using StateEntry = std::pair<std::string_view, std::string_view>;
std::vector<StateEntry> state_endings(actions::Split split);

// Leading words dropped from element descriptions.
std::vector<std::string_view> stop_words();

// First words validation accepts: the first word of every action keyword,
// and these, which no rule parses yet.
inline constexpr std::string_view kWordsWithoutRule[] = {"back", "refresh"};
std::vector<std::string_view> known_first_words();

// The ordinal words read at the start of a target.
inline constexpr const auto& kOrdinals = vocabulary::kOrdinalWords;

// A double-quoted literal: the quotes and at least one non-quote character.
inline constexpr std::string_view kQuotePattern = "\"([^\"]+)\"";

}  // namespace tarnwick::stepreader
