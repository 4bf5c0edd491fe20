// Verifying and extracting the text that sits beside an anchor text.
#include <algorithm>
#include <cmath>

#include "ordering.hpp"
#include "records.hpp"
#include "surfaces.hpp"
#include "tarnwick/core/direction.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/text.hpp"
#include "tarnwick/core/vocabulary.hpp"
#include "tarnwick/textfinder/dom_strategy.hpp"
#include "tarnwick/textfinder/matching.hpp"
#include "tarnwick/textfinder/tables.hpp"

namespace tarnwick::textfinder {

using detail::name_of;

namespace {

// s without its first n code points.
std::string_view drop_code_points(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t k = 0; k < n && pos < s.size(); ++k) text::next_code_point(s, pos);
    return s.substr(pos);
}

}  // namespace

SpatialPhrase parse_spatial_phrase(std::string_view target) {
    std::string lowered = text::lower(target);
    // Longest keywords first; of the relation phrases, those with a direction.
    for (const vocabulary::Relation& r : vocabulary::relations_longest_first()) {
        const std::string_view keyword = r.phrase;
        if (r.direction.empty() || !lowered.starts_with(keyword) ||
            lowered.size() <= keyword.size() || lowered[keyword.size()] != ' ')
            continue;
        std::string_view written = text::strip(drop_code_points(target, keyword.size()));
        std::string_view anchor = written;
        // Each article once, in order, when a blank follows it.
        for (std::string_view article : vocabulary::kArticles) {
            const std::string lower_anchor = text::lower(anchor);
            if (lower_anchor.size() > article.size() && lower_anchor.starts_with(article) &&
                lower_anchor[article.size()] == ' ')
                anchor = drop_code_points(anchor, article.size() + 1);
        }
        return {r.direction, anchor, written};
    }
    return {};
}

namespace {

// Lower-cased, without currency signs and commas, trimmed.
std::string norm(std::string_view v) {
    std::string s = text::lower(v);
    for (std::string_view sign : {"$", "\xC2\xA3" /* £ */, "\xE2\x82\xAC" /* € */, ","})
        s = text::replace_all(s, sign, "");
    return std::string(text::strip(s));
}

// Whether a lowered text names the anchor: all of it, or (with label
// anchors) all of it before the colon that ends a label ("Total:").
bool names_anchor(std::string_view lowered, std::string_view anchor, bool label_anchors) {
    if (lowered == anchor) return true;
    return label_anchors && lowered.size() == anchor.size() + 1 && lowered.back() == ':' &&
           lowered.starts_with(anchor);
}

bool has_position(const Map& element, const detail::RecordName& name) {
    const Map* box = detail::map_key(element, key::bounding_box, name);
    return box && !box->empty() && !detail::text_key(element, key::xpath, name).empty();
}

using Box = direction::Box;

// Every coordinate must be there: a box missing one is a malformed record.
Box box_of(const Map& element, const detail::RecordName& name) {
    const Map& box = *detail::map_key(element, key::bounding_box, name);
    return {detail::coordinate(box, key::x, name, nullptr),
            detail::coordinate(box, key::y, name, nullptr),
            detail::coordinate(box, key::width, name, nullptr),
            detail::coordinate(box, key::height, name, nullptr)};
}

Resolution spatial_failure(std::string_view expected, std::optional<std::string> actual) {
    Resolution r = detail::failure(ResultShape::Verification);
    r.state.append("expected", Value(expected));
    if (actual) r.state.append("actual", Value(std::move(*actual)));
    return r;
}

}  // namespace

