// Level 1 resolution: finds the element an instruction speaks of by text and
// attributes, checks element and text states, finds texts, and verifies or
// extracts the text beside an anchor. Results name elements by position in
// the sequences they came from, so a caller holding its own record objects
// can hand back those very objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/core/access.hpp"
#include "tarnwick/core/actions.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/value.hpp"

namespace tarnwick::textfinder {

enum class Source { Dom, Text };

struct ElementRef {
    Source source;
    std::size_t index;
    bool operator==(const ElementRef&) const = default;
};

// Which keys a result carries (see result_record):
// Element: resolved, confidence, element, candidates;
// Verification: resolved, verified, confidence, element, state, candidates;
// Extraction: resolved, confidence, element, extracted, candidates.
enum class ResultShape { Element, Verification, Extraction };

struct Resolution {
    ResultShape shape = ResultShape::Element;
    bool resolved = false;
    bool verified = false;
    std::optional<ElementRef> element;
    Map state;
    std::string extracted;
    std::vector<ElementRef> candidates;

    double confidence() const { return resolved ? 1.0 : 0.0; }
};

// The keys of a parsed instruction read at this level, with their defaults.
struct Instruction {
    std::string action;
    std::string target;
    std::string value;
    std::int64_t ordinal = 1;
};

// A sequence of element records, possibly loaded on first use so that a
// caller converting records from another form converts only what a path
// reads. Identity tokens, when given, tell records apart the way the caller
// does (the same object may sit in both sequences); otherwise a record is
// identified by its address.
class RecordSet {
  public:
    using Loader = std::function<std::span<const Value>()>;

    RecordSet() : loaded_(true) {}
    RecordSet(std::span<const Value> records) : records_(records), loaded_(true) {}
    RecordSet(const std::vector<Value>& records) : RecordSet(std::span<const Value>(records)) {}
    RecordSet(Loader load, std::span<const void* const> identities = {})
        : load_(std::move(load)), identities_(identities) {}

    std::span<const Value> get() const {
        if (!loaded_) {
            records_ = load_();
            loaded_ = true;
        }
        return records_;
    }
    const void* identity(std::size_t i) const {
        return identities_.empty() ? static_cast<const void*>(&get()[i]) : identities_[i];
    }

