// Python module tarnwick.engine.browser.pagereader: DOMParser over a
// Playwright sync Page. The adapter below is the reader's only contact with
// Playwright; everything else is the C++ core.
#include <nanobind/stl/string.h>

#include "tarnwick/browser/dedup.hpp"
#include "tarnwick/browser/json_parse.hpp"
#include "tarnwick/browser/page_reader.hpp"
#include "tarnwick/browser/scripts.hpp"
#include "tarnwick/browser/snapshot.hpp"
#include "tarnwick/core/py_records.hpp"
#include "tarnwick/core/python.hpp"
#include "tarnwick/core/schema.hpp"

namespace nb = nanobind;
namespace py = tarnwick::py;
namespace br = tarnwick::browser;
using tarnwick::Value;

namespace {

// Runs one Playwright call. Its ordinary failures (Playwright errors, any
// Exception) stay std::exceptions for the reader's per-element guards; an
// interrupt or exit request must end the read, so it travels as Abort.
template <class F>
auto playwright_call(F&& f) -> decltype(f()) {
    // A Python error that is an Exception is rethrown unchanged; any other Python error, such as
    // KeyboardInterrupt or SystemExit, is wrapped in Abort with the current exception so reading()
    // can restore it.
    try {
        return f();
    } catch (nb::python_error& e) {
        if (e.matches(PyExc_Exception)) throw;
        throw br::Abort{std::current_exception()};
    }
}

// None becomes nullopt; anything but a str raises TypeError.
std::optional<std::string> optional_text(nb::handle h) {
    if (h.is_none()) return std::nullopt;
    std::string out;
    if (!py::read_str(h.ptr(), out)) throw nb::type_error("expected str or None from the page");
    return out;
}

// Adapts a Playwright ElementHandle to br::Element; every call goes through playwright_call so
// failures are sorted into ordinary errors and Abort.
class PlaywrightElement : public br::Element {
  public:
    explicit PlaywrightElement(nb::object handle) : handle_(std::move(handle)) {}

    bool is_visible() override {
        return playwright_call([&] { return nb::cast<bool>(handle_.attr("is_visible")()); });
    }
    bool is_enabled() override {
        return playwright_call([&] { return nb::cast<bool>(handle_.attr("is_enabled")()); });
    }
    std::optional<std::string> inner_text() override {
        return playwright_call([&] { return optional_text(handle_.attr("inner_text")()); });
    }
    std::optional<std::string> attribute(std::string_view name) override {
        return playwright_call(
            [&] { return optional_text(handle_.attr("get_attribute")(py::text_object(name))); });
    }
    // Converted with a label that names the call in conversion errors.
    Value bounding_box() override {
        return playwright_call(
            [&] { return py::to_value(handle_.attr("bounding_box")(), "bounding_box"); });
    }
    Value evaluate(std::string_view script) override {
        return playwright_call([&] {
            return py::to_value(handle_.attr("evaluate")(py::text_object(script)), "evaluate");
        });
    }

  private:
    nb::object handle_;
};

class PlaywrightPage : public br::Page {
  public:
    // An invalid handle is what dom_parser_clear leaves after resetting the page.
    explicit PlaywrightPage(nb::object page) : page_(std::move(page)) {
        // Only a parser torn down by the garbage collector has no page.
        if (!page_.is_valid()) py::raise_type_error("DOMParser has no page");
    }

