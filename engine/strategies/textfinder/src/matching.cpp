/*
 * Provides the element-matching helpers. They trim element-type words from a target, list or test
 * an element record's surfaces against a target, measure the tree distance between two xpaths, and
 * narrow records to those a type or select action can act on. The record-level functions each
 * build a one-off SurfaceMatcher and name the record "element" in errors; filter_by_action names
 * records by the sequence label it is given.
 */
#include "tarnwick/textfinder/matching.hpp"

#include <algorithm>

#include "records.hpp"
#include "surfaces.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/text.hpp"
#include "tarnwick/core/vocabulary.hpp"
#include "tarnwick/textfinder/tables.hpp"

namespace tarnwick::textfinder {

namespace {

const detail::RecordName kElement{"element"};

bool is_descriptor(std::string_view word) {
    // Lower-cased first, so "Button" counts as a descriptor just as "button" does.
    return vocabulary::is_type_descriptor(text::lower(word));
}

}  // namespace

std::string strip_type_descriptors(std::string_view target) {
    std::vector<std::string_view> words = text::split(target);
    // Descriptor words are trimmed from the end first, then from the start; inner ones stay.
    std::size_t begin = 0, end = words.size();
    while (end > begin && is_descriptor(words[end - 1])) --end;
    while (begin < end && is_descriptor(words[begin])) ++begin;
    // When every word is a descriptor, or there are no words, the target comes back as written
    // rather than emptied.
    if (begin == end) return std::string(target);
    std::vector<std::string_view> kept(words.begin() + begin, words.begin() + end);
    // Kept words are rejoined with single spaces.
    return text::join(kept, " ");
}

std::vector<std::string> searchable_strings(const Value& element, bool include_label) {
    std::vector<std::string> out;
    std::string buffer;
    detail::visit_surfaces(detail::record_map(element, kElement), include_label, kElement, buffer,
                           [&](std::string_view s) {
                               // Each view is copied at once, since it may point into buffer,
                               // which the visitor reuses.
                               out.emplace_back(s);
                               return false;
                           });
    return out;
}

bool matches_element(std::string_view target, const Value& element, bool include_label) {
    detail::SurfaceMatcher matcher(target, include_label);
    return matcher.contains(detail::record_map(element, kElement), kElement);
}

bool exact_matches_element(std::string_view target, const Value& element, bool include_label) {
    detail::SurfaceMatcher matcher(target, include_label);
    return matcher.equals(detail::record_map(element, kElement), kElement);
}

std::int64_t dom_distance(std::string_view xpath_a, std::string_view xpath_b) {
    // Steps as str.split("/") gives them after the outer slashes go (an
    // empty path is one empty step), walked without building lists: the
    // spatial search calls this once per text element.
    std::string_view a = text::strip_chars(xpath_a, "/"), b = text::strip_chars(xpath_b, "/");
    auto count_steps = [](std::string_view path) {
        return static_cast<std::int64_t>(std::count(path.begin(), path.end(), '/')) + 1;
    };
    // Counts the leading steps equal in both paths, stopping at the first difference or at the end
    // of either path. html/body/div[1]/span against html/body/div[2] shares 2 steps, giving
    // (4-2)+(3-2) = 3. Two empty paths share their one empty step and give 0.
    std::int64_t common = 0;
    std::size_t pa = 0, pb = 0;
    while (true) {
        std::size_t ea = std::min(a.find('/', pa), a.size());
        std::size_t eb = std::min(b.find('/', pb), b.size());
        if (a.substr(pa, ea - pa) != b.substr(pb, eb - pb)) break;
        ++common;
        // Stopping at the end of either path keeps pa and pb within their strings.
        if (ea == a.size() || eb == b.size()) break;
        pa = ea + 1;
        pb = eb + 1;
    }
    return (count_steps(a) - common) + (count_steps(b) - common);
}

std::optional<std::vector<std::size_t>> filter_by_action(std::string_view action,
                                                         std::span<const Value> elements,
                                                         std::string_view sequence) {
    bool typing = action == "type";
    // Other actions get nullopt, meaning no filtering.
    if (!typing && action != "select") return std::nullopt;
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        detail::RecordName name{sequence, i};
        const Map& element = detail::record_map(elements[i], name);
        const Value* tag = element.find(key::tag);
        // A tag that is not text counts as no tag.
        bool tag_text = tag && tag->is_text();
        bool keep;
        if (typing) {
            keep = (tag_text && in_table(kTypeableTags, tag->as_text())) ||
                   detail::flag_key(element, key::is_editable_field);
            // A record passing neither the tag nor the flag is still kept when its attributes
            // carry a role the vocabulary calls typeable.
            if (!keep) {
                const Map* attributes = detail::map_key(element, key::attributes, name);
                const Value* role = attributes ? attributes->find(key::role) : nullptr;
                keep = role && role->is_text() && vocabulary::is_typeable_role(role->as_text());
            }
        } else {
            keep = tag_text && in_table(kSelectableTags, tag->as_text());
        }
        if (keep) kept.push_back(i);
    }
    // An empty result also returns nullopt, so the caller considers every record instead of
    // matching nothing.
    if (kept.empty()) return std::nullopt;
    return kept;
}

}  // namespace tarnwick::textfinder
