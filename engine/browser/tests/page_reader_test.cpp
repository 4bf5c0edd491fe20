// The reading algorithms against in-memory pages: a fact that is not in the
// page makes that browser call fail, which is how failures are injected.
#include <gtest/gtest.h>

#include <limits>

#include "tarnwick/browser/css_escape.hpp"
#include "tarnwick/browser/memory_page.hpp"
#include "tarnwick/browser/page_reader.hpp"
#include "tarnwick/browser/scripts.hpp"

namespace tarnwick::browser {
namespace {

// The parameters are doubles, so every box built here holds reals even when called with whole
// numbers, unlike the integer maps some tests write inline.
Value box(double x, double y, double w, double h) {
    return Map{{"x", x}, {"y", y}, {"width", w}, {"height", h}};
}

// A fully readable element; tests erase or change facts to make calls fail.
Map element(std::string tag, std::string text, Value b, Map attributes = {}, std::string xpath = "/x[1]") {
    // Each key is one fact a browser call reads. Erasing a key makes that call fail. Setting it to
    // null or false keeps the call working, but with an empty or negative answer.
    return Map{{"visible", true},
               {"enabled", true},
               {"tag", std::move(tag)},
               {"text", std::move(text)},
               {"box", std::move(b)},
               {"attributes", std::move(attributes)},
               {"xpath", std::move(xpath)},
               {"direct", true},
               {"sibling", nullptr},
               {"parent", nullptr}};
}

// Each id is cast to std::int64_t so the query answers hold whole-number Values, the form element
// positions take in the page facts.
Sequence indices(std::initializer_list<int> ids) {
    Sequence s;
    for (int i : ids) s.emplace_back(static_cast<std::int64_t>(i));
    return s;
}

// Every page query answers with `main` for the interactable selector and
// nothing for the others, unless a test replaces it.
Map page_of(Sequence elements, Sequence main) {
    // Only a missing selector key fails a query. The empty sequences for the custom-input,
    // label-candidate and text selectors let the other passes run and find nothing.
    Map queries{{interactable_selector(), Value(std::move(main))},
                {std::string(kCustomInputSelector), Sequence{}},
                {std::string(kLabelCandidateSelector), Sequence{}},
                {text_selector(), Sequence{}}};
    // "first" answers single-element look-ups by selector: an index finds that element, null finds
    // nothing, and an absent selector fails. "evaluate" answers scripts by name; here the cursor
    // scan returns no items.
    return Map{{"elements", std::move(elements)},
               {"queries", std::move(queries)},
               {"first", Map{}},
               {"evaluate", Map{{"cursor", Sequence{}}}}};
}

// at() throws on an index past the end, so a result shorter than expected fails the test instead
// of reading out of bounds.
const Map& record(const Sequence& s, std::size_t i) { return s.at(i).as_map(); }

TEST(MainPass, RecordsHoldTheKeysInOrderWithRealBoxes) {
    // The padded text checks trimming. The attributes are given in scrambled order, so the order
    // the test expects must come from the reader and not from the page.
    Map button = element("button", "  Save  ", Map{{"x", 1}, {"y", 2}, {"width", 3}, {"height", 4}},
                         Map{{"data-z", "z"}, {"class", "c"}, {"id", "b"}, {"data-testid", "t"}});
    MemoryPage page(page_of({Value(button)}, indices({0})));
    // main_pass reads only the elements the interactable selector answers with, here just index 0.
    Sequence out = PageReader(page).main_pass();
    ASSERT_EQ(out.size(), 1u);
    const Map& r = record(out, 0);
    std::vector<std::string> keys;
    // Iterating a Map yields its entries in insertion order, so this compares the order of the
    // keys and not just their presence.
    for (const auto& e : r) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"tag", "text", "attributes", "bounding_box", "is_visible",
                                              "is_enabled", "xpath"}));
    EXPECT_EQ(*r.find("text"), Value("Save"));
    // The box was given as integers 1 to 4 but must come back as reals.
    EXPECT_TRUE(r.find("bounding_box")->get("x")->is_real());
    // Captured attributes in table order, then data- attributes in page
    // order; data-testid keeps its captured place.
    std::vector<std::string> names;
    for (const auto& e : r.find("attributes")->as_map()) names.push_back(e.key);
    EXPECT_EQ(names, (std::vector<std::string>{"id", "class", "data-testid", "data-z"}));
}

