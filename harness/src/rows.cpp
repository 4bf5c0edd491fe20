#include "rows.hpp"

#include <string>

#include "tarnwick/reporter/format.hpp"
#include "tarnwick/reporter/reason.hpp"

namespace tarnwick::reporter {

namespace {

std::string_view test_mark(std::string_view status) {
    if (status == "passed") return "\u2713";
    if (status == "failed") return "\u2717";
    if (status == "skipped") return "\u25CB";
    return "?";
}

// A step that did not run is neither a pass nor a failure: it has a mark
// (and, in the stylesheet, a colour) of its own.
std::string_view step_mark(std::string_view status) {
    if (status == "passed") return "\u2713";
    if (is_not_run(status)) return "\u25CB";
    return "\u2717";
}

// A passed step's message says what it did, a skipped one's why it did not
// run; only the others are errors.
std::string_view message_class(std::string_view status) {
    if (status == "passed") return "step-msg info";
    if (is_not_run(status)) return "step-msg not-run";
    return "step-msg";
}

std::string plural(std::size_t n, std::string_view word) {
    std::string out = std::to_string(n);
    out.append(" ").append(word);
    if (n != 1) out += 's';
    return out;
}

std::size_t screenshots_in(std::span<const StepView> steps, std::size_t end) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < end && i < steps.size(); ++i) n += !steps[i].screenshot.empty();
    return n;
}

void write_step(Writer& w, const StepView& s) {
    w.raw("<tr class=\"step-row\"><td><span class=\"icon ").text(s.status);
    w.raw("\" style=\"font-size:11px\">").raw(step_mark(s.status)).raw("</span></td>");
    w.raw("<td class=\"step-text\">").text(s.instruction);
    if (!s.message.empty()) {
        w.raw("<div class=\"").raw(message_class(s.status)).raw("\">");
        w.text(s.message).raw("</div>");
    }
    if (!s.screenshot.empty()) {
        w.raw("<div class=\"step-screenshot\"><img src=\"data:image/png;base64,");
        w.text(s.screenshot).raw("\" alt=\"screenshot\"/></div>");
    }
    w.raw("</td><td class=\"step-dur\">");
    if (s.duration && !is_not_run(s.status)) w.raw(test_duration(*s.duration)).raw("s");
    w.raw("</td></tr>\n");
}

// The heading of one attempt of a test that was run again. A failure that
// no step explains (a set-up error, a failed assert) is said here.
void write_attempt_heading(Writer& w, std::size_t number, std::size_t count,
                           std::string_view status, double duration, std::string_view message,
                           std::span<const StepView> steps) {
    w.raw("<tr class=\"attempt-row\"><td colspan=\"3\">Attempt ").number(number);
    w.raw(" of ").number(count).raw(" \u00B7 ").text(status).raw(" \u00B7 ");
    w.raw(test_duration(duration)).raw("s");
    if (status != "passed") {
        std::optional<Reason> reason = failure_reason(steps, message);
        if (reason && reason->step.empty())
            w.raw("<div class=\"step-msg\">").text(reason->message).raw("</div>");
    }
    w.raw("</td></tr>\n");
}

void write_steps_row(Writer& w, const std::string& steps_id, const ResultView& r) {
    w.raw("<tr class=\"steps-container hidden\" id=\"").text(steps_id).raw("\">");
    w.raw("<td colspan=\"4\" style=\"padding:0 16px 12px 40px\">");
    w.raw("<table class=\"steps-table\"><tbody>\n");
    const std::size_t attempts = r.attempts.size() + 1;
    for (std::size_t i = 0; i < r.attempts.size(); ++i) {
        const AttemptView& a = r.attempts[i];
        write_attempt_heading(w, i + 1, attempts, a.status, a.duration, a.message, a.steps);
        for (const StepView& s : a.steps) write_step(w, s);
    }
    if (!r.attempts.empty())
        write_attempt_heading(w, attempts, attempts, r.status, r.duration, r.message, r.steps);
    for (const StepView& s : r.steps) write_step(w, s);
    w.raw("</tbody></table></td></tr>\n");
}

