/*
 * Builds the wording of type errors and of locations inside records: wrong_kind throws a TypeError
 * reading "what must be expected, not got", and member appends a ['key'] step to a location
 * string.
 */
#include "tarnwick/core/errors.hpp"

namespace tarnwick {

void wrong_kind(std::string_view what, std::string_view expected, std::string_view got) {
    std::string message;
    // The 16 spare bytes cover the fixed text " must be " (9) and ", not " (6).
    message.reserve(what.size() + expected.size() + got.size() + 16);
    message += what;
    message += " must be ";
    message += expected;
    message += ", not ";
    message += got;
    throw TypeError(message);
}

std::string member(std::string_view where, std::string_view key) {
    std::string out;
    out.reserve(where.size() + key.size() + 4);
    out += where;
    out += "['";
    out += key;
    out += "']";
    return out;
}

}  // namespace tarnwick
