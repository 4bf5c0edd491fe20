/*
 * Maps each Coord and AnchorAttribute to its record key and name, and reads a coordinate that must
 * be present, throwing a ValueError naming the entry and the missing key when it is absent.
 */
#include "tarnwick/gridfinder/entries.hpp"

#include "tarnwick/core/errors.hpp"
#include "tarnwick/gridfinder/record_entries.hpp"

namespace tarnwick::gridfinder {

Key coord_key(Coord c) {
    // The enum value indexes the array, so these keys must stay in Coord's declared order, as must
    // the attribute keys below.
    static constexpr Key keys[] = {key::x,  key::y,  key::w,  key::h,
                                   key::cx, key::cy, key::x2, key::y2};
    return keys[static_cast<int>(c)];
}

Key attribute_key(AnchorAttribute a) {
    static constexpr Key keys[] = {key::aria_label, key::computed_label, key::placeholder};
    return keys[static_cast<int>(a)];
}

std::string_view coord_name(Coord c) { return coord_key(c).name; }

std::string_view attribute_name(AnchorAttribute a) { return attribute_key(a).name; }

Number coordinate(const Entries& m, std::size_t i, Coord c) {
    if (std::optional<Number> n = m.coordinate(i, c)) return *n;
    throw ValueError(m.name(i) + "['position'] has no '" + std::string(coord_name(c)) + "'");
}

}  // namespace tarnwick::gridfinder
