// The record schema: every key name the engine reads or writes, spelled
// once, and the shapes of the records that cross deliverables
// (ElementDescriptor, TextElement, ParsedInstruction, ResolutionResult,
// MatrixEntry). Keys carry a small id so that a binding can intern each
// name once for the whole module.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/core/value.hpp"
#include "tarnwick/core/writer.hpp"

namespace tarnwick {

// clang-format off
// Every key: X(name in code, spelling).
#define TARNWICK_RECORD_KEYS(X)                                                                           \
    /* ElementDescriptor and TextElement */                                                               \
    X(tag, "tag") X(text, "text") X(attributes, "attributes") X(bounding_box, "bounding_box")             \
    X(is_visible, "is_visible") X(is_enabled, "is_enabled") X(is_editable_field, "is_editable_field")     \
    X(has_direct_text, "has_direct_text") X(xpath, "xpath")                                               \
    /* attributes the rules read */                                                                       \
    X(computed_label, "_label") X(id, "id") X(name, "name") X(type, "type")                               \
    X(placeholder, "placeholder") X(aria_label, "aria-label") X(title, "title") X(role, "role")           \
    X(value, "value") X(class_name, "class") X(data_testid, "data-testid") X(alt, "alt")                  \
    /* bounding box */                                                                                    \
    X(x, "x") X(y, "y") X(width, "width") X(height, "height")                                             \
    /* ParsedInstruction */                                                                               \
    X(action, "action") X(target, "target") X(ordinal, "ordinal") X(literal_target, "_literal_target")    \
    /* ResolutionResult */                                                                                \
    X(resolved, "resolved") X(verified, "verified") X(confidence, "confidence") X(element, "element")     \
    X(state, "state") X(extracted, "extracted") X(candidates, "candidates") X(anchor_text, "anchor_text") \
    X(type_relaxed, "type_relaxed") X(actual_type, "actual_type")                                         \
    /* MatrixEntry and its position */                                                                    \
    X(index, "index") X(element_type, "element_type") X(label, "label") X(searchable, "searchable")       \
    X(is_anchor_only, "is_anchor_only") X(order_in_type, "order_in_type") X(position, "position")         \
    X(w, "w") X(h, "h") X(cx, "cx") X(cy, "cy") X(x2, "x2") X(y2, "y2")                                   \
    /* result and step records of the report */                                                           \
    X(nodeid, "nodeid") X(file, "file") X(test, "test") X(status, "status") X(duration, "duration")       \
    X(message, "message") X(when, "when") X(instruction, "instruction") X(screenshot, "screenshot")       \
    X(steps, "steps")                                                                                     \
    /* how a run ended, for the report */                                                                 \
    X(stop, "stop") X(detail, "detail") X(planned, "planned") X(ran, "ran") X(running, "running")         \
    /* DOM snapshot */                                                                                    \
    X(url, "url") X(elements, "elements") X(text_elements, "text_elements")
// clang-format on

enum class KeyId : std::uint8_t {
#define TARNWICK_KEY_ID(id, spelling) id,
    TARNWICK_RECORD_KEYS(TARNWICK_KEY_ID)
#undef TARNWICK_KEY_ID
        count
};

struct Key {
    std::string_view name;
    KeyId id;
    constexpr operator std::string_view() const { return name; }
};
constexpr bool operator==(const Key& k, std::string_view s) { return k.name == s; }

namespace key {
#define TARNWICK_KEY_CONSTANT(id, spelling) inline constexpr Key id{spelling, KeyId::id};
TARNWICK_RECORD_KEYS(TARNWICK_KEY_CONSTANT)
#undef TARNWICK_KEY_CONSTANT
}  // namespace key

inline constexpr std::array<Key, static_cast<std::size_t>(KeyId::count)> kAllKeys = {
#define TARNWICK_KEY_ENTRY(id, spelling) key::id,
    TARNWICK_RECORD_KEYS(TARNWICK_KEY_ENTRY)
#undef TARNWICK_KEY_ENTRY
};

namespace schema {

// A bounding box map: x, y, width, height.
Map bounding_box(Value x, Value y, Value width, Value height);

// ElementDescriptor: keys in record order; `is_editable_field` only for
// editable custom fields, between `is_enabled` and `xpath`.
struct ElementDescriptor {
    Value tag;
    std::string text;
    Map attributes;
    Value bounding_box;
    bool is_visible = true;
    bool is_enabled = true;
    bool is_editable_field = false;
    Value xpath;
};
Value record(ElementDescriptor d);

// TextElement: always visible and enabled.
struct TextElement {
    Value tag;
    std::string text;
    bool has_direct_text = false;
    Map attributes;
    Value bounding_box;
    Value xpath;
};
Value record(TextElement t);

// Where an element's computed label is stored: attributes → _label.
inline constexpr std::array<Key, 2> kComputedLabelPath = {key::attributes, key::computed_label};

// A label candidate of the field-label search: text and bounding box.
Value label_candidate(std::string text, Value box);

// ParsedInstruction: action, target, value, [ordinal], _literal_target.
// Absent target or value are null; ordinal only for actions that take one.
Map parsed_instruction(std::string_view action, std::optional<std::string> target,
                       std::optional<std::string> value, bool literal_target,
                       std::optional<int> ordinal = std::nullopt);

// One element of a resolver's input, named by position: `source` says which
// of the sequences it came from, so a binding can hand back the caller's own
// record object.
struct ElementRef {
    std::size_t source = 0;
    std::size_t index = 0;
    bool operator==(const ElementRef&) const = default;
};

// ResolutionResult: resolved, [verified], confidence, element, [details...],
// candidates. `details` holds the keys of a path in their order (state,
// extracted, or the relational keys). An unresolved result is the default.
struct ResolutionResult {
    bool resolved = false;
    std::optional<bool> verified;
    std::optional<ElementRef> element;
    Map details;
    std::vector<ElementRef> candidates;

    double confidence() const { return resolved ? 1.0 : 0.0; }
};

// Writes a result in record order through writer `w`; `element_object`
// turns a reference into what the result holds (the caller's own record in
// a binding).
template <class W, class ElementObject>
typename W::Object write_result(W& w, const ResolutionResult& r, ElementObject element_object) {
    typename W::Object out = w.map(5 + r.details.size());
    w.put(out, key::resolved, w.boolean(r.resolved));
    if (r.verified) w.put(out, key::verified, w.boolean(*r.verified));
    w.put(out, key::confidence, w.real(r.confidence()));
    w.put(out, key::element, r.element ? element_object(*r.element) : w.null());
    for (const auto& detail : r.details)
        w.put(out, std::string_view(detail.key), write_value(w, detail.value));
    typename W::Object candidates = w.list(r.candidates.size());
    for (const ElementRef& ref : r.candidates) w.append(candidates, element_object(ref));
    w.put(out, key::candidates, std::move(candidates));
    return out;
}

// The MatrixEntry keys and those of its position map, in record order.
inline constexpr std::array<Key, 11> kMatrixEntryKeys = {
    key::index,         key::tag,        key::element_type, key::text,
    key::label,         key::searchable, key::is_enabled,   key::is_anchor_only,
    key::order_in_type, key::position,   key::element};
inline constexpr std::array<Key, 8> kPositionKeys = {key::x,  key::y,  key::w,  key::h,
                                                     key::cx, key::cy, key::x2, key::y2};

}  // namespace schema
}  // namespace tarnwick