TEST(MainPass, DropsAndFallbacks) {
    // The input has no text, so its value attribute is used instead, trimmed from " Go " to "Go".
    Map submit = element("input", "", box(0, 0, 10, 10), Map{{"value", " Go "}, {"type", "submit"}});
    Map hidden_labelled = element("button", "x", box(0, 0, 10, 10), Map{{"aria-label", "Close"}});
    hidden_labelled.set("visible", false);
    Map hidden_plain = element("button", "y", box(0, 0, 10, 10));
    hidden_plain.set("visible", false);
    // A title that is present but empty does not keep a hidden element, unlike the non-empty
    // aria-label above.
    Map hidden_empty_title = element("button", "z", box(0, 0, 10, 10), Map{{"title", ""}});
    hidden_empty_title.set("visible", false);
    Map flat = element("button", "flat", box(0, 0, 10, 0));
    Map unboxed = element("button", "none", Value());
    Map svg = element("svg", "", box(0, 0, 10, 10));
    // An element is also dropped when one of its facts is missing, as with svg's text and
    // no_path's xpath.
    svg.erase("text");  // inner_text refused: the element fails
    Map no_path = element("a", "p", box(0, 0, 10, 10));
    no_path.erase("xpath");
    MemoryPage page(page_of({Value(submit), Value(hidden_labelled), Value(hidden_plain), Value(hidden_empty_title),
                             Value(flat), Value(unboxed), Value(svg), Value(no_path)},
                            indices({0, 1, 2, 3, 4, 5, 6, 7})));
    Sequence out = PageReader(page).main_pass();
    // Of the eight elements only the submit input and the hidden element with an aria-label
    // survive. Hidden elements without a non-empty label, the zero-height box, the null box and
    // the two with a missing fact are all dropped.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(*record(out, 0).find("text"), Value("Go"));
    // A kept hidden element is reported with is_visible false rather than being left out.
    EXPECT_EQ(*record(out, 1).find("is_visible"), Value(false));
}

TEST(MainPass, FailingPageQueryPropagates) {
    Map p = page_of({}, {});
    // Removing the interactable selector makes the page query itself fail. Failing elements are
    // only dropped, but this failure reaches the caller of read().
    p.find("queries")->as_map().erase(interactable_selector());
    MemoryPage page(std::move(p));
    EXPECT_THROW(PageReader(page).read(), MissingFact);
}

