// Python module tarnwick.engine.spatial.gridfinder: MatrixResolver, the
// target-phrase parser and the geometry helpers.
//
// The matrix stays the caller's list of dicts, read in place by the core's
// entry reader on every call (the list may change between calls); results
// hold the caller's own entries and element records.
#include <nanobind/stl/optional.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tarnwick/core/py_records.hpp"
#include "tarnwick/core/python.hpp"
#include "tarnwick/gridfinder/geometry.hpp"
#include "tarnwick/gridfinder/record_entries.hpp"
#include "tarnwick/gridfinder/resolver.hpp"
#include "tarnwick/gridfinder/target.hpp"

namespace nb = nanobind;
namespace py = tarnwick::py;
namespace gf = tarnwick::gridfinder;
using tarnwick::Place;

namespace {

// The caller's entries for one call, each held so that code the call runs
// (building the result may run the garbage collector) cannot free them.
// Texts are read as views without holding each: resolution runs no Python
// code, and the result is built after the views are done with.
class PyEntries final : public gf::RecordEntries<py::PyAccess> {
  public:
    // The access object is built first and holds every item. The base constructor then checks that
    // each item is a map and raises TypeError naming the first one that is not. `named` and `tail`
    // only decide the names errors give each position.
    PyEntries(std::vector<PyObject*> items, const char* name, std::size_t named = SIZE_MAX,
              std::vector<std::string_view> tail = {})
        : RecordEntries(hold(items), items, name, named, std::move(tail)) {}

  private:
    // Each item is registered with one access object, which the base keeps as a member. The holds
    // therefore last exactly as long as this PyEntries.
    static py::PyAccess hold(const std::vector<PyObject*>& items) {
        py::PyAccess access(false);
        for (PyObject* item : items) access.hold(item);
        return access;
    }
};

// None reads as absent. Any other object goes to the text reader, which names the argument `name`
// in its errors.
std::optional<std::string> optional_text(nb::handle h, const char* name) {
    if (h.is_none()) return std::nullopt;
    return py::text_arg(h, name);
}

// An int outside the 64-bit range raises rather than wrapping. Any object that is not an int is
// reported as needing "int or None".
std::optional<std::int64_t> optional_ordinal(nb::handle h, const char* name) {
    if (h.is_none()) return std::nullopt;
    std::optional<std::int64_t> v = py::int_value(h.ptr(), py::Overflow::raise, Place(name));
    if (!v) py::wrong_kind(name, "int or None", h);
    return v;
}

// The view points into the caller's string, so that string must outlive every use of the view. The
// callers here keep it as a local for the whole call.
std::optional<std::string_view> opt_view(const std::optional<std::string>& s) {
    if (!s) return std::nullopt;
    return *s;
}

nb::object text_or_none(const std::optional<std::string_view>& s) {
    return s ? py::text_object(*s) : nb::none();
}

// The element references in the record are positions in `m`. They are turned back into the
// caller's element dict of that entry, so `m` must be the same entries the resolution ran on. The
// borrow gives the result its own reference.
nb::dict result_of(const PyEntries& m, const gf::Resolution& r) {
    return py::result_object(gf::result_record(r), [&](tarnwick::schema::ElementRef ref) {
        return nb::borrow(m.element(ref.index));
    });
}

// Keeps a reference to the caller's list, not a copy, plus options fixed at construction. Each
// query builds fresh entries over the list's current items, so changes the caller made to the list
// since the last call are seen, and checked again.
class MatrixResolver {
  public:
    // Goes through the setter so that a constructor given a bad matrix raises the same errors as
    // assigning one.
    MatrixResolver(nb::handle matrix, gf::Options options) : options_(options) {
        set_matrix(matrix);
    }

    // Only getters exist: the options cannot change after construction.
    bool label_anchors() const { return options_.label_anchors; }
    bool own_text_first() const { return options_.own_text_first; }
    bool own_row() const { return options_.own_row; }
    bool words_required() const { return options_.words_required; }
    bool kind_before_relation() const { return options_.kind_before_relation; }

    nb::object matrix() const { return matrix_; }

