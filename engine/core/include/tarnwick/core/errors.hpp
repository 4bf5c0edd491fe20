// Errors the core raises for caller mistakes. The bindings translate them to
// Python's TypeError and ValueError; the core itself knows nothing of Python.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tarnwick {

// An argument or record of the wrong kind (a record that is not a map, a
// coordinate that is not a number).
struct TypeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An argument of the right kind with an unusable value.
struct ValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The one wording of a wrong kind: "<what> must be <expected>, not <got>",
// with `got` a Python type name, since that is the caller's language.
[[noreturn]] void wrong_kind(std::string_view what, std::string_view expected,
                             std::string_view got);

// "<where>['<key>']": how messages name a key of a record.
std::string member(std::string_view where, std::string_view key);

}  // namespace tarnwick
