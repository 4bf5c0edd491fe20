/*
 * Unit tests for the matrix builder: element_type's choice of type, searchable's joined text,
 * position's edges and centres, and build_values' sorting, numbering and per-type counts. They
 * also check its error messages for malformed records, and reading_order against a plain stable
 * comparison sort. Records are Map values made by the helpers below and run through build_values,
 * which returns the matrix as a sequence of entry maps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tarnwick/core/errors.hpp"
#include "tarnwick/gridmaker/matrix.hpp"
#include "tarnwick/gridmaker/records.hpp"

using namespace tarnwick;
using namespace tarnwick::gridmaker;

namespace {

// Width and height default to 10, so box(0, 101) spans x 0..10 and y 101..111.
Value box(Value x, Value y, Value w = 10, Value h = 10) {
    return Map{{"x", x}, {"y", y}, {"width", w}, {"height", h}};
}

Value element(std::string_view tag, std::string_view text, Value bb, Map attrs = {}) {
    return Map{{"tag", tag}, {"text", text}, {"attributes", attrs}, {"bounding_box", bb}};
}

// The text of each matrix entry in matrix order; every entry must carry a string text.
std::vector<std::string> texts_of(const Sequence& matrix) {
    std::vector<std::string> out;
    for (const Value& e : matrix) out.push_back(e.get("text")->as_text());
    return out;
}

}  // namespace

// In this table a recognised role beats the tag (div/combobox, button/link), and input types
// submit and reset become button while checkbox stays input. Unlisted tags pass through unchanged.
// The rows for A and for span with role Button show the lookups are case-sensitive.
TEST(MatrixElementType, FollowsRoleThenSubmitInputsThenTagTable) {
    struct Case {
        std::string_view tag, role, type, expected;
    } cases[] = {
        {"textarea", "", "", "input"},   {"input", "", "submit", "button"},
        {"input", "", "reset", "button"}, {"input", "", "checkbox", "input"},
        {"div", "combobox", "", "combobox"}, {"a", "", "", "link"},
        {"A", "", "", "A"},               {"div", "", "", "div"},
        {"", "", "", ""},                 {"span", "Button", "", "span"},
        {"select", "", "", "select"},     {"button", "link", "", "link"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(element_type(c.tag, c.role, c.type), c.expected) << c.tag << "/" << c.role;
}

TEST(MatrixSearchable, JoinsNonEmptyPartsAndTrimsOnlyTheWhole) {
    ElementFields f;
    f.text = "Sign in ";
    f.aria_label = "Sign in";
    f.name = "login";
    // The text's trailing space survives inside the join: "Sign in " + " " + "Sign in" + " " +
    // "login" gives the double space.
    EXPECT_EQ(searchable(f), "Sign in  Sign in login");

    ElementFields blank;
    blank.text = "\u00a0";  // whitespace-only parts are kept, then trimmed away
    blank.placeholder = "Email";
    // The no-break space, a joining space and Email trim to Email, so the trim treats U+00A0 as
    // whitespace.
    EXPECT_EQ(searchable(blank), "Email");
    EXPECT_EQ(searchable(ElementFields{}), "");
}

TEST(MatrixPosition, KeepsKindsAndDerivesEdgesAndCentres) {
    Position p = position(Number::of(std::int64_t{10}), Number::of(std::int64_t{4}),
                          Number::of(std::int64_t{5}), Number::of(std::int64_t{3}));
    // cx = 10 + 5 / 2 = 12.5 and cy = 4 + 3 / 2 = 5.5, while x2 = 10 + 5 and y2 = 4 + 3 stay whole
    // numbers.
    EXPECT_DOUBLE_EQ(p.cx, 12.5);
    EXPECT_DOUBLE_EQ(p.cy, 5.5);
    EXPECT_EQ(p.x2, Number::of(std::int64_t{15}));
    EXPECT_EQ(p.y2, Number::of(std::int64_t{7}));

    Position mixed = position(Number::of(1.5), Number::of(std::int64_t{0}), Number::of(std::int64_t{2}),
                              Number::of(0.5));
    // A real on either side makes the edge real: 1.5 + 2 = 3.5, and 0 + 0.5 for y2.
    EXPECT_FALSE(mixed.x2.is_integer);
    EXPECT_DOUBLE_EQ(mixed.x2.real, 3.5);
    EXPECT_FALSE(mixed.y2.is_integer);

    Number big = Number::of(std::numeric_limits<std::int64_t>::max());
    // Adding two int64 maxima overflows, and position reports it as ValueError.
    EXPECT_THROW(position(big, big, big, big), ValueError);
}

TEST(MatrixBuild, SortsByRawCornerAndNumbersWithoutGaps) {
    Sequence dom{
        element("button", "low", box(0, 101)),
        element("button", "none", Value()),
        element("button", "high", box(500, 100)),
        element("button", "empty", Map{}),
        element("button", "zero", box(0, 0, 0, 0)),
    };
    Sequence texts{element("span", "label", box(0, 0))};
    Sequence m = build_values(dom, texts);
    // Records whose bounding_box is null or an empty map are dropped; the zero-size box is kept.
    // The sort is by y, then x: high (y 100, x 500) precedes low (y 101, x 0), and zero and label
    // tie at 0,0 with the DOM record first.
    EXPECT_EQ(texts_of(m), (std::vector<std::string>{"zero", "label", "high", "low"}));
    // Indexes run 0..3 over the kept entries, with no holes where records were dropped.
    for (std::size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i].get("index")->as_integer(), int(i));
    EXPECT_TRUE(m[1].get("is_anchor_only")->as_bool());
    // Entry 1 is the text record label, marked anchor-only and typed text.
    EXPECT_EQ(m[1].get("element_type")->as_text(), "text");
}

TEST(MatrixBuild, CountsOrderWithinEachType) {
    Sequence dom{
        element("button", "b1", box(0, 0)),  element("a", "l1", box(0, 10)),
        element("button", "b2", box(0, 30)), element("button", "b3", box(0, 50)),
    };
    Sequence texts{element("p", "t1", box(0, 20)), element("p", "t2", box(0, 40))};
    // Each type counts from 1 in reading order, and the two p records share the text count.
    Sequence m = build_values(dom, texts);
    std::vector<std::int64_t> orders;
    for (const Value& e : m) orders.push_back(e.get("order_in_type")->as_integer());
    // b1 l1 t1 b2 t2 b3
    EXPECT_EQ(orders, (std::vector<std::int64_t>{1, 1, 1, 2, 2, 3}));
}

TEST(MatrixBuild, NanCornersSortDeterministically) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Sequence dom;
    // i % 3 == 0 gives a NaN y for i = 0, 3, ..., 39, which is 14 records; the other 26 have y =
    // i.
    for (int i = 0; i < 40; ++i) dom.push_back(element("a", std::to_string(i), box(0, i % 3 ? Value(double(i)) : Value(nan))));
    Sequence m = build_values(dom, {});
    ASSERT_EQ(m.size(), 40u);
    // Numbers ascending, then every NaN in input order.
    EXPECT_EQ(m.front().get("text")->as_text(), "1");
    // The 26 numbered records fill indexes 0..25, so the first NaN record, 0, lands at 26 and the
    // last, 39, at the end.
    EXPECT_EQ(m[26].get("text")->as_text(), "0");
    EXPECT_EQ(m.back().get("text")->as_text(), "39");
}

TEST(MatrixReadElement, ReportsMalformedRecordsByPlace) {
    struct Case {
        Value record;
        std::string message;
    } cases[] = {
        {Value(Sequence{}), "dom_elements[0] must be a dict, not list"},
        {Map{{"attributes", "x"}}, "dom_elements[0]['attributes'] must be a dict, not str"},
        {Map{{"text", nullptr}}, "dom_elements[0]['text'] must be str, not NoneType"},
        {Map{{"attributes", Map{{"role", 3}}}},
         "dom_elements[0]['attributes']['role'] must be str, not int"},
        {Map{{"bounding_box", Map{{"x", "1"}}}},
         "dom_elements[0]['bounding_box']['x'] must be a number, not str"},
        {Map{{"bounding_box", Sequence{}}}, "dom_elements[0]['bounding_box'] must be a dict, not list"},
        {Map{{"is_enabled", 1}}, "dom_elements[0]['is_enabled'] must be bool, not int"},
    };
    // Each record is the only DOM element, hence index 0 in every message. Kinds are named as in
    // Python (dict, list, str, NoneType, int), and the last case shows an int is not taken as a
    // bool.
    for (const Case& c : cases) {
        try {
            build_values(Sequence{c.record}, {});
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const TypeError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(MatrixReadElement, TextElementsReadOnlyTheirOwnKeys) {
    // A text element's role or state is not the matrix's business.
    Value text = Map{{"text", "Total"},
                     {"attributes", Map{{"role", 5}, {"_label", "Sum"}}},
                     {"is_enabled", "yes"},
                     {"bounding_box", box(1, 2)}};
    // Role 5 and a string is_enabled would fail on a DOM record, as the test above shows for role
    // 3 and is_enabled 1. Here neither is read, is_enabled comes out true, and the label comes
    // from the attributes' _label.
    Sequence m = build_values({}, Sequence{text});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].get("label")->as_text(), "Sum");
    EXPECT_EQ(m[0].get("searchable")->as_text(), "Total");
    EXPECT_TRUE(m[0].get("is_enabled")->as_bool());
}

namespace {

// The order a comparison sort gives, for checking the linear one.
std::vector<std::size_t> reference_order(const std::vector<Number>& ys,
                                         const std::vector<Number>& xs) {
    // Indexes start in input order, which stable_sort keeps for records equal on both y and x.
    std::vector<std::size_t> order(ys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int by_y = tarnwick::order(ys[a], ys[b]);
        return by_y != 0 ? by_y < 0 : tarnwick::order(xs[a], xs[b]) < 0;
    });
    return order;
}

}  // namespace

TEST(MatrixReadingOrder, MatchesTheExactComparisonOnEveryKindOfNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Wholes and reals mixed, equal values of both kinds, -0 and 0, NaN,
    // infinities, negatives, 64ths of a pixel and ties kept in input order.
    const std::vector<Number> pool{Number::of(std::int64_t{0}),
                                   Number::of(-0.0),
                                   Number::of(0.0),
                                   Number::of(std::int64_t{100}),
                                   Number::of(100.0),
                                   Number::of(100.015625),
                                   Number::of(99.5),
                                   Number::of(std::int64_t{-3}),
                                   Number::of(-2.75),
                                   Number::of(nan),
                                   Number::of(inf),
                                   Number::of(-inf),
                                   Number::of(1e300),
                                   Number::of(-1e-300),
                                   Number::of(std::int64_t{1} << 53),
                                   Number::of(9007199254740992.0)};
    std::vector<Number> ys, xs;
    // A fixed-seed linear congruential generator gives the same 3000 corners on each run; the
    // shift drops its low 16 bits, the least random ones.
    std::uint32_t seed = 7;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 3000; ++i) {
        ys.push_back(pool[next() % pool.size()]);
        xs.push_back(pool[next() % pool.size()]);
    }
    EXPECT_EQ(reading_order(ys, xs), reference_order(ys, xs));
    // A whole number beyond 2^53 is compared exactly with the reals near it.
    ys.push_back(Number::of((std::int64_t{1} << 53) + 1));
    xs.push_back(Number::of(std::int64_t{0}));
    ys.push_back(Number::of(9007199254740994.0));
    xs.push_back(Number::of(std::int64_t{0}));
    EXPECT_EQ(reading_order(ys, xs), reference_order(ys, xs));
    // Few corners, and none.
    std::vector<Number> few_y{Number::of(2.0), Number::of(std::int64_t{1}), Number::of(1.0)};
    std::vector<Number> few_x{Number::of(0.0), Number::of(5.0), Number::of(std::int64_t{5})};
    // Records 1 and 2 tie on y (1 and 1.0) and on x (5.0 and 5), so they keep input order; record
    // 0, at y 2, comes last.
    EXPECT_EQ(reading_order(few_y, few_x), (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_TRUE(reading_order({}, {}).empty());
}
