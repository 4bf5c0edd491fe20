// Python module tarnwick.engine.agent.stepreader: InstructionParser and the
// module-level helpers test authors and the agent reach.
#include <nanobind/stl/optional.h>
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
    // A str passes the __iter__ test and would be split into characters, and bytes likewise, so
    // both are refused up front. Any other object without __iter__ is refused too, with the same
    // "a list of str" message.
    if (PyUnicode_Check(h.ptr()) || PyBytes_Check(h.ptr()) ||
        !PyObject_HasAttrString(h.ptr(), "__iter__"))
        py::wrong_kind(name, "a list of str", h);
    std::vector<std::string> out;
    std::size_t i = 0;
    for (nb::handle item : h) {
        // Each item is checked with its own label, such as "instructions[2]", so an error names
        // the position of the offending item.
        std::string label = std::string(name) + "[" + std::to_string(i++) + "]";
        out.push_back(py::text_arg(item, label.c_str()));
    }
    return out;
}

// A step read for the agent: the parsed instruction and its target's reading.
struct PyStepReading {
    // The ParsedInstruction is already converted to a Python dict here, so the instruction
    // property hands back this same dict on every access instead of converting again.
    nb::dict instruction;
    sr::TargetReading target;
};

// Maps an absent optional to None and a present one to a Python str, for properties typed "str |
// None".
nb::object text_or_none(const std::optional<std::string>& s) {
    return s ? py::text_object(*s) : nb::none();
}

// Registers StepReading with read-only properties only. Each one reads a field of the stored
// TargetReading, and ordinal returns None through the optional caster when the step names no
// ordinal.
void register_reading(nb::module_& m) {
    using R = PyStepReading;
    nb::class_<R>(m, "StepReading",
                  "A step as the agent reads it: its parsed instruction, and what its target "
                  "names beyond it.")
        .def_prop_ro(
            "instruction", [](const R& r) { return r.instruction; },
            nb::sig("def instruction(self) -> tarnwick.records.ParsedInstruction"))
        .def_prop_ro(
            "written", [](const R& r) { return py::text_object(r.target.written); },
            nb::sig("def written(self) -> str"),
            "The target as the step writes it, an ordinal word included.")
        .def_prop_ro(
            "target", [](const R& r) { return py::text_object(r.target.target); },
            nb::sig("def target(self) -> str"), "The element's description, without an ordinal word.")
        .def_prop_ro(
            "ordinal", [](const R& r) { return r.target.ordinal; },
            "The ordinal the step names; None when it names none.")
        .def_prop_ro(
            "relation", [](const R& r) { return text_or_none(r.target.relation); },
            nb::sig("def relation(self) -> str | None"),
            "The relation phrase (\"next to\"), read as whole words; None without one.")
        .def_prop_ro(
            "anchor", [](const R& r) { return text_or_none(r.target.anchor); },
            nb::sig("def anchor(self) -> str | None"), "What follows the relation phrase, as written.")
        .def_prop_ro(
            "kind_word", [](const R& r) { return py::text_object(r.target.kind_word); },
            nb::sig("def kind_word(self) -> str"), "The kind word of the description, or \"\".")
        .def_prop_ro(
            "kinds", [](const R& r) { return nb::frozenset(py::text_set(r.target.kinds)); },
            nb::sig("def kinds(self) -> frozenset[str]"), "The kinds of element the kind word asks for.")
        .def_prop_ro(
            "name", [](const R& r) { return py::text_object(r.target.name); },
            nb::sig("def name(self) -> str"),
            "What names the element itself: no kind word, relation or anchor.")
        .def_prop_ro(
            "literal", [](const R& r) { return r.target.literal; },
            "The author quoted the target as an exact name.");
}

void register_tables(nb::module_& m) {
    // _QUOTE_RE is compiled by Python's re module from the same pattern string the parser uses, so
    // Python code matches quoted literals exactly as the C++ side does.
    m.attr("_QUOTE_RE") =
        nb::module_::import_("re").attr("compile")(py::text_object(sr::kQuotePattern));
    // Exposes the ordinal word table as a dict for Python code that reads ordinals itself.
    m.attr("_ORDINALS") = py::table_dict(sr::kOrdinals);
}

void register_functions(nb::module_& m) {
    m.def(
        "_extract_ordinal",
        [](nb::handle text) {
            // Returns (ordinal, rest). When the text has no leading ordinal word, the result is
            // (1, text) unchanged, as extract_ordinal defines.
            sr::OrdinalSplit split = sr::extract_ordinal(py::text_arg(text, "text"));
            return nb::make_tuple(split.ordinal, py::text_object(split.rest));
        },
        nb::arg("text").none(), nb::sig("def _extract_ordinal(text: str) -> tuple[int, str]"),
        "(ordinal, rest): a leading ordinal word and the text after it, or (1, text).");
}

