/*
 * Checks the record rules the core keeps: each key spelled once, with ids matching table
 * positions; builders and result writers emitting keys in a fixed order; readers naming the exact
 * place of a wrongly typed value; defaults for absent keys; set_path's handling of a non-map step;
 * and consistency of the action table. keys_of lists a map's keys in order for the order checks.
 * error_of turns a thrown exception into its message text, so a test can compare messages as
 * strings.
 */
#include <gtest/gtest.h>

#include <set>

#include "tarnwick/core/access.hpp"
#include "tarnwick/core/actions.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/writer.hpp"

using namespace tarnwick;

namespace {

// Yields keys in stored order, which is what the order checks compare; v must hold a map.
std::vector<std::string> keys_of(const Value& v) {
    std::vector<std::string> out;
    for (const auto& e : v.as_map()) out.push_back(e.key);
    return out;
}

// Returns "no error" when f does not throw, so a missing throw shows up as a mismatched message
// rather than an escaped exception.
template <class F>
std::string error_of(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

// The id of each key must equal its index in kAllKeys, so an id can index the table directly, and
// no two keys may share a name.
TEST(RecordSchema, KeysAreSpelledOnceAndIdsIndexTheirTable) {
    std::set<std::string_view> spellings;
    for (std::size_t i = 0; i < kAllKeys.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kAllKeys[i].id), i);
        EXPECT_TRUE(spellings.insert(kAllKeys[i].name).second) << kAllKeys[i].name;
    }
    EXPECT_EQ(key::computed_label.name, "_label");
    EXPECT_EQ(key::class_name.name, "class");
}

TEST(RecordSchema, RecordShapesKeepTheirKeyOrder) {
    // With the editable flag set, is_editable_field appears between is_enabled and xpath; the
    // second record leaves the flag false, so the key is absent.
    Value descriptor = schema::record(schema::ElementDescriptor{
        Value("div"), "Name", Map{}, Value(), true, true, true, Value("/html[1]")});
    EXPECT_EQ(keys_of(descriptor),
              (std::vector<std::string>{"tag", "text", "attributes", "bounding_box", "is_visible",
                                        "is_enabled", "is_editable_field", "xpath"}));
    Value plain = schema::record(
        schema::ElementDescriptor{Value("a"), "", Map{}, Value(), true, false, false, Value()});
    EXPECT_FALSE(plain.as_map().contains("is_editable_field"));

    Value text =
        schema::record(schema::TextElement{Value("p"), "Total", true, Map{}, Value(), Value()});
    EXPECT_EQ(keys_of(text),
              (std::vector<std::string>{"tag", "text", "has_direct_text", "attributes",
                                        "bounding_box", "is_visible", "is_enabled", "xpath"}));

    // The ordinal 2 adds its key after value, and _literal_target stays last.
    Value with_ordinal(schema::parsed_instruction("click", "Save", std::nullopt, false, 2));
    EXPECT_EQ(keys_of(with_ordinal), (std::vector<std::string>{"action", "target", "value",
                                                               "ordinal", "_literal_target"}));
    Value dialog(schema::parsed_instruction("accept_dialog", std::nullopt, std::nullopt, false));
    EXPECT_TRUE(dialog.get("target")->is_null());
    EXPECT_FALSE(dialog.as_map().contains("ordinal"));
}

TEST(RecordSchema, ResultsWriteTheirKeysInShapeOrder) {
    ValueWriter w;
    auto element = [](schema::ElementRef ref) {
        // Encodes a reference as source * 10 + index, so the written value shows which reference
        // landed where: {1, 2} becomes 12 and {0, 3} becomes 3.
        return Value(static_cast<std::int64_t>(ref.source * 10 + ref.index));
    };

    // A default result is expected to have four keys, confidence 0.0 and a null element.
    Value unresolved = schema::write_result(w, schema::ResolutionResult{}, element);
    EXPECT_EQ(keys_of(unresolved),
              (std::vector<std::string>{"resolved", "confidence", "element", "candidates"}));
    EXPECT_EQ(*unresolved.get("confidence"), Value(0.0));
    EXPECT_TRUE(unresolved.get("element")->is_null());

    schema::ResolutionResult verified;
    verified.resolved = true;
    verified.verified = false;
    verified.element = schema::ElementRef{1, 2};
    verified.details.append("state", Value(Map{}));
    verified.candidates = {{1, 2}, {0, 3}};
    // The expected order places verified after resolved and the details entry state after element,
    // and it expects confidence 1.0 even though verified is false.
    Value r = schema::write_result(w, verified, element);
    EXPECT_EQ(keys_of(r), (std::vector<std::string>{"resolved", "verified", "confidence", "element",
                                                    "state", "candidates"}));
    EXPECT_EQ(*r.get("element"), Value(12));
    EXPECT_EQ(*r.get("candidates"), Value(Sequence{Value(12), Value(3)}));
    EXPECT_EQ(*r.get("confidence"), Value(1.0));
}

