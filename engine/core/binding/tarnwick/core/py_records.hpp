// Records across the boundary, shared by every binding: Python objects read
// as records (in place, through PyAccess, or converted to core values) and
// records written as Python objects (through PyWriter). Keys of the schema
// are interned once per module.
#pragma once

#include <nanobind/nanobind.h>

#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tarnwick/core/access.hpp"
#include "tarnwick/core/python.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/value.hpp"
#include "tarnwick/core/writer.hpp"

namespace tarnwick::py {

namespace nb = nanobind;

// The schema's keys as interned str objects, made on first use and kept for
// the life of the module.
inline PyObject* interned(Key k) {
    static std::array<PyObject*, kAllKeys.size()> table = [] {
        std::array<PyObject*, kAllKeys.size()> t{};
        for (std::size_t i = 0; i < kAllKeys.size(); ++i) {
            t[i] = PyUnicode_InternFromString(std::string(kAllKeys[i].name).c_str());
            if (!t[i]) throw nb::python_error();
        }
        return t;
    }();
    return table[static_cast<std::size_t>(k.id)];
}

// d[key] or nullptr when absent; errors of a key's own __eq__ propagate.
inline PyObject* dict_item(PyObject* dict, PyObject* key) {
    PyObject* v = PyDict_GetItemWithError(dict, key);
    if (!v && PyErr_Occurred()) throw nb::python_error();
    return v;
}

// Python dicts read in place as records (see tarnwick/core/access.hpp).
// Texts are views held by the keeper for the length of the call.
class PyAccess {
  public:
    using Handle = PyObject*;

    // See TextKeeper for when viewed texts need not be held.
    explicit PyAccess(bool hold_viewed = true) : keeper_(hold_viewed) {}

    Handle item(Handle map, Key k) const { return dict_item(map, interned(k)); }
    bool is_null(Handle h) const { return h == Py_None; }
    bool is_map(Handle h) const { return PyDict_Check(h); }
    std::size_t map_size(Handle h) const { return static_cast<std::size_t>(PyDict_GET_SIZE(h)); }
    Handle item_of(Handle map, Handle k) const { return dict_item(map, k); }
    bool is_list(Handle h) const { return PyList_Check(h) || PyTuple_Check(h); }
    // The size is asked again before each item, and every item is held, so
    // a list that changes while it is read leaves nothing dangling.
    std::size_t list_size(Handle h) const {
        return static_cast<std::size_t>(PySequence_Fast_GET_SIZE(h));
    }
    Handle list_item(Handle h, std::size_t i) {
        Handle item = PySequence_Fast_GET_ITEM(h, static_cast<Py_ssize_t>(i));
        keeper_.hold(item);
        return item;
    }
    bool is_bool(Handle h) const { return PyBool_Check(h); }
    bool as_bool(Handle h) const { return h == Py_True; }
    std::optional<std::string_view> text(Handle h) {
        if (!PyUnicode_Check(h)) return std::nullopt;
        return keeper_.view(h);
    }
    std::optional<Number> number(Handle h, const Place& at) const { return number_value(h, at); }
    std::optional<std::int64_t> whole(Handle h) const {
        if (PyBool_Check(h)) return h == Py_True ? 1 : 0;
        return int_value(h, Overflow::clamp, Place(""));
    }
    std::string_view type_name(Handle h) const { return Py_TYPE(h)->tp_name; }
    const void* origin(Handle h) const { return h; }

    // Keeps `o` alive for the call (a record whose parts are viewed).
    void hold(Handle o) { keeper_.hold(o); }

