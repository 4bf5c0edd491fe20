/*
 * Sends each instruction down the resolution path its action's route names, states which record
 * keys and attributes each path reads, and turns a Resolution into the schema's result record. For
 * an action on an element, it first narrows DOM records to those the action can use. It then
 * gathers those whose surfaces contain the target, preferring visible ones, and falls back to text
 * records only for extract_text. It keeps exact matches when there are any, orders the survivors
 * and picks one by ordinal. Results point at records by source and index, so callers read them
 * back from the same sequences.
 */
#include "tarnwick/textfinder/dom_strategy.hpp"

#include <utility>

#include "ordering.hpp"
#include "records.hpp"
#include "surfaces.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/textfinder/matching.hpp"
#include "tarnwick/textfinder/tables.hpp"

namespace tarnwick::textfinder {

using detail::name_of;
using detail::record_at;

Resolution DOMStrategy::resolve(const Instruction& instruction, const RecordSet& dom_elements,
                                const RecordSet& text_elements) const {
    using actions::Route;
    std::string_view action = instruction.action;
    std::string_view target = instruction.target;
    // An absent text sequence and an empty one are read alike on every path.
    switch (actions::route_of(action)) {
        case Route::verify_spatial_text:
            // The spatial methods take the text sequence before the DOM sequence, and the
            // instruction's value is the expected text.
            return resolve_verify_spatial_text(target, instruction.value, text_elements,
                                               dom_elements);
        case Route::extract_spatial_text:
            return resolve_extract_spatial_text(target, text_elements, dom_elements);
        case Route::find_text:
            return resolve_find_text(target, text_elements);
        case Route::find_exact_text:
            return resolve_find_exact_text(target, text_elements);
        case Route::verify:
            return resolve_verify(action, target, dom_elements);
        case Route::verify_text:
            return resolve_verify_text(action, target, text_elements);
        case Route::element:
            break;
    }
    // Route::element breaks out of the switch, so every action routed to it ends up on the element
    // path.
    return resolve_element_action(instruction, dom_elements, text_elements);
}

// Each pair is {bits read of DOM records, bits read of text records}. find_text, for example,
// reads only the text of text records and nothing of the DOM.
KeysRead keys_read(std::string_view action) {
    using namespace record_keys;
    using actions::Route;
    switch (actions::route_of(action)) {
        case Route::verify_spatial_text:
        case Route::extract_spatial_text:
            return {text | attributes | bounding_box | xpath, tag | text | bounding_box | xpath};
        case Route::find_text:
        case Route::find_exact_text:
            return {0, text};
        case Route::verify:
            return {text | attributes | is_visible | is_enabled, 0};
        case Route::verify_text:
            return {0, text | is_visible};
        case Route::element:
            break;
    }
    // The element path reads text records only in its extract_text fallback and when ordering
    // those matches, yet their keys are declared for every element action.
    return {tag | text | attributes | bounding_box | is_visible | is_editable_field,
            text | attributes | bounding_box | is_visible};
}

unsigned key_bit(std::string_view k) {
    namespace bits = record_keys;
    // A linear scan over eight keys; a name not listed yields 0, so it adds nothing to a mask.
    static constexpr std::pair<Key, unsigned> kBits[] = {
        {key::tag, bits::tag},
        {key::text, bits::text},
        {key::attributes, bits::attributes},
        {key::bounding_box, bits::bounding_box},
        {key::is_visible, bits::is_visible},
        {key::is_enabled, bits::is_enabled},
        {key::is_editable_field, bits::is_editable_field},
        {key::xpath, bits::xpath},
    };
    for (const auto& [name, bit] : kBits)
        if (name.name == k) return bit;
    return 0;
}

AttributeUse attribute_use(std::string_view name) {
    // data-testid is left out here because it is a match attribute read with its value below. Any
    // other data- name, such as data-row, is read by name only.
    if (name.starts_with("data-") && name != key::data_testid) return AttributeUse::name_only;
    if (in_table(kMatchAttributes, name) || name == key::class_name || name == key::id ||
        name == key::role)
        return AttributeUse::value;
    // Names such as style or href fall through to here.
    return AttributeUse::skip;
}

schema::ResolutionResult result_record(const Resolution& r) {
    // Source::Dom becomes sequence 0 and Source::Text sequence 1 in the schema's reference.
    auto ref = [](ElementRef e) {
        return schema::ElementRef{e.source == Source::Dom ? 0u : 1u, e.index};
    };
    schema::ResolutionResult out;
    out.resolved = r.resolved;
    // verified, state and extracted are written only for the shapes that carry them, so an Element
    // result has none of the three.
    if (r.shape == ResultShape::Verification) out.verified = r.verified;
    if (r.element) out.element = ref(*r.element);
    if (r.shape == ResultShape::Verification)
        out.details.append(std::string(key::state), Value(r.state));
    if (r.shape == ResultShape::Extraction)
        out.details.append(std::string(key::extracted), Value(r.extracted));
    // Candidates keep the order the path sorted them in.
    for (ElementRef e : r.candidates) out.candidates.push_back(ref(e));
    return out;
}

namespace {

// Index into the ordered matches the ordinal names: beyond the end picks the
// last; zero and below count from the end; before the first is no match.
std::optional<std::size_t> ordinal_position(std::int64_t ordinal, std::size_t count) {
    // Needs count of at least 1; the only caller returns failure on no matches first. With count
    // 3: ordinal 1 gives 0, 7 clamps to 2, 0 gives 2, -1 gives 1, -2 gives 0, and -3 or below
    // gives none.
    auto n = static_cast<std::int64_t>(count);
    if (ordinal > 0) return static_cast<std::size_t>(std::min(ordinal - 1, n - 1));
    if (ordinal <= -n) return std::nullopt;
    return static_cast<std::size_t>(n + ordinal - 1);
}

void sort_by_reading_order(std::vector<ElementRef>& refs, const RecordSet& dom,
                           const RecordSet& texts) {
    // Handed by address to coordinate as the value for an x or y the box lacks.
    static constexpr double zero = 0.0;
    std::vector<std::pair<double, double>> keys;
    keys.reserve(refs.size());
    for (ElementRef ref : refs) {
        auto name = name_of(ref.source, ref.index);
        // A reference's source chooses its sequence, so references from either sequence can be
        // ordered.
        const Map& element = record_at(ref.source == Source::Dom ? dom : texts, ref);
        const Map* box = detail::map_key(element, key::bounding_box, name);
        // A record without a bounding box sorts as if at (0, 0), ahead of any box with positive
        // coordinates.
        if (!box) {
            keys.emplace_back(0.0, 0.0);
            continue;
        }
        keys.emplace_back(detail::coordinate(*box, key::y, name, &zero),
                          detail::coordinate(*box, key::x, name, &zero));
    }
    // Top to bottom, then left to right: y first, x on ties. The sort is stable, so equal
    // positions keep match order; (y 100, x 50) and (y 100, x 10) put the second first. Through
    // number_less, NaN sorts last.
    detail::sort_by_keys(refs, std::move(keys), [](const auto& a, const auto& b) {
        if (detail::number_less(a.first, b.first)) return true;
        if (detail::number_less(b.first, a.first)) return false;
        return detail::number_less(a.second, b.second);
    });
}

}  // namespace

Resolution DOMStrategy::resolve_element_action(const Instruction& instruction,
                                               const RecordSet& dom_elements,
                                               const RecordSet& text_elements) const {
    // Loads the DOM sequence if it is lazy; the text sequence is loaded only if the extract_text
    // fallback below runs.
    std::span<const Value> dom = dom_elements.get();
    // For type and select, the indices of records that can take the action. It is nullopt for any
    // other action or when none qualifies, and then every record is considered.
    std::optional<std::vector<std::size_t>> eligible =
        filter_by_action(instruction.action, dom, "dom_elements");
    // Descriptor words at either end are dropped, so "login button" is scored as "login".
    std::string scoring_target = strip_type_descriptors(instruction.target);
    bool use_label = instruction.action == "type";
    detail::SurfaceMatcher matcher(scoring_target, use_label);

    // Matching does not depend on visibility, so one pass finds both the
    // visible matches and the fallback of all matches.
    std::vector<ElementRef> visible, all;
    auto consider = [&](std::size_t i) {
        auto name = name_of(Source::Dom, i);
        const Map& element = detail::record_map(dom[i], name);
        if (!matcher.contains(element, name)) return;
        all.push_back({Source::Dom, i});
        if (detail::flag_key(element, key::is_visible)) visible.push_back({Source::Dom, i});
    };
    if (eligible)
        for (std::size_t i : *eligible) consider(i);
    else
        for (std::size_t i = 0; i < dom.size(); ++i) consider(i);
    // Hidden matches are used only when no match is visible.
    std::vector<ElementRef> matched = visible.empty() ? std::move(all) : std::move(visible);

    const RecordSet* matched_from = &dom_elements;
    // Text records are searched only for extract_text after no DOM record matched. Here only
    // visible texts count, with no hidden fallback, and the matcher is built without labels.
    if (matched.empty() && instruction.action == "extract_text") {
        std::span<const Value> texts = text_elements.get();
        detail::SurfaceMatcher text_matcher(scoring_target, false);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            auto name = name_of(Source::Text, i);
            const Map& element = detail::record_map(texts[i], name);
            if (detail::flag_key(element, key::is_visible) && text_matcher.contains(element, name))
                matched.push_back({Source::Text, i});
        }
        // Later steps read records from the sequence the matches came from.
        matched_from = &text_elements;
    }
    if (matched.empty()) return detail::failure(ResultShape::Element);

    // When some matches equal the target rather than merely contain it, only those are kept. The
    // equality test uses the DOM matcher, built with use_label, even for text records.
    std::vector<ElementRef> exact;
    for (ElementRef ref : matched)
        if (matcher.equals(record_at(*matched_from, ref), name_of(ref.source, ref.index)))
            exact.push_back(ref);
    if (!exact.empty()) matched = std::move(exact);

    // Positive ordinals count in reading order. Zero and negative ones count from the end of a
    // shortest-text-first order, so with texts of lengths 3, 5 and 9, ordinal 0 picks length 9 and
    // -2 picks length 3.
    if (instruction.ordinal > 0)
        sort_by_reading_order(matched, dom_elements, text_elements);
    else
        detail::sort_by_text_length(matched, *matched_from);

    std::optional<std::size_t> position = ordinal_position(instruction.ordinal, matched.size());
    // An ordinal at or below minus the match count names no match.
    if (!position) return detail::failure(ResultShape::Element);
    ElementRef chosen = matched[*position];
    // The candidates are all matches, in the order the ordinal was counted in.
    return detail::success(ResultShape::Element, chosen, std::move(matched));
}

}  // namespace tarnwick::textfinder
