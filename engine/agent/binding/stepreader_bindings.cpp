// Python module tarnwick.engine.agent.stepreader: InstructionParser and the
// module-level helpers test authors and the agent reach.
#include <nanobind/stl/string.h>
#include <nanobind/stl/tuple.h>
#include <nanobind/stl/vector.h>

#include "tarnwick/core/py_records.hpp"
#include "tarnwick/core/python.hpp"
#include "tarnwick/stepreader/instruction_parser.hpp"
#include "tarnwick/stepreader/tables.hpp"

namespace nb = nanobind;
namespace py = tarnwick::py;
namespace sr = tarnwick::stepreader;

namespace {

nb::list str_list(const std::vector<std::string>& items) { return py::text_list(items); }

// Accepts a list, tuple or other iterable of str, but not a str itself
// (iterating one would validate single characters).
std::vector<std::string> instruction_list(nb::handle h) {
    const char* name = "instructions";
    if (PyUnicode_Check(h.ptr()) || PyBytes_Check(h.ptr()) ||
        !PyObject_HasAttrString(h.ptr(), "__iter__"))
        py::wrong_kind(name, "a list of str", h);
    std::vector<std::string> out;
    std::size_t i = 0;
    for (nb::handle item : h) {
        std::string label = std::string(name) + "[" + std::to_string(i++) + "]";
        out.push_back(py::text_arg(item, label.c_str()));
    }
    return out;
}

void register_tables(nb::module_& m) {
    m.attr("_QUOTE_RE") =
        nb::module_::import_("re").attr("compile")(py::text_object(sr::kQuotePattern));
    m.attr("_ORDINALS") = py::table_dict(sr::kOrdinals);
}

void register_functions(nb::module_& m) {
    m.def(
        "_extract_ordinal",
        [](nb::handle text) {
            sr::OrdinalSplit split = sr::extract_ordinal(py::text_arg(text, "text"));
            return nb::make_tuple(split.ordinal, py::text_object(split.rest));
        },
        nb::arg("text").none(), nb::sig("def _extract_ordinal(text: str) -> tuple[int, str]"),
        "(ordinal, rest): a leading ordinal word and the text after it, or (1, text).");
}

void register_parser(nb::module_& m) {
    auto cls = nb::class_<sr::InstructionParser>(
        m, "InstructionParser", "Turns one free-text test step into a ParsedInstruction dict.");
    cls.def(nb::init<>())
        .def(
            "parse",
            [](const sr::InstructionParser& self, nb::handle instruction) {
                return py::to_python(
                    tarnwick::Value(self.parse(py::text_arg(instruction, "instruction"))));
            },
            nb::arg("instruction").none(),
            nb::sig("def parse(self, instruction: str) -> tarnwick.records.ParsedInstruction"),
            "The ParsedInstruction of a step; ValueError when no rule accepts it.")
        .def(
            "validate",
            [](const sr::InstructionParser& self, nb::handle instruction) {
                return str_list(self.validate(py::text_arg(instruction, "instruction")));
            },
            nb::arg("instruction").none(),
            nb::sig("def validate(self, instruction: str) -> list[str]"),
            "A list of syntax issues with the instruction, or [] if clean.")
        .def(
            "validate_all",
            [](const sr::InstructionParser& self, nb::handle instructions) {
                nb::dict out;
                for (auto& [number, issues] : self.validate_all(instruction_list(instructions)))
                    out[nb::int_(number)] = str_list(issues);
                return out;
            },
            nb::arg("instructions").none(),
            nb::sig("def validate_all(self, instructions: collections.abc.Iterable[str]) -> "
                    "dict[int, list[str]]"),
            "{step number: issues} for the steps that have any, numbered from 1.")
        .def(
            "_unquote",
            [](const sr::InstructionParser&, nb::handle instruction) {
                sr::Unquoted u = sr::unquote(py::text_arg(instruction, "instruction"));
                return nb::make_tuple(py::text_object(u.text), str_list(u.literals));
            },
            nb::arg("instruction").none(),
            nb::sig("def _unquote(self, instruction: str) -> tuple[str, list[str]]"))
        .def(
            "_clean_target",
            [](const sr::InstructionParser&, nb::handle target) {
                return py::text_object(sr::clean_target(py::text_arg(target, "target")));
            },
            nb::arg("target").none(), nb::sig("def _clean_target(self, target: str) -> str"));

    cls.attr("SUPPORTED_ACTIONS") = py::text_list(sr::supported_actions());
    cls.attr("_VERIFY_STATES") = py::table_dict(sr::state_endings(tarnwick::actions::Split::state));
    cls.attr("_VERIFY_TEXT_STATES") =
        py::table_dict(sr::state_endings(tarnwick::actions::Split::text_state));
    cls.attr("_STOP_WORDS") = py::text_set(sr::kStopWords);
    cls.attr("_KNOWN_ACTIONS") = py::text_set(sr::known_first_words());
}

}  // namespace

NB_MODULE(stepreader, m) {
    py::prepare_module();
    m.doc() = "Parses and validates plain-English test steps.";
    register_tables(m);
    register_functions(m);
    register_parser(m);
}
