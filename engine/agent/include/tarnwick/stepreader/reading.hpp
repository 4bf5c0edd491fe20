// A step's target as the agent reads it, beyond the parsed instruction: the
// parser leaves some of the target's meaning in its text ("click the second
// button" gives the target "second button"), and the agent reads it once,
// here, with the vocabulary's words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/core/value.hpp"

namespace tarnwick::stepreader {

struct TargetReading {
    // The target as the step writes it, an ordinal word included (quotes
    // removed): "the second Edit button".
    std::string written;
    // The element's description without its ordinal word: "Edit button".
    std::string target;
    // The ordinal the step names; absent when it names none (the parser's
    // default of 1 is no ordinal).
    std::optional<std::int64_t> ordinal;
    // The relation phrase, read as whole words ("Nearby stores" holds
    // none), and the anchor after it, as written; absent without one.
    std::optional<std::string> relation;
    std::optional<std::string> anchor;
    // The kind word at the end (or else the start) of the element's
    // description, and the kinds it asks for; empty without one.
    std::string kind_word;
    std::vector<std::string_view> kinds;
    // What names the element itself: the description without its kind
    // word, its relation and its anchor ("Edit" of "Edit button next to
    // Bob").
    std::string name;
    // The author quoted the target as an exact name.
    bool literal = false;
};

struct StepReading {
    Map instruction;  // the ParsedInstruction
    TargetReading target;
};

}  // namespace tarnwick::stepreader
