// The words of a step, each written once, beside the action table
// (actions.hpp): relation phrases, ordinals, articles, kind words and
// roles. A row says which layer reads the word and how:
//
// - the step parser (stepreader) and its validator;
// - the grid resolver's reading of a target phrase (gridfinder);
// - Level 1: its type words and the check of the text beside a label
//   (textfinder); the matrix's element types (gridmaker);
// - the agent, which reads a step the way a person writes one; what it
//   reads beyond the engines' own rules is marked as its addition.
//
// Every layer searches these tables in stored order, so order is part of
// the grammar. Words are lower case.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnwick::vocabulary {

// ---- Relations --------------------------------------------------------------

struct Relation {
    std::string_view phrase;    // as a step writes it: "next to"
    std::string_view strategy;  // the grid resolver's name for it: "next_to"
    // The text-beside-a-label check's direction; empty where it reads none.
    std::string_view direction;
    // What the validator takes after "verify text " as a relation; empty
    // where it takes none.
    std::string_view validated_as;
    // The agent's addition: the phrase names either side, the direction
    // first (a row's checkbox stands before its name).
    bool either_side = false;
};

// In the grid resolver's stored order. The step parser reads every phrase
// (followed by a blank) as the opening of a spatial target; the agent reads
// them as whole words.
inline constexpr Relation kRelations[] = {
    {"next to", "next_to", "right", "next to", true},
    {"below", "below", "below", "below"},
    {"under", "below", "below", ""},
    {"above", "above", "above", "above"},
    {"left of", "left", "left", "left"},
    {"right of", "right", "right", "right"},
    {"near", "near", "", ""},
};

// The relations longest phrase first, ties in stored order: a phrase is
// searched before any shorter one it may contain.
constexpr std::array<Relation, std::size(kRelations)> relations_longest_first() {
    std::array<Relation, std::size(kRelations)> out{};
    std::size_t n = 0;
    // An insertion sort: stable, and usable at compile time.
    for (const Relation& r : kRelations) {
        std::size_t at = n++;
        for (; at > 0 && out[at - 1].phrase.size() < r.phrase.size(); --at) out[at] = out[at - 1];
        out[at] = r;
    }
    return out;
}

// ---- Ordinals ---------------------------------------------------------------

struct Ordinal {
    std::string_view word;
    std::int64_t number;
};

// The step parser reads these as a leading ordinal word.
inline constexpr Ordinal kOrdinalWords[] = {
    {"first", 1}, {"second", 2}, {"third", 3}, {"fourth", 4}, {"fifth", 5}};

// Written with digits. The grid resolver and the agent read them too, after
// the words.
inline constexpr Ordinal kOrdinalAbbreviations[] = {
    {"1st", 1}, {"2nd", 2}, {"3rd", 3}, {"4th", 4}, {"5th", 5}};

// Every ordinal the grid resolver and the agent read, words first.
constexpr std::array<Ordinal, std::size(kOrdinalWords) + std::size(kOrdinalAbbreviations)>
all_ordinals() {
    std::array<Ordinal, std::size(kOrdinalWords) + std::size(kOrdinalAbbreviations)> out{};
    auto next = std::copy(std::begin(kOrdinalWords), std::end(kOrdinalWords), out.begin());
    std::copy(std::begin(kOrdinalAbbreviations), std::end(kOrdinalAbbreviations), next);
    return out;
}

constexpr std::optional<std::int64_t> ordinal_number(std::string_view word) {
    for (const Ordinal& o : all_ordinals())
        if (o.word == word) return o.number;
    return std::nullopt;
}

// ---- Articles and stop words ------------------------------------------------

// Dropped from the front of an anchor, once each, in this order.
inline constexpr std::string_view kArticles[] = {"the", "a", "an"};

// The step parser drops leading stop words from an element description:
// the articles and these.
inline constexpr std::string_view kStopWordsBesideArticles[] = {"on", "in", "at", "into"};

constexpr bool is_article(std::string_view word) {
    return std::find(std::begin(kArticles), std::end(kArticles), word) != std::end(kArticles);
}

constexpr bool is_stop_word(std::string_view word) {
    return is_article(word) || std::find(std::begin(kStopWordsBesideArticles),
                                         std::end(kStopWordsBesideArticles),
                                         word) != std::end(kStopWordsBesideArticles);
}

// ---- Kind words -------------------------------------------------------------

// The agent's kinds of element; a kind word asks for one or two of them.
using Kinds = std::array<std::string_view, 2>;

struct KindWord {
    std::string_view word;  // one or two words
    // The grid resolver's element type for the word; empty where it reads
    // none.
    std::string_view matrix_type;
    // Level 1 strips it from either end of a target ("Login button").
    bool type_descriptor;
    // The agent's addition: the kinds it prefers (empty: the word names no
    // kind to the agent).
    Kinds kinds;
    // The agent's addition: the matrix's type word it asks with instead,
    // for a kind the matrix has no type of its own for (a checkbox is an
    // input there).
    std::string_view matrix_word = {};
};

