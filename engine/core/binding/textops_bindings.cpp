// Test-support module: the core's text operations, JSON writer and record
// conversion, exposed so that the Python tests can check them against
// Python's own str methods, repr() and json.dumps().
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

#include "tarnwick/core/json.hpp"
#include "tarnwick/core/py_records.hpp"
#include "tarnwick/core/python.hpp"
#include "tarnwick/core/text.hpp"

namespace nb = nanobind;
namespace py = tarnwick::py;
namespace text = tarnwick::text;

namespace {

// Reads `h` as a str (TypeError naming "ch" otherwise) and requires the decoded u32string to hold
// exactly one element. For example, "a" passes, while "" or "ab" gives ValueError. A letter
// written with a separate combining mark also fails, because it decodes to two elements.
char32_t one_char(nb::handle h) {
    std::string s = py::text_arg(h, "ch");
    std::u32string cps = text::decode(s);
    if (cps.size() != 1) throw nb::value_error("ch must be a single character");
    return cps[0];
}

// The views from text::split point into the temporary std::string that text_arg returned. That
// string lasts only until the caller's full expression ends, so each piece is copied into a new
// Python str here, before the string is destroyed.
nb::list text_list(const std::vector<std::string_view>& parts) {
    nb::list out;
    for (auto p : parts) out.append(py::text_object(p));
    return out;
}

// str -> str operations, by name.
void def_text(nb::module_& m, const char* name, std::string (*op)(std::string_view)) {
    // The parameter is a bare handle and accepts None, so every argument, None included, reaches
    // text_arg. That call raises the TypeError naming "s". nb::sig builds the stub line from the
    // operation's name.
    m.def(
        name, [op](nb::handle s) { return py::text_object(op(py::text_arg(s, "s"))); },
        nb::arg("s").none(), nb::sig((std::string("def ") + name + "(s: str) -> str").c_str()));
}

// Every function below, except float_repr, takes nb::handle rather than a typed parameter. This
// way type checks and their messages come from the core's readers, the same ones the engine's
// bindings use.
void register_functions(nb::module_& m) {
    def_text(m, "lower", text::lower);
    def_text(m, "lower_simple", text::lower_simple);
    def_text(m, "repr", text::repr);
    m.def(
        "strip", [](nb::handle s) { return py::text_object(text::strip(py::text_arg(s, "s"))); },
        nb::arg("s").none(), nb::sig("def strip(s: str) -> str"));
    m.def(
        "split", [](nb::handle s) { return text_list(text::split(py::text_arg(s, "s"))); },
        nb::arg("s").none(), nb::sig("def split(s: str) -> list[str]"));
    m.def(
        "split_once",
        [](nb::handle s) { return text_list(text::split_once(py::text_arg(s, "s"))); },
        nb::arg("s").none(), nb::sig("def split_once(s: str) -> list[str]"));
    m.def(
        "has_digit", [](nb::handle s) { return text::has_digit(py::text_arg(s, "s")); },
        nb::arg("s").none(), nb::sig("def has_digit(s: str) -> bool"));
    m.def(
        "length", [](nb::handle s) { return text::length(py::text_arg(s, "s")); },
        nb::arg("s").none(), nb::sig("def length(s: str) -> int"));
    m.def(
        "repr_list",
        [](nb::handle items) {
            // Anything that is_sequence refuses is rejected before iteration, with one message for
            // the whole argument.
            if (!py::is_sequence(items)) py::raise_type_error("items must be a list of str");
            std::vector<std::string> v;
            // Each item must be a str. The error names "items[]" without the index of the bad
            // item.
            for (nb::handle it : items) v.push_back(py::text_arg(it, "items[]"));
            return py::text_object(text::repr_list(v));
        },
        nb::arg("items").none(), nb::sig("def repr_list(items: list[str]) -> str"));
    m.def(
        "is_space", [](nb::handle c) { return text::is_space(one_char(c)); }, nb::arg("ch").none(),
        nb::sig("def is_space(ch: str) -> bool"));
    m.def(
        "is_digit", [](nb::handle c) { return text::is_digit(one_char(c)); }, nb::arg("ch").none(),
        nb::sig("def is_digit(ch: str) -> bool"));
    m.def(
        "is_printable", [](nb::handle c) { return text::is_printable(one_char(c)); },
        nb::arg("ch").none(), nb::sig("def is_printable(ch: str) -> bool"));
    // Converts to a core Value and straight back, so a test sees exactly what record conversion
    // keeps or changes.
    m.def(
        "roundtrip", [](nb::handle v) { return py::to_python(py::to_value(v, "value")); },
        nb::arg("value").none(), nb::sig("def roundtrip(value: object) -> object"));
    m.def(
        "json_dumps",
        [](nb::handle v, int indent) {
            return py::text_object(tarnwick::json::dumps(py::to_value(v, "value"), indent));
        },
        nb::arg("value").none(), nb::arg("indent") = 2,
        nb::sig("def json_dumps(value: object, indent: int = 2) -> str"));
    // Here nanobind converts the argument to double itself, so a wrong argument gets nanobind's
    // own TypeError, not one naming "d".
    m.def("float_repr", [](double d) { return tarnwick::json::float_repr(d); }, nb::arg("d"));
}

}  // namespace

// prepare_module runs before any function is registered, so error translation and the Unicode
// version are in place before the first call.
NB_MODULE(_textops, m) {
    py::prepare_module();
    register_functions(m);
}
