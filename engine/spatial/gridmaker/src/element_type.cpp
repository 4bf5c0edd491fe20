#include "tarnwick/core/vocabulary.hpp"
#include "tarnwick/gridmaker/matrix.hpp"

namespace tarnwick::gridmaker {

std::string_view element_type(std::string_view tag, std::string_view role,
                              std::string_view input_type) {
    // An explicit role the matrix takes as the type (the vocabulary's roles).
    if (const vocabulary::Role* r = vocabulary::role_named(role); r && r->matrix_type)
        return r->role;
    if (tag == "input" && (input_type == "submit" || input_type == "button" || input_type == "reset"))
        return "button";
    for (const auto& [t, type] : kTagToType)
        if (tag == t) return type;
    return tag;
}

}  // namespace tarnwick::gridmaker