// The grid resolver's type words come first, in its stored order.
inline constexpr KindWord kKindWords[] = {
    {"button", "button", true, {"button"}},
    {"btn", "button", true, {"button"}},
    {"link", "link", true, {"link"}},
    {"anchor", "link", false, {"link"}},
    {"input", "input", true, {"field"}},
    {"field", "input", true, {"field", "editor"}},
    {"textbox", "input", true, {"field", "editor"}},
    {"select", "select", true, {"dropdown"}},
    {"dropdown", "select", true, {"dropdown"}},
    {"checkbox", "", true, {"checkbox", "switch"}, "input"},
    {"check box", "", false, {"checkbox", "switch"}, "input"},
    {"radio", "", true, {"radio"}, "input"},
    {"radio button", "", false, {"radio"}, "input"},
    {"switch", "", false, {"switch", "checkbox"}},
    {"toggle", "", false, {"switch", "checkbox"}},
    {"text box", "", false, {"field", "editor"}},
    {"text field", "", false, {"field", "editor"}},
    {"textarea", "", true, {"field"}},
    {"box", "", true, {"field", "checkbox"}},
    {"drop-down", "", false, {"dropdown"}},
    {"combobox", "", false, {"dropdown"}},
    {"tab", "", false, {"tab"}},
    {"image", "", false, {"image"}},
    {"icon", "", true, {"image", "button"}},
    {"img", "", false, {"image"}},
    {"picture", "", false, {"image"}},
    {"option", "", false, {"option"}},
    {"menu item", "", false, {"menu item"}},
    {"item", "", false, {"menu item", "option"}},
    {"slider", "", false, {"slider"}},
    {"editor", "", false, {"editor"}},
    {"column header", "", false, {"column header"}},
    {"row", "", false, {"row"}},
    {"dialog", "", false, {"dialog"}},
    {"area", "", true, {}},
    {"control", "", true, {}},
    {"widget", "", true, {}},
    {"form", "", true, {}},
    {"element", "", true, {}},
};

constexpr const KindWord* kind_word(std::string_view word) {
    for (const KindWord& k : kKindWords)
        if (k.word == word) return &k;
    return nullptr;
}

// ---- Roles ------------------------------------------------------------------

struct Role {
    std::string_view role;  // as the browser computes it
    std::string_view kind;  // the agent's kind of an element with the role
    // An explicit role the matrix takes as the element's type.
    bool matrix_type;
    // A type step acts on it (Level 1's typeable roles); the agent also asks
    // the browser for a field by these roles.
    bool typeable;
    // The agent asks the browser for it by name for a click that names no
    // kind.
    bool clickable;
};

inline constexpr Role kRoles[] = {
    {"button", "button", true, false, true},
    {"link", "link", true, false, true},
    {"checkbox", "checkbox", false, false, true},
    {"menuitemcheckbox", "checkbox", false, false, false},
    {"radio", "radio", false, false, true},
    {"menuitemradio", "radio", false, false, false},
    {"switch", "switch", false, false, true},
    {"tab", "tab", false, false, true},
    {"textbox", "field", true, true, false},
    {"searchbox", "field", false, true, false},
    {"spinbutton", "field", false, true, false},
    {"combobox", "dropdown", true, true, false},
    {"listbox", "dropdown", false, false, false},
    {"menuitem", "menu item", false, false, true},
    {"option", "option", false, false, true},
    {"img", "image", false, false, false},
    {"slider", "slider", false, false, false},
    {"columnheader", "column header", false, false, false},
    {"row", "row", false, false, false},
    {"dialog", "dialog", false, false, false},
    {"alertdialog", "dialog", false, false, false},
};

constexpr const Role* role_named(std::string_view role) {
    for (const Role& r : kRoles)
        if (r.role == role) return &r;
    return nullptr;
}

// ---- Glyphs -------------------------------------------------------------------

// The agent's addition: icon-only controls as a person names them. A step
// says "the x next to Garden" or "the ⋯ button"; the control shows a glyph,
// or shows an icon and carries an accessible name that opens with a word of
// its purpose ("Close", "Add child page", "More options for …"). Each
// field is a list of words separated by single spaces.
struct Glyph {
    std::string_view said;   // what a step may call the control
    std::string_view shown;  // the glyphs the control may show as its text
    std::string_view words;  // the first words of its accessible name
};

inline constexpr Glyph kGlyphs[] = {
    {"× x close", "× ✕ ✖ ⨯ x", "close dismiss clear"},
    {"+ plus add", "+ ＋ ➕", "add new create plus"},
    {"− minus", "− - – ➖", "minus subtract decrease"},
    {"⋮ ⋯ … more menu", "⋮ ⋯ … ...", "more actions options menu"},
    {"✎ ✏ edit pencil", "✎ ✏ 🖉", "edit rename"},
};

// ---- Lists a layer reads -----------------------------------------------------

// The words of the rows a test keeps, in table order.
template <class Row, std::size_t N, class Keep>
std::vector<std::string_view> words_of(const Row (&table)[N], std::string_view Row::*word,
                                       Keep keep) {
    std::vector<std::string_view> out;
    for (const Row& row : table)
        if (keep(row)) out.push_back(row.*word);
    return out;
}

// Level 1's type words.
inline std::vector<std::string_view> type_descriptors() {
    return words_of(kKindWords, &KindWord::word, [](const KindWord& k) { return k.type_descriptor; });
}

constexpr bool is_type_descriptor(std::string_view word) {
    const KindWord* k = kind_word(word);
    return k && k->type_descriptor;
}

// Level 1's typeable roles.
inline std::vector<std::string_view> typeable_roles() {
    return words_of(kRoles, &Role::role, [](const Role& r) { return r.typeable; });
}

constexpr bool is_typeable_role(std::string_view role) {
    const Role* r = role_named(role);
    return r && r->typeable;
}

}  // namespace tarnwick::vocabulary
