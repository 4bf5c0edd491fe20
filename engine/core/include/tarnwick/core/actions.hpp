// The actions of the step language, each described once: the words that
// open its step, how the rest of the step is split, how Level 1 resolution
// routes it and what kind of step the agent takes it for. The parser tries
// the rows in table order, the validator checks steps against them, the
// Level 1 router reads the route and the agent the kind; adding an action
// is one row here plus its handler (see README). The other words of a step
// are in vocabulary.hpp.
#pragma once

#include <array>
#include <string_view>

namespace tarnwick::actions {

// How the parser splits a step once its keyword matched; `part` of the row
// is the word the split uses.
enum class Split {
    separator,       // value, `part`, target ("type bob into Name")
    verbatim,        // the rest is the target as written
    target,          // the rest is the target, cleaned unless a literal
    ordinal_target,  // a leading ordinal word, then the target; `part` may lead and is skipped
    spatial,         // the rest, starting with a relation phrase, is the target as written
    unquoted,        // the rest without surrounding quotes is the target
    keys,            // as unquoted, and the value too
    stripped,        // the rest, trimmed, is the target
    bare,            // the whole step is the keyword
    value,           // the rest is the value; no target
    spatial_check,   // "<relation phrase> is <expected>"
    text_state,      // the target as written, then the ending `part`
    state,           // the target, cleaned unless a literal, then the ending `part`
};

// How Level 1 resolution answers the action.
enum class Route {
    element,               // finds the element to act on (ordinal applies)
    find_text,             // contains match on the texts
    find_exact_text,       // exact match on the texts
    verify,                // element state
    verify_text,           // text state
    verify_spatial_text,   // the text beside an anchor, checked
    extract_spatial_text,  // the text beside an anchor, read
};

// What the agent does with a step of the action.
enum class StepKind {
    element,  // finds an element and acts on it
    check,    // looks at the page: verifies, finds or reads
    page,     // acts on the page as a whole (navigate, keys, wait)
    dialog,   // answers or checks a dialog
};

inline constexpr int kUnlisted = -1;

struct Action {
    std::string_view name;
    std::string_view keyword;      // lower-case opening of the step
    std::string_view alternative;  // a second spelling of the keyword, or empty
    Split split;
    std::string_view part;  // separator, state ending or skipped word
    Route route;
    StepKind kind;
    int listed_at;                   // place in the rejection message's list, or kUnlisted
    std::string_view usage;          // the step's form, for the validator's messages
    std::string_view missing_value;  // what the validator calls an empty value, or empty
};

// Parse order: a keyword that begins another (verify text / verify) comes
// first, and a relation phrase is tried before the state endings.
inline constexpr std::array<Action, 22> kActions{{
    {"type", "type ", "", Split::separator, " into ", Route::element, StepKind::element, 1,
     "type <text> into <target>", "text to type"},
    {"select", "select ", "", Split::separator, " from ", Route::element, StepKind::element, 3,
     "select <value> from <target>", ""},
    {"find_exact_text", "find exact text ", "", Split::verbatim, "", Route::find_exact_text,
     StepKind::check, 9, "", ""},
    {"find_text", "find text ", "", Split::target, "", Route::find_text, StepKind::check, 8, "",
     ""},
    {"extract_text_spatial", "extract text ", "extract_text ", Split::spatial, "",
     Route::extract_spatial_text, StepKind::check, 7, "", ""},
    {"extract_text", "extract text ", "extract_text ", Split::ordinal_target, "from ",
     Route::element, StepKind::element, 6, "", ""},
    {"click", "click ", "", Split::ordinal_target, "", Route::element, StepKind::element, 0, "",
     ""},
    {"hover", "hover ", "", Split::target, "", Route::element, StepKind::element, 2, "", ""},
    {"navigate", "navigate ", "", Split::unquoted, "", Route::element, StepKind::page, kUnlisted,
     "", ""},
    {"press_key", "press ", "", Split::stripped, "", Route::element, StepKind::page, 4, "", ""},
    {"accept_dialog", "accept dialog", "", Split::bare, "", Route::element, StepKind::dialog, 17,
     "", ""},
    {"dismiss_dialog", "dismiss dialog", "", Split::bare, "", Route::element, StepKind::dialog, 18,
     "", ""},
    {"verify_dialog", "verify dialog says ", "", Split::value, "", Route::element,
     StepKind::dialog, 19, "", ""},
    {"sendkeys", "sendkeys ", "", Split::keys, "", Route::element, StepKind::page, 5, "", ""},
    {"wait", "wait ", "", Split::unquoted, "", Route::element, StepKind::page, kUnlisted, "", ""},
    {"verify_spatial_text", "verify text ", "", Split::spatial_check, "",
     Route::verify_spatial_text, StepKind::check, 16, "", ""},
    {"verify_text_present", "verify text ", "", Split::text_state, "is present",
     Route::verify_text, StepKind::check, 14, "", ""},
    {"verify_text_visible", "verify text ", "", Split::text_state, "is visible",
     Route::verify_text, StepKind::check, 15, "", ""},
    {"verify_present", "verify ", "", Split::state, "is present", Route::verify, StepKind::check,
     10, "", ""},
    {"verify_visible", "verify ", "", Split::state, "is visible", Route::verify, StepKind::check,
     11, "", ""},
    {"verify_enabled", "verify ", "", Split::state, "is enabled", Route::verify, StepKind::check,
     12, "", ""},
    {"verify_disabled", "verify ", "", Split::state, "is disabled", Route::verify,
     StepKind::check, 13, "", ""},
}};

// The row of an action name; nullptr for a name no row has.
constexpr const Action* find(std::string_view name) {
    for (const Action& a : kActions)
        if (a.name == name) return &a;
    return nullptr;
}

// Level 1's route of an action; names without a row act on an element.
constexpr Route route_of(std::string_view name) {
    const Action* a = find(name);
    return a ? a->route : Route::element;
}

}  // namespace tarnwick::actions
