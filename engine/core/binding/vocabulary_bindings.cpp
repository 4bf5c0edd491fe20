// Python module tarnwick.engine.core.vocabulary: the words of a step and the
// actions, as the engine's own tables hold them, for the agent (which reads
// them; it writes none of its own).
#include <nanobind/stl/string.h>

#include "tarnwick/core/actions.hpp"
#include "tarnwick/core/python.hpp"
#include "tarnwick/core/vocabulary.hpp"

namespace nb = nanobind;
namespace py = tarnwick::py;
namespace voc = tarnwick::vocabulary;
namespace actions = tarnwick::actions;

namespace {

nb::object text(std::string_view s) { return py::text_object(s); }

// Each row is wrapped with rv_policy::reference, so the Python object points at the row in the
// table instead of holding a copy. The table's storage must therefore outlive every object handed
// out. The row's class must already be registered with nb::class_ by the time the returned
// function is called.
template <class Row, std::size_t N>
nb::list rows(const Row (&table)[N]) {
    nb::list out;
    for (const Row& row : table) out.append(nb::cast(row, nb::rv_policy::reference));
    return out;
}

// Gives the spellings that the Action.kind docstring lists. The switch covers all four
// enumerators. The return after it only matters for a value outside them, which reads as
// "element".
std::string_view kind_name(actions::StepKind k) {
    switch (k) {
        case actions::StepKind::element: return "element";
        case actions::StepKind::check: return "check";
        case actions::StepKind::page: return "page";
        case actions::StepKind::dialog: return "dialog";
    }
    return "element";
}

// Every property is read-only, and each text field goes through text(), so it crosses as a Python
// str built with surrogatepass.
void register_relations(nb::module_& m) {
    using R = voc::Relation;
    nb::class_<R>(m, "Relation", "A relation phrase and how each layer reads it.")
        .def_prop_ro("phrase", [](const R& r) { return text(r.phrase); },
                     nb::sig("def phrase(self) -> str"), "As a step writes it: \"next to\".")
        .def_prop_ro("strategy", [](const R& r) { return text(r.strategy); },
                     nb::sig("def strategy(self) -> str"),
                     "The grid resolver's name for it: \"next_to\".")
        .def_prop_ro("direction", [](const R& r) { return text(r.direction); },
                     nb::sig("def direction(self) -> str"),
                     "The text-beside-a-label check's direction; \"\" where it reads none.")
        .def_prop_ro("either_side", [](const R& r) { return r.either_side; },
                     "The agent reads it as either side, its direction first.");
    // Returns a fresh list on each call, but its items are the same table rows each time.
    m.def("relations", [] { return rows(voc::kRelations); },
          nb::sig("def relations() -> list[Relation]"), "The relation phrases, in stored order.");
}

void register_words(nb::module_& m) {
    // Keys are assigned in the order all_ordinals yields them, and the dict keeps that order. If a
    // word occurred twice, its later number would replace the earlier one.
    m.def(
        "ordinals",
        [] {
            nb::dict out;
            for (const voc::Ordinal& o : voc::all_ordinals()) out[text(o.word)] = o.number;
            return out;
        },
        nb::sig("def ordinals() -> dict[str, int]"),
        "Every ordinal word the agent reads, with its number: words first, then digits.");
    // Uses the shared py::text_list template, which takes any iterable of string_view-convertible
    // items.
    m.def("articles", [] { return py::text_list(voc::kArticles); },
          nb::sig("def articles() -> list[str]"), "The articles, in the order they are dropped.");

    using K = voc::KindWord;
    nb::class_<K>(m, "KindWord", "A word that names a kind of element, and who reads it.")
        .def_prop_ro("word", [](const K& k) { return text(k.word); },
                     nb::sig("def word(self) -> str"))
        .def_prop_ro("matrix_type", [](const K& k) { return text(k.matrix_type); },
                     nb::sig("def matrix_type(self) -> str"),
                     "The grid resolver's element type for it; \"\" where it reads none.")
        .def_prop_ro("type_descriptor", [](const K& k) { return k.type_descriptor; },
                     "Level 1 strips it from either end of a target.")
        .def_prop_ro(
            "kinds",
            [](const K& k) {
                // Empty entries in k.kinds are skipped, so a kind word with none yields an empty
                // frozenset rather than one holding "". Repeated kinds collapse into one.
                nb::set kinds;
                for (std::string_view kind : k.kinds)
                    if (!kind.empty()) kinds.add(text(kind));
                // Frozen so that Python code cannot change a row's kinds through the returned
                // value.
                return nb::frozenset(kinds);
            },
            nb::sig("def kinds(self) -> frozenset[str]"),
            "The kinds of element the agent prefers for it; empty where it names none.")
        .def_prop_ro("matrix_word", [](const K& k) { return text(k.matrix_word); },
                     nb::sig("def matrix_word(self) -> str"),
                     "The matrix's type word the agent asks with instead; \"\" for none.");
    m.def("kind_words", [] { return rows(voc::kKindWords); },
          nb::sig("def kind_words() -> list[KindWord]"), "The kind words, in stored order.");

    using R = voc::Role;
    nb::class_<R>(m, "Role", "A role as the browser computes it, and what it is to each layer.")
        .def_prop_ro("role", [](const R& r) { return text(r.role); },
                     nb::sig("def role(self) -> str"))
        .def_prop_ro("kind", [](const R& r) { return text(r.kind); },
                     nb::sig("def kind(self) -> str"), "The agent's kind of such an element.")
        .def_prop_ro("matrix_type", [](const R& r) { return r.matrix_type; },
                     "The matrix takes the role as the element's type.")
        .def_prop_ro("typeable", [](const R& r) { return r.typeable; },
                     "A type step acts on it; a field is asked for by these roles.")
        .def_prop_ro("clickable", [](const R& r) { return r.clickable; },
                     "Asked for by name for a click that names no kind.");
    m.def("roles", [] { return rows(voc::kRoles); }, nb::sig("def roles() -> list[Role]"),
          "The roles, in stored order.");

    using G = voc::Glyph;
    // Splits a space-separated field into its words, dropping empty pieces. Trace for "a  b" (size
    // 4): at=0 finds the space at 1 and appends "a", then at=2. at=2 finds the space at 2, so the
    // piece is empty and nothing is added; at=3. at=3 finds no space, so npos is clamped to 4, "b"
    // is appended and at=5 ends the loop. "" yields an empty list.
    auto words = [](std::string_view list) {
        nb::list out;
        // The bound is <= rather than <, so that the last word, which has no space after it, is
        // still read once the search runs off the end.
        for (std::size_t at = 0; at <= list.size();) {
            // std::min clamps std::string_view::npos to the size, so the last piece ends at the
            // end of the text.
            const std::size_t end = std::min(list.find(' ', at), list.size());
            if (end > at) out.append(text(list.substr(at, end - at)));
            at = end + 1;
        }
        return out;
    };
    // Each property copies the words lambda, which holds no state. The fields are split anew on
    // every access.
    nb::class_<G>(m, "Glyph", "An icon-only control as a person names it.")
        .def_prop_ro("said", [words](const G& g) { return words(g.said); },
                     nb::sig("def said(self) -> list[str]"), "What a step may call the control.")
        .def_prop_ro("shown", [words](const G& g) { return words(g.shown); },
                     nb::sig("def shown(self) -> list[str]"), "The glyphs it may show as its text.")
        .def_prop_ro("words", [words](const G& g) { return words(g.words); },
                     nb::sig("def words(self) -> list[str]"),
                     "The words its accessible name may open with.");
    m.def("glyphs", [] { return rows(voc::kGlyphs); }, nb::sig("def glyphs() -> list[Glyph]"),
          "The glyph names, in stored order.");
}

void register_actions(nb::module_& m) {
    using A = actions::Action;
    // keyword goes through text::strip, so any spacing stored around it in the table does not
    // reach Python.
    nb::class_<A>(m, "Action", "An action of the step language.")
        .def_prop_ro("name", [](const A& a) { return text(a.name); },
                     nb::sig("def name(self) -> str"), "As a parsed instruction names it.")
        .def_prop_ro("keyword", [](const A& a) { return text(tarnwick::text::strip(a.keyword)); },
                     nb::sig("def keyword(self) -> str"), "The words that open its step.")
        .def_prop_ro("kind", [](const A& a) { return text(kind_name(a.kind)); },
                     nb::sig("def kind(self) -> str"),
                     "What the agent does with it: \"element\", \"check\", \"page\" or \"dialog\".");
    // Like rows(), each item refers to the entry in actions::kActions rather than a copy, listed
    // in that table's order.
    m.def(
        "actions",
        [] {
            nb::list out;
            for (const A& a : actions::kActions) out.append(nb::cast(a, nb::rv_policy::reference));
            return out;
        },
        nb::sig("def actions() -> list[Action]"), "The actions, in parse order.");
}

}  // namespace

// prepare_module comes first so that core errors are translated to Python's and the text rules
// follow the running Python's Unicode data.
NB_MODULE(vocabulary, m) {
    py::prepare_module();
    m.doc() = "The words of a step, each written once, and the actions of the step language.";
    register_relations(m);
    register_words(m);
    register_actions(m);
}