// A failed test's reason, under its row: the step that failed and what it
// found, or the test's own failure message.
void write_reason_row(Writer& w, const ResultView& r, const std::string& steps_id) {
    std::optional<Reason> reason = failure_reason(r.steps, r.message);
    if (!reason) return;
    w.raw("<tr class=\"reason-row\"><td></td><td class=\"reason\" colspan=\"4\">");
    if (r.when == "setup") w.raw("<span class=\"reason-when\">error in set-up</span>");
    if (!reason->step.empty()) {
        w.raw("<div class=\"reason-step\"><span class=\"icon failed\">\u2717</span> ");
        w.text(reason->step).raw("</div>");
    }
    if (!reason->message.empty())
        w.raw("<div class=\"step-msg\">").text(reason->message).raw("</div>");
    if (reason->screenshot) {
        // The picture lives once, in the steps; the button shows it from there.
        std::size_t shot = 0;
        for (const AttemptView& a : r.attempts) shot += screenshots_in(a.steps, a.steps.size());
        shot += screenshots_in(r.steps, *reason->step_index);
        w.raw("<button class=\"shot-btn\" data-steps=\"").text(steps_id);
        w.raw("\" data-shot=\"").number(shot).raw("\">screenshot</button>");
    }
    w.raw("</td></tr>\n");
}

void write_test_row(Writer& w, const ResultView& r, std::size_t idx) {
    // Earlier attempts are shown even without steps: their outcome is news.
    const bool steps = !r.steps.empty() || !r.attempts.empty();
    std::string steps_id;
    steps_id.reserve(r.file.size() + 16);
    steps_id.append("steps-").append(r.file).append("-").append(std::to_string(idx));

    w.raw("<tr class=\"test-row\" data-status=\"").text(r.status);
    w.raw("\" data-file=\"").text(r.file);
    if (!r.attempts.empty()) w.raw("\" data-reruns=\"").number(r.attempts.size());
    w.raw("\"><td><span class=\"icon ").text(r.status).raw("\">");
    w.raw(test_mark(r.status)).raw("</span></td>");
    w.raw("<td class=\"test-name\">").text(r.test).raw("</td><td>");
    if (steps) {
        // The id travels as a JavaScript string inside the attribute; the
        // steps row carries the same id, HTML-escaped, so both name one row.
        w.raw("<button class=\"expand-btn\" onclick=\"toggleSteps(").js(steps_id);
        w.raw(", this)\">view steps</button>");
    }
    w.raw("</td><td><span class=\"badge ").text(r.status).raw("\">");
    w.text(r.status).raw("</span>");
    if (!r.attempts.empty()) {
        std::string reruns = plural(r.attempts.size(), "rerun");
        w.raw("<span class=\"badge rerun\">");
        w.raw(r.status == "passed" ? "flaky \u00B7 " + reruns : reruns).raw("</span>");
    }
    w.raw("</td><td class=\"duration\">").raw(test_duration(r.duration)).raw("s</td></tr>\n");
    if (r.status == "failed") write_reason_row(w, r, steps_id);
    if (steps) write_steps_row(w, steps_id, r);
}

}  // namespace

void write_group(Writer& w, const std::vector<const ResultView*>& records) {
    std::string_view file = records.front()->file;
    Counts counts;
    for (const ResultView* r : records) counts.add(r->status);

    w.raw("<div class=\"file-group\" data-file=\"").text(file).raw("\">\n");
    w.raw("<div class=\"file-header\" onclick=\"toggleGroup(this)\">");
    w.raw("<span class=\"chevron\">\u25BC</span>");
    w.raw("<span class=\"file-name\">").text(file).raw("</span><span class=\"file-counts\">");
    w.raw("<span class=\"badge passed\">").number(counts.passed).raw(" passed</span>");
    if (counts.failed != 0)
        w.raw("<span class='badge failed'>").number(counts.failed).raw(" failed</span>");
    if (counts.skipped != 0)
        w.raw("<span class='badge skipped'>").number(counts.skipped).raw(" skipped</span>");
    w.raw("</span></div>\n<table class=\"test-table\">\n");
    w.raw("<colgroup><col><col><col><col><col></colgroup>\n");
    w.raw("<thead><tr><th></th><th>Test</th><th></th><th>Status</th><th>Duration</th></tr>");
    w.raw("</thead>\n<tbody>\n");
    for (std::size_t idx = 0; idx < records.size(); ++idx) write_test_row(w, *records[idx], idx);
    w.raw("</tbody>\n</table>\n</div>\n");
}

}  // namespace tarnwick::reporter
