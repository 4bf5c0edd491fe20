// Python module tarnwick.engine.strategies.textfinder: the Level 1 tables,
// the matching functions and DOMStrategy. Records are converted on the way
// in (only the keys the rules read, only for the sequences a path reads) and
// results hand back the caller's own record objects.
#include <nanobind/stl/optional.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/core/py_records.hpp"
#include "tarnwick/core/python.hpp"
#include "tarnwick/core/vocabulary.hpp"
#include "tarnwick/textfinder/dom_strategy.hpp"
#include "tarnwick/textfinder/matching.hpp"
#include "tarnwick/textfinder/tables.hpp"

#include "kept.hpp"

namespace nb = nanobind;
namespace py = tarnwick::py;
using namespace tarnwick;
using namespace tarnwick::textfinder;
namespace kept = tarnwick::textfinder::kept;

namespace {

// Reads a record key as a str; any other key goes to raise_type_error with a message naming the
// owner and the key's Python type.
std::string key_text(PyObject* key, const std::string& owner) {
    std::string out;
    if (!py::read_str(key, out))
        py::raise_type_error(owner + " has a key of type " + Py_TYPE(key)->tp_name +
                             "; record keys must be str");
    return out;
}

// The attributes map with the entries the rules read. Of data- attributes
// only the name is read, so their values are not converted.
Value attributes_value(PyObject* attributes, const char* owner) {
    // A value that is not a dict goes to the general converter under the record's name, which
    // deals with its kind as for any other key.
    if (!PyDict_Check(attributes)) return py::to_value(attributes, owner);
    Map map;
    // Space is reserved for every entry, though skipped ones leave some of it unused.
    map.reserve(static_cast<std::size_t>(PyDict_GET_SIZE(attributes)));
    Py_ssize_t pos = 0;
    PyObject *key, *item;
    while (PyDict_Next(attributes, &pos, &key, &item)) {
        // A non-str attribute name is reported under the record's attributes member, not the
        // record itself.
        std::string name = key_text(key, tarnwick::member(owner, key::attributes));
        switch (attribute_use(name)) {
            case AttributeUse::name_only:
                // The name is kept with an empty Value, so the rules can test for the attribute
                // without its value being converted.
                map.append(std::move(name), Value());
                break;
            case AttributeUse::value:
                map.append(std::move(name), py::to_value(item, owner));
                break;
            // Attributes no rule reads are left out of the map.
            case AttributeUse::skip:
                break;
        }
    }
    return Value(std::move(map));
}

// Index of a record passed on its own rather than in a sequence.
constexpr std::size_t kLoneRecord = static_cast<std::size_t>(-1);

// One record, converted once, holding only the keys in `keys`.
Value record_value(PyObject* record, const char* sequence, std::size_t index,
                   unsigned keys = record_keys::all) {
    // "%.80s[%zu]" needs at most 80 + 1 + 20 digits + 1 + 1 terminator = 103 bytes, so 112 never
    // cuts an index. Only a sequence name over 80 characters is shortened.
    char owner[112];  // the record's name for error messages, without a heap allocation
    if (index == kLoneRecord)
        std::snprintf(owner, sizeof owner, "%.80s", sequence);
    else
        std::snprintf(owner, sizeof owner, "%.80s[%zu]", sequence, index);
    Map map;
    // record must be a dict: PyDict_GET_SIZE and PyDict_Next do not check its type.
    map.reserve(static_cast<std::size_t>(PyDict_GET_SIZE(record)));
    Py_ssize_t pos = 0;
    PyObject *key, *item;
    while (PyDict_Next(record, &pos, &key, &item)) {
        // key_text is called here only for its error; str keys, subclasses included, skip it.
        if (!PyUnicode_Check(key)) key_text(key, owner);
        std::string_view name = py::str_view(key).value_or(std::string_view());
        // key_bit gives a key's bit; a key whose bit is not in keys is skipped before its value is
        // touched.
        if (!(key_bit(name) & keys)) continue;
        // The attributes map goes through attributes_value, which drops the unread entries or
        // keeps only their names.
        if (name == key::attributes)
            map.append(std::string(name), attributes_value(item, owner));
        else
            map.append(std::string(name), py::to_value(item, owner));
    }
    return Value(std::move(map));
}

// A list or tuple of record dicts from Python, converted on first use, or
// taken from what a read's list kept of an earlier call.
class PyRecords {
  public:
    // A None for an optional sequence leaves every member empty and owner_ unset, so load yields
    // no records and nothing is kept.
    PyRecords(nb::handle sequence, const char* name, bool optional = false,
              unsigned keys = record_keys::all)
        : name_(name), keys_(keys) {
        if (optional && sequence.is_none()) return;
        // The item pointers are borrowed; owner_ keeps the sequence, and so them, alive.
        objects_ = py::items_arg(sequence, name);
        owner_ = nb::borrow(sequence);
        // The same addresses, untyped, serve RecordSet as each record's identity.
        identities_.assign(objects_.begin(), objects_.end());
    }

