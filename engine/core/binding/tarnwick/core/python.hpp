// Python arguments, strings and errors, shared by every binding. Only
// binding files include this header; the cores stay free of Python.
//
// Strings cross as UTF-8. Lone surrogates, which a Python str may hold, pass
// through as three-byte sequences ("surrogatepass") so that every str is
// accepted and comes back unchanged.
#pragma once

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tarnwick/core/access.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/core/number.hpp"
#include "tarnwick/core/text.hpp"
#include "tarnwick/core/value.hpp"

namespace tarnwick::py {

namespace nb = nanobind;
using tarnwick::Place;

inline const char* kind_name(nb::handle h) { return Py_TYPE(h.ptr())->tp_name; }

[[noreturn]] inline void raise_type_error(const std::string& message) {
    throw nb::type_error(message.c_str());
}

// TypeError "<what> must be <expected>, not <type of o>".
[[noreturn]] inline void wrong_kind(std::string_view what, std::string_view expected,
                                    nb::handle o) {
    tarnwick::wrong_kind(what, expected, kind_name(o));
}

// A view of a str's UTF-8, valid while the str lives; nullopt when it holds
// lone surrogates, which only a copy (read_str) can carry.
inline std::optional<std::string_view> str_view(PyObject* o) {
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(o, &size);
    if (data) return std::string_view(data, static_cast<std::size_t>(size));
    PyErr_Clear();
    return std::nullopt;
}

// Reads a str into UTF-8 (lone surrogates as three-byte sequences).
// Returns false when `o` is not a str.
inline bool read_str(PyObject* o, std::string& out) {
    if (!PyUnicode_Check(o)) return false;
    if (std::optional<std::string_view> v = str_view(o)) {
        out.assign(*v);
        return true;
    }
    PyObject* bytes = PyUnicode_AsEncodedString(o, "utf-8", "surrogatepass");
    if (!bytes) throw nb::python_error();
    out.assign(PyBytes_AS_STRING(bytes), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes)));
    Py_DECREF(bytes);
    return true;
}

// Texts read from Python objects as views, for the length of one call.
// Every object viewed is held here, so that code a caller's objects run
// meanwhile (a finalizer, a custom __eq__) cannot free what a view points
// into; a str with lone surrogates is copied and the copy kept.
class TextKeeper {
  public:
    // Without `hold_viewed`, viewed strs are not held: for callers that run
    // no Python code (allocate no Python object) while views are in use and
    // hold the records themselves.
    explicit TextKeeper(bool hold_viewed = true) : hold_viewed_(hold_viewed) {}

    std::string_view view(PyObject* str) {
        if (hold_viewed_) held_.push_back(nb::borrow(str));
        if (std::optional<std::string_view> v = str_view(str)) return *v;
        std::string& copy = copies_.emplace_back();
        read_str(str, copy);
        return copy;
    }
    void hold(PyObject* o) { held_.push_back(nb::borrow(o)); }

  private:
    bool hold_viewed_;
    std::vector<nb::object> held_;
    std::deque<std::string> copies_;
};

// How an integer beyond 64 bits is read: clamped to the nearest end (where
// any such number means the same, like an ordinal past every match), or
// refused with ValueError "<name> is out of range".
enum class Overflow { clamp, raise };

// The one reading of a Python int (not a bool) as a 64-bit integer;
// nullopt for anything else. `at` names the value in the overflow error.
inline std::optional<std::int64_t> int_value(PyObject* o, Overflow overflow, const Place& at) {
    if (!PyLong_Check(o) || PyBool_Check(o)) return std::nullopt;
    int over = 0;
    long long v = PyLong_AsLongLongAndOverflow(o, &over);
    if (over != 0) {
        if (overflow == Overflow::raise) throw tarnwick::ValueError(at.str() + " is out of range");
        return over > 0 ? INT64_MAX : INT64_MIN;
    }
    if (v == -1 && PyErr_Occurred()) throw nb::python_error();
    return static_cast<std::int64_t>(v);
}

// A number as records hold one: an int (not a bool) stays whole, a float
// real; nullopt for anything else.
inline std::optional<tarnwick::Number> number_value(PyObject* o, const Place& at) {
    if (PyFloat_Check(o)) return tarnwick::Number::of(PyFloat_AS_DOUBLE(o));
    if (std::optional<std::int64_t> i = int_value(o, Overflow::raise, at))
        return tarnwick::Number::of(*i);
    return std::nullopt;
}

// A required str argument; TypeError naming the argument otherwise.
inline std::string text_arg(nb::handle h, const char* name) {
    std::string out;
    if (!read_str(h.ptr(), out))
        raise_type_error(std::string(name) + " must be str, not " + kind_name(h));
    return out;
}

inline nb::object text_object(std::string_view s) {
    PyObject* o =
        PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "surrogatepass");
    if (!o) throw nb::python_error();
    return nb::steal(o);
}

// Module tables as Python containers of str.
template <class Words>
nb::list text_list(const Words& words) {
    nb::list out;
    for (std::string_view w : words) out.append(text_object(w));
    return out;
}

template <class Words>
nb::set text_set(const Words& words) {
    nb::set out;
    for (std::string_view w : words) out.add(text_object(w));
    return out;
}

// A dict of (str, str) or (str, int) pairs, in table order.
template <class Pairs>
nb::dict table_dict(const Pairs& pairs) {
    nb::dict out;
    for (const auto& [name, value] : pairs) {
        if constexpr (std::is_convertible_v<decltype(value), std::string_view>)
            out[text_object(name)] = text_object(value);
        else
            out[text_object(name)] = value;
    }
    return out;
}

// Makes the text rules follow the running Python's Unicode database, which
// may be older than ICU's.
inline void match_python_unicode_version() {
    nb::object version = nb::module_::import_("unicodedata").attr("unidata_version");
    std::string v = nb::cast<std::string>(version);
    int major = 0, minor = 0;
    std::sscanf(v.c_str(), "%d.%d", &major, &minor);
    tarnwick::text::set_unicode_version(major, minor);
}

// Maps the core's TypeError/ValueError to Python's.
inline void register_error_translators() {
    nb::register_exception_translator([](const std::exception_ptr& p, void*) {
        try {
            std::rethrow_exception(p);
        } catch (const tarnwick::TypeError& e) {
            PyErr_SetString(PyExc_TypeError, e.what());
        } catch (const tarnwick::ValueError& e) {
            PyErr_SetString(PyExc_ValueError, e.what());
        }
    });
}

// Maps the core's TypeError/ValueError to Python's and aligns the text rules
// with the running Python. Call first in every NB_MODULE.
//
// Leak reports are off: an engine object still held at interpreter exit by a
// module global or a cycle the collector has not reached yet (an agent kept
// in a script's global, say) is no leak, and the report would greet every
// such script's user with a page of warnings.
inline void prepare_module() {
    nanobind::set_leak_warnings(false);
    match_python_unicode_version();
    register_error_translators();
}

}  // namespace tarnwick::py
