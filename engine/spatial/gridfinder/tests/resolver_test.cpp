/*
 * Exercises anchor finding, ranking and resolution on small hand-built matrices: the tier order
 * and size preference of find_anchors, each relation's filter and sort, the near limits, type
 * relaxation, and ordinal resolution with exact texts preferred.
 */
#include "tarnwick/gridfinder/resolver.hpp"

#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/gridfinder/record_entries.hpp"

using namespace tarnwick;
using namespace tarnwick::gridfinder;
using namespace tarnwick::gridfinder::testing;

namespace {

// Maps positions back to entry texts so expectations read as names.
std::vector<std::string> texts(const Sequence& m, const std::vector<std::size_t>& positions) {
    std::vector<std::string> out;
    for (std::size_t p : positions) out.push_back(text_of(m, p));
    return out;
}

// Every position but the anchor, used as candidates for rank.
std::vector<std::size_t> all_but(const Sequence& m, std::size_t anchor) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < m.size(); ++i)
        if (i != anchor) out.push_back(i);
    return out;
}

}  // namespace

TEST(GridFindAnchor, TextTierWinsBeforeInteractablePreference) {
    Sequence m = matrix({entry("input", "", {0, 0, 10, 10}, {{"aria-label", "Email"}}),
                         entry("span", "Email", {0, 20, 50, 10}, {}, true)});
    // The input matches only by attribute, and the attribute tier is dropped once any text
    // matches, so the text entry wins before the interactable preference can act.
    EXPECT_EQ(find_anchor(ValueEntries(m), "Email"), 1u);
}

TEST(GridFindAnchor, SmallestBoxThenReadingOrder) {
    Sequence m =
        matrix({entry("button", "OK", {0, 0, 20, 20}), entry("button", "OK", {0, 30, 10, 10}),
                entry("button", "OK", {0, 50, 10, 10})});
    // Areas 400, 100 and 100: the two smaller boxes tie and the stable sort keeps the first.
    EXPECT_EQ(find_anchor(ValueEntries(m), "ok"), 1u);
    // Missing sizes count as 999 each.
    Sequence unsized = matrix({entry("button", "OK", {0, 0, 1000, 1000}),
                               Value(Map{{"text", "OK"}, {"position", Map{}}})});
    // The unsized entry counts as 999 × 999 = 998001, smaller than 1000 × 1000, so it wins.
    EXPECT_EQ(find_anchor(ValueEntries(unsized), "ok"), 1u);
}

