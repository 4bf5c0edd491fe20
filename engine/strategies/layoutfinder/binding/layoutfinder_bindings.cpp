// Python module tarnwick.engine.strategies.layoutfinder: SpatialStrategy.
// Arguments are classified, never converted: the strategy reads nothing
// beyond their kinds.
#include "tarnwick/core/py_records.hpp"
#include "tarnwick/core/python.hpp"
#include "tarnwick/layoutfinder/spatial_strategy.hpp"

namespace nb = nanobind;
namespace py = tarnwick::py;
namespace lf = tarnwick::layoutfinder;

namespace {

// Sorts a Python argument into null, map, sequence or other and keeps its kind name; nothing
// inside it is read.
lf::Argument classify(nb::handle h) {
    using Kind = lf::Argument::Kind;
    // None is tested first and dict before is_sequence, so a dict is always map whatever
    // is_sequence would say of it.
    Kind kind = h.is_none()             ? Kind::null
                : PyDict_Check(h.ptr()) ? Kind::map
                : py::is_sequence(h)    ? Kind::sequence
                                        : Kind::other;
    return {kind, py::kind_name(h)};
}

void register_strategy(nb::module_& m) {
    nb::class_<lf::SpatialStrategy>(
        m, "SpatialStrategy",
        "Resolves instructions using spatial relationships between DOM elements.")
        .def(nb::init<>())
        .def(
            "resolve",
            [](const lf::SpatialStrategy& s, nb::handle parsed_instruction, nb::handle matrix,
               nb::handle dom_candidates) -> nb::object {
                // The strategy sees only the three classifications; each argument may be None, as
                // the none() options allow.
                auto result = s.resolve(classify(parsed_instruction), classify(matrix),
                                        classify(dom_candidates));
                // An empty optional becomes None; a result is moved into a Value and converted to
                // a Python object.
                return result ? py::to_python(tarnwick::Value(std::move(*result))) : nb::none();
            },
            nb::arg("parsed_instruction").none(), nb::arg("matrix").none(),
            nb::arg("dom_candidates").none(),
            nb::sig("def resolve(self, parsed_instruction: tarnwick.records.ParsedInstruction, "
                    "matrix: dict[str, object], dom_candidates: "
                    "list[tarnwick.records.ElementDescriptor]) -> "
                    "tarnwick.records.ResolutionResult | None"));
}

}  // namespace

NB_MODULE(layoutfinder, m) {
    // prepare_module runs before anything is registered on the module.
    py::prepare_module();
    register_strategy(m);
}
