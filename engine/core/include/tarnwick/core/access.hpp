// Reading records wherever they live. An access type gives a few primitive
// operations on one kind of storage: ValueAccess below for core values, and
// the bindings' access for Python objects read in place. The readers here
// hold the rules (what an absent key means, which kinds are accepted, how an
// error names the value) once, for every kind of storage, so C++ tests of a
// reader test the very code a binding runs.
//
// An access type A offers, for a handle `h` (a borrowed pointer, null when
// absent):
//   Handle item(h, Key)           h is a map; null when the key is absent
//   bool is_null(h), is_map(h), is_bool(h), as_bool(h)
//   size_t map_size(h)            h is a map
//   Handle item_of(h, Handle k)   h is a map; looked up by a stored key
//   bool is_list(h)               a list or tuple
//   size_t list_size(h), Handle list_item(h, i)   h is a list
//   optional<string_view> text(h) nullopt when h is not a text
//   optional<Number> number(h, Place)  nullopt when h is not a number (a bool
//                                 is not); ValueError "<place> is out of range"
//                                 for a whole number beyond 64 bits
//   optional<int64_t> whole(h)    a whole number as Python counts one (an int,
//                                 bools included), clamped to 64 bits;
//                                 nullopt for anything else
//   string_view type_name(h)      Python's name of its kind
//   const void* origin(h)         the stored object itself, for a writer that
//                                 can hand it on unchanged; null where
//                                 values cannot be shared
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tarnwick/core/errors.hpp"
#include "tarnwick/core/number.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/value.hpp"

namespace tarnwick {

// Where a value sits, spelled out only when an error needs it:
// "dom_elements[3]['bounding_box']['x']". A place inside another refers to
// it (it is made for the length of a call), so nothing is copied or
// allocated until an error is raised.
class Place {
  public:
    static constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);

    constexpr Place(std::string_view base, std::size_t item = kNoItem) : base_(base), item_(item) {}

    // The place of `key` inside this one, which must outlive it.
    constexpr Place at(std::string_view key) const { return Place(this, key); }

    std::string str() const {
        if (parent_) return member(parent_->str(), key_);
        std::string out(base_);
        if (item_ != kNoItem) {
            out += '[';
            out += std::to_string(item_);
            out += ']';
        }
        return out;
    }

  private:
    constexpr Place(const Place* parent, std::string_view key) : parent_(parent), key_(key) {}

    const Place* parent_ = nullptr;
    std::string_view base_;
    std::size_t item_ = kNoItem;
    std::string_view key_;
};

// Core values as records.
struct ValueAccess {
    using Handle = const Value*;

    Handle item(Handle map, std::string_view key) const { return map->get(key); }
    bool is_null(Handle h) const { return h->is_null(); }
    bool is_map(Handle h) const { return h->is_map(); }
    std::size_t map_size(Handle h) const { return h->as_map().size(); }
    Handle item_of(Handle map, Handle k) const {
        return k->is_text() ? map->get(k->as_text()) : nullptr;
    }
    bool is_list(Handle h) const { return h->is_sequence(); }
    std::size_t list_size(Handle h) const { return h->as_sequence().size(); }
    Handle list_item(Handle h, std::size_t i) const { return &h->as_sequence()[i]; }
    bool is_bool(Handle h) const { return h->is_bool(); }
    bool as_bool(Handle h) const { return h->as_bool(); }
    std::optional<std::string_view> text(Handle h) const {
        if (!h->is_text()) return std::nullopt;
        return std::string_view(h->as_text());
    }
    std::optional<Number> number(Handle h, const Place&) const {
        if (h->is_integer()) return Number::of(h->as_integer());
        if (h->is_real()) return Number::of(h->as_real());
        return std::nullopt;
    }
    std::optional<std::int64_t> whole(Handle h) const {
        if (h->is_integer()) return h->as_integer();
        if (h->is_bool()) return h->as_bool() ? 1 : 0;
        return std::nullopt;
    }
    std::string_view type_name(Handle h) const { return python_type_name(*h); }
    const void* origin(Handle) const { return nullptr; }
};