Resolution DOMStrategy::resolve_verify_spatial_text(std::string_view target,
                                                    std::string_view expected,
                                                    const RecordSet& text_elements,
                                                    const RecordSet& dom_elements) const {
    SpatialPhrase phrase = parse_spatial_phrase(target);
    if (phrase.direction.empty() || phrase.anchor_text.empty())
        return spatial_failure(expected, std::nullopt);
    // Anchor candidates: first lines of text elements, else whole texts of
    // DOM elements, else their aria-labels. With label anchors, the anchor
    // without its leading article first, else as written ("A Wizard of
    // Earthsea").
    std::vector<ElementRef> anchors;
    std::span<const Value> texts = text_elements.get();
    std::string lowered;
    bool use_tree_distance = false;
    std::vector<std::string_view> spellings{phrase.anchor_text};
    if (label_anchors_ && phrase.written_anchor != phrase.anchor_text)
        spellings.push_back(phrase.written_anchor);
    for (std::string_view spelling : spellings) {
        const std::string anchor_lower = text::lower(spelling);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            auto name = name_of(Source::Text, i);
            const Map& element = detail::record_map(texts[i], name);
            detail::lower_into(text::strip(detail::text_key(element, key::text, name)), lowered);
            std::string_view first_line = lowered;
            first_line = text::strip(first_line.substr(0, first_line.find('\n')));
            if (names_anchor(first_line, anchor_lower, label_anchors_) && has_position(element, name))
                anchors.push_back({Source::Text, i});
        }
        use_tree_distance = !anchors.empty();
        if (!anchors.empty()) break;
        std::span<const Value> dom = dom_elements.get();
        for (Key surface : {key::text, key::aria_label}) {
            for (std::size_t i = 0; i < dom.size(); ++i) {
                auto name = name_of(Source::Dom, i);
                const Map& element = detail::record_map(dom[i], name);
                std::string_view v;
                if (surface == key::text) {
                    v = detail::text_key(element, key::text, name);
                } else if (const Map* attributes =
                               detail::map_key(element, key::attributes, name)) {
                    v = detail::attribute_text(*attributes, key::aria_label, name);
                }
                detail::lower_into(text::strip(v), lowered);
                if (names_anchor(lowered, anchor_lower, label_anchors_) && has_position(element, name))
                    anchors.push_back({Source::Dom, i});
            }
            if (!anchors.empty()) break;
        }
        if (!anchors.empty()) break;
    }
    if (anchors.empty())
        return spatial_failure(expected,
                               "anchor '" + std::string(phrase.anchor_text) + "' not found");
    const direction::Direction& d = *direction::named(phrase.direction);

    auto records_of = [&](ElementRef ref) -> const RecordSet& {
        return ref.source == Source::Dom ? dom_elements : text_elements;
    };
    // The smallest anchor wins; the first among equals. (With anchors with
    // text, see below.)
    std::vector<std::pair<ElementRef, Box>> ordered;
    for (ElementRef ref : anchors)
        ordered.push_back(
            {ref, box_of(detail::record_at(records_of(ref), ref), name_of(ref.source, ref.index))});
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.second.width * a.second.height < b.second.width * b.second.height;
    });

    // The texts in the direction of one anchor, with their distances.
    auto in_direction = [&](ElementRef anchor, const Box& anchor_box,
                            std::vector<ElementRef>& candidates, std::vector<double>& distances) {
        const Map& anchor_record = detail::record_at(records_of(anchor), anchor);
        std::string_view anchor_xpath =
            detail::text_key(anchor_record, key::xpath, name_of(anchor.source, anchor.index));
        const void* anchor_identity = records_of(anchor).identity(anchor.index);
        // Across the direction: the text's centre within the anchor's extent,
        // or (when asked) the anchor's centre within the text's extent, the
        // text lying wholly past the anchor's centre.
        auto in_line = [&](double centre, double from, double to, double anchor_centre,
                           double el_from, double el_to, bool past) {
            return (from <= centre && centre <= to) ||
                   (anchor_centre_ && past && el_from <= anchor_centre && anchor_centre <= el_to);
        };
        for (std::size_t i = 0; i < texts.size(); ++i) {
            auto name = name_of(Source::Text, i);
            const Map& element = detail::record_map(texts[i], name);
            if (text_elements.identity(i) == anchor_identity) continue;
            const Value* tag = element.find(key::tag);
            if (!tag || !tag->is_text() || !in_table(kTextOnlyTags, tag->as_text())) continue;
            if (!has_position(element, name)) continue;
            std::string_view xpath = detail::text_key(element, key::xpath, name);
            if (use_tree_distance && dom_distance(anchor_xpath, xpath) > kDomDistanceThreshold)
                continue;
            // An element around the anchor (the message that holds a link)
            // is not beside it.
            if (anchor_centre_ && anchor_xpath.size() > xpath.size() &&
                anchor_xpath.starts_with(xpath) && anchor_xpath[xpath.size()] == '/')
                continue;
            const Box box = box_of(element, name);
            const direction::Axis along = d.along, across = d.across();
            // Along the direction: the text's centre past the anchor's; across
            // it: in line (above). Measured along the direction's axis.
            const double a_centre = anchor_box.middle(along), el_centre = box.centre(along);
            const bool keep =
                d.beyond(a_centre, el_centre) &&
                in_line(box.centre(across), anchor_box.start(across), anchor_box.end(across),
                        anchor_box.middle(across), box.start(across), box.end(across),
                        d.forward ? box.start(along) > a_centre : box.end(along) < a_centre);
            const double distance = std::fabs(el_centre - a_centre);
            if (keep) {
                candidates.push_back({Source::Text, i});
                distances.push_back(distance);
            }
        }
    };

    ElementRef anchor = ordered.front().first;
    std::vector<ElementRef> candidates;
    std::vector<double> distances;
    if (!anchor_with_text_) {
        in_direction(anchor, ordered.front().second, candidates, distances);
    } else {
        // Of the anchors with a text in the direction, the one whose text is
        // nearest: a label and the value under it read as a pair (a card's
        // "Orders" over its count, not a tab's "Orders" over a panel's
        // title). The smaller anchor among equals.
        double best = 0;
        for (const auto& [ref, box] : ordered) {
            std::vector<ElementRef> found;
            std::vector<double> far;
            in_direction(ref, box, found, far);
            if (found.empty()) continue;
            const double nearest = *std::min_element(far.begin(), far.end());
            if (candidates.empty() || nearest < best) {
                anchor = ref;
                best = nearest;
                candidates = std::move(found);
                distances = std::move(far);
            }
        }
    }
    if (candidates.empty()) {
        Resolution r = detail::success(ResultShape::Verification, anchor, {});
        r.state.append("expected", Value(expected));
        r.state.append("actual", Value("no element " + std::string(phrase.direction) + " of '" +
                                       std::string(phrase.anchor_text) + "'"));
        return r;
    }
    detail::sort_by_keys(candidates, std::move(distances), detail::number_less);

    ElementRef nearest = candidates.front();
    std::string actual(text::strip(detail::text_at(text_elements, nearest)));
    std::string want = norm(expected), got = norm(actual);
    // Both sides must say something: an empty text is contained in every text.
    bool verified = !want.empty() && !got.empty() &&
                    (got.find(want) != std::string::npos || want.find(got) != std::string::npos);
    Resolution r = detail::success(ResultShape::Verification, nearest, std::move(candidates));
    r.verified = verified;
    r.state.append("expected", Value(expected));
    r.state.append("actual", Value(std::move(actual)));
    return r;
}

Resolution DOMStrategy::resolve_extract_spatial_text(std::string_view target,
                                                     const RecordSet& text_elements,
                                                     const RecordSet& dom_elements) const {
    Resolution inner = resolve_verify_spatial_text(target, "", text_elements, dom_elements);
    Resolution r = detail::failure(ResultShape::Extraction);
    if (!inner.resolved || !inner.element) return r;
    ElementRef element = *inner.element;
    const RecordSet& records = element.source == Source::Dom ? dom_elements : text_elements;
    r.resolved = true;
    r.element = element;
    r.extracted = std::string(text::strip(detail::text_at(records, element)));
    r.candidates = std::move(inner.candidates);
    return r;
}

}  // namespace tarnwick::textfinder