    // The entries are built only for their check and then dropped. The attribute is replaced only
    // after the check passes, so a rejected matrix leaves the previous one in place.
    void set_matrix(nb::handle matrix) {
        PyEntries check(py::items_arg(matrix, "matrix", false), "matrix");
        matrix_ = nb::borrow(matrix);
    }

    // read_target requires a dict and reads its target (absent reads as empty). The text is copied
    // into an owned string before anything else touches Python objects.
    nb::dict resolve(nb::handle parsed_instruction) const {
        py::PyAccess access;
        std::string target(
            gf::read_target(access, py::dict_arg(parsed_instruction, "parsed_instruction")));
        nb::object hold = matrix_;  // the attribute may be replaced, not while we read it
        // The list is read again on every call, so one resolution sees one consistent snapshot of
        // its items.
        PyEntries m = entries();
        return result_of(m, gf::resolve(m, target, options_));
    }

    nb::object find_anchor(nb::handle anchor_text) const {
        return anchor_entry(py::text_arg(anchor_text, "anchor_text"), gf::find_anchor);
    }

    // Ranks the given candidates rather than the matrix, which is never read here. Arguments are
    // checked in order (candidates, anchor, strategy, ordinal), so the first bad one is the one
    // reported.
    nb::list rank(nb::handle candidates, nb::handle anchor, nb::handle strategy,
                  nb::handle ordinal) const {
        std::vector<PyObject*> items = py::items_arg(candidates, "candidates", false);
        // The returned pointer is discarded: this only checks that anchor is a dict before it
        // joins the entries.
        py::dict_arg(anchor, "anchor");
        std::optional<std::string> strategy_text = optional_text(strategy, "strategy");
        std::optional<std::int64_t> ord = optional_ordinal(ordinal, "ordinal");
        const std::size_t n = items.size();
        // The anchor goes after the candidates so that positions 0..n−1 stay the candidates. With
        // 3 candidates the items are [c0, c1, c2, anchor], the anchor is position 3, and errors
        // name the last item "anchor".
        items.push_back(anchor.ptr());
        PyEntries m(std::move(items), "candidates", n, {"anchor"});
        std::vector<std::size_t> positions(n);
        for (std::size_t i = 0; i < n; ++i) positions[i] = i;
        nb::list out;
        // The core answers positions, and each is mapped back to the caller's own candidate
        // object. The ordinal cut and the ValueError for an ordinal below 1 come from the core.
        for (std::size_t p : gf::rank(m, positions, n, opt_view(strategy_text), ord, options_))
            out.append(nb::borrow(m.object(p)));
        return out;
    }

    nb::dict resolve_ordinal(nb::handle ordinal, nb::handle type_filter,
                             nb::handle search_text) const {
        // optional_ordinal accepts None, so None is rejected here first. That is what makes the
        // dereference on the next line sound.
        if (ordinal.is_none()) py::wrong_kind("ordinal", "int", ordinal);
        std::int64_t ord = *optional_ordinal(ordinal, "ordinal");
        std::optional<std::string> type = optional_text(type_filter, "type_filter");
        std::optional<std::string> search = optional_text(search_text, "search_text");
        nb::object hold = matrix_;
        PyEntries m = entries();
        return result_of(m, gf::resolve_ordinal(m, ord, opt_view(type), opt_view(search), options_));
    }

    nb::object anchor_of(nb::handle target) const {
        return anchor_entry(py::text_arg(target, "target"), gf::anchor_of);
    }

    // Entries come back in the core's order, with the one anchor_of would answer first.
    nb::list anchors_of(nb::handle target) const {
        std::string phrase = py::text_arg(target, "target");
        nb::object hold = matrix_;
        PyEntries m = entries();
        nb::list out;
        for (std::size_t i : gf::anchors_of(m, phrase, options_)) out.append(nb::borrow(m.object(i)));
        return out;
    }