namespace read {

// The value itself must be a map: TypeError "<at> must be a dict, not …".
template <class A>
void require_map(const A& a, typename A::Handle h, const Place& at) {
    if (!a.is_map(h)) wrong_kind(at.str(), "a dict", a.type_name(h));
}

// A key that must be present: ValueError "<at> has no '<key>'".
template <class A>
typename A::Handle required(const A& a, typename A::Handle map, Key k, const Place& at) {
    typename A::Handle v = a.item(map, k);
    if (!v) throw ValueError(at.str() + " has no '" + std::string(k.name) + "'");
    return v;
}

// A text value: TypeError "<at> must be str, not …" otherwise.
template <class A>
std::string_view text(A& a, typename A::Handle h, const Place& at) {
    if (std::optional<std::string_view> s = a.text(h)) return *s;
    wrong_kind(at.str(), "str", a.type_name(h));
}

// A text key; absent reads as the empty text.
template <class A>
std::string_view text_key(A& a, typename A::Handle map, Key k, const Place& at) {
    typename A::Handle v = a.item(map, k);
    return v ? text(a, v, at.at(k)) : std::string_view();
}

// A number value: TypeError "<at> must be a number, not …" otherwise.
template <class A>
Number number(A& a, typename A::Handle h, const Place& at) {
    if (std::optional<Number> n = a.number(h, at)) return *n;
    wrong_kind(at.str(), "a number", a.type_name(h));
}

// A number key that must be present.
template <class A>
Number required_number_key(A& a, typename A::Handle map, Key k, const Place& at) {
    return number(a, required(a, map, k, at), at.at(k));
}

// A text key that must be present.
template <class A>
std::string_view required_text_key(A& a, typename A::Handle map, Key k, const Place& at) {
    return text(a, required(a, map, k, at), at.at(k));
}

// A text key; absent and null both read as the empty text.
template <class A>
std::string_view optional_text_key(A& a, typename A::Handle map, Key k, const Place& at) {
    typename A::Handle v = a.item(map, k);
    return v && !a.is_null(v) ? text(a, v, at.at(k)) : std::string_view();
}

// The value itself must be a list or tuple: TypeError "<at> must be <what>".
template <class A>
void require_list(const A& a, typename A::Handle h, const Place& at,
                  std::string_view what = "a list") {
    if (!a.is_list(h)) wrong_kind(at.str(), what, a.type_name(h));
}

// A number key; nullopt when absent.
template <class A>
std::optional<Number> optional_number_key(A& a, typename A::Handle map, Key k, const Place& at) {
    typename A::Handle v = a.item(map, k);
    if (!v) return std::nullopt;
    return number(a, v, at.at(k));
}

// A bool key; absent reads as `fallback`.
template <class A>
bool bool_key(const A& a, typename A::Handle map, Key k, const Place& at, bool fallback) {
    typename A::Handle v = a.item(map, k);
    if (!v) return fallback;
    if (!a.is_bool(v)) wrong_kind(at.at(k).str(), "bool", a.type_name(v));
    return a.as_bool(v);
}

// A map key; null when absent.
template <class A>
typename A::Handle map_key(const A& a, typename A::Handle map, Key k, const Place& at) {
    typename A::Handle v = a.item(map, k);
    if (v) require_map(a, v, at.at(k));
    return v;
}

// A bounding box as the geometry reads it: x, y, width, height, an absent
// coordinate being whole 0. `origins` are the stored coordinate objects
// (see origin() above), in the same order.
struct Box {
    Number x, y, width, height;
    std::array<const void*, 4> origins{};
};

template <class A>
Box box(A& a, typename A::Handle h, const Place& at) {
    require_map(a, h, at);
    Box b;
    Number* coordinates[] = {&b.x, &b.y, &b.width, &b.height};
    const Key keys[] = {key::x, key::y, key::width, key::height};
    for (std::size_t i = 0; i < 4; ++i) {
        typename A::Handle v = a.item(h, keys[i]);
        if (!v) continue;
        *coordinates[i] = number(a, v, at.at(keys[i]));
        b.origins[i] = a.origin(v);
    }
    return b;
}

// A coordinate of a box the engine made itself, so that anything but a
// number is a broken record: ValueError "<at> has no numeric '<key>'".
template <class A>
Number numeric_coordinate(A& a, typename A::Handle box, Key k, const Place& at) {
    typename A::Handle v = a.item(box, k);
    std::optional<Number> n = v ? a.number(v, at.at(k)) : std::nullopt;
    if (!n) throw ValueError(at.str() + " has no numeric '" + std::string(k.name) + "'");
    return *n;
}

// Such a box with all four coordinates.
template <class A>
Box numeric_box(A& a, typename A::Handle box, const Place& at) {
    Box b;
    b.x = numeric_coordinate(a, box, key::x, at);
    b.y = numeric_coordinate(a, box, key::y, at);
    b.width = numeric_coordinate(a, box, key::width, at);
    b.height = numeric_coordinate(a, box, key::height, at);
    return b;
}

}  // namespace read
}  // namespace tarnwick