  private:
    Loader load_;
    std::span<const void* const> identities_;
    mutable std::span<const Value> records_;
    mutable bool loaded_ = false;
};

// The record keys a path reads, as bits. A caller converting records from
// another form may leave every other key out.
namespace record_keys {
inline constexpr unsigned tag = 1u << 0, text = 1u << 1, attributes = 1u << 2,
                          bounding_box = 1u << 3, is_visible = 1u << 4, is_enabled = 1u << 5,
                          is_editable_field = 1u << 6, xpath = 1u << 7, all = (1u << 8) - 1;
}

struct KeysRead {
    unsigned dom = record_keys::all;
    unsigned text = record_keys::all;
};

// What DOMStrategy::resolve reads of each sequence for an action.
KeysRead keys_read(std::string_view action);

// The bit of a record key, 0 for a key no path reads.
unsigned key_bit(std::string_view key);

// What the rules read of an entry of `attributes`: data- attributes other
// than the test id only by name; the match attributes, class, id and role
// with their values; nothing else.
enum class AttributeUse { skip, name_only, value };
AttributeUse attribute_use(std::string_view name);

// The instruction keys this level reads, with their defaults: action and
// target always (absent: empty), value for the spatial-text check, ordinal
// for actions on an element (absent: 1; whole numbers beyond 64 bits
// clamped, as any such ordinal lies past either end of the matches).
template <class A>
Instruction read_instruction(A& a, typename A::Handle instruction) {
    const Place at("parsed_instruction");
    read::require_map(a, instruction, at);
    Instruction ins;
    ins.action = read::text_key(a, instruction, key::action, at);
    ins.target = read::text_key(a, instruction, key::target, at);
    const actions::Route route = actions::route_of(ins.action);
    if (route == actions::Route::verify_spatial_text)
        ins.value = read::text_key(a, instruction, key::value, at);
    if (route == actions::Route::element) {
        if (typename A::Handle ordinal = a.item(instruction, key::ordinal)) {
            std::optional<std::int64_t> n = a.whole(ordinal);
            if (!n) wrong_kind(at.at(key::ordinal).str(), "int", a.type_name(ordinal));
            ins.ordinal = *n;
        }
    }
    return ins;
}

// The ResolutionResult of a resolution, keys in the order of its shape.
schema::ResolutionResult result_record(const Resolution& r);

// A spatial phrase ("next to the Total") read: its direction ("right",
// "left", "below" or "above"; empty when it names none) and its anchor,
// without its leading article and as written.
struct SpatialPhrase {
    std::string_view direction;
    std::string_view anchor_text;
    std::string_view written_anchor;
};
SpatialPhrase parse_spatial_phrase(std::string_view target);

// Options only; one instance serves any number of calls.
class DOMStrategy {
  public:
    // Which texts are in line with a spatial anchor. By default a text above
    // or below must have its horizontal centre within the anchor's width (one
    // to the side, its vertical centre within the anchor's height). With
    // `anchor_centre`, a text is also in line when the anchor's centre lies
    // within the text's extent: a short heading over a wide paragraph, a
    // one-line label beside a value of several lines; and an element around
    // the anchor is never beside it.
    //
    // Which texts a spatial anchor names. By default the whole text (a text
    // element's first line), the anchor's leading article dropped. With
    // `label_anchors`, also the text with the colon that ends a label
    // ("Total:"), and, when that finds none, the anchor with its article
    // ("A Wizard of Earthsea").
    //
    // Which of several anchors. By default the smallest, the first among
    // equals. With `anchor_with_text`, of those that have a text in the
    // direction (not a name in a message above a table, but the same name in
    // the table's row), the one whose nearest text is nearest; the first in
    // that order among equals.
    explicit DOMStrategy(bool anchor_centre = false, bool label_anchors = false,
                         bool anchor_with_text = false)
        : anchor_centre_(anchor_centre),
          label_anchors_(label_anchors),
          anchor_with_text_(anchor_with_text) {}

    bool anchor_centre() const { return anchor_centre_; }
    bool label_anchors() const { return label_anchors_; }
    bool anchor_with_text() const { return anchor_with_text_; }

    Resolution resolve(const Instruction& instruction, const RecordSet& dom_elements,
                       const RecordSet& text_elements = {}) const;

    // Actions that act on an element (click, type, select, hover, ...).
    Resolution resolve_element_action(const Instruction& instruction, const RecordSet& dom_elements,
                                      const RecordSet& text_elements = {}) const;

    Resolution resolve_find_text(std::string_view target, const RecordSet& text_elements) const;
    Resolution resolve_find_exact_text(std::string_view target,
                                       const RecordSet& text_elements) const;
    // `action` is one of verify_present, verify_visible, verify_enabled,
    // verify_disabled (resp. verify_text_present, verify_text_visible);
    // anything else raises ValueError.
    Resolution resolve_verify(std::string_view action, std::string_view target,
                              const RecordSet& dom_elements) const;
    Resolution resolve_verify_text(std::string_view action, std::string_view target,
                                   const RecordSet& text_elements) const;

    Resolution resolve_verify_spatial_text(std::string_view target, std::string_view expected,
                                           const RecordSet& text_elements,
                                           const RecordSet& dom_elements = {}) const;
    Resolution resolve_extract_spatial_text(std::string_view target, const RecordSet& text_elements,
                                            const RecordSet& dom_elements = {}) const;

  private:
    bool anchor_centre_ = false;
    bool label_anchors_ = false;
    bool anchor_with_text_ = false;
};

}  // namespace tarnwick::textfinder