    // Converts at most once per PyRecords. It first asks the list's kept conversions for one with
    // the same keys and the very same record objects. Only when none matches does it convert each
    // record and offer the result to be kept. With no kept map, keep still returns a conversion,
    // stored nowhere.
    std::span<const Value> load() {
        if (!converted_) {
            // owner_ is unset only for a None optional sequence; of gives null for plain lists and
            // tuples too.
            kept::Conversions* kept = owner_.is_valid() ? kept::of(owner_) : nullptr;
            converted_ = kept::find(kept, keys_, objects_);
            if (!converted_) {
                std::vector<Value> values;
                values.reserve(objects_.size());
                for (std::size_t i = 0; i < objects_.size(); ++i)
                    values.push_back(record_value(objects_[i], name_, i, keys_));
                converted_ = kept::keep(kept, keys_, objects_, std::move(values));
            }
        }
        // The span points into converted_, which keeps the values alive while this PyRecords
        // lives, even if the list's map later replaces its entry.
        return converted_->values;
    }

    // The RecordSet gets load as a callback rather than values, and it holds this, so the
    // PyRecords must outlive it.
    RecordSet set() {
        return RecordSet([this] { return load(); }, identities_);
    }

    // A new reference to the caller's own record object; i must be below the number of records.
    nb::object object(std::size_t i) const { return nb::borrow(objects_[i]); }

  private:
    // The argument's name for error messages; the pointer must stay valid while the PyRecords
    // lives.
    const char* name_;
    // Bit set of record keys to convert, in key_bit's bits.
    unsigned keys_;
    nb::object owner_;  // keeps the borrowed items alive for the call
    std::vector<PyObject*> objects_;
    std::vector<const void*> identities_;
    // Null until the first load.
    std::shared_ptr<const kept::Conversion> converted_;
};

// What `before` kept, for `after`: the same records with new boxes (a read
// moved by a scroll).
void keep_moved(nb::handle before, nb::handle after) {
    kept::Conversions* from = kept::of(before);
    kept::Conversions* to = kept::of(after);
    // A plain list or tuple, a list without the slot, or a refused slot keeps nothing, and then
    // there is nothing to pass on.
    if (from == nullptr || to == nullptr) return;
    // Both lists are read anew here; kept::keep_moved passes nothing on when their lengths differ,
    // and skips conversions not made of before's current records.
    kept::keep_moved(*from, py::items_arg(before, "before"), *to, py::items_arg(after, "after"));
}

// Records by source, for turning positions back into the caller's objects.
struct Inputs {
    // Null when the path reads no such source; a result must then reference none of its records.
    PyRecords* dom = nullptr;
    PyRecords* text = nullptr;