void register_parser(nb::module_& m) {
    // The parser holds no state, so every method here takes self only to be callable as an
    // instance method. The underscore-prefixed helpers ignore it entirely.
    auto cls = nb::class_<sr::InstructionParser>(
        m, "InstructionParser", "Turns one free-text test step into a ParsedInstruction dict.");
    cls.def(nb::init<>())
        .def(
            "parse",
            [](const sr::InstructionParser& self, nb::handle instruction) {
                // The Map is wrapped in a tarnwick Value so the generic to_python converter turns
                // it into a Python dict. A step that no rule accepts raises from parse before any
                // conversion.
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
                // Only steps with issues appear in the result, keyed by their 1-based number, so a
                // clean list of steps gives an empty dict.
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
                // Returns the step with the quotes removed, together with the literals in order of
                // appearance.
                sr::Unquoted u = sr::unquote(py::text_arg(instruction, "instruction"));
                return nb::make_tuple(py::text_object(u.text), str_list(u.literals));
            },
            nb::arg("instruction").none(),
            nb::sig("def _unquote(self, instruction: str) -> tuple[str, list[str]]"))
        .def(
            "_clean_target",
            [](const sr::InstructionParser&, nb::handle target) {
                // Collapses whitespace and drops leading stop words such as "the", as clean_target
                // defines.
                return py::text_object(sr::clean_target(py::text_arg(target, "target")));
            },
            nb::arg("target").none(), nb::sig("def _clean_target(self, target: str) -> str"))
        .def(
            "read",
            [](const sr::InstructionParser& self, nb::handle instruction) {
                sr::StepReading r = self.read(py::text_arg(instruction, "instruction"));
                // The instruction map is converted to a Python dict once here and stored in the
                // StepReading. The target reading is moved in unchanged for the properties to
                // read.
                return PyStepReading{nb::borrow<nb::dict>(py::to_python(tarnwick::Value(std::move(r.instruction)))),
                                     std::move(r.target)};
            },
            nb::arg("instruction").none(),
            nb::sig("def read(self, instruction: str) -> StepReading"),
            "The step parsed and its target read, at once; ValueError as parse.")
        .def(
            "warnings",
            [](const sr::InstructionParser& self, nb::handle instruction) {
                return str_list(self.warnings(py::text_arg(instruction, "instruction")));
            },
            nb::arg("instruction").none(),
            nb::sig("def warnings(self, instruction: str) -> list[str]"),
            "Where the step splits at one of several separators, what it is read as.")
        .def(
            "suggest_action",
            [](const sr::InstructionParser& self, nb::handle instruction) -> nb::object {
                // None covers both a first word that validation already knows and one too unlike
                // any action to suggest.
                std::optional<std::string> s =
                    self.suggest_action(py::text_arg(instruction, "instruction"));
                return s ? py::text_object(*s) : nb::none();
            },
            nb::arg("instruction").none(),
            nb::sig("def suggest_action(self, instruction: str) -> str | None"),
            "The action a misspelled first word may have meant, as steps write it; None when "
            "the word is no slip of one.");

    // These class attributes mirror the C++ tables for Python code. They are set after the
    // methods, on the class object itself, so they are shared by all instances.
    cls.attr("SUPPORTED_ACTIONS") = py::text_list(sr::supported_actions());
    // The two state tables are built separately from the rows split as state and as text_state,
    // each kept in parse order.
    cls.attr("_VERIFY_STATES") = py::table_dict(sr::state_endings(tarnwick::actions::Split::state));
    cls.attr("_VERIFY_TEXT_STATES") =
        py::table_dict(sr::state_endings(tarnwick::actions::Split::text_state));
    // _STOP_WORDS and _KNOWN_ACTIONS become Python sets, so their stored order is lost.
    cls.attr("_STOP_WORDS") = py::text_set(sr::stop_words());
    cls.attr("_KNOWN_ACTIONS") = py::text_set(sr::known_first_words());
}

}  // namespace

NB_MODULE(stepreader, m) {
    py::prepare_module();
    m.doc() = "Parses and validates plain-English test steps.";
    // The module-level tables and helpers come first, then StepReading, and then the parser class
    // whose read method returns a StepReading.
    register_tables(m);
    register_functions(m);
    register_reading(m);
    register_parser(m);
}