    std::vector<br::ElementPtr> query_all(std::string_view selector) override {
        // The whole query runs in one guarded call, so a failure part way through discards every
        // handle already wrapped.
        return playwright_call([&] {
            std::vector<br::ElementPtr> out;
            nb::object handles = page_.attr("query_selector_all")(py::text_object(selector));
            // Each handle is borrowed into its own element, so each element holds its own
            // reference.
            for (nb::handle h : handles)
                out.push_back(std::make_unique<PlaywrightElement>(nb::borrow(h)));
            return out;
        });
    }
    br::ElementPtr query_one(std::string_view selector) override {
        return playwright_call([&]() -> br::ElementPtr {
            nb::object h = page_.attr("query_selector")(py::text_object(selector));
            // Playwright answers None when no element matches, passed on as a null pointer.
            if (h.is_none()) return nullptr;
            return std::make_unique<PlaywrightElement>(std::move(h));
        });
    }
    Value evaluate(std::string_view script) override {
        return playwright_call([&] {
            return py::to_value(page_.attr("evaluate")(py::text_object(script)), "evaluate");
        });
    }
    // The script is expected to return JSON text, which is parsed in C++.
    Value evaluate_json(std::string_view script) override {
        return playwright_call([&] {
            nb::object text = page_.attr("evaluate")(py::text_object(script));
            // Playwright's own evaluation answers null on a page that broke
            // what it relies on (the array iteration protocol, say).
            if (text.is_none())
                throw std::runtime_error(
                    "the page answered null to the read script instead of its JSON text: the page "
                    "has replaced built-ins that Playwright's evaluate relies on");
            return br::parse_json(py::text_arg(text, "the page script's result"));
        });
    }
    std::string url() override {
        return playwright_call([&] { return py::text_arg(page_.attr("url"), "page.url"); });
    }

  private:
    nb::object page_;
};

// Runs a read and turns an Abort back into the Python exception it carries.
template <class F>
auto reading(F&& f) -> decltype(f()) {
    // The other half of playwright_call: an Abort is rethrown as the Python exception it carries,
    // so interrupts reach Python unchanged.
    try {
        return f();
    } catch (br::Abort& abort) {
        std::rethrow_exception(abort.cause);
    }
}

// The settings module is looked up on every call, so the read mode and snapshot settings are read
// fresh each time.
nb::object settings() { return nb::module_::import_("tarnwick.engine.settings"); }

br::ReadMode read_mode() {
    return br::read_mode(py::text_arg(settings().attr("read_mode")(), "READ_MODE"));
}

// The page object is the parser's only state; every method builds a fresh PlaywrightPage around
// it.
struct DOMParser {
    nb::object page;

