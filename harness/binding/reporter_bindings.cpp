// Python face of the reporter core: pytest's phase reports answer the
// core's questions through their attributes, and the run's records are
// read in place. The plug-in class that pytest calls stays in Python
// (tarnwick/harness/reporter.py) because pluggy introspects its signatures.
#include <string>

#include "tarnwick/core/py_records.hpp"
#include "tarnwick/core/python.hpp"
#include "tarnwick/reporter/input.hpp"
#include "tarnwick/reporter/render.hpp"
#include "tarnwick/reporter/result.hpp"

namespace nb = nanobind;
namespace py = tarnwick::py;
namespace rep = tarnwick::reporter;

namespace {

// getattr(obj, name), or a null object when the attribute is missing (only
// AttributeError is swallowed, like hasattr()).
nb::object optional_attr(nb::handle obj, const char* name) {
    // PyObject_GetAttrString returns a new reference, or null with an exception set. The found
    // value is stolen, so the nb::object releases that reference.
    PyObject* value = PyObject_GetAttrString(obj.ptr(), name);
    if (value) return nb::steal(value);
    // Errors other than AttributeError, such as one raised inside a property, propagate instead of
    // reading as absent.
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw nb::python_error();
    PyErr_Clear();
    // Returns an invalid object, which callers test with is_valid(). This is distinct from None,
    // which counts as a present attribute.
    return nb::object();
}

// Unlike optional_attr, a missing attribute raises AttributeError to the caller.
nb::object required_attr(nb::handle obj, const char* name) {
    PyObject* value = PyObject_GetAttrString(obj.ptr(), name);
    if (!value) throw nb::python_error();
    return nb::steal(value);
}

bool truthy(nb::handle h) {
    // PyObject_IsTrue returns -1 when __bool__ or __len__ raises; that case becomes a C++
    // exception rather than reading as false.
    int r = PyObject_IsTrue(h.ptr());
    if (r < 0) throw nb::python_error();
    return r == 1;
}

std::string str_of(nb::handle h) {
    // A failing __str__ leaves a null result, which raises below.
    nb::object s = nb::steal(PyObject_Str(h.ptr()));
    if (!s.is_valid()) throw nb::python_error();
    std::string out;
    py::read_str(s.ptr(), out);
    return out;
}

// A pytest TestReport (or anything with its attributes).
class PytestReport final : public rep::PhaseReport {
  public:
    // Only a borrowed handle is kept, so the report object must outlive this wrapper. Each
    // instance here lives inside a single binding call that received the report.
    explicit PytestReport(nb::handle report) : report_(report) {}

    std::optional<std::string> when() override {
        std::string out;
        // A "when" that read_str does not accept gives nullopt, which collect treats as a phase it
        // does not record.
        if (!py::read_str(required_attr(report_, "when").ptr(), out)) return std::nullopt;
        return out;
    }
    bool failed() override { return truthy(required_attr(report_, "failed")); }
    std::optional<double> duration() override {
        nb::object d = optional_attr(report_, "duration");
        // A missing duration gives nullopt, which callers turn into 0.0. A present value that
        // number_value does not accept goes to wrong_kind under the name "report.duration".
        if (!d.is_valid()) return std::nullopt;
        if (std::optional<tarnwick::Number> n =
                py::number_value(d.ptr(), tarnwick::Place("report.duration")))
            return n->as_double();
        py::wrong_kind("report.duration", "a number", d);
    }
    std::string nodeid() override {
        return py::text_arg(required_attr(report_, "nodeid"), "report.nodeid");
    }
    bool passed() override { return truthy(required_attr(report_, "passed")); }
    bool rerun() override {
        nb::object outcome = optional_attr(report_, "outcome");
        std::string word;
        // The report counts as a rerun only when an outcome exists, reads as text and equals
        // "rerun". A missing or non-text outcome is not a rerun.
        return outcome.is_valid() && py::read_str(outcome.ptr(), word) && word == "rerun";
    }
    bool has_longrepr() override { return !required_attr(report_, "longrepr").is_none(); }
    bool longrepr_truthy() override { return truthy(required_attr(report_, "longrepr")); }
    std::optional<std::string> crash_message() override {
        // reprcrash may be missing, as on a plain string longrepr, or may be None. Both give
        // nullopt, so failure_message falls back to the last line of the text.
        nb::object crash = optional_attr(required_attr(report_, "longrepr"), "reprcrash");
        if (!crash.is_valid() || crash.is_none()) return std::nullopt;
        return str_of(required_attr(crash, "message"));
    }
    std::string longrepr_text() override { return str_of(required_attr(report_, "longrepr")); }