    // The box is validated before the phrase is parsed, so a malformed box raises even when the
    // phrase names no relation.
    bool lies_in(nb::handle target, nb::handle box, nb::handle anchor_entry) const {
        std::string phrase = py::text_arg(target, "target");
        nb::dict entry = box_entry(box);
        const gf::Target t = gf::parse_target(phrase);
        // Without a relation there is nothing to test, and the anchor is never looked up.
        if (!t.strategy) return false;
        nb::object hold = matrix_;
        std::optional<std::size_t> anchor;
        // With no anchor given, the anchor is found the same way resolve finds it.
        if (anchor_entry.is_none()) {
            anchor = gf::anchor_of(entries(), phrase, options_);
        } else {
            // One of the matrix's own entries (anchors_of answers them).
            std::vector<PyObject*> items = py::items_arg(matrix_, "matrix", false);
            // std::find compares pointers, so this is an identity test. A dict equal to an entry
            // but not that entry is rejected with ValueError.
            auto at = std::find(items.begin(), items.end(), anchor_entry.ptr());
            if (at == items.end()) throw tarnwick::ValueError("anchor is not an entry of the matrix");
            anchor = static_cast<std::size_t>(at - items.begin());
        }
        if (!anchor) return false;
        // The list is read a second time to build the entries with the box appended. The anchor
        // position from the first read indexes the same list object, kept alive by `hold`.
        std::vector<PyObject*> items = py::items_arg(matrix_, "matrix", false);
        const std::size_t n = items.size();
        items.push_back(entry.ptr());
        // The box is position n, right after the n matrix entries, and errors name it "box".
        PyEntries m(std::move(items), "matrix", n, {"box"});
        return gf::lies_in(m, n, *anchor, *t.strategy, options_);
    }

  private:
    // The caller's entry that `find` answers for a text, or None.
    template <class Find>
    nb::object anchor_entry(const std::string& text, Find find) const {
        nb::object hold = matrix_;
        PyEntries m = entries();
        std::optional<std::size_t> anchor = find(m, text, options_);
        return anchor ? nb::borrow(m.object(*anchor)) : nb::none();
    }

    // A box {x, y, width, height} as a matrix entry placed after every other.
    nb::dict box_entry(nb::handle box) const {
        // Each of x, y, width and height must be present (ValueError otherwise) and numeric. The
        // position map uses the keys w and h. Integers stay ints and floats stay floats, so x=10
        // and width=25 give x2=35 as an int. cx and cy are always floats.
        PyObject* b = py::dict_arg(box, "box");
        const Place in_box("box");
        auto number = [&](const char* name) {
            // A borrowed reference, or null when the key is missing; this call does not raise for
            // a missing key.
            PyObject* v = PyDict_GetItemString(b, name);
            const Place at = in_box.at(name);
            if (!v) throw tarnwick::ValueError("box has no '" + std::string(name) + "'");
            std::optional<tarnwick::Number> n = py::number_value(v, at);
            if (!n) py::wrong_kind(at.str(), "a number", nb::handle(v));
            return *n;
        };
        auto object = [](tarnwick::Number n) -> nb::object {
            if (n.is_integer) return nb::int_(n.integer);
            return nb::float_(n.real);
        };
        const tarnwick::Number x = number("x"), y = number("y"), w = number("width"),
                               h = number("height");
        nb::dict position;
        position["x"] = object(x);
        position["y"] = object(y);
        position["w"] = object(w);
        position["h"] = object(h);
        position["cx"] = nb::float_(tarnwick::add_half(x, w));
        position["cy"] = nb::float_(tarnwick::add_half(y, h));
        position["x2"] = object(tarnwick::add(x, w));
        position["y2"] = object(tarnwick::add(y, h));
        nb::dict entry;
        // The index is the matrix's length when the box is read. The entry carries only index and
        // position, with no element record or text.
        entry["index"] = nb::len(matrix_);
        entry["position"] = position;
        return entry;
    }

    // Every call builds new entries, which rechecks that each item is a map.
    PyEntries entries() const {
        return PyEntries(py::items_arg(matrix_, "matrix", false), "matrix");
    }