    // Chooses the DOM or text records by source, then the object at the reference's index.
    nb::object object(ElementRef ref) const {
        return (ref.source == Source::Dom ? dom : text)->object(ref.index);
    }
};

// result_record turns the resolution into a record, and result_object swaps each element reference
// for the caller's object: source 0 for DOM records, any other for texts.
nb::dict result_dict(const Resolution& r, const Inputs& inputs) {
    return py::result_object(result_record(r), [&](tarnwick::schema::ElementRef ref) {
        return (ref.source == 0 ? inputs.dom : inputs.text)->object(ref.index);
    });
}

// Only True or False is accepted; 1 or 0 goes to wrong_kind. Identity with Py_True gives the
// value.
bool bool_arg(nb::handle h, const char* name) {
    if (!PyBool_Check(h.ptr())) py::wrong_kind(name, "bool", h);
    return h.ptr() == Py_True;
}

// The lone record is converted with every key and kept nowhere, so each call converts it again.
Value element_arg(nb::handle h) {
    return record_value(py::dict_arg(h, "element"), "element", kLoneRecord);
}

// The instruction is read straight from the Python object through PyAccess.
Instruction instruction_arg(nb::handle h) {
    py::PyAccess access;
    return read_instruction(access, h.ptr());
}

// A spatial phrase holding its own texts (the core's views point into the
// target it read).
struct OwnedPhrase {
    std::string direction, anchor, written_anchor;
};

struct PyDOMStrategy {
    // Held by value; __init__ builds the wrapper in place.
    DOMStrategy strategy;
};

// Exposes the constant tables as module attributes: _MATCH_ATTRIBUTES is a list, keeping its
// order, _DOM_DISTANCE_THRESHOLD a number, and the rest sets.
void register_tables(nb::module_& m) {
    m.attr("_TYPE_DESCRIPTORS") = py::text_set(vocabulary::type_descriptors());
    m.attr("_MATCH_ATTRIBUTES") = py::text_list(kMatchAttributes);
    m.attr("_TEXT_ONLY_TAGS") = py::text_set(kTextOnlyTags);
    m.attr("_DOM_DISTANCE_THRESHOLD") = kDomDistanceThreshold;
    m.attr("_TYPEABLE_TAGS") = py::text_set(kTypeableTags);
    m.attr("_TYPEABLE_ROLES") = py::text_set(vocabulary::typeable_roles());
    m.attr("_SELECTABLE_TAGS") = py::text_set(kSelectableTags);
}

void register_functions(nb::module_& m) {
    // The agent calls these by their public names; the Part names them
    // with an underscore.
    auto strip = [](nb::handle target) -> nb::object {
        std::string t = py::text_arg(target, "target");
        std::string stripped = strip_type_descriptors(t);
        // When nothing is stripped, the caller's own str object comes back rather than a new one.
        if (stripped == t) return nb::borrow(target);
        return py::text_object(stripped);
    };
    for (const char* name : {"_strip_type_descriptors", "strip_type_descriptors"})
        m.def(name, strip, nb::arg("target").none(),
              nb::sig(("def " + std::string(name) + "(target: str) -> str").c_str()),
              "Removes element-type words (button, field, ...) from both ends of a target "
              "phrase.");
    // Each property returns a new Python str built from the phrase's owned copy.
    nb::class_<OwnedPhrase>(m, "SpatialPhrase", "A spatial phrase read: \"next to the Total\".")
        .def_prop_ro(
            "direction", [](const OwnedPhrase& p) { return py::text_object(p.direction); },
            nb::sig("def direction(self) -> str"), "\"right\", \"left\", \"below\" or \"above\".")
        .def_prop_ro(
            "anchor", [](const OwnedPhrase& p) { return py::text_object(p.anchor); },
            nb::sig("def anchor(self) -> str"), "The anchor, without its leading article.")
        .def_prop_ro(
            "written_anchor", [](const OwnedPhrase& p) { return py::text_object(p.written_anchor); },
            nb::sig("def written_anchor(self) -> str"), "The anchor as written, article kept.");
    m.def(
        "spatial_phrase",
        [](nb::handle target) -> std::optional<OwnedPhrase> {
            const std::string t = py::text_arg(target, "target");
            SpatialPhrase phrase = parse_spatial_phrase(t);
            // An empty direction means the target names none, and the Python call returns None.
            if (phrase.direction.empty()) return std::nullopt;
            return OwnedPhrase{std::string(phrase.direction), std::string(phrase.anchor_text),
                               std::string(phrase.written_anchor)};
        },
        nb::arg("target").none(),
        nb::sig("def spatial_phrase(target: str) -> SpatialPhrase | None"),
        "The direction and anchor of a spatial phrase such as \"next to the Total\", as the "
        "text beside a label is looked for; None when it names no direction.");
    m.def(
        "_searchable_strings",
        [](nb::handle element, nb::handle include_label) {
            nb::list out;
            // Strings are appended in the order searchable_strings gives them.
            for (const auto& s :
                 searchable_strings(element_arg(element), bool_arg(include_label, "include_label")))
                out.append(py::text_object(s));
            return out;
        },
        nb::arg("element").none(), nb::arg("include_label").none() = false,
        nb::sig("def _searchable_strings(element: tarnwick.records.ElementDescriptor | "
                "tarnwick.records.TextElement, include_label: bool = False) -> list[str]"),
        "The human-readable strings of an element a target is matched against, in order.");
    m.def(
        "_matches_element",
        [](nb::handle target, nb::handle element, nb::handle include_label) {
            std::string t = py::text_arg(target, "target");
            // The target and the element are both converted anew on every call.
            return matches_element(t, element_arg(element),
                                   bool_arg(include_label, "include_label"));
        },
        nb::arg("target").none(), nb::arg("element").none(),
        nb::arg("include_label").none() = false,
        nb::sig("def _matches_element(target: str, element: tarnwick.records.ElementDescriptor | "
                "tarnwick.records.TextElement, include_label: bool = False) -> bool"),
        "Whether some lower-cased surface of the element contains the normalised target.");
    auto exact = [](nb::handle target, nb::handle element, nb::handle include_label) {
        std::string t = py::text_arg(target, "target");
        return exact_matches_element(t, element_arg(element),
                                     bool_arg(include_label, "include_label"));
    };
    for (const char* name : {"_exact_matches_element", "exact_matches_element"})
        m.def(name, exact, nb::arg("target").none(), nb::arg("element").none(),
              nb::arg("include_label").none() = false,
              nb::sig(("def " + std::string(name) +
                       "(target: str, element: tarnwick.records.ElementDescriptor | "
                       "tarnwick.records.TextElement, include_label: bool = False) -> bool")
                          .c_str()),
              "Whether some lower-cased, trimmed surface of the element equals the normalised "
              "target.");
    m.def(
        "_dom_distance",
        [](nb::handle a, nb::handle b) {
            return dom_distance(py::text_arg(a, "xpath_a"), py::text_arg(b, "xpath_b"));
        },
        nb::arg("xpath_a").none(), nb::arg("xpath_b").none(),
        nb::sig("def _dom_distance(xpath_a: str, xpath_b: str) -> int"),
        "Tree steps between two elements given their absolute element paths.");
    m.def(
        "_filter_by_action",
        [](nb::handle action, nb::handle elements) -> nb::object {
            std::string a = py::text_arg(action, "action");
            // Built before the action test, so elements is taken as a sequence for every action
            // but converted only for type and select.
            PyRecords records(elements, "elements");
            // Any other action hands back the caller's own list unchanged.
            if (a != "type" && a != "select") return nb::borrow(elements);
            auto kept = filter_by_action(a, records.load(), "elements");
            // No index list means no element qualifies, and the whole input comes back.
            if (!kept) return nb::borrow(elements);
            nb::list out;
            // A new list of the caller's record objects, in the order of the returned indexes.
            for (std::size_t i : *kept) out.append(records.object(i));
            return out;
        },
        nb::arg("action").none(), nb::arg("elements").none(),
        nb::sig("def _filter_by_action(action: str, elements: "
                "list[tarnwick.records.ElementDescriptor]) -> "
                "list[tarnwick.records.ElementDescriptor]"),
        "The elements an action can act on, or all of them when none qualifies.");
    // Lets a read whose records only moved reuse before's conversions, with boxes taken from its
    // own records when a call needs them.
    m.def("_keep_moved", keep_moved, nb::arg("before"), nb::arg("after"),
          nb::sig("def _keep_moved(before: list, after: list) -> None"),
          "Gives a read's list `after`, the records of `before` with their boxes moved, "
          "what `before` kept of its conversions.");
}

// Texts are required and DOM records optional. Both read the key sets keys_read gives for
// verify_spatial_text, and both are handed to result_dict to map references back.
nb::dict verify_spatial_text(PyDOMStrategy& self, nb::handle target, nb::handle expected,
                             nb::handle text_elements, nb::handle dom_elements) {
    std::string t = py::text_arg(target, "target");
    std::string e = py::text_arg(expected, "expected");
    KeysRead spatial = keys_read("verify_spatial_text");
    PyRecords texts(text_elements, "text_elements", false, spatial.text);
    PyRecords dom(dom_elements, "dom_elements", true, spatial.dom);
    // The PyRecords are locals, so the resolution and its result dict are both built before they
    // go out of scope.
    return result_dict(self.strategy.resolve_verify_spatial_text(t, e, texts.set(), dom.set()),
                       {&dom, &texts});
}

void register_strategy(nb::module_& m) {
    auto cls = nb::class_<PyDOMStrategy>(m, "DOMStrategy",
                              "Resolves a parsed instruction against a list of live DOM elements.")
        .def(
            "__init__",
            [](PyDOMStrategy* self, bool anchor_centre, bool label_anchors, bool anchor_with_text) {
                // nanobind passes uninitialised storage, so the wrapper is built into it with
                // placement new.
                new (self)
                    PyDOMStrategy{DOMStrategy(anchor_centre, label_anchors, anchor_with_text)};
            },
            nb::kw_only(), nb::arg("anchor_centre") = false, nb::arg("label_anchors") = false,
            nb::arg("anchor_with_text") = false,
            "anchor_centre: a text above, below or beside a spatial anchor is also in line "
            "with it when the anchor's centre lies within the text's extent (a short heading "
            "over a wide paragraph), and an element around the anchor never is.\n"
            "label_anchors: a spatial anchor also names a label ending in a colon (\"Total:\"), "
            "and, when none is found without it, the anchor's leading article is kept "
            "(\"A Wizard of Earthsea\").\n"
            "anchor_with_text: of several anchors, of those that have a text in the "
            "direction the one whose nearest text is nearest, rather than the smallest.")
        .def_prop_ro(
            "anchor_centre", [](const PyDOMStrategy& self) { return self.strategy.anchor_centre(); })
        .def_prop_ro(
            "label_anchors", [](const PyDOMStrategy& self) { return self.strategy.label_anchors(); })
        .def_prop_ro("anchor_with_text",
                     [](const PyDOMStrategy& self) { return self.strategy.anchor_with_text(); })
        .def(
            "resolve",
            [](PyDOMStrategy& self, nb::handle parsed_instruction, nb::handle dom_elements,
               nb::handle text_elements) {
                // The instruction is read first because its action chooses which keys of each
                // sequence are converted.
                Instruction ins = instruction_arg(parsed_instruction);
                KeysRead keys = keys_read(ins.action);
                PyRecords dom(dom_elements, "dom_elements", false, keys.dom);
                // text_elements may be None; dom_elements may not.
                PyRecords texts(text_elements, "text_elements", true, keys.text);
                // Routing by action happens inside the strategy; each set converts only if the
                // chosen path loads it.
                Resolution r = self.strategy.resolve(ins, dom.set(), texts.set());
                return result_dict(r, {&dom, &texts});
            },
            nb::arg("parsed_instruction").none(), nb::arg("dom_elements").none(),
            nb::arg("text_elements").none() = nb::none(),
            nb::sig("def resolve(self, parsed_instruction: tarnwick.records.ParsedInstruction, "
                    "dom_elements: list[tarnwick.records.ElementDescriptor], text_elements: "
                    "list[tarnwick.records.TextElement] | None = None) -> "
                    "tarnwick.records.ResolutionResult"),
            "Resolves the instruction's target; verification, text-finding and spatial-text "
            "actions are routed to their own operations. Returns a result dict.")
        .def(
            "_resolve_find_text",
            [](PyDOMStrategy& self, nb::handle target, nb::handle text_elements) {
                std::string t = py::text_arg(target, "target");
                // Only texts are read, so the result may reference no DOM record: dom is null in
                // the Inputs below.
                PyRecords texts(text_elements, "text_elements", false, keys_read("find_text").text);
                return result_dict(self.strategy.resolve_find_text(t, texts.set()), {nullptr, &texts});
            },
            nb::arg("target").none(), nb::arg("text_elements").none(),
            nb::sig("def _resolve_find_text(self, target: str, text_elements: "
                    "list[tarnwick.records.TextElement]) -> tarnwick.records.ResolutionResult"),
            "Resolve by contains match \u2014 passes if target is a substring of any text element.")
        .def(
            "_resolve_find_exact_text",
            [](PyDOMStrategy& self, nb::handle target, nb::handle text_elements) {
                std::string t = py::text_arg(target, "target");
                PyRecords texts(text_elements, "text_elements", false,
                                keys_read("find_exact_text").text);
                return result_dict(self.strategy.resolve_find_exact_text(t, texts.set()),
                                   {nullptr, &texts});
            },
            nb::arg("target").none(), nb::arg("text_elements").none(),
            nb::sig("def _resolve_find_exact_text(self, target: str, text_elements: "
                    "list[tarnwick.records.TextElement]) -> tarnwick.records.ResolutionResult"),
            "Resolve by exact equality \u2014 element text must equal target (case-insensitive).")
        .def(
            "_resolve_verify",
            [](PyDOMStrategy& self, nb::handle action, nb::handle target, nb::handle dom_elements) {
                std::string a = py::text_arg(action, "action");
                std::string t = py::text_arg(target, "target");
                // Only DOM records are read, with the key set of verify_present.
                PyRecords dom(dom_elements, "dom_elements", false, keys_read("verify_present").dom);
                return result_dict(self.strategy.resolve_verify(a, t, dom.set()), {&dom, nullptr});
            },
            nb::arg("action").none(), nb::arg("target").none(), nb::arg("dom_elements").none(),
            nb::sig(
                "def _resolve_verify(self, action: str, target: str, dom_elements: "
                "list[tarnwick.records.ElementDescriptor]) -> tarnwick.records.ResolutionResult"),
            "Find target element then assert its state matches the requested condition.")
        .def(
            "_resolve_verify_text",
            [](PyDOMStrategy& self, nb::handle action, nb::handle target, nb::handle text_elements) {
                std::string a = py::text_arg(action, "action");
                std::string t = py::text_arg(target, "target");
                PyRecords texts(text_elements, "text_elements", false,
                                keys_read("verify_text_present").text);
                // Only texts are read, with the key set of verify_text_present.
                return result_dict(self.strategy.resolve_verify_text(a, t, texts.set()),
                                   {nullptr, &texts});
            },
            nb::arg("action").none(), nb::arg("target").none(), nb::arg("text_elements").none(),
            nb::sig("def _resolve_verify_text(self, action: str, target: str, text_elements: "
                    "list[tarnwick.records.TextElement]) -> tarnwick.records.ResolutionResult"),
            "Find text element containing target then assert its state.")
        .def(
            "_resolve_extract_spatial_text",
            [](PyDOMStrategy& self, nb::handle target, nb::handle text_elements,
               nb::handle dom_elements) {
                std::string t = py::text_arg(target, "target");
                // Extraction reads the same keys as the spatial check.
                KeysRead spatial = keys_read("verify_spatial_text");
                PyRecords texts(text_elements, "text_elements", false, spatial.text);
                PyRecords dom(dom_elements, "dom_elements", true, spatial.dom);
                return result_dict(
                    self.strategy.resolve_extract_spatial_text(t, texts.set(), dom.set()),
                    {&dom, &texts});
            },
            nb::arg("target").none(), nb::arg("text_elements").none(),
            nb::arg("dom_elements").none() = nb::none(),
            nb::sig("def _resolve_extract_spatial_text(self, target: str, text_elements: "
                    "list[tarnwick.records.TextElement], dom_elements: "
                    "list[tarnwick.records.ElementDescriptor] | None = None) -> "
                    "tarnwick.records.ResolutionResult"),
            "Reads the text nearest an anchor in a direction (\"left of Qty\").");
    // The agent calls the check by its public name; the Part names it with
    // an underscore.
    for (const char* name : {"_resolve_verify_spatial_text", "verify_spatial_text"})
        cls.def(name, verify_spatial_text, nb::arg("target").none(), nb::arg("expected").none(),
                nb::arg("text_elements").none(), nb::arg("dom_elements").none() = nb::none(),
                nb::sig(("def " + std::string(name) +
                         "(self, target: str, expected: str, text_elements: "
                         "list[tarnwick.records.TextElement], dom_elements: "
                         "list[tarnwick.records.ElementDescriptor] | None = None) -> "
                         "tarnwick.records.ResolutionResult")
                            .c_str()),
                "Checks the text nearest an anchor in a direction (\"below Total\") against the "
                "expected text.");
}

}  // namespace

NB_MODULE(textfinder, m) {
    // prepare_module runs first; the tables, functions and strategy class follow.
    py::prepare_module();
    register_tables(m);
    // register_functions also defines SpatialPhrase, the type spatial_phrase returns.
    register_functions(m);
    register_strategy(m);
}
