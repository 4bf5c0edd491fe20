/*
 * Builds word lists from the action and vocabulary tables for callers such as the validator:
 * listed action names in listed_at order, state endings for a split kind, stop words, and known
 * first words. It also tests whether a lower-cased text opens with a relation phrase.
 */
#include <algorithm>

#include "step.hpp"
#include "tarnwick/stepreader/tables.hpp"

namespace tarnwick::stepreader {

std::vector<std::string_view> supported_actions() {
    std::vector<const actions::Action*> listed;
    for (const actions::Action& a : actions::kActions)
        if (a.listed_at != actions::kUnlisted) listed.push_back(&a);
    // Sorting pointers by listed_at orders names independently of their place in kActions.
    std::sort(listed.begin(), listed.end(), [](const actions::Action* a, const actions::Action* b) {
        return a->listed_at < b->listed_at;
    });
    std::vector<std::string_view> names;
    for (const actions::Action* a : listed) names.push_back(a->name);
    return names;
}

// Pairs each matching row's part with its name, in table order.
std::vector<StateEntry> state_endings(actions::Split split) {
    std::vector<StateEntry> out;
    for (const actions::Action& a : actions::kActions)
        if (a.split == split) out.emplace_back(a.part, a.name);
    return out;
}

std::vector<std::string_view> stop_words() {
    std::vector<std::string_view> words(std::begin(vocabulary::kArticles),
                                        std::end(vocabulary::kArticles));
    words.insert(words.end(), std::begin(vocabulary::kStopWordsBesideArticles),
                 std::end(vocabulary::kStopWordsBesideArticles));
    return words;
}

// The first word of each action keyword, then kWordsWithoutRule, each kept once in first-seen
// order.
std::vector<std::string_view> known_first_words() {
    std::vector<std::string_view> words;
    auto add = [&](std::string_view w) {
        if (std::find(words.begin(), words.end(), w) == words.end()) words.push_back(w);
    };
    for (const actions::Action& a : actions::kActions)
        add(a.keyword.substr(0, a.keyword.find(' ')));
    for (std::string_view w : kWordsWithoutRule) add(w);
    return words;
}

namespace detail {

// The phrase must be followed by a blank and more text, so a bare phrase does not count.
bool opens_with_relation(cp::View lower) {
    for (const vocabulary::Relation& r : vocabulary::kRelations)
        if (cp::starts_with(lower, r.phrase) && lower.size() > r.phrase.size() &&
            lower[r.phrase.size()] == U' ')
            return true;
    return false;
}

}  // namespace detail

}  // namespace tarnwick::stepreader
