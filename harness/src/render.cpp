/*
 * Builds the whole HTML report as one string in a single pass. It totals the statuses first, then
 * writes the head and header, the summary cards, the filter buttons, one block per file group
 * through write_group, the never-ran list for a run that stopped early, and the inline script. The
 * Writer is reserved up front from estimate_size so the string seldom has to grow. Groups follow
 * each file's first appearance, and rows keep the input order within a group.
 */
#include "tarnwick/reporter/render.hpp"

#include <string>
#include <unordered_map>
#include <vector>

#include "report_assets.hpp"
#include "rows.hpp"
#include "tarnwick/reporter/format.hpp"
#include "writer.hpp"

namespace tarnwick::reporter {

namespace {

struct FilterButton {
    std::string_view extra_class, status, text;
};

// These four are always written, and only "all" carries the active class at start. Each status
// goes into the button's onclick as filter('status', this).
constexpr FilterButton kFilterButtons[] = {{"active", "all", "All"},
                                           {"passed", "passed", "Passed"},
                                           {"failed", "failed", "Failed"},
                                           {"skipped", "skipped", "Skipped"}};
// Shown only in a run where some test was run again.
constexpr FilterButton kRerunButton = {"rerun", "rerun", "Rerun"};

// Groups by file in order of first occurrence; records keep results order.
std::vector<std::vector<const ResultView*>> group_by_file(std::span<const ResultView> results) {
    std::vector<std::vector<const ResultView*>> groups;
    std::unordered_map<std::string_view, std::size_t> index;
    for (const ResultView& r : results) {
        // try_emplace stores the next group index only for a new file; a repeated file gets its
        // existing index back. For example, files a, b, a give groups [[r0, r2], [r1]]. The
        // pointers refer into results, so the groups are only used while results lives.
        auto [it, inserted] = index.try_emplace(r.file, groups.size());
        if (inserted) groups.emplace_back();
        groups[it->second].push_back(&r);
    }
    return groups;
}

// The kind is written next to "card" as a second CSS class and picks the card's styling.
void write_card(Writer& w, std::string_view kind, std::string_view label, std::string_view value) {
    w.raw("<div class=\"card ").raw(kind).raw("\"><div class=\"label\">").raw(label);
    w.raw("</div><div class=\"value\">").raw(value).raw("</div></div>\n");
}

void write_filter_button(Writer& w, const FilterButton& f) {
    w.raw("<button class=\"filter-btn ").raw(f.extra_class).raw("\" onclick=\"filter('");
    w.raw(f.status).raw("', this)\">").raw(f.text).raw("</button>\n");
}

// The header's line for a run that stopped early, linking to the list of
// the tests that never ran.
void write_stop_line(Writer& w, const RunEnd& end, const Progress& p) {
    w.raw("<div class=\"stopped\">").text(stop_headline(end, p));
    if (!p.not_run.empty()) {
        // The link is written only when some planned test did not run, which is the same condition
        // under which write_not_run produces the #never-ran target.
        w.raw(" \u00B7 <a href=\"#never-ran\">").number(p.not_run.size());
        w.raw(" never ran</a>");
    }
    w.raw("</div>\n");
}

void write_not_run(Writer& w, const Progress& p) {
    w.raw("<div class=\"never-ran\" id=\"never-ran\">\n<h2>");
    // Singular only for exactly one: "1 test never ran", but "3 tests never ran".
    w.number(p.not_run.size()).raw(p.not_run.size() == 1 ? " test" : " tests");
    w.raw(" never ran</h2>\n<ul>\n");
    for (const NotRun& t : p.not_run) {
        w.raw("<li>").text(t.nodeid);
        if (t.was_running) w.raw(" <span class=\"was-running\">stopped while running</span>");
        w.raw("</li>\n");
    }
    w.raw("</ul>\n</div>\n");
}

std::size_t estimate_size(std::span<const ResultView> results) {
    // A fixed base for markup outside the rows. A result with a 10-character file, a 20-character
    // test, status "passed" and no message or steps adds 900 + 40 + 20 + 18 = 978.
    std::size_t n = 8192;
    // Each step costs 280 plus its texts. Screenshots usually dominate, since their Base64 text is
    // counted whole.
    auto add_steps = [&n](std::span<const StepView> steps) {
        for (const StepView& s : steps)
            n += 280 + s.instruction.size() + s.status.size() + s.message.size() +
                 s.screenshot.size();
    };
    for (const ResultView& r : results) {
        // Fixed markup per row plus the inserted values; a little over is
        // cheaper than growing a string of many megabytes.
        n += 900 + 4 * r.file.size() + r.test.size() + 3 * r.status.size() + r.message.size();
        add_steps(r.steps);
        // Steps of earlier attempts are counted as well.
        for (const AttemptView& a : r.attempts) add_steps(a.steps);
    }
    return n;
}

}  // namespace

std::string render_report(std::span<const ResultView> results, double elapsed_seconds,
                          const RunEnd& end) {
    Counts totals;
    for (const ResultView& r : results) totals.add(r.status);
    const std::string duration = run_duration(elapsed_seconds);
    // The rate is taken from the passed count against the number of all results.
    const std::string rate = std::to_string(pass_rate(totals.passed, results.size())) + "%";

    Writer w(estimate_size(results));
    w.raw("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"UTF-8\">\n");
    w.raw("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n");
    w.raw("<title>").raw(kPageTitle).raw("</title>\n");
    w.raw("<style>\n").raw(assets::kStylesheet).raw("\n</style>\n");
    w.raw("</head>\n<body>\n");

    w.raw("<div class=\"header\">\n<h1>").raw(kPageTitle).raw("</h1>\n");
    w.raw("<div class=\"meta\">Completed in ").raw(duration).raw("s</div>\n");
    // Progress is computed only for an interrupted or stopped run. A completed run keeps an empty
    // Progress, so the stop line and the never-ran list are both left out.
    const bool stopped = end.kind != EndKind::completed;
    Progress run_progress = stopped ? progress(end) : Progress{};
    if (stopped) write_stop_line(w, end, run_progress);
    w.raw("</div>\n");

    w.raw("<div class=\"summary\">\n");
    write_card(w, "total", "Total", std::to_string(results.size()));
    write_card(w, "passed", "Passed", std::to_string(totals.passed));
    write_card(w, "failed", "Failed", std::to_string(totals.failed));
    write_card(w, "skipped", "Skipped", std::to_string(totals.skipped));
    write_card(w, "rate", "Pass Rate", rate);
    write_card(w, "time", "Duration", duration + "s");
    w.raw("</div>\n");

    w.raw("<div class=\"filters\">\n<label>Filter:</label>\n");
    for (const FilterButton& f : kFilterButtons) write_filter_button(w, f);
    bool reruns = false;
    // The Rerun button appears when at least one result has an earlier attempt.
    for (const ResultView& r : results) reruns = reruns || !r.attempts.empty();
    if (reruns) write_filter_button(w, kRerunButton);
    w.raw("<input class=\"search\" type=\"search\" placeholder=\"Search tests\" ");
    w.raw("aria-label=\"Search tests\" oninput=\"search(this.value)\">\n");
    w.raw("</div>\n");

    w.raw("<div class=\"groups\" id=\"groups\">\n");
    for (const auto& group : group_by_file(results)) write_group(w, group);
    w.raw("</div>\n");
    if (!run_progress.not_run.empty()) write_not_run(w, run_progress);

    // filter() in the script leaves opened steps rows alone: a steps row
    // stays visible when its test row is filtered out.
    w.raw("<script>\n").raw(assets::kScript).raw("\n</script>\n</body>\n</html>\n");
    return w.take();
}

}  // namespace tarnwick::reporter