TEST(FieldLabel, SourcesInOrder) {
    Map facts = page_of({Value(element("label", "  React field ", box(0, 0, 1, 1))),
                         Value(element("span", "Named", box(0, 0, 1, 1)))},
                        {});
    // The key is css_escape(":r1:"), the escaped form of the id, and it points at element 0, the
    // label.
    facts.find("first")->as_map().set("label[for=\"\\:r1\\:\"]", 0);
    facts.find("first")->as_map().set("#name-ref", 1);
    // A null answer means the look-up ran and found nothing, so the search moves to the next
    // source without failing.
    facts.find("first")->as_map().set("#nowhere", nullptr);
    MemoryPage page(std::move(facts));
    // The reader is built on this page, so all selector look-ups go through its "first" table,
    // even for elements held by another page.
    PageReader reader(page);

    struct Case {
        Map attributes;
        Value sibling, parent;
        std::string expected;
    };
    // Each case leaves out the sources that would win over the one it expects. Together they show
    // aria-label first, then aria-labelledby, then a label whose for matches the id, then the
    // previous sibling before the parent, and "" when nothing answers.
    const std::vector<Case> cases = {
        {Map{{"aria-label", " Email "}, {"id", ":r1:"}}, nullptr, nullptr, "Email"},
        {Map{{"aria-labelledby", "name-ref"}, {"id", ":r1:"}}, nullptr, nullptr, "Named"},
        {Map{{"aria-labelledby", "nowhere"}, {"id", ":r1:"}}, nullptr, nullptr, "React field"},
        // Look-ups that were not captured fail; the search goes on.
        {Map{{"aria-labelledby", "uncaptured"}, {"placeholder", " Zip "}}, nullptr, nullptr, "Zip"},
        {Map{{"id", "uncaptured"}, {"title", "Titled"}}, nullptr, nullptr, "Titled"},
        {Map{}, " Before ", "Parent", "Before"},
        {Map{}, nullptr, " Parent ", "Parent"},
        {Map{}, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        Map facts_of = element("input", "", box(0, 0, 1, 1), c.attributes);
        // The sibling and parent facts are what the neighbour scripts return; null means that
        // neighbour gives no text.
        facts_of.set("sibling", c.sibling);
        facts_of.set("parent", c.parent);
        // Each case gets its own page only to create the element handle, since field_label takes
        // an element.
        MemoryPage one(Map{{"elements", Sequence{Value(facts_of)}}, {"queries", Map{{"q", indices({0})}}}});
        auto handles = one.query_all("q");
        EXPECT_EQ(reader.field_label(*handles[0]), c.expected);
    }
}

TEST(FieldLabel, FailingNeighbourScriptsAreIgnoredButAttributeFailuresAreNot) {
    MemoryPage page(page_of({}, {}));
    Map no_scripts = element("input", "", box(0, 0, 1, 1));
    // With no sibling or parent facts the neighbour scripts fail. field_label treats this as
    // having no label and answers "".
    no_scripts.erase("sibling");
    no_scripts.erase("parent");
    Map no_attributes = element("input", "", box(0, 0, 1, 1));
    // Without attributes the attribute reads fail, and that failure reaches the caller as
    // MissingFact.
    no_attributes.erase("attributes");
    MemoryPage holder(Map{{"elements", Sequence{Value(no_scripts), Value(no_attributes)}},
                          {"queries", Map{{"q", indices({0, 1})}}}});
    auto handles = holder.query_all("q");
    EXPECT_EQ(PageReader(page).field_label(*handles[0]), "");
    EXPECT_THROW(PageReader(page).field_label(*handles[1]), MissingFact);
}

TEST(CssEscape, FollowsTheBrowsersRules) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {":r1:", "\\:r1\\:"}, {"1st", "\\31 st"},  {"say\"hi", "say\\\"hi"}, {"-", "\\-"},
        {"-1", "-\\31 "},     {"a b", "a\\ b"},    {"\x01x", "\\1 x"},       {"\x7f", "\\7f "},
        {"caf\xc3\xa9", "caf\xc3\xa9"}, {"_-a9", "_-a9"}, {"", ""},          {std::string("a\0b", 3), "a\xef\xbf\xbd" "b"},
        {"--x", "--x"}};
    // The cases cover several rules. A leading digit becomes a hex escape plus a space, and a lone
    // "-" is escaped. A "-" followed by a digit escapes the digit. Control bytes and DEL become
    // hex escapes, while UTF-8 bytes and "--x" pass unchanged. NUL becomes U+FFFD.
    for (const auto& [in, out] : cases) EXPECT_EQ(css_escape(in), out) << in;
}

TEST(CustomInputs, EditableFieldsOncePerPath) {
    // Elements 0 and 1 share the path /d[1], so only the first is kept. The span's class "card"
    // does not make it a custom input. Element 3 at /d[2] qualifies by class "input".
    Map facts = page_of({Value(element("div", " Typed ", box(0, 0, 5, 5), Map{{"class", "Editable"}}, "/d[1]")),
                         Value(element("div", "dup", box(0, 0, 5, 5), Map{{"class", "input"}}, "/d[1]")),
                         Value(element("span", "", box(0, 0, 5, 5), Map{{"class", "card"}}, "/s[1]")),
                         Value(element("div", "", box(0, 0, 5, 5), Map{{"class", "input"}, {"data-x", "1"}}, "/d[2]"))},
                        {});
    facts.find("queries")->as_map().set(kCustomInputSelector, indices({0, 1, 2, 3}));
    MemoryPage page(std::move(facts));
    Sequence out = PageReader(page).custom_inputs();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(*record(out, 0).find("text"), Value("Typed"));
    EXPECT_EQ(*record(out, 0).find("is_editable_field"), Value(true));
    // The /d[2] record keeps only its class and not data-x, so custom-input records carry no data-
    // attributes.
    EXPECT_EQ(record(out, 1).find("attributes")->as_map().size(), 1u);  // no data- attributes
}