TEST(GridFindAnchor, EveryNamedEntryInTheOrderOfPreference) {
    // A file's name in a list (a button) and on its tab (a text): the
    // preferred first, smallest first, then the texts.
    Sequence m = matrix({entry("span", "notes.md", {0, 0, 80, 20}, {}, true),
                         entry("button", "notes.md", {0, 40, 90, 20}),
                         entry("button", "notes.md", {0, 80, 60, 20}),
                         entry("span", "other", {0, 120, 60, 20}, {}, true)});
    // Buttons with areas 1200 and 1800 come first, smallest first, then the text entry.
    EXPECT_EQ(find_anchors(ValueEntries(m), "notes.md"), (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_EQ(find_anchor(ValueEntries(m), "notes.md"), 2u);
    EXPECT_EQ(anchors_of(ValueEntries(m), "button right of notes.md"),
              (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_TRUE(anchors_of(ValueEntries(m), "button right of nothing").empty());
    EXPECT_TRUE(find_anchors(ValueEntries(m), "nothing").empty());
}

TEST(GridFindAnchor, PrefixTiersOnlyWhenNothingMatchesExactly) {
    Sequence m = matrix({entry("button", "Cartridge", {0, 0, 10, 10}),
                         entry("button", "Cart (3)", {0, 20, 10, 10}),
                         entry("button", "Cart(2)", {0, 40, 10, 10})});
    // "Cart (3)" and "Cart(2)" both continue the text; equal areas, the first wins.
    EXPECT_EQ(find_anchor(ValueEntries(m), "cart"), 1u);
    Sequence exact = m;
    exact.push_back(entry("button", "Cart", {0, 60, 50, 50}));
    exact = matrix(exact);
    // An exact text wins even though its 50 × 50 box is larger than the 10 × 10 prefix matches.
    EXPECT_EQ(find_anchor(ValueEntries(exact), "cart"), 3u);
    Sequence by_attribute =
        matrix({entry("button", "Cart (3)", {0, 0, 10, 10}),
                entry("input", "", {0, 20, 10, 10}, {{"placeholder", "CART"}})});
    // The exact placeholder (tier 1) beats a text that only continues with "cart " (tier 2).
    EXPECT_EQ(find_anchor(ValueEntries(by_attribute), "cart"), 1u);
    Sequence by_attribute_prefix =
        matrix({entry("input", "", {0, 20, 10, 10}, {{"_label", "Cart total"}})});
    // With no text matching, tier 3 accepts an attribute that starts with "cart ".
    EXPECT_EQ(find_anchor(ValueEntries(by_attribute_prefix), "cart"), 0u);
    Sequence untrimmed = matrix({entry("button", " Save", {0, 0, 10, 10})});
    // Texts are not trimmed: " save" neither equals "save" nor starts with "save ".
    EXPECT_EQ(find_anchor(ValueEntries(untrimmed), "save"), std::nullopt);
}

TEST(GridRank, DirectionsFilterAndOrder) {
    // Anchor at (100,100)-(150,120).
    Sequence m = matrix({
        entry("button", "anchor", {100, 100, 50, 20}),
        entry("button", "below-far", {100, 200, 50, 20}),
        entry("button", "below-touch", {120, 120, 50, 20}),
        entry("button", "below-overlap", {100, 119, 50, 20}),
        entry("button", "above", {100, 50, 50, 20}),
        entry("button", "left", {20, 100, 50, 20}),
        entry("button", "right-far", {400, 105, 50, 20}),
        entry("button", "right-near", {160, 110, 20, 20}),
        entry("button", "below-left-39", {11, 300, 50, 20}),
        entry("button", "below-left-40", {10, 400, 50, 20}),
    });
    ValueEntries e(m);
    auto cands = all_but(m, 0);
    using V = std::vector<std::string>;
    // Sorted by top edge: 120, 200, 300. below-overlap's top of 119 is above the anchor's bottom.
    // below-left-39 still shares columns (11 - 40 < 150 and 60 < 61), while below-left-40 fails 60
    // < 60.
    EXPECT_EQ(texts(m, rank(e, cands, 0, "below", {})),
              (V{"below-touch", "below-far", "below-left-39"}));
    EXPECT_EQ(texts(m, rank(e, cands, 0, "above", {})), (V{"above"}));
    EXPECT_EQ(texts(m, rank(e, cands, 0, "left", {})), (V{"left"}));
    EXPECT_EQ(texts(m, rank(e, cands, 0, "right", {})), (V{"right-near", "right-far"}));
    // next_to: reading order (index), only the first without an ordinal.
    EXPECT_EQ(texts(m, rank(e, cands, 0, "next_to", {})), (V{"right-far"}));
    EXPECT_EQ(texts(m, rank(e, cands, 0, "next_to", 2)), (V{"right-near"}));
    EXPECT_EQ(texts(m, rank(e, cands, 0, "next_to", 3)), V{});
    EXPECT_EQ(texts(m, rank(e, cands, 0, "below", 3)), (V{"below-left-39"}));
    EXPECT_EQ(texts(m, rank(e, cands, 0, "below", 4)), V{});
    // An unknown strategy or none gives an empty list, and an ordinal of 0 throws.
    EXPECT_EQ(texts(m, rank(e, cands, 0, "sideways", {})), V{});
    EXPECT_EQ(texts(m, rank(e, cands, 0, std::nullopt, {})), V{});
    EXPECT_THROW(rank(e, cands, 0, "below", 0), ValueError);
}

TEST(GridRank, NearLimitsDistanceAndTreeSteps) {
    const char* deep = "/html[1]/body[1]/div[1]";
    Sequence m = matrix({
        entry("button", "anchor", {0, 0, 10, 10}, {}, false, deep),
        entry("button", "at-300", {180, 240, 10, 10}, {}, false, deep),  // 3-4-5 × 60
        entry("button", "beyond", {181, 240, 10, 10}, {}, false, deep),
        entry("button", "close", {10, 0, 10, 10}, {}, false,
              "/html[1]/x[1]/y[1]/z[1]/a[1]/b[1]/c[1]/d[1]/e[1]"),
        entry("button", "too-deep", {5, 0, 10, 10}, {}, false,
              "/html[1]/x[1]/y[1]/z[1]/a[1]/b[1]/c[1]/d[1]/e[1]/f[1]"),
        entry("button", "no-path", {1, 1, 10, 10}, {}, false, ""),
    });
    ValueEntries e(m);
    // With the anchor centre at (5,5), at-300 is exactly 300 away and kept, while beyond is just
    // over. close shares only html[1] with the three-step anchor path, giving 2 + 8 = 10 steps,
    // and is kept; too-deep needs 11. Sorted by distance: about 1.4, 10, 300.
    EXPECT_EQ(texts(m, rank(e, all_but(m, 0), 0, "near", {})),
              (std::vector<std::string>{"no-path", "close", "at-300"}));
}

TEST(GridResolve, RelationRelaxesTypeOnlyWhenTheTypeExists) {
    Sequence m =
        matrix({entry("button", "Cart", {0, 0, 50, 20}), entry("button", "Buy", {0, 40, 50, 20}),
                entry("link", "Help", {500, 500, 50, 20})});
    ValueEntries e(m);
    // Help is a link but lies off to the side, so no link ranks below Cart; the type is dropped
    // and Buy, a button, is found.
    Resolution r = resolve(e, "link below Cart");
    ASSERT_EQ(r.kind, Resolution::Kind::relation);
    EXPECT_EQ(text_of(m, r.element), "Buy");
    EXPECT_TRUE(r.type_relaxed);
    EXPECT_EQ(r.actual_type, "button");
    EXPECT_EQ(r.anchor_text, "Cart");

    Sequence no_links =
        matrix({entry("button", "Cart", {0, 0, 50, 20}), entry("button", "Buy", {0, 40, 50, 20})});
    // With no link at all, the candidate pool is empty and the type is not relaxed.
    EXPECT_FALSE(resolve(ValueEntries(no_links), "link below Cart").resolved());
}

TEST(GridResolve, OrdinalOnlyPrefersExactTexts) {
    Sequence m = matrix({entry("button", "Submit", {0, 0, 10, 10}),
                         entry("button", "Cancel", {0, 20, 10, 10}),
                         entry("button", "Submit order", {0, 40, 10, 10}),
                         entry("button", "Submit", {0, 60, 10, 10})});
    ValueEntries e(m);
    Resolution r = resolve(e, "second Submit button");
    ASSERT_EQ(r.kind, Resolution::Kind::ordinal);
    // Two buttons read exactly "Submit" (0 and 3), enough for an ordinal of 2, so only they are
    // counted.
    EXPECT_EQ(r.element, 3u);
    EXPECT_EQ(r.candidates, (std::vector<std::size_t>{0, 3}));
    // Only two exact texts for an ordinal of 3, so the pool falls back to texts containing
    // "submit".
    Resolution third = resolve(e, "third Submit button");
    EXPECT_EQ(third.element, 3u);  // contained words: Submit, Submit order, Submit
    EXPECT_EQ(third.candidates, (std::vector<std::size_t>{0, 2, 3}));
    // There are four buttons, so a fifth leaves nothing.
    EXPECT_FALSE(resolve(e, "fifth button").resolved());
}
