/*
 * Orders candidate entries around an anchor for a relation strategy and picks one by ordinal.
 * ordered() dispatches to the direction, reading-order or nearness rule, each returning a
 * filtered, stably sorted list. rank() then optionally narrows that list to the anchor's own row,
 * applies the ordinal, and trims next_to to a single entry. lies_in() reuses ordered() on one box
 * to test whether it stands in the relation.
 */
#include <algorithm>
#include <vector>

#include "tarnwick/core/direction.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/gridfinder/geometry.hpp"
#include "tarnwick/gridfinder/resolver.hpp"

namespace tarnwick::gridfinder {

namespace {

using direction::Direction;

// A sort key paired with its entry, so entries_of can sort by key and hand back the entries alone.
struct Keyed {
    Number key;
    std::size_t entry;
};

Coord coord_of(direction::Edge e) {
    switch (e) {
        case direction::Edge::left: return Coord::x;
        case direction::Edge::top: return Coord::y;
        case direction::Edge::right: return Coord::x2;
        case direction::Edge::bottom: return Coord::y2;
    }
    // Reached only for a value outside the four edges.
    return Coord::x;
}

// left ≤ right, reading the left side first so errors come in a fixed order.
bool at_most(const Entries& m, std::size_t i, Coord ci, std::size_t j, Coord cj) {
    const Number left = coordinate(m, i, ci);
    return less_equal(left, coordinate(m, j, cj));
}

// `c` lies past the anchor's edge in the direction (touching counts, no
// tolerance): its facing edge at or beyond the anchor's.
bool past_edge(const Entries& m, std::size_t a, std::size_t c, const Direction& d) {
    const Coord anchor_edge = coord_of(d.anchor_edge()), facing = coord_of(d.facing_edge());
    // Forward directions need the anchor's edge at or before the candidate's facing edge, backward
    // ones the reverse: below an anchor whose bottom is 120, a top of 120 passes and 119 does not.
    return d.forward ? at_most(m, a, anchor_edge, c, facing) : at_most(m, c, facing, a, anchor_edge);
}

// In line with the anchor across the direction, within the tolerance.
bool in_line(const Entries& m, std::size_t c, std::size_t a, const Direction& d) {
    // Across y means a horizontal direction, so the boxes must share rows; otherwise they must
    // share columns. No tolerance is passed, so the default applies.
    return d.across() == direction::Axis::y ? overlaps_vertically(m, c, a)
                                            : overlaps_horizontally(m, c, a);
}

std::vector<std::size_t> entries_of(std::vector<Keyed>& keyed, bool descending) {
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const Keyed& a, const Keyed& b) {
        // Descending swaps the arguments rather than negating the result, so the stable sort still
        // keeps input order among equal keys.
        return descending ? order(b.key, a.key) < 0 : order(a.key, b.key) < 0;
    });
    std::vector<std::size_t> out;
    out.reserve(keyed.size());
    for (const Keyed& k : keyed) out.push_back(k.entry);
    return out;
}

// The candidates past the anchor in a direction, nearest first by their
// facing edge; equal keys keep the candidates' (reading) order.
std::vector<std::size_t> in_direction(const Entries& m, std::span<const std::size_t> candidates,
                                      std::size_t a, const Direction& d) {
    std::vector<Keyed> keyed;
    for (std::size_t c : candidates)
        if (past_edge(m, a, c, d) && in_line(m, c, a, d))
            keyed.push_back({coordinate(m, c, coord_of(d.facing_edge())), c});
    // Backward directions sort descending because the nearest candidate has the largest facing
    // edge: above the anchor, a bottom at 90 is nearer than one at 40.
    return entries_of(keyed, !d.forward);
}

// "next to": on the right, in line, in reading order.
std::vector<std::size_t> by_index(const Entries& m, std::span<const std::size_t> candidates,
                                  std::size_t anchor) {
    const Direction& right = *direction::named("right");
    std::vector<Keyed> keyed;
    for (std::size_t c : candidates)
        if (in_line(m, c, anchor, right) && past_edge(m, anchor, c, right))
            keyed.push_back({m.index(c), c});
    return entries_of(keyed, false);
}