TEST(CursorPointer, ItemsBecomeButtonsWithWholeNumberBoxes) {
    // [text, path, x, y, width, height, class, aria-label]; a path may be an
    // index into the page's path table.
    Sequence item{"Card", "/li[1]", 1, -0.0, 10.0, 5, "card", ""};
    // Path 0 is an index into the page's path table, which is built from the "tags" and "paths"
    // facts. The test expects it to resolve to /ul[2].
    Sequence indexed{"Other", 0, 1, 30, 10, 5, "", "Other card"};
    Map facts = page_of({}, {});
    facts.set("tags", Sequence{"ul"});
    facts.set("paths", Sequence{1, 0, 2});
    facts.find("evaluate")
        ->as_map()
        .set("cursor", Sequence{Value(item), Value(item), Value(indexed)});
    MemoryPage page(std::move(facts));
    Sequence out = PageReader(page).cursor_pointer_elements();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(*record(out, 0).find("tag"), Value("button"));
    // y was sent as -0.0 and width as 10.0, and the record is expected to hold the whole numbers 0
    // and 10.
    EXPECT_EQ(*record(out, 0).find("bounding_box"),
              Value(Map{{"x", 1}, {"y", 0}, {"width", 10}, {"height", 5}}));
    // An empty aria-label is left out of the attributes, and an empty class is left out in the
    // record below.
    EXPECT_EQ(*record(out, 0).find("attributes"), Value(Map{{"class", "card"}}));
    EXPECT_EQ(*record(out, 1).find("xpath"), Value("/ul[2]"));
    EXPECT_EQ(*record(out, 1).find("attributes"), Value(Map{{"aria-label", "Other card"}}));

    Map failing = page_of({}, {});
    // Without a "cursor" answer the script call fails. cursor_pointer_elements then answers empty
    // instead of throwing.
    failing.find("evaluate")->as_map().erase("cursor");
    MemoryPage broken(std::move(failing));
    EXPECT_TRUE(PageReader(broken).cursor_pointer_elements().empty());
}

TEST(LabelCandidates, ShortLowAndUnique) {
    // Text of 60 characters is kept and 61 is dropped. Heights 40 and 20 are kept and 41 is
    // dropped.
    const std::string sixty(60, 'a');
    Map facts = page_of({Value(element("h2", "Name", box(0, 0, 100, 40))),
                         Value(element("h2", "Name", box(0, 100, 100, 20))),
                         Value(element("div", "Tall", box(0, 0, 100, 41))),
                         Value(element("p", sixty, box(0, 0, 100, 10))),
                         Value(element("p", sixty + "a", box(0, 0, 100, 10))),
                         Value(element("span", "  ", box(0, 0, 100, 10)))},
                        {});
    facts.find("queries")->as_map().set(kLabelCandidateSelector, indices({0, 1, 2, 3, 4, 5}));
    MemoryPage page(std::move(facts));
    Sequence out = PageReader(page).label_candidates();
    // Both "Name" headings qualify, but only the first, at y 0, is kept. The whitespace-only span
    // is dropped.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(*record(out, 0).find("text"), Value("Name"));
    EXPECT_EQ(*record(out, 0).find("bounding_box")->get("y"), Value(0.0));
    EXPECT_EQ(*record(out, 1).find("text"), Value(sixty));
}

TEST(SpatialLabels, NearestOverlappingCandidateAbove) {
    // Element 0 has no label, element 1 already has _label, element 2 has no box, and element 3 at
    // x 500 lies right of every candidate, which span x 0 to 100.
    Sequence elements = {Value(Map{{"attributes", Map{}}, {"bounding_box", box(10, 100, 50, 20)}}),
                         Value(Map{{"attributes", Map{{"_label", "Own"}}}, {"bounding_box", box(10, 100, 50, 20)}}),
                         Value(Map{{"attributes", Map{}}, {"bounding_box", Value()}}),
                         Value(Map{{"attributes", Map{}}, {"bounding_box", box(500, 100, 50, 20)}})};
    // Every candidate overlaps element 0 horizontally. "Far" ends at y 20 and "Near" ends at y 80,
    // both above the element's top at 100. "Below" starts at y 110, under that top.
    Sequence candidates = {Value(Map{{"text", "Far"}, {"bounding_box", box(0, 0, 100, 20)}}),
                           Value(Map{{"text", "Near"}, {"bounding_box", box(0, 60, 100, 20)}}),
                           Value(Map{{"text", "Below"}, {"bounding_box", box(0, 110, 100, 20)}})};
    // The call writes _label into the element maps in place and returns (index, label) pairs only
    // for the elements it labelled.
    auto labelled = assign_spatial_labels(elements, candidates);
    ASSERT_EQ(labelled.size(), 1u);
    EXPECT_EQ(labelled[0], (std::pair<std::size_t, std::string>{0, "Near"}));
    EXPECT_EQ(*elements[0].get("attributes")->get("_label"), Value("Near"));
    // An element that already has a _label keeps it.
    EXPECT_EQ(*elements[1].get("attributes")->get("_label"), Value("Own"));
}