    void save_snapshot(const Value& elements, const Value& text_elements) {
        nb::object s = settings();
        // Nothing is written unless save_snapshots() is true.
        if (!nb::cast<bool>(s.attr("save_snapshots")())) return;
        nb::object os = nb::module_::import_("os");
        // os.fspath turns a path object from log_path into a str before it is read as text.
        std::string directory = py::text_arg(os.attr("fspath")(s.attr("log_path")()), "LOG_PATH");
        PlaywrightPage port(page);
        // The URL is read through reading() so an interrupt raised by Playwright propagates.
        std::string url = reading([&] { return port.url(); });
        std::string path;
        try {
            path = br::write_snapshot(directory, url, elements, text_elements);
        } catch (const std::exception& e) {
            // Setting the Python error before throwing python_error makes a failed write reach
            // Python as OSError with the C++ message.
            PyErr_SetString(PyExc_OSError, e.what());
            throw nb::python_error();
        }
        nb::module_::import_("builtins").attr("print")(py::text_object(br::snapshot_notice(path)));
    }
};

// The parser holds its page; an agent that holds both the parser and the
// page (or a page that refers back) makes a cycle the collector must see.
int dom_parser_traverse(PyObject* self, visitproc visit, void* arg) {
    // A heap type's instances visit their type; the inst_ready guard skips an instance whose
    // DOMParser is not yet constructed.
    Py_VISIT(Py_TYPE(self));
    if (!nb::inst_ready(self)) return 0;
    Py_VISIT(nb::inst_ptr<DOMParser>(self)->page.ptr());
    return 0;
}

int dom_parser_clear(PyObject* self) {
    // Dropping the page breaks a cycle; a later read then raises TypeError from the PlaywrightPage
    // constructor.
    nb::inst_ptr<DOMParser>(self)->page.reset();
    return 0;
}

// The slot list must end with the zero entry.
PyType_Slot dom_parser_slots[] = {{Py_tp_traverse, reinterpret_cast<void*>(dom_parser_traverse)},
                                  {Py_tp_clear, reinterpret_cast<void*>(dom_parser_clear)},
                                  {0, nullptr}};

// Exposes the core's tag, role and attribute tables, selectors and page scripts as module
// attributes.
void register_tables(nb::module_& m) {
    m.attr("_NATIVE_TAGS") = py::text_list(br::kNativeTags);
    m.attr("_ARIA_ROLES") = py::text_list(br::kAriaRoles);
    m.attr("CAPTURED_ATTRIBUTES") = py::text_list(br::kCapturedAttributes);
    m.attr("_TEXT_TAGS") = py::text_list(br::kTextTags);
    m.attr("INTERACTABLE_SELECTOR") = py::text_object(br::interactable_selector());
    m.attr("TEXT_SELECTOR") = py::text_object(br::text_selector());
    m.attr("_CUSTOM_INPUT_SELECTOR") = py::text_object(br::kCustomInputSelector);
    m.attr("_XPATH_JS") = py::text_object(br::kXPathJs);
    m.attr("_CURSOR_POINTER_JS") = py::text_object(br::kCursorPointerJs);
    m.attr("_BULK_READ_JS") = py::text_object(br::bulk_read_js());
    m.attr("PRISTINE_INIT_SCRIPT") = py::text_object(br::builtins_init_script());
    m.attr("PRISTINE_PROPERTY") = py::text_object(br::kBuiltinsProperty);
}

void register_functions(nb::module_& m) {
    m.def(
        "_is_custom_input",
        [](nb::handle tag, nb::handle classes) {
            std::string t = py::text_arg(tag, "tag");
            // A None class list is read as an empty string; the tag must be text.
            std::string c = classes.is_none() ? std::string() : py::text_arg(classes, "classes");
            return br::is_custom_input(t, c);
        },
        nb::arg("tag").none(), nb::arg("classes").none(),
        nb::sig("def _is_custom_input(tag: str, classes: str | None) -> bool"));
}

// A Sequence of records read through the page, as a list of dicts.
template <class Read>
nb::list read_records(DOMParser& self, Read read) {
    // Each call wraps the parser's current page, so a page assigned through the property is used
    // on the next read.
    PlaywrightPage port(self.page);
    return py::to_python_list(reading([&] { return read(port); }));
}

void register_parser(nb::module_& m) {
    nb::class_<DOMParser>(
        m, "DOMParser",
        "Queries the page DOM and returns structured, interactable element descriptors.",
        nb::type_slots(dom_parser_slots))
        .def(
            "__init__",
            [](DOMParser* self, nb::handle page) {
                // The argument accepts None only so this message can name what is wrong.
                if (page.is_none())
                    py::raise_type_error("page must be a Playwright Page, not None");
                // Placement new constructs the parser in the storage nanobind allocated, borrowing
                // a reference to the page.
                new (self) DOMParser{nb::borrow(page)};
            },
            nb::arg("page").none(),
            nb::sig("def __init__(self, page: playwright.sync_api.Page) -> None"))
        .def_rw("page", &DOMParser::page,
                nb::for_getter(nb::sig("def page(self) -> playwright.sync_api.Page")),
                nb::for_setter(nb::sig("def page(self, arg: playwright.sync_api.Page, /) -> None")))
        .def(
            "extract_interactable_elements",
            [](DOMParser& self) {
                PlaywrightPage port(self.page);
                // The read mode is read before the page is touched.
                const br::ReadMode mode = read_mode();
                br::PageRead read = reading([&] { return br::read_page(port, mode); });
                // Both lists are converted to Python before the values are moved into the snapshot
                // call, which needs that order.
                nb::list elements = py::to_python_list(read.elements);
                nb::list texts = py::to_python_list(read.text_elements);
                self.save_snapshot(Value(std::move(read.elements)),
                                   Value(std::move(read.text_elements)));
                return nb::make_tuple(elements, texts);
            },
            nb::sig("def extract_interactable_elements(self) -> "
                    "tuple[list[tarnwick.records.ElementDescriptor], "
                    "list[tarnwick.records.TextElement]]"),
            "Read the page: (element descriptors, text elements); writes a snapshot when enabled.")
        .def(
            "extract_text_elements",
            [](DOMParser& self) {
                const br::ReadMode mode = read_mode();
                return read_records(
                    self, [&](br::Page& port) { return br::read_text_elements(port, mode); });
            },
            nb::sig("def extract_text_elements(self) -> list[tarnwick.records.TextElement]"),
            "The visible text elements of the page, wrappers removed.")
        .def(
            "_extract_custom_inputs",
            [](DOMParser& self) {
                return read_records(
                    self, [](br::Page& port) { return br::PageReader(port).custom_inputs(); });
            },
            nb::sig("def _extract_custom_inputs(self) -> list[tarnwick.records.ElementDescriptor]"),
            "Extract non-native editable fields identified by class naming conventions.")
        .def(
            "_extract_cursor_pointer_elements",
            [](DOMParser& self) {
                return read_records(self, [](br::Page& port) {
                    return br::PageReader(port).cursor_pointer_elements();
                });
            },
            nb::sig("def _extract_cursor_pointer_elements(self) -> "
                    "list[tarnwick.records.ElementDescriptor]"),
            "Clickable containers (pointer cursor, short text), read in one page call.")
        .def(
            "_get_field_label",
            [](DOMParser& self, nb::handle handle) {
                // Any object with get_attribute is accepted as an element handle.
                if (!nb::hasattr(handle, "get_attribute"))
                    py::wrong_kind("handle", "an ElementHandle", handle);
                PlaywrightPage port(self.page);
                // The element borrows the handle for this call only.
                PlaywrightElement element(nb::borrow(handle));
                return py::text_object(
                    reading([&] { return br::PageReader(port).field_label(element); }));
            },
            nb::arg("handle").none(),
            nb::sig("def _get_field_label(self, handle: playwright.sync_api.ElementHandle) -> str"))
        .def(
            "_collect_label_candidates",
            [](DOMParser& self) {
                return read_records(
                    self, [](br::Page& port) { return br::PageReader(port).label_candidates(); });
            },
            nb::sig("def _collect_label_candidates(self) -> list[tarnwick.records.LabelCandidate]"),
            "Short headings, labels and single-line texts that can title a section or field.")
        .def(
            "_assign_spatial_labels",
            [](DOMParser&, nb::handle elements, nb::handle candidates) {
                // Each record set carries converted values and the original Python objects at the
                // same positions.
                py::Records records = py::records_arg(elements, "elements");
                py::Records cands = py::records_arg(candidates, "label_candidates");
                // Labels are written back into the caller's own objects at the positions the core
                // returns, so the call modifies its argument and returns None.
                for (auto& [position, label] :
                     br::assign_spatial_labels(records.values, cands.values))
                    py::set_path(records.objects[position], tarnwick::schema::kComputedLabelPath,
                                 py::text_object(label));
            },
            nb::arg("elements").none(), nb::arg("label_candidates").none(),
            nb::sig("def _assign_spatial_labels(self, elements: "
                    "list[tarnwick.records.ElementDescriptor], "
                    "label_candidates: list[tarnwick.records.LabelCandidate]) -> None"))
        .def_static(
            "_dedup_text_elements",
            [](nb::handle candidates) {
                py::Records records = py::records_arg(candidates, "candidates");
                // The positions kept by deduplication select the original Python objects.
                return records.objects_at(br::dedup_text_positions(records.values));
            },
            nb::arg("candidates").none(),
            nb::sig("def _dedup_text_elements(candidates: list[tarnwick.records.TextElement]) -> "
                    "list[tarnwick.records.TextElement]"))
        .def(
            "_save_snapshot",
            [](DOMParser& self, nb::handle elements, nb::handle text_elements) {
                // Both arguments are converted to Values before any setting is read.
                Value e = py::to_value(elements, "elements");
                Value t = py::to_value(text_elements, "text_elements");
                self.save_snapshot(e, t);
            },
            nb::arg("elements").none(), nb::arg("text_elements").none(),
            nb::sig("def _save_snapshot(self, elements: list[tarnwick.records.ElementDescriptor], "
                    "text_elements: list[tarnwick.records.TextElement]) -> None"));
}

}  // namespace

NB_MODULE(pagereader, m) {
    // Module setup runs before tables, functions and the parser class are registered.
    py::prepare_module();
    m.doc() = "Reads the live page into element descriptors and text elements.";
    register_tables(m);
    register_functions(m);
    register_parser(m);
}
