// Python module tarnwick.engine.spatial.gridmaker: MatrixBuilder and the
// helpers it uses. The caller's records are read in place by the core's
// readers and every entry holds the caller's own record as `element`.
#include <string>
#include <vector>

#include "tarnwick/core/py_records.hpp"
#include "tarnwick/core/python.hpp"
#include "tarnwick/gridmaker/matrix.hpp"
#include "tarnwick/gridmaker/records.hpp"

namespace nb = nanobind;
namespace py = tarnwick::py;
namespace gm = tarnwick::gridmaker;
using tarnwick::Place;

namespace {

// Keeps the caller's two sequences as given and checks them at construction. build() reads them
// again on every call, so records changed after construction appear in the next matrix.
class MatrixBuilder {
  public:
    // Checks the arguments up front so that a bad sequence fails here rather than in build(). A
    // None text_elements skips its check.
    MatrixBuilder(nb::handle dom_elements, nb::handle text_elements) {
        py::items_arg(dom_elements, "dom_elements", false);
        if (!text_elements.is_none()) py::items_arg(text_elements, "text_elements", false);
        dom_ = nb::borrow(dom_elements);
        // An absent or empty text sequence is stored as a fresh empty list. That way text_elements
        // always reads back as a list, and build() never receives None.
        bool no_texts =
            text_elements.is_none() || PySequence_Fast_GET_SIZE(text_elements.ptr()) == 0;
        texts_ = no_texts ? nb::object(nb::list()) : nb::borrow(text_elements);
    }

    nb::object build() const {
        // Our own references: the stored sequences may be replaced later, not
        // while this call reads them. The access holds every record it reads.
        nb::object dom = dom_, texts = texts_;
        // The sequences are checked and unpacked again because their contents may have changed
        // since construction. The spans passed below point into these two vectors, so the vectors
        // must outlive the build_matrix call.
        std::vector<PyObject*> dom_items = py::items_arg(dom, "dom_elements", false);
        std::vector<PyObject*> text_items = py::items_arg(texts, "text_elements", false);
        py::PyAccess access;
        for (auto* items : {&dom_items, &text_items})
            for (PyObject* record : *items) access.hold(record);
        py::CollectorPause pause;
        py::PyWriter writer;
        return gm::build_matrix(access, writer, std::span<PyObject* const>(dom_items),
                                std::span<PyObject* const>(text_items),
                                [&](bool is_text, std::size_t i) {
                                    return nb::borrow((is_text ? text_items : dom_items)[i]);
                                });
    }

    nb::object dom_elements() const { return dom_; }
    nb::object text_elements() const { return texts_; }

  private:
    nb::object dom_, texts_;
};

// Reads the record with whole false, so only tag, text and the attribute texts are read. Neither
// the box nor is_enabled is checked here. Errors name the place "element".
gm::ElementFields element_texts(py::PyAccess& access, nb::handle element) {
    return gm::read_element(access, py::dict_arg(element, "element"), Place("element"), true,
                            false);
}

// Exposes the tag table to Python as a dict, in table order.
void register_tables(nb::module_& m) { m.attr("_TAG_TO_TYPE") = py::table_dict(gm::kTagToType); }

void register_builder(nb::module_& m) {
    nb::class_<MatrixBuilder>(
        m, "MatrixBuilder",
        "Builds a flat spatial matrix sorted in natural reading order (top→bottom, left→right).")
        .def(nb::init<nb::handle, nb::handle>(), nb::arg("dom_elements").none(),
             nb::arg("text_elements").none() = nb::none(),
             nb::sig("def __init__(self, dom_elements: list[tarnwick.records.ElementDescriptor], "
                     "text_elements: list[tarnwick.records.TextElement] | None = None) -> None"))
        .def("build", &MatrixBuilder::build,
             nb::sig("def build(self) -> list[tarnwick.records.MatrixEntry]"))
        .def_prop_ro("dom_elements", &MatrixBuilder::dom_elements,
                     nb::sig("def dom_elements(self) -> list[tarnwick.records.ElementDescriptor]"))
        .def_prop_ro("text_elements", &MatrixBuilder::text_elements,
                     nb::sig("def text_elements(self) -> list[tarnwick.records.TextElement]"));
}

void register_functions(nb::module_& m) {
    m.def(
        "_element_type",
        [](nb::handle element) {
            // The access lives only for this call. The string views it yields are turned into
            // Python strings before it ends.
            py::PyAccess access;
            return py::text_object(gm::element_type(element_texts(access, element)));
        },
        nb::arg("element").none(),
        nb::sig("def _element_type(element: tarnwick.records.ElementDescriptor) -> str"));
    m.def(
        "_searchable",
        [](nb::handle element) {
            py::PyAccess access;
            return py::text_object(gm::searchable(element_texts(access, element)));
        },
        nb::arg("element").none(),
        nb::sig("def _searchable(element: tarnwick.records.ElementDescriptor) -> str"));
    m.def(
        "_position",
        [](nb::handle bb) {
            py::PyAccess access;
            gm::ElementFields f;
            // Coordinates missing from the box read as zero. The origins let write_position return
            // the stored x, y, w and h objects unchanged.
            gm::read_box(access, py::dict_arg(bb, "bb"), Place("bb"), f);
            py::PyWriter writer;
            return gm::write_position(writer, gm::position(f.x, f.y, f.width, f.height), f.origins);
        },
        nb::arg("bb").none(),
        nb::sig("def _position(bb: tarnwick.records.BoundingBox) -> tarnwick.records.Position"));
}

}  // namespace

NB_MODULE(gridmaker, m) {
    // Runs before any registration, so every class and function is added to a prepared module.
    py::prepare_module();
    register_tables(m);
    register_builder(m);
    register_functions(m);
}