TEST(TextElements, ReadThenDeduplicated) {
    Map li = element("li", "Only", box(0, 0, 100, 20), Map{{"data-k", "v"}, {"href", "/h"}}, "/li[1]");
    // With direct false the li has no text of its own; "Only" comes from its span.
    li.set("direct", false);
    Map span = element("span", "Only", box(5, 5, 20, 10), Map{}, "/li[1]/span[1]");
    Map blank = element("p", " \n ", box(0, 0, 10, 10));
    Map hidden = element("p", "Hidden", box(0, 0, 10, 10));
    hidden.set("visible", false);
    Map failing = element("p", "Broken", box(0, 0, 10, 10));
    failing.erase("direct");
    // Of the li and its span, which share the text "Only", only the span is expected. The blank
    // text, the hidden paragraph and the one missing its direct fact are all dropped.
    Map facts = page_of({Value(li), Value(span), Value(blank), Value(hidden), Value(failing)}, {});
    facts.find("queries")->as_map().set(text_selector(), indices({0, 1, 2, 3, 4}));
    MemoryPage page(std::move(facts));
    Sequence out = PageReader(page).text_elements();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(*record(out, 0).find("tag"), Value("span"));
    std::vector<std::string> keys;
    for (const auto& e : record(out, 0)) keys.push_back(e.key);
    // Text records add has_direct_text after text, in an otherwise fixed order.
    EXPECT_EQ(keys, (std::vector<std::string>{"tag", "text", "has_direct_text", "attributes", "bounding_box",
                                              "is_visible", "is_enabled", "xpath"}));
}

// An interrupt must not be swallowed as one failing element.
class InterruptingPage : public Page {
    struct Stop : Element {
        // Every Stop element throws Abort from is_visible, while its other calls answer
        // harmlessly.
        bool is_visible() override { throw Abort{}; }
        bool is_enabled() override { return true; }
        std::optional<std::string> inner_text() override { return ""; }
        std::optional<std::string> attribute(std::string_view) override { return std::nullopt; }
        Value bounding_box() override { return Value(); }
        Value evaluate(std::string_view) override { return Value(); }
    };

public:
    // Every selector finds exactly one Stop element, so each pass reaches the throwing call.
    std::vector<ElementPtr> query_all(std::string_view) override {
        std::vector<ElementPtr> out;
        out.push_back(std::make_unique<Stop>());
        return out;
    }
    ElementPtr query_one(std::string_view) override { return nullptr; }
    Value evaluate(std::string_view) override { return Value(); }
    std::string url() override { return ""; }
};

TEST(Failures, AbortPassesThroughElementGuards) {
    InterruptingPage page;
    // Failures of single elements are otherwise absorbed by dropping the element, but Abort must
    // still reach the caller of both passes.
    EXPECT_THROW(PageReader(page).main_pass(), Abort);
    EXPECT_THROW(PageReader(page).text_elements(), Abort);
}

TEST(CustomInput, Rule) {
    // The class test ignores case, and the tags input and select never count, even with a matching
    // class.
    EXPECT_TRUE(is_custom_input("div", "Rich-EDITABLE"));
    EXPECT_TRUE(is_custom_input("span", "my-input"));
    EXPECT_FALSE(is_custom_input("input", "input"));
    EXPECT_FALSE(is_custom_input("select", "editable"));
    EXPECT_FALSE(is_custom_input("div", ""));
}

}  // namespace
}  // namespace tarnwick::browser

