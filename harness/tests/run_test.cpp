/*
 * Tests how an early end of a run is summed up: which planned tests ran, which did not and whether
 * they were running, the headline's wording, the parsing of the end word, and which step or
 * message failure_reason gives as a failed test's reason.
 */
#include "tarnwick/reporter/run.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tarnwick/core/errors.hpp"
#include "tarnwick/reporter/reason.hpp"
#include "views.hpp"

namespace rep = tarnwick::reporter;
using rep::testing::result;
using rep::testing::step;

TEST(ReporterRunEnd, NotRunIsPlannedMinusRanInPlannedOrder) {
    // In this test the fields are kind, detail, planned, ran and running; "a::2" is planned twice
    // and is also running.
    rep::RunEnd end{rep::EndKind::interrupted, "", {"a::1", "a::2", "b::1", "b::2", "a::2"},
                    {"b::1", "a::1", "elsewhere::x"}, {"a::2"}};
    rep::Progress p = rep::progress(end);
    EXPECT_EQ(p.planned, 4u);  // a node id listed twice is one test
    EXPECT_EQ(p.ran, 2u);      // a test that ran but was not planned counts nowhere
    ASSERT_EQ(p.not_run.size(), 2u);
    // a::2 is in the running list, so it was cut off mid-run rather than never started.
    EXPECT_EQ(p.not_run[0].nodeid, "a::2");
    EXPECT_TRUE(p.not_run[0].was_running);
    EXPECT_EQ(p.not_run[1].nodeid, "b::2");
    EXPECT_FALSE(p.not_run[1].was_running);
}

TEST(ReporterRunEnd, Headlines) {
    struct Case {
        rep::EndKind kind;
        const char* detail;
        std::size_t planned, ran;
        const char* text;
    };
    const Case cases[] = {
        {rep::EndKind::interrupted, "", 10, 3, "Interrupted after 3 of 10 tests"},
        {rep::EndKind::interrupted, "", 1, 0, "Interrupted after 0 of 1 test"},
        {rep::EndKind::stopped, "stopping after 1 failures", 4, 1,
         "Stopped after 1 of 4 tests (stopping after 1 failures)"},
        {rep::EndKind::stopped, "1 error during collection", 0, 0,
         "Stopped before any test ran (1 error during collection)"},
    };
    for (const Case& c : cases) {
        rep::Progress p;
        p.planned = c.planned;
        p.ran = c.ran;
        // stop_headline reads only kind and detail from the RunEnd, so its lists stay empty here.
        EXPECT_EQ(rep::stop_headline({c.kind, c.detail, {}, {}, {}}, p), c.text);
    }
    EXPECT_EQ(rep::end_kind(""), rep::EndKind::completed);
    EXPECT_EQ(rep::end_kind("stopped"), rep::EndKind::stopped);
    // A capitalised word throws, since end_kind matches words exactly.
    EXPECT_THROW(rep::end_kind("Interrupted"), tarnwick::ValueError);
}

// The reason is the last failed or error step, and a skipped step after it is ignored. Its message
// is the step's own, falling back to the result's message when the step has none, and it carries
// the step's index and a screenshot flag. With no failing step, the step name is empty and the
// result's message is used; with no steps and no message there is no reason.
TEST(ReporterReason, TheStepThatEndedTheTestElseTheResultMessage) {
    using Steps = std::vector<rep::StepView>;
    const Steps ended = {step("click A", "passed", "button \"A\"", ""),
                         step("verify B", "failed", "expected $9, found $5", "iVBOR"),
                         step("click C", "skipped", "not run: an earlier step failed", "")};
    auto r = rep::failure_reason(ended, "StepFailed: verify B");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->step, "verify B");
    EXPECT_EQ(r->message, "expected $9, found $5");
    EXPECT_EQ(r->step_index, 1u);
    EXPECT_TRUE(r->screenshot);

    // Of two failed steps (a test that caught the first), the later.
    const Steps twice = {step("click A", "failed", "gone", ""), step("click B", "error", "", "")};
    r = rep::failure_reason(twice, "KeyError: 'x'");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->step, "click B");
    EXPECT_EQ(r->message, "KeyError: 'x'");  // the step said nothing
    EXPECT_FALSE(r->screenshot);

    // Every step passed: the test's own assertion failed.
    r = rep::failure_reason(Steps{step("click A", "passed", "", "")}, "assert 1 == 2");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->step, "");
    EXPECT_EQ(r->message, "assert 1 == 2");
    EXPECT_FALSE(r->step_index);

    EXPECT_FALSE(rep::failure_reason({}, ""));
}
