// Converted records kept with a page read between calls.
//
// A read's records are a list whose type has the slot `_engine_conversions`
// (the agent's read lists; a plain list or tuple keeps nothing). Nobody
// changes a read's records in place, so what one call converted serves the
// next: a step resolving on an unchanged read converts nothing. The kept
// values are used only while the list holds the very same record objects, in
// the same order; they hold those objects, so an address is never another
// record's.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tarnwick/core/py_records.hpp"
#include "tarnwick/core/python.hpp"

namespace tarnwick::textfinder::kept {

namespace nb = nanobind;

inline constexpr const char* kSlot = "_engine_conversions";
inline constexpr const char* kCapsule = "tarnwick.textfinder.conversions";

struct Conversion {
    std::vector<nb::object> items;  // the records converted, held
    std::vector<Value> values;
    // A read moved by a scroll: its values are the base's with each
    // record's box taken from `items`, made when a call first needs them.
    std::shared_ptr<const Conversion> base;
};

// One read's conversions, by the set of keys converted.
using Conversions = std::unordered_map<unsigned, std::shared_ptr<Conversion>>;

inline Conversions* of(nb::handle sequence) {
    PyTypeObject* type = Py_TYPE(sequence.ptr());
    if (type == &PyList_Type || type == &PyTuple_Type) return nullptr;
    PyObject* held = PyObject_GetAttrString(sequence.ptr(), kSlot);
    if (held == nullptr) {
        PyErr_Clear();  // a sequence that keeps nothing
        return nullptr;
    }
    nb::object capsule = nb::steal(held);
    if (PyCapsule_IsValid(capsule.ptr(), kCapsule))
        return static_cast<Conversions*>(PyCapsule_GetPointer(capsule.ptr(), kCapsule));
    if (!capsule.is_none()) return nullptr;
    auto* fresh = new Conversions();
    nb::object made = nb::steal(PyCapsule_New(fresh, kCapsule, [](PyObject* c) {
        delete static_cast<Conversions*>(PyCapsule_GetPointer(c, kCapsule));
    }));
    if (!made.is_valid()) {
        delete fresh;
        throw nb::python_error();
    }
    if (PyObject_SetAttrString(sequence.ptr(), kSlot, made.ptr()) != 0) {
        PyErr_Clear();  // a slot that refuses: convert every call, as for a plain list
        return nullptr;
    }
    return fresh;
}

inline bool same_items(const Conversion& c, std::span<PyObject* const> items) {
    if (c.items.size() != items.size()) return false;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (c.items[i].ptr() != items[i]) return false;
    return true;
}

inline void take_boxes(Conversion& c) {
    c.values = c.base->values;
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        PyObject* box = PyDict_GetItemString(c.items[i].ptr(), "bounding_box");
        if (box != nullptr && c.values[i].is_map() && c.values[i].as_map().contains("bounding_box"))
            c.values[i].as_map().set("bounding_box", py::to_value(box, "bounding_box"));
    }
    c.base.reset();
}

// The kept conversion of `items` with `keys`, if any still matches them.
inline std::shared_ptr<const Conversion> find(Conversions* kept, unsigned keys,
                                              std::span<PyObject* const> items) {
    if (kept == nullptr) return nullptr;
    auto it = kept->find(keys);
    if (it == kept->end() || !same_items(*it->second, items)) return nullptr;
    if (it->second->base) take_boxes(*it->second);
    return it->second;
}

inline std::shared_ptr<const Conversion> keep(Conversions* kept, unsigned keys,
                                              std::span<PyObject* const> items,
                                              std::vector<Value> values) {
    auto c = std::make_shared<Conversion>();
    c->items.reserve(items.size());
    for (PyObject* item : items) c->items.push_back(nb::borrow(item));
    c->values = std::move(values);
    if (kept != nullptr) (*kept)[keys] = c;
    return c;
}

// Gives `to`, the records of `from` in the same order with their boxes
// moved, what `from` kept: each conversion made anew from its base when a
// call asks for it, so a key set no call needs again costs nothing.
inline void keep_moved(const Conversions& from, std::span<PyObject* const> from_items,
                       Conversions& to, std::span<PyObject* const> to_items) {
    if (from_items.size() != to_items.size()) return;
    for (const auto& [keys, conversion] : from) {
        if (!same_items(*conversion, from_items)) continue;
        auto moved = std::make_shared<Conversion>();
        moved->items.reserve(to_items.size());
        for (PyObject* item : to_items) moved->items.push_back(nb::borrow(item));
        // A base is always a made conversion, never a chain of reads: boxes
        // come from the newest records, every other key is the base's.
        moved->base = conversion->base ? conversion->base : conversion;
        to[keys] = std::move(moved);
    }
}

}  // namespace tarnwick::textfinder::kept