namespace tarnwick::browser {
namespace {

TEST(MemoryPage, ReadsTheCompactLayoutOfTheOneCallRead) {
    Value compact =
        Map{{"elements",
             Sequence{Value(Map{{"v", true},
                                {"e", false},
                                {"g", "button"},
                                {"t", " Go "},
                                {"b", Sequence{Value(64), Value(2.5), Value(1920), Value(640)}},
                                {"a", Map{{"data-k", "v"}}},
                                {"x", 1}})}},
            {"paths", Sequence{Value(Sequence{Value(-1), Value("html[1]")}),
                               Value(Sequence{Value(0), Value("button[1]")})}},
            {"queries", Map{{interactable_selector(), Sequence{Value(0)}}}},
            {"first", Map{}},
            {"evaluate", Map{}}};
    // The compact form is turned into the page's facts: "x" 1 selects entry 1 of "paths", and the
    // test expects the joined path /html[1]/button[1].
    MemoryPage page(std::move(compact));
    Sequence out = PageReader(page).main_pass();
    ASSERT_EQ(out.size(), 1u);
    const Map& r = out[0].as_map();
    EXPECT_EQ(*r.find("xpath"), Value("/html[1]/button[1]"));
    // Whole numbers in "b" are 64ths of a pixel: 64/64 = 1, 1920/64 = 30 and 640/64 = 10. The real
    // 2.5 is kept as it is.
    EXPECT_EQ(*r.find("bounding_box"), Value(Map{{"x", 1.0}, {"y", 2.5}, {"width", 30.0}, {"height", 10.0}}));
    EXPECT_EQ(*r.find("is_enabled"), Value(false));
    EXPECT_EQ(*r.find("attributes"), Value(Map{{"data-k", "v"}}));
}

TEST(MemoryPage, ReadsPackedElementsByTheirMask) {
    // Boxes in 64ths of a pixel (reals as they are), or raw with a fifth item.
    const Value b = Sequence{Value(64), Value(2.5), Value(1920), Value(640)};
    const Value raw = Sequence{Value(1), Value(2.5), Value(30), Value(10), Value(1)};
    // Attributes as the page script sends them: name, value, name, value.
    const Value attrs = Sequence{Value("id"), Value("go"), Value("data-k"), Value("v")};
    // Bits 0-6: visible, enabled, tag, text, box, attributes, xpath present;
    // bits 10 and 11: visible, enabled. Tags and paths come from tables.
    const std::int64_t present = 127, visible = 1 << 10, enabled = 1 << 11;
    // The mask 127|1024 marks every fact present and visible set, but with no enabled bit, so
    // is_enabled is false.
    Sequence full{Value(present | visible), Value(1), Value(" Go "), b, attrs, Value(1)};
    // Clearing bit 3 (present & ~8) drops the text item, so this row is one item shorter.
    Sequence textless{Value((present & ~8) | visible | enabled), Value(1), b, attrs, Value(1)};
    // With a fifth item the box is taken raw, so {1, 2.5, 30, 10} matches the scaled box of the
    // full row.
    Sequence unscaled{Value(present | visible), Value(1), Value("Raw"), raw, attrs, Value(1)};
    Value packed = Map{
        {"elements", Sequence{Value(full), Value(textless), Value(unscaled)}},
        {"tags", Sequence{Value("html"), Value("button")}},
        {"paths", Sequence{Value(1), Value(0), Value(1), Value(1), Value(1), Value(2)}},
        {"queries",
         Map{{interactable_selector(),
              Map{{"r", Sequence{Value(1), Value(1), Value(0), Value(1), Value(2), Value(1)}}}}}},
        {"first", Map{}},
        {"evaluate", Map{}}};
    // The query answer is read as start and count pairs: {1,1,0,1,2,1} gives elements 1, 0 and 2,
    // so after the textless one is dropped, out[0] is full and out[1] is unscaled.
    MemoryPage page(std::move(packed));
    // The element without captured text fails and is dropped, as a failing
    // inner_text() would drop it on a live page.
    Sequence out = PageReader(page).main_pass();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(*out[1].as_map().find("bounding_box"),
              Value(Map{{"x", 1.0}, {"y", 2.5}, {"width", 30.0}, {"height", 10.0}}));
    const Map& r = out[0].as_map();
    EXPECT_EQ(*r.find("tag"), Value("button"));
    EXPECT_EQ(*r.find("text"), Value("Go"));
    // The xpath item 1 indexes the path table built from tags and paths, which yields
    // /html[1]/button[2].
    EXPECT_EQ(*r.find("xpath"), Value("/html[1]/button[2]"));
    EXPECT_EQ(*r.find("bounding_box"), Value(Map{{"x", 1.0}, {"y", 2.5}, {"width", 30.0}, {"height", 10.0}}));
    EXPECT_EQ(*r.find("is_visible"), Value(true));
    EXPECT_EQ(*r.find("is_enabled"), Value(false));
    EXPECT_EQ(*r.find("attributes"), Value(Map{{"id", "go"}, {"data-k", "v"}}));
}

TEST(MemoryPage, QueriesAnsweredInRunsFollowThem) {
    Sequence elements;
    for (const char* text : {"a", "b", "c"}) elements.push_back(Value(element("p", text, box(0, 0, 1, 1))));
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    auto runs = [](std::initializer_list<Value> items) { return Map{{"r", Sequence(items)}}; };
    // Runs are pairs of start and count over "elements": {2,1,0,2} reads element 2, then elements
    // 0 and 1.
    MemoryPage page(Map{{"elements", elements},
                        {"queries", Map{{"runs", runs({2, 1, 0, 2})},
                                        {"empty", runs({})},
                                        {"past the end", runs({1, 5})},
                                        {"overflowing", runs({1, huge})},
                                        {"negative count", runs({1, -1})},
                                        {"odd", runs({1})},
                                        {"not numbers", runs({"1", 1})}}}});
    std::vector<std::string> texts;
    for (auto& el : page.query_all("runs")) texts.push_back(el->inner_text().value_or("?"));
    EXPECT_EQ(texts, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_TRUE(page.query_all("empty").empty());
    // A run past the three elements, an overflowing count, a negative count, an odd-length list
    // and a non-number each make the whole query fail.
    for (const char* bad : {"past the end", "overflowing", "negative count", "odd", "not numbers"})
        EXPECT_THROW(page.query_all(bad), MissingFact) << bad;
}

TEST(MemoryPage, MalformedTablesFailTheRead) {
    // An unknown tag, a short triple, parents before the start or not before the entry.
    for (Value paths : {Value(Sequence{Value(1), Value(5), Value(1)}), Value(Sequence{Value(1), Value(0)}),
                        Value(Sequence{Value(2), Value(0), Value(1)}), Value(Sequence{Value(0), Value(0), Value(1)}),
                        Value(Sequence{Value(-1), Value(0), Value(1)})}) {
        Map facts{{"elements", Sequence{}}, {"tags", Sequence{Value("html")}}, {"paths", paths}};
        // The tables are checked while MemoryPage is built, so the constructor itself throws.
        EXPECT_THROW(MemoryPage{Value(facts)}, MissingFact);
    }
}

}  // namespace
}  // namespace tarnwick::browser

namespace tarnwick::browser {
namespace {

// A page whose one script answers with `answer`, whatever it is asked.
class AnsweringPage : public Page {
  public:
    explicit AnsweringPage(Value answer) : answer_(std::move(answer)) {}
    // Element queries always throw, so read_in_one_call can succeed here only from the evaluate
    // answer.
    std::vector<ElementPtr> query_all(std::string_view) override {
        throw std::runtime_error("query");
    }
    ElementPtr query_one(std::string_view) override { throw std::runtime_error("query"); }
    // Every script gets the same answer, whatever its text.
    Value evaluate(std::string_view) override { return answer_; }
    std::string url() override { return "about:blank"; }

  private:
    Value answer_;
};

TEST(OneCallRead, AnAnswerWithoutItsQueriesSaysWhy) {
    Map complete = page_of({}, {});
    Map missing_query = complete;
    missing_query.find("queries")->as_map().erase(text_selector());
    // The three answers are an empty map, a plain string, and a full answer with the text
    // selector's query removed. Each must raise runtime_error mentioning "no usable answer".
    for (Value broken : {Value(Map{}), Value("{}"), Value(missing_query)}) {
        AnsweringPage page(broken);
        try {
            read_in_one_call(page);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("no usable answer"), std::string::npos)
                << e.what();
        }
    }
    AnsweringPage page{Value(complete)};
    // A complete answer with no elements reads as an empty element list, not as an error.
    EXPECT_TRUE(read_in_one_call(page).elements.empty());
}

}  // namespace
}  // namespace tarnwick::browser
