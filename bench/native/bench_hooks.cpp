// Benchmark hooks: the C++ cores timed alone, on records converted once, so
// the scripts in bench/ can print the cost of the Python boundary beside the
// cost of the rules. Times are CPU time of the calling thread (other load on
// the machine does not inflate them), per call.
#include <nanobind/stl/string.h>

#include <string>
#include <vector>

#include "cpu_clock.hpp"
#include "matrix_table.hpp"
#include "tarnwick/core/py_records.hpp"
#include "tarnwick/core/python.hpp"
#include "tarnwick/gridfinder/resolver.hpp"
#include "tarnwick/gridmaker/records.hpp"
#include "tarnwick/textfinder/dom_strategy.hpp"

namespace nb = nanobind;
namespace py = tarnwick::py;
using tarnwick::Place;
using tarnwick::Value;

namespace {

// Mean CPU seconds of `repeats` calls of `body`; the sink keeps the work.
template <class Body>
double timed(int repeats, Body body) {
    if (repeats < 1) throw nb::value_error("repeats must be at least 1");
    std::size_t sink = 0;
    const double start = tarnwick::thread_cpu_seconds();
    for (int r = 0; r < repeats; ++r) sink += body();
    const double elapsed = tarnwick::thread_cpu_seconds() - start;
    if (sink == static_cast<std::size_t>(-1)) throw nb::value_error("unreachable");
    return elapsed / repeats;
}

tarnwick::Sequence records(nb::handle h, const char* name) {
    Value v = py::to_value(h, name);
    if (!v.is_sequence()) py::wrong_kind(name, "a list of dicts", h);
    return std::move(v.as_sequence());
}

double textfinder_core(nb::handle instruction, nb::handle dom_elements, nb::handle text_elements,
                       int repeats) {
    py::PyAccess access;
    tarnwick::textfinder::Instruction ins =
        tarnwick::textfinder::read_instruction(access, instruction.ptr());
    tarnwick::Sequence dom = records(dom_elements, "dom_elements");
    tarnwick::Sequence texts =
        text_elements.is_none() ? tarnwick::Sequence{} : records(text_elements, "text_elements");
    const tarnwick::textfinder::DOMStrategy strategy;
    tarnwick::textfinder::RecordSet dom_set(dom), text_set(texts);
    return timed(repeats,
                 [&] { return strategy.resolve(ins, dom_set, text_set).candidates.size(); });
}

double gridmaker_core(nb::handle dom_elements, nb::handle text_elements, int repeats) {
    namespace gm = tarnwick::gridmaker;
    tarnwick::Sequence dom = records(dom_elements, "dom_elements");
    tarnwick::Sequence texts = records(text_elements, "text_elements");
    tarnwick::ValueAccess access;
    std::vector<gm::ElementFields> df, tf;
    for (std::size_t i = 0; i < dom.size(); ++i)
        df.push_back(gm::read_element(access, &dom[i], Place("dom_elements", i), true));
    for (std::size_t i = 0; i < texts.size(); ++i)
        tf.push_back(gm::read_element(access, &texts[i], Place("text_elements", i), false));
    // Texts laid out in order in one buffer, as a reader of a page's records
    // would produce them, rather than scattered over record maps.
    std::string buffer;
    auto each_text = [&](auto&& visit) {
        for (auto* fields : {&df, &tf})
            for (gm::ElementFields& f : *fields)
                for (std::string_view* s : {&f.tag, &f.text, &f.label, &f.role, &f.type,
                                            &f.aria_label, &f.placeholder, &f.name})
                    visit(*s);
    };
    each_text([&](std::string_view& s) { buffer.append(s); });
    std::size_t offset = 0;
    each_text([&](std::string_view& s) {
        s = std::string_view(buffer).substr(offset, s.size());
        offset += s.size();
    });
    return timed(repeats, [&] { return gm::build(df, tf).size(); });
}

double gridfinder_core(nb::handle matrix, nb::handle targets, int repeats) {
    namespace gf = tarnwick::gridfinder;
    tarnwick::Sequence entries = records(matrix, "matrix");
    std::vector<std::string> phrases;
    for (nb::handle t : targets) phrases.push_back(py::text_arg(t, "targets[]"));
    gf::MatrixTable table(entries);
    return timed(repeats, [&] {
        std::size_t n = 0;
        for (const auto& p : phrases) n += gf::resolve(table, p).candidates.size();
        return n;
    });
}

}  // namespace

NB_MODULE(_bench, m) {
    py::prepare_module();
    m.doc() = "Benchmark hooks: the C++ cores timed alone (opt-in build).";
    m.def("textfinder_core", &textfinder_core, nb::arg("parsed_instruction"),
          nb::arg("dom_elements"), nb::arg("text_elements").none() = nb::none(),
          nb::arg("repeats") = 100, "CPU seconds per DOMStrategy resolution.");
    m.def("gridmaker_core", &gridmaker_core, nb::arg("dom_elements"), nb::arg("text_elements"),
          nb::arg("repeats") = 1, "CPU seconds per matrix build.");
    m.def("gridfinder_core", &gridfinder_core, nb::arg("matrix"), nb::arg("targets"),
          nb::arg("repeats") = 1, "CPU seconds per pass resolving every target.");
}