  private:
    nb::handle report_;
};

void collect(nb::handle results, nb::handle report) {
    // The list check runs before the report is read, so a wrong results argument raises without
    // touching the report.
    if (!PyList_Check(results.ptr())) py::wrong_kind("results", "a list", results);
    PytestReport phase(report);
    // A phase that is not recorded (teardown, rerun, passing or skipped setup) appends nothing.
    // Records are appended in call order, which the report keeps within each file group.
    if (std::optional<tarnwick::Map> record = rep::collect(phase)) {
        nb::object object = py::to_python(tarnwick::Value(std::move(*record)));
        if (PyList_Append(results.ptr(), object.ptr()) != 0) throw nb::python_error();
    }
}

nb::object render(nb::handle results, nb::handle steps, double elapsed, nb::handle attempts,
                  nb::handle end) {
    // PyAccess reads the Python records in place and the views in input point into them, so the
    // arguments must stay alive until render_report returns, as they do for this call.
    py::PyAccess access;
    rep::ReportInput input =
        rep::read_input(access, results.ptr(), steps.ptr(), attempts.ptr(), end.ptr());
    // read_input has already joined steps and attempts into input.results by node id, so only the
    // results and the end state are passed on.
    return py::text_object(rep::render_report(input.results, elapsed, input.end));
}

nb::object attempt_of(nb::handle report) {
    PytestReport phase(report);
    if (std::optional<tarnwick::Map> record = rep::collect_attempt(phase))
        return py::to_python(tarnwick::Value(std::move(*record)));
    // A report not marked as a rerun gives None.
    return nb::none();
}

}  // namespace

NB_MODULE(_reporter, m) {
    py::prepare_module();
    m.doc() = "Result collection and HTML rendering of tarnwick's pytest reporter.";
    // .none() lets None reach collect, where the list check raises the module's own error instead
    // of nanobind rejecting the argument.
    m.def("collect", &collect, nb::arg("results").none(), nb::arg("report").none(),
          nb::sig(
              "def collect(results: list[tarnwick.records.ResultRecord], report: object) -> None"),
          "Append the result record of one phase report to `results` when that phase is recorded.");
    m.def(
        "extract_message",
        [](nb::handle report) {
            PytestReport phase(report);
            return py::text_object(rep::failure_message(phase));
        },
        nb::arg("report").none(), nb::sig("def extract_message(report: object) -> str"),
        "The failure message of a phase report.");
    m.def("attempt_of", &attempt_of, nb::arg("report").none(),
          nb::sig("def attempt_of(report: object) -> tarnwick.records.Attempt | None"),
          "The record of the failed attempt a rerun report stands for, else None.");
    // elapsed has no .none() and must be a number. attempts and end default to None, which
    // read_input reads as absent.
    m.def("render", &render, nb::arg("results").none(), nb::arg("steps").none(), nb::arg("elapsed"),
          nb::arg("attempts").none() = nb::none(), nb::arg("end").none() = nb::none(),
          nb::sig("def render(results: list[tarnwick.records.ResultRecord], steps: "
                  "dict[str, list[tarnwick.records.StepRecord]] | None, elapsed: float, "
                  "attempts: dict[str, list[tarnwick.records.Attempt]] | None = None, "
                  "end: tarnwick.records.RunEnd | None = None) -> str"),
          "The whole HTML report for `results`, the steps map, the run's elapsed seconds, the "
          "earlier attempts of tests run again and how the run ended.");
}
