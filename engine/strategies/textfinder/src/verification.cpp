// State and text verification, and the text searches.
#include "ordering.hpp"
#include "records.hpp"
#include "surfaces.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/text.hpp"
#include "tarnwick/textfinder/dom_strategy.hpp"
#include "tarnwick/textfinder/matching.hpp"

namespace tarnwick::textfinder {

using detail::name_of;

namespace {

// Text elements whose lower-cased text contains the lower-cased target (the
// target is neither trimmed nor stripped of descriptors here).
std::vector<ElementRef> texts_containing(std::string_view target, const RecordSet& texts) {
    // The needle is lowered once, and `lowered` is refilled for each record so its storage is
    // reused. An empty target matches every text element.
    std::string needle = text::lower(target);
    std::string lowered;
    std::vector<ElementRef> out;
    std::span<const Value> records = texts.get();
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto name = name_of(Source::Text, i);
        // A record that is not a map, or a text that is not a string, raises and ends the whole
        // search. An absent or null text reads as empty, which only an empty needle matches.
        detail::lower_into(detail::text_key(detail::record_map(records[i], name), key::text, name),
                           lowered);
        if (lowered.find(needle) != std::string::npos) out.push_back({Source::Text, i});
    }
    return out;
}

Resolution verification_failure() { return detail::failure(ResultShape::Verification); }

// The given state replaces whatever state success set, so only these keys appear.
Resolution verification(ElementRef best, std::vector<ElementRef> candidates, Map state,
                        bool verified) {
    Resolution r = detail::success(ResultShape::Verification, best, std::move(candidates));
    r.verified = verified;
    r.state = std::move(state);
    return r;
}

// `known` is only display text; the rejected action is quoted with repr.
[[noreturn]] void unknown_action(std::string_view action, std::string_view known) {
    throw ValueError("action must be one of " + std::string(known) + ", not " + text::repr(action));
}

}  // namespace

Resolution DOMStrategy::resolve_find_text(std::string_view target,
                                          const RecordSet& text_elements) const {
    // After sort_by_text_length orders the matches, the first one becomes the element, and all of
    // them are kept as candidates.
    std::vector<ElementRef> matches = texts_containing(target, text_elements);
    if (matches.empty()) return detail::failure(ResultShape::Element);
    detail::sort_by_text_length(matches, text_elements);
    ElementRef best = matches.front();
    return detail::success(ResultShape::Element, best, std::move(matches));
}

Resolution DOMStrategy::resolve_find_exact_text(std::string_view target,
                                                const RecordSet& text_elements) const {
    // The record text is stripped before the exact test but the needle is not, so a target with
    // leading or trailing whitespace can never match exactly.
    std::string needle = text::lower(target);
    std::string lowered;
    std::vector<ElementRef> exact, partial;
    std::span<const Value> records = text_elements.get();
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto name = name_of(Source::Text, i);
        std::string_view txt =
            detail::text_key(detail::record_map(records[i], name), key::text, name);
        detail::lower_into(text::strip(txt), lowered);
        if (lowered == needle) exact.push_back({Source::Text, i});
        // The partial test uses the unstripped text, the same way texts_containing does.
        detail::lower_into(txt, lowered);
        if (lowered.find(needle) != std::string::npos) partial.push_back({Source::Text, i});
    }
    if (!exact.empty()) {
        ElementRef first = exact.front();
        // Each exact match is reported twice: once as exact, once as partial.
        exact.insert(exact.end(), partial.begin(), partial.end());
        // The best element is the first exact match in record order, not in sorted order. The
        // partial matches that follow are left unsorted.
        return detail::success(ResultShape::Element, first, std::move(exact));
    }
    // Even without an exact match, the sorted partial matches go back as candidates of a failed
    // result.
    detail::sort_by_text_length(partial, text_elements);
    Resolution r = detail::failure(ResultShape::Element);
    r.candidates = std::move(partial);
    return r;
}

Resolution DOMStrategy::resolve_verify(std::string_view action, std::string_view target,
                                       const RecordSet& dom_elements) const {
    // The action is checked before any record is read, so an unknown action raises ValueError even
    // when there are no records.
    if (action != "verify_present" && action != "verify_visible" && action != "verify_enabled" &&
        action != "verify_disabled")
        unknown_action(action, "verify_present, verify_visible, verify_enabled, verify_disabled");
    // Type descriptors are stripped from the target, and the computed-label surface is skipped.
    // One matcher serves every element, reusing its buffers.
    detail::SurfaceMatcher matcher(strip_type_descriptors(target), false);
    std::vector<ElementRef> matched;
    std::span<const Value> records = dom_elements.get();
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto name = name_of(Source::Dom, i);
        if (matcher.contains(detail::record_map(records[i], name), name))
            matched.push_back({Source::Dom, i});
    }
    if (matched.empty()) return verification_failure();
    detail::sort_by_text_length(matched, dom_elements);
    ElementRef best = matched.front();
    const Map& element = detail::record_at(dom_elements, best);
    // Both flags come only from the best element; an absent flag reads as false.
    bool visible = detail::flag_key(element, key::is_visible);
    bool enabled = detail::flag_key(element, key::is_enabled);
    Map state;
    state.append("present", true);
    state.append("visible", visible);
    state.append("enabled", enabled);
    // verify_disabled is the remaining case and passes whenever is_enabled is falsy or absent.
    bool verified = action == "verify_present"   ? true
                    : action == "verify_visible" ? visible
                    : action == "verify_enabled" ? enabled
                                                 : !enabled;
    return verification(best, std::move(matched), std::move(state), verified);
}

Resolution DOMStrategy::resolve_verify_text(std::string_view action, std::string_view target,
                                            const RecordSet& text_elements) const {
    if (action != "verify_text_present" && action != "verify_text_visible")
        unknown_action(action, "verify_text_present, verify_text_visible");
    // Unlike resolve_verify, this search uses the raw target and looks only at the text key of
    // text elements.
    std::vector<ElementRef> matches = texts_containing(target, text_elements);
    if (matches.empty()) return verification_failure();
    detail::sort_by_text_length(matches, text_elements);
    ElementRef best = matches.front();
    bool visible = detail::flag_key(detail::record_at(text_elements, best), key::is_visible);
    Map state;
    state.append("present", true);
    state.append("visible", visible);
    bool verified = action == "verify_text_present" ? true : visible;
    return verification(best, std::move(matches), std::move(state), verified);
}

}  // namespace tarnwick::textfinder