TEST(RecordReaders, NameTheirPlaceInErrors) {
    ValueAccess a;
    // Every field holds the wrong kind, so each reader throws. The expected text is the place, its
    // key path, "must be", the expected kind, then "not" and the kind found.
    Value record = Map{{"text", 3},
                       {"attributes", Sequence{}},
                       {"is_enabled", "yes"},
                       {"bounding_box", Map{{"x", "1"}}}};
    const Place at("dom_elements", 4);
    EXPECT_EQ(error_of([&] { read::text_key(a, &record, key::text, at); }),
              "dom_elements[4]['text'] must be str, not int");
    EXPECT_EQ(error_of([&] { read::map_key(a, &record, key::attributes, at); }),
              "dom_elements[4]['attributes'] must be a dict, not list");
    EXPECT_EQ(error_of([&] { read::bool_key(a, &record, key::is_enabled, at, true); }),
              "dom_elements[4]['is_enabled'] must be bool, not str");
    EXPECT_EQ(error_of([&] { read::box(a, record.get("bounding_box"), at.at(key::bounding_box)); }),
              "dom_elements[4]['bounding_box']['x'] must be a number, not str");
    // A missing required key gets a different message, naming only the place and the absent key.
    EXPECT_EQ(error_of([&] { read::required(a, &record, key::index, Place("matrix", 1)); }),
              "matrix[1] has no 'index'");
    EXPECT_EQ(Place("anchor").at(key::position).at(key::y2).str(), "anchor['position']['y2']");
}

TEST(RecordReaders, AbsentKeysTakeTheirDefaults) {
    ValueAccess a;
    // Only y exists in the box, and text, is_enabled and attributes are absent, so each reader
    // returns its default.
    Value record = Map{{"bounding_box", Map{{"y", 2.5}}}};
    const Place at("element");
    EXPECT_EQ(read::text_key(a, &record, key::text, at), "");
    EXPECT_TRUE(read::bool_key(a, &record, key::is_enabled, at, true));
    EXPECT_EQ(read::map_key(a, &record, key::attributes, at), nullptr);
    read::Box b = read::box(a, record.get("bounding_box"), at);
    // A missing x reads as the integer zero, not the real zero.
    EXPECT_EQ(b.x, Number::of(std::int64_t{0}));
    EXPECT_EQ(b.y, Number::of(2.5));
}

TEST(RecordWriters, SetPathReplacesWhatIsNoMap) {
    // Because attributes holds a string, set_path replaces it with a map holding _label; in the
    // second case the existing map keeps id, and _label is appended after it.
    Map element{{"attributes", "broken"}};
    set_path(element, schema::kComputedLabelPath, Value("Email"));
    EXPECT_EQ(*element.find("attributes")->get("_label"), Value("Email"));
    Map kept{{"attributes", Map{{"id", "e"}}}};
    set_path(kept, schema::kComputedLabelPath, Value("Email"));
    EXPECT_EQ(keys_of(*kept.find("attributes")), (std::vector<std::string>{"id", "_label"}));
}

TEST(ActionTable, RowsAreConsistent) {
    std::set<std::string_view> names;
    std::set<int> listed;
    // Action names must be unique, and listed places must not repeat.
    for (const actions::Action& a : actions::kActions) {
        EXPECT_TRUE(names.insert(a.name).second) << a.name;
        if (a.listed_at != actions::kUnlisted) {
            EXPECT_TRUE(listed.insert(a.listed_at).second) << a.name;
        }
        // Keywords are cut by byte length as character length.
        for (char c : a.keyword)
            EXPECT_TRUE(c == ' ' || c == '_' || (c >= 'a' && c <= 'z')) << a.name;
        // An alternative spelling must have the same byte length as its keyword.
        if (!a.alternative.empty()) {
            EXPECT_EQ(a.alternative.size(), a.keyword.size()) << a.name;
        }
        // Rows split by separator must carry a usage text.
        if (a.split == actions::Split::separator) {
            EXPECT_FALSE(a.usage.empty()) << a.name;
        }
    }
    // The listed places run 0, 1, 2, ... without a gap.
    int expected = 0;
    for (int place : listed) EXPECT_EQ(place, expected++);
    // An unknown name falls back to the element route rather than failing.
    EXPECT_EQ(actions::route_of("no such action"), actions::Route::element);
    EXPECT_EQ(actions::route_of("verify_text_visible"), actions::Route::verify_text);
}