std::vector<std::size_t> near(const Entries& m, std::span<const std::size_t> candidates,
                              std::size_t anchor) {
    struct ByDistance {
        double distance;
        std::size_t entry;
    };
    std::vector<ByDistance> keyed;
    std::string_view anchor_path;
    bool anchor_path_read = false;
    for (std::size_t c : candidates) {
        double d = centre_distance(m, c, anchor);
        // The negated test also drops a NaN distance.
        if (!(d <= static_cast<double>(NEAR_MAX_PIXELS))) continue;
        // The anchor's xpath is read only once some candidate passes the distance limit.
        if (!anchor_path_read) {
            anchor_path = m.xpath(anchor);
            anchor_path_read = true;
        }
        if (dom_distance(anchor_path, m.xpath(c)) > static_cast<std::size_t>(NEAR_MAX_DOM_STEPS))
            continue;
        keyed.push_back({d, c});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const ByDistance& a, const ByDistance& b) {
        return order(a.distance, b.distance) < 0;
    });
    std::vector<std::size_t> out;
    for (const ByDistance& k : keyed) out.push_back(k.entry);
    return out;
}

std::vector<std::size_t> ordered(const Entries& m, std::span<const std::size_t> candidates,
                                 std::size_t a, std::string_view strategy) {
    if (strategy == "next_to") return by_index(m, candidates, a);
    if (strategy == "near") return near(m, candidates, a);
    if (const Direction* d = direction::named(strategy)) return in_direction(m, candidates, a, *d);
    // An unknown strategy yields no candidates rather than an error.
    return {};
}

// Relations along the anchor's row.
bool along_row(std::string_view strategy) {
    return strategy == "next_to" || strategy == "left" || strategy == "right";
}

// On the anchor's own row: sharing a line of pixels with it.
bool on_row(const Entries& m, std::size_t c, std::size_t a) {
    // Zero tolerance with strict comparisons: boxes that only touch at an edge are not on the same
    // row.
    return overlaps_vertically(m, c, a, 0);
}

}  // namespace

std::vector<std::size_t> rank(const Entries& m, std::span<const std::size_t> candidates,
                              std::size_t anchor, std::optional<std::string_view> strategy,
                              std::optional<std::int64_t> ordinal, const Options& options) {
    // Checked before the strategy, so a bad ordinal throws even when nothing would be ranked.
    if (ordinal && *ordinal < 1) throw ValueError("ordinal must be at least 1");
    if (!strategy) return {};
    std::vector<std::size_t> s = ordered(m, candidates, anchor, *strategy);
    if (options.own_row && along_row(*strategy)) {
        std::vector<std::size_t> row;
        std::copy_if(s.begin(), s.end(), std::back_inserter(row),
                     [&](std::size_t c) { return on_row(m, c, anchor); });
        // The row filter is kept only if it leaves something; otherwise the wider list stands.
        if (!row.empty()) s = std::move(row);
    }
    if (ordinal) {
        // An ordinal of 3 on two entries yields nothing; an ordinal of 2 picks position 1.
        if (static_cast<std::uint64_t>(*ordinal) > s.size()) return {};
        return {s[static_cast<std::size_t>(*ordinal - 1)]};
    }
    // "next to" means the one beside it; the other relations list them all.
    if (*strategy == "next_to" && s.size() > 1) s.erase(s.begin() + 1, s.end());
    return s;
}

bool lies_in(const Entries& m, std::size_t box, std::size_t anchor, std::string_view strategy,
             const Options& options) {
    if (strategy == "near")
        return centre_distance(m, box, anchor) <= static_cast<double>(NEAR_MAX_PIXELS);
    const std::size_t one[] = {box};
    if (ordered(m, one, anchor, strategy).empty()) return false;
    // The box must pass the relation filter, then the row rule where own_row covers this strategy.
    return !options.own_row || !along_row(strategy) || on_row(m, box, anchor);
}

}  // namespace tarnwick::gridfinder