  private:
    TextKeeper keeper_;
};

// Stores `value` at the end of a path of schema keys in a dict, making
// every dict on the way that is missing or not a dict a new, empty one.
template <class Keys>
void set_path(PyObject* dict, const Keys& path, nb::handle value) {
    PyObject* at = dict;
    auto last = std::prev(std::end(path));
    for (auto it = std::begin(path); it != last; ++it) {
        PyObject* next = dict_item(at, interned(*it));
        if (!next || !PyDict_Check(next)) {
            nb::object fresh = nb::steal(PyDict_New());
            if (!fresh.is_valid() || PyDict_SetItem(at, interned(*it), fresh.ptr()) != 0)
                throw nb::python_error();
            next = fresh.ptr();  // now held by `at`
        }
        at = next;
    }
    if (PyDict_SetItem(at, interned(*last), value.ptr()) != 0) throw nb::python_error();
}

// Pauses the cyclic garbage collector while a large result is built: it
// would rescan the growing result over and over.
class CollectorPause {
  public:
    CollectorPause() : was_enabled_(PyGC_Disable()) {}
    ~CollectorPause() {
        if (was_enabled_) PyGC_Enable();
    }
    CollectorPause(const CollectorPause&) = delete;
    CollectorPause& operator=(const CollectorPause&) = delete;

  private:
    int was_enabled_;
};

// Records written as Python objects (see tarnwick/core/writer.hpp). Schema
// keys are the interned ones; other keys are made once per writer, since a
// page read writes tens of thousands of dicts with a few dozen keys.
class PyWriter {
  public:
    using Object = nb::object;

    // Presized: a dict grown key by key is reallocated on the way.
    Object map(std::size_t size_hint) const {
        return nb::steal(checked(_PyDict_NewPresized(static_cast<Py_ssize_t>(size_hint))));
    }
    void put(Object& map, Key k, const Object& value) { set(map, interned(k), value); }
    void put(Object& map, std::string_view k, const Object& value) { set(map, key(k), value); }
    Object list(std::size_t) const { return nb::steal(checked(PyList_New(0))); }
    void append(Object& list, const Object& value) const {
        if (PyList_Append(list.ptr(), value.ptr()) != 0) throw nb::python_error();
    }
    Object null() const { return nb::none(); }
    Object boolean(bool b) const { return nb::borrow(b ? Py_True : Py_False); }
    Object integer(std::int64_t i) const { return nb::steal(checked(PyLong_FromLongLong(i))); }
    Object real(double d) const { return nb::steal(checked(PyFloat_FromDouble(d))); }
    Object number(Number n) const { return n.is_integer ? integer(n.integer) : real(n.real); }
    Object text(std::string_view s) const { return text_object(s); }
    Object symbol(std::string_view s) { return nb::borrow(key(s)); }
    Object stored(const void* origin, Number n) const {
        if (origin) return nb::borrow(static_cast<PyObject*>(const_cast<void*>(origin)));
        return number(n);
    }
    Object stored(const void* origin, std::string_view s) const {
        if (origin) return nb::borrow(static_cast<PyObject*>(const_cast<void*>(origin)));
        return text(s);
    }

  private:
    static PyObject* checked(PyObject* o) {
        if (!o) throw nb::python_error();
        return o;
    }
    static void set(Object& map, PyObject* k, const Object& value) {
        if (PyDict_SetItem(map.ptr(), k, value.ptr()) != 0) throw nb::python_error();
    }
    // Key strings and symbols, made once per writer.
    PyObject* key(std::string_view k) {
        auto it = keys_.find(std::string(k));
        if (it == keys_.end()) it = keys_.emplace(std::string(k), text_object(k)).first;
        return it->second.ptr();
    }