    // A reference to the caller's list: changes to the list are seen by later calls, while
    // assigning `matrix` replaces the reference itself.
    nb::object matrix_;
    gf::Options options_;
};

// Two single entries for the geometry helpers, called "a" and "b" in errors.
PyEntries pair(nb::handle a, nb::handle b) {
    // With `named` at 0, every item takes its name from `tail`, so errors call position 0 "a" and
    // position 1 "b". The empty name is never shown. Both arguments must be dicts.
    return PyEntries({py::dict_arg(a, "a"), py::dict_arg(b, "b")}, "", 0, {"a", "b"});
}

// Exposes the core's thresholds and lookup tables as module attributes. The underscored ones are
// internal tables.
void register_tables(nb::module_& m) {
    m.attr("SPATIAL_TOLERANCE") = gf::SPATIAL_TOLERANCE;
    m.attr("NEAR_MAX_PIXELS") = gf::NEAR_MAX_PIXELS;
    m.attr("NEAR_MAX_DOM_STEPS") = gf::NEAR_MAX_DOM_STEPS;
    m.attr("_RELATIONS") = py::table_dict(gf::relations());
    m.attr("_ORDINALS") = py::table_dict(gf::kOrdinals);
    m.attr("_TYPE_KEYWORDS") = py::table_dict(gf::type_keywords());
}

// A target phrase read, with names instead of places in a tuple.
struct TargetPhrase {
    gf::Target target;
    // Read from the phrase separately from the parse: the anchor as written, with its article
    // kept.
    std::optional<std::string> written_anchor;
};

// Every property converts an absent part to None.
void register_phrase(nb::module_& m) {
    using T = TargetPhrase;
    nb::class_<T>(m, "TargetPhrase",
                  "A target phrase as the resolver reads it (\"second link below Orders\").")
        .def_prop_ro(
            "anchor", [](const T& p) { return text_or_none(opt_view(p.target.anchor_text)); },
            nb::sig("def anchor(self) -> str | None"),
            "The anchor after the relation phrase, lower-cased, without a leading article; "
            "None without a relation phrase, \"\" when nothing follows it.")
        .def_prop_ro(
            "written_anchor", [](const T& p) { return text_or_none(opt_view(p.written_anchor)); },
            nb::sig("def written_anchor(self) -> str | None"),
            "The anchor lower-cased with its article (\"a wizard of earthsea\").")
        .def_prop_ro(
            "relation", [](const T& p) { return text_or_none(p.target.strategy); },
            nb::sig("def relation(self) -> str | None"),
            "The relation: \"next_to\", \"below\", \"above\", \"left\", \"right\" or \"near\".")
        .def_prop_ro(
            "kind", [](const T& p) { return text_or_none(p.target.type_filter); },
            nb::sig("def kind(self) -> str | None"),
            "The element type a type word asks for: \"button\", \"link\", \"input\" or "
            "\"select\".")
        .def_prop_ro(
            "ordinal", [](const T& p) { return p.target.ordinal; },
            "The ordinal word's number; None without one.")
        .def_prop_ro(
            "words",
            [](const T& p) {
                // The search text is preferred. The target text answers only when the parse gave
                // no search text.
                return text_or_none(opt_view(p.target.search_text ? p.target.search_text
                                                                  : p.target.target_text));
            },
            nb::sig("def words(self) -> str | None"),
            "The free words that name the element itself; None without any.");
    m.def(
        "parse_target",
        [](nb::handle target) {
            std::string t = py::text_arg(target, "target");
            // Both readings take the same owned copy of the phrase.
            return TargetPhrase{gf::parse_target(t), gf::written_anchor(t)};
        },
        nb::arg("target").none(), nb::sig("def parse_target(target: str) -> TargetPhrase"),
        "The anchor, relation, kind, ordinal and free words of a target phrase.");
}

// Thin wrappers over core helpers. Arguments declared with .none() let None reach the argument
// readers, which report it by argument name.
void register_functions(nb::module_& m) {
    m.def(
        "_parse_target",
        [](nb::handle target) {
            gf::Target t = gf::parse_target(py::text_arg(target, "target"));
            // The tuple order is fixed by the signature below; callers unpack it by position.
            return nb::make_tuple(text_or_none(t.anchor_text), text_or_none(t.strategy),
                                  text_or_none(t.type_filter),
                                  t.ordinal ? nb::object(nb::int_(*t.ordinal)) : nb::none(),
                                  text_or_none(t.search_text), text_or_none(t.target_text));
        },
        nb::arg("target").none(),
        nb::sig("def _parse_target(target: str) -> tuple[str | None, str | None, str | None, "
                "int | None, str | None, str | None]"),
        "(anchor_text, strategy, type_filter, ordinal, search_text, target_text) of a phrase.");
    m.def(
        "_normalize",
        [](nb::handle text) { return py::text_object(gf::normalize(py::text_arg(text, "text"))); },
        nb::arg("text").none(), nb::sig("def _normalize(text: str) -> str"));
    // Uses the default 40-pixel tolerance. a spanning y 100..120 and b spanning y 50..70 overlap,
    // because 100−40=60 < 70 and 50−40=10 < 120, even though 30 pixels separate them.
    m.def(
        "_overlaps_vertically",
        [](nb::handle a, nb::handle b) { return gf::overlaps_vertically(pair(a, b), 0, 1); },
        nb::arg("a").none(), nb::arg("b").none(),
        nb::sig("def _overlaps_vertically(a: tarnwick.records.MatrixEntry, b: "
                "tarnwick.records.MatrixEntry) -> bool"));
    m.def(
        "_overlaps_horizontally",
        [](nb::handle a, nb::handle b) { return gf::overlaps_horizontally(pair(a, b), 0, 1); },
        nb::arg("a").none(), nb::arg("b").none(),
        nb::sig("def _overlaps_horizontally(a: tarnwick.records.MatrixEntry, b: "
                "tarnwick.records.MatrixEntry) -> bool"));
    // Compares positions 0 and 1 of the pair: a's centre against b's.
    m.def(
        "_centre_distance",
        [](nb::handle a, nb::handle b) { return gf::centre_distance(pair(a, b), 0, 1); },
        nb::arg("a").none(), nb::arg("b").none(),
        nb::sig("def _centre_distance(a: tarnwick.records.MatrixEntry, b: "
                "tarnwick.records.MatrixEntry) -> float"));
    m.def(
        "_dom_distance",
        [](nb::handle xpath_a, nb::handle xpath_b) {
            // Both paths are read as text before the distance is taken, so a bad first argument is
            // reported before the second is read.
            return gf::dom_distance(py::text_arg(xpath_a, "xpath_a"),
                                    py::text_arg(xpath_b, "xpath_b"));
        },
        nb::arg("xpath_a").none(), nb::arg("xpath_b").none(),
        nb::sig("def _dom_distance(xpath_a: str, xpath_b: str) -> int"));
}

// Registers the class with keyword-only option flags, every one defaulting to False, and a matrix
// property that routes assignment through set_matrix.
void register_resolver(nb::module_& m) {
    nb::class_<MatrixResolver>(
        m, "MatrixResolver",
        "Finds elements using spatial relationships — proximity, direction, ordinal.")
        .def(
            "__init__",
            [](MatrixResolver* self, nb::handle matrix, bool label_anchors, bool own_text_first,
               bool own_row, bool words_required, bool kind_before_relation) {
                // nanobind hands __init__ uninitialised storage, so the object is constructed in
                // place. Options is filled by position, so the argument order must match its field
                // order.
                new (self) MatrixResolver(matrix, gf::Options{label_anchors, own_text_first, own_row,
                                                              words_required, kind_before_relation});
            },
            nb::arg("matrix").none(), nb::kw_only(), nb::arg("label_anchors") = false,
            nb::arg("own_text_first") = false, nb::arg("own_row") = false,
            nb::arg("words_required") = false, nb::arg("kind_before_relation") = false,
            nb::sig("def __init__(self, matrix: list[tarnwick.records.MatrixEntry], *, "
                    "label_anchors: bool = False, own_text_first: bool = False, own_row: bool = "
                    "False, words_required: bool = False, kind_before_relation: bool = False) -> None"),
            "label_anchors: an anchor also names a label ending in a colon (\"Total:\"), and, "
            "when none is found without it, the phrase's leading article is kept (\"next to A "
            "Wizard of Earthsea\").\n"
            "own_text_first: free words narrow to elements whose own text holds them before "
            "those that hold them only in a label.\n"
            "own_row: next to, left of and right of an anchor mean on its own row: of the "
            "elements the relation's tolerance takes in, those sharing a line of pixels with the "
            "anchor, when there are any.\n"
            "words_required: the answer must bear the free words that name it (\"Add to cart\" "
            "in \"first Add to cart button\"); else the phrase is unresolved.\n"
            "kind_before_relation: a type word names the element only before the relation "
            "phrase; in the anchor it is part of the anchor's name (\"dropdown below Select "
            "Kernel\").")
        .def_prop_ro("label_anchors", &MatrixResolver::label_anchors)
        .def_prop_ro("own_text_first", &MatrixResolver::own_text_first)
        .def_prop_ro("own_row", &MatrixResolver::own_row)
        .def_prop_ro("words_required", &MatrixResolver::words_required)
        .def_prop_ro("kind_before_relation", &MatrixResolver::kind_before_relation)
        .def_prop_rw(
            "matrix", &MatrixResolver::matrix,
            [](MatrixResolver& r, nb::handle m) { r.set_matrix(m); }, nb::arg("matrix").none(),
            nb::for_getter(nb::sig("def matrix(self) -> list[tarnwick.records.MatrixEntry]")),
            nb::for_setter(
                nb::sig("def matrix(self, matrix: list[tarnwick.records.MatrixEntry], /) -> None")))
        .def("resolve", &MatrixResolver::resolve, nb::arg("parsed_instruction").none(),
             nb::sig("def resolve(self, parsed_instruction: tarnwick.records.ParsedInstruction) -> "
                     "tarnwick.records.ResolutionResult"))
        .def("anchor_of", &MatrixResolver::anchor_of, nb::arg("target").none(),
             nb::sig("def anchor_of(self, target: str) -> tarnwick.records.MatrixEntry | None"),
             "The matrix entry a target phrase's anchor names, found as resolve finds it; None "
             "when the phrase names no anchor or the matrix has none by that name.")
        .def("anchors_of", &MatrixResolver::anchors_of, nb::arg("target").none(),
             nb::sig("def anchors_of(self, target: str) -> list[tarnwick.records.MatrixEntry]"),
             "Every matrix entry a target phrase's anchor names, the one anchor_of answers "
             "first: a text may stand twice on a page.")
        .def("lies_in", &MatrixResolver::lies_in, nb::arg("target").none(), nb::arg("box").none(),
             nb::arg("anchor").none() = nb::none(),
             nb::sig("def lies_in(self, target: str, box: tarnwick.records.BoundingBox, anchor: "
                     "tarnwick.records.MatrixEntry | None = None) -> bool"),
             "Whether a box measured on the page (an element found elsewhere) lies in the "
             "phrase's relation to its anchor (or to `anchor`, one of the entries anchors_of "
             "answers), as an element of the matrix there would; False when the phrase names "
             "no relation or the anchor is not found.")
        .def("_find_anchor", &MatrixResolver::find_anchor, nb::arg("anchor_text").none(),
             nb::sig(
                 "def _find_anchor(self, anchor_text: str) -> tarnwick.records.MatrixEntry | None"))
        .def("_rank", &MatrixResolver::rank, nb::arg("candidates").none(), nb::arg("anchor").none(),
             nb::arg("strategy").none(), nb::arg("ordinal").none(),
             nb::sig("def _rank(self, candidates: list[tarnwick.records.MatrixEntry], anchor: "
                     "tarnwick.records.MatrixEntry, strategy: str | None, ordinal: int | None) -> "
                     "list[tarnwick.records.MatrixEntry]"))
        .def("_resolve_ordinal", &MatrixResolver::resolve_ordinal, nb::arg("ordinal").none(),
             nb::arg("type_filter").none(), nb::arg("search_text").none() = nb::none(),
             nb::sig(
                 "def _resolve_ordinal(self, ordinal: int, type_filter: str | None, search_text: "
                 "str | None = None) -> tarnwick.records.ResolutionResult"));
}

}  // namespace

NB_MODULE(gridfinder, m) {
    // Module preparation runs before any attribute, function or class is added.
    py::prepare_module();
    register_tables(m);
    register_functions(m);
    register_phrase(m);
    register_resolver(m);
}
