/*
 * Turns the word naming how a run ended into an EndKind, counts planned tests against the ones
 * that ran, and words the headline of a run that ended early. progress reads the planned, ran and
 * running lists of a RunEnd; stop_headline takes the Progress it returns together with the same
 * RunEnd.
 */
#include "tarnwick/reporter/run.hpp"

#include <unordered_set>

#include "tarnwick/core/errors.hpp"
#include "tarnwick/core/text.hpp"

namespace tarnwick::reporter {

// Matching is exact and case-sensitive: "Interrupted" throws ValueError, and only the empty word
// means the run completed.
EndKind end_kind(std::string_view word) {
    if (word.empty()) return EndKind::completed;
    if (word == "interrupted") return EndKind::interrupted;
    if (word == "stopped") return EndKind::stopped;
    throw ValueError("unknown end of run " + text::repr(word) +
                     "; expected '', 'interrupted' or 'stopped'");
}

Progress progress(const RunEnd& end) {
    // The sets hold views into end's lists and are used only for membership tests.
    const std::unordered_set<std::string_view> ran(end.ran.begin(), end.ran.end());
    const std::unordered_set<std::string_view> running(end.running.begin(), end.running.end());
    std::unordered_set<std::string_view> seen;
    Progress p;
    // Walking planned in order keeps not_run in planned order, and an id that ran without being
    // planned is never counted. With planned {a, b, a} and ran {b}: planned 2, ran 1, not_run [a].
    for (std::string_view id : end.planned) {
        if (!seen.insert(id).second) continue;  // a node id is one test
        ++p.planned;
        if (ran.contains(id))
            ++p.ran;
        else
            p.not_run.push_back({id, running.contains(id)});
    }
    return p;
}

std::string stop_headline(const RunEnd& end, const Progress& p) {
    // Every kind except interrupted, completed included, reads "Stopped".
    std::string out = end.kind == EndKind::interrupted ? "Interrupted" : "Stopped";
    if (p.planned == 0) {
        out += " before any test ran";
    } else {
        // With ran 3 and planned 10 this gives "after 3 of 10 tests"; planned 1 takes the singular
        // "test".
        out += " after " + std::to_string(p.ran) + " of " + std::to_string(p.planned);
        out += p.planned == 1 ? " test" : " tests";
    }
    if (!end.detail.empty()) out.append(" (").append(end.detail).append(")");
    return out;
}

}  // namespace tarnwick::reporter