    std::unordered_map<std::string, nb::object> keys_;
};

// A core value as a Python object.
inline nb::object to_python(const Value& v) {
    PyWriter w;
    return write_value(w, v);
}

// A sequence of records as a list of dicts, however many there are.
inline nb::list to_python_list(const Sequence& records) {
    CollectorPause pause;
    PyWriter w;
    nb::list out;
    for (const Value& r : records) out.append(write_value(w, r));
    return out;
}

// A ResolutionResult; `object(ref)` is the caller's record behind a reference.
template <class ElementObject>
nb::dict result_object(const schema::ResolutionResult& r, ElementObject object) {
    PyWriter w;
    return nb::borrow<nb::dict>(schema::write_result(w, r, object));
}

namespace detail {

constexpr int kMaxDepth = 256;

inline Value to_value(PyObject* o, const char* name, int depth) {
    if (depth > kMaxDepth)
        throw nb::value_error(
            (std::string(name) + " is nested too deeply (or refers to itself)").c_str());
    if (o == Py_None) return Value();
    if (PyBool_Check(o)) return Value(o == Py_True);
    if (PyLong_Check(o)) return Value(*int_value(o, Overflow::raise, Place(name)));
    if (PyFloat_Check(o)) return Value(PyFloat_AS_DOUBLE(o));
    std::string s;
    if (read_str(o, s)) return Value(std::move(s));
    if (PyDict_Check(o)) {
        Map map;
        map.reserve(static_cast<std::size_t>(PyDict_GET_SIZE(o)));
        Py_ssize_t pos = 0;
        PyObject *key, *item;
        while (PyDict_Next(o, &pos, &key, &item)) {
            std::string k;
            if (!read_str(key, k))
                raise_type_error(std::string(name) + " has a key of type " + Py_TYPE(key)->tp_name +
                                 "; record keys must be str");
            map.append(std::move(k), to_value(item, name, depth + 1));
        }
        return Value(std::move(map));
    }
    if (PyList_Check(o) || PyTuple_Check(o)) {
        Py_ssize_t n = PySequence_Fast_GET_SIZE(o);
        PyObject** items = PySequence_Fast_ITEMS(o);
        Sequence seq;
        seq.reserve(static_cast<std::size_t>(n));
        for (Py_ssize_t i = 0; i < n; ++i) seq.push_back(to_value(items[i], name, depth + 1));
        return Value(std::move(seq));
    }
    raise_type_error(std::string(name) + " holds a value of unsupported type " +
                     Py_TYPE(o)->tp_name);
}

}  // namespace detail

// Any record value (None, bool, int, float, str, list/tuple, dict with str keys).
inline Value to_value(nb::handle h, const char* name) { return detail::to_value(h.ptr(), name, 0); }

// A dict argument converted to a Map; TypeError naming the argument otherwise.
inline Map map_arg(nb::handle h, const char* name) {
    if (!PyDict_Check(h.ptr())) wrong_kind(name, "a dict", h);
    return std::move(to_value(h, name).as_map());
}

// A dict argument read in place; TypeError naming the argument otherwise.
inline PyObject* dict_arg(nb::handle h, const char* name) {
    if (!PyDict_Check(h.ptr())) wrong_kind(name, "a dict", h);
    return h.ptr();
}

inline bool is_sequence(nb::handle h) { return PyList_Check(h.ptr()) || PyTuple_Check(h.ptr()); }

// The items of a list or tuple of dicts (borrowed: the caller holds the
// sequence). TypeError naming the argument when it is no list or tuple, or
// (with `dicts`) when an item is not a dict.
inline std::vector<PyObject*> items_arg(nb::handle h, const char* name, bool dicts = true) {
    if (!is_sequence(h)) wrong_kind(name, "a list of dicts", h);
    Py_ssize_t n = PySequence_Fast_GET_SIZE(h.ptr());
    PyObject** items = PySequence_Fast_ITEMS(h.ptr());
    std::vector<PyObject*> out(items, items + n);
    if (dicts)
        for (std::size_t i = 0; i < out.size(); ++i)
            if (!PyDict_Check(out[i]))
                wrong_kind(std::string(name) + "[" + std::to_string(i) + "]", "a dict", out[i]);
    return out;
}

// A sequence of records whose objects must come back by identity: the core
// answers with positions, and `objects[i]` is the caller's own record.
struct Records {
    nb::object owner;  // keeps the caller's list alive
    std::vector<Value> values;
    std::vector<PyObject*> objects;  // borrowed from `owner`

    nb::object object_at(std::size_t i) const { return nb::borrow(objects[i]); }
    nb::list objects_at(const std::vector<std::size_t>& positions) const {
        nb::list out;
        for (std::size_t p : positions) out.append(nb::borrow(objects[p]));
        return out;
    }
};

// A list or tuple of dicts, converted. TypeError naming the argument when it
// is not a list/tuple, or when an item is not a dict.
inline Records records_arg(nb::handle h, const char* name) {
    Records r;
    r.objects = items_arg(h, name);
    r.owner = nb::borrow(h);
    r.values.reserve(r.objects.size());
    for (PyObject* item : r.objects) r.values.push_back(detail::to_value(item, name, 1));
    return r;
}

}  // namespace tarnwick::py
