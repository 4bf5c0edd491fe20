/*
 * Picks which text candidates survive de-duplication. A candidate is dropped when it has no direct
 * text and a strictly smaller candidate overlaps its box and has text contained in its own.
 * read_items turns each candidate map into an Item. When every box is finite, non-negative in size
 * and under 1e12 in magnitude, a Grid buckets the boxes by cell, smallest area first, so each
 * candidate is tested only against smaller boxes that share a cell with it. Otherwise the
 * quadratic scan gives the same answer. Positions come back in ascending input order.
 */
#include "tarnwick/browser/dedup.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <string_view>

#include "tarnwick/core/access.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/core/schema.hpp"

namespace tarnwick::browser {

namespace {

// One candidate's box, area, text and direct-text flag. text is a view into the candidate Value,
// so the candidates must outlive the items.
struct Item {
    double x, y, w, h, area;
    std::string_view text;
    bool direct;
};

// Fails on the first candidate that is not a map or that lacks a map bounding_box. A missing or
// non-text text reads as empty, and a missing has_direct_text reads as false.
std::vector<Item> read_items(const std::vector<Value>& candidates) {
    std::vector<Item> items;
    items.reserve(candidates.size());
    ValueAccess access;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Value& c = candidates[i];
        if (!c.is_map()) throw TypeError("candidates[" + std::to_string(i) + "] must be a dict");
        const Value* box = c.get(key::bounding_box);
        if (!box || !box->is_map())
            throw ValueError("candidates[" + std::to_string(i) + "] has no bounding_box");
        Item it{};
        const read::Box b =
            read::numeric_box(access, box, Place("candidates", i).at(key::bounding_box));
        it.x = b.x.as_double();
        it.y = b.y.as_double();
        it.w = b.width.as_double();
        it.h = b.height.as_double();
        it.area = it.w * it.h;
        const Value* t = c.get(key::text);
        if (t && t->is_text()) it.text = t->as_text();
        const Value* d = c.get(key::has_direct_text);
        it.direct = d && d->truthy();
        items.push_back(it);
    }
    return items;
}

bool overlaps(const Item& a, const Item& b) {
    // The comparisons are strict, so boxes that only share an edge do not overlap: x 0..10 and x
    // 10..20 do not.
    return a.x < b.x + b.w && a.x + a.w > b.x && a.y < b.y + b.h && a.y + a.h > b.y;
}

bool dominates(const Item& o, const Item& e) {
    // o dominates e when o is strictly smaller, overlaps e, and its text occurs in e's text. An
    // empty text occurs in every text, so a smaller overlapping candidate with no text dominates.
    return o.area < e.area && overlaps(o, e) && e.text.find(o.text) != std::string_view::npos;
}

// Reference form, for boxes the grid cannot index (negative or non-finite).
std::vector<std::size_t> dedup_quadratic(const std::vector<Item>& items) {
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < items.size(); ++i) {
        bool dominated = false;
        // Direct-text candidates are kept without a check. Every other candidate is compared with
        // all the others, which is O(n²).
        if (!items[i].direct)
            for (std::size_t j = 0; j < items.size() && !dominated; ++j)
                dominated = j != i && dominates(items[j], items[i]);
        if (!dominated) kept.push_back(i);
    }
    return kept;
}

// Grid cells are at least this wide and high; larger when the page is so
// large that the grid would have many more cells than boxes.
constexpr double kMinCell = 128.0;
// Boxes spanning more cells than this are kept in one list checked by all.
constexpr std::int64_t kMaxCells = 64;

// Inclusive column and row bounds of the cells a box touches; count is the number of those cells.
struct CellRange {
    std::int64_t x0, x1, y0, y1;
    std::int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

// Finite coordinates, non-negative sizes and |coordinate| + size under 1e12 keep cell numbers
// within int64 and ranges never reversed.
bool indexable(const Item& it) {
    return std::isfinite(it.x) && std::isfinite(it.y) && std::isfinite(it.w) &&
           std::isfinite(it.h) && it.w >= 0 && it.h >= 0 && std::fabs(it.x) + it.w < 1e12 &&
           std::fabs(it.y) + it.h < 1e12;
}

// The boxes touching each cell of a dense grid over the page, each cell's
// list smallest area first, all lists in one array.
class Grid {
  public:
    // Cells form a compressed table: cell c's slice of entries_ runs from starts_[c] to starts_[c
    // + 1]. Filling in by_area order keeps every slice, and large_, in ascending area.
    Grid(const std::vector<Item>& items, const std::vector<std::size_t>& by_area) {
        // The grid spans the union of all boxes; with no items it is the single cell at the
        // origin.
        double left = 0, top = 0, right = 0, bottom = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            if (i == 0 || it.x < left) left = it.x;
            if (i == 0 || it.y < top) top = it.y;
            if (i == 0 || it.x + it.w > right) right = it.x + it.w;
            if (i == 0 || it.y + it.h > bottom) bottom = it.y + it.h;
        }
        left_ = left;
        top_ = top;
        // The cell side doubles from 128 until there are at most 4n + 1024 cells. For n = 100 on a
        // 1280 by 20000 page, 128 gives 11 × 157.25 ≈ 1730 > 1424. 256 gives 6 × 79.1 ≈ 475, so
        // cells are 256.
        const double limit = 4.0 * static_cast<double>(items.size()) + 1024;
        cell_ = kMinCell;
        while (((right - left) / cell_ + 1) * ((bottom - top) / cell_ + 1) > limit) cell_ *= 2;
        // floor((right - left) / cell) + 1 columns, so the far edge of the rightmost box still
        // falls in the last column.
        columns_ = static_cast<std::int64_t>((right - left) / cell_) + 1;
        const std::int64_t rows = static_cast<std::int64_t>((bottom - top) / cell_) + 1;

        starts_.assign(static_cast<std::size_t>(columns_ * rows) + 1, 0);
        auto each_cell = [&](std::size_t i, auto&& visit) {
            const CellRange r = range(items[i]);
            for (auto cy = r.y0; cy <= r.y1; ++cy)
                for (auto cx = r.x0; cx <= r.x1; ++cx)
                    visit(static_cast<std::size_t>(cy * columns_ + cx));
        };
        // The first pass counts each cell's entries into starts_[c + 1]. A box over more than 64
        // cells goes to large_ instead.
        for (std::size_t i : by_area) {
            if (range(items[i]).count() > kMaxCells) {
                large_.push_back(i);
                continue;
            }
            each_cell(i, [&](std::size_t c) { ++starts_[c + 1]; });
        }
        // Prefix sums turn the counts into offsets; filled holds each cell's next free slot for
        // the second pass.
        for (std::size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
        entries_.resize(starts_.back());
        std::vector<std::size_t> filled(starts_.begin(), starts_.end() - 1);
        for (std::size_t i : by_area)
            if (range(items[i]).count() <= kMaxCells)
                each_cell(i, [&](std::size_t c) { entries_[filled[c]++] = i; });
    }

    // Casting truncates, which floors here because offsets from left_ and top_ are never negative
    // for boxes in the grid.
    CellRange range(const Item& it) const {
        return {static_cast<std::int64_t>((it.x - left_) / cell_),
                static_cast<std::int64_t>((it.x + it.w - left_) / cell_),
                static_cast<std::int64_t>((it.y - top_) / cell_),
                static_cast<std::int64_t>((it.y + it.h - top_) / cell_)};
    }
    std::span<const std::size_t> cell(std::int64_t cx, std::int64_t cy) const {
        const auto c = static_cast<std::size_t>(cy * columns_ + cx);
        return std::span<const std::size_t>(entries_).subspan(starts_[c],
                                                              starts_[c + 1] - starts_[c]);
    }
    const std::vector<std::size_t>& large() const { return large_; }

  private:
    double left_ = 0, top_ = 0, cell_ = kMinCell;
    std::int64_t columns_ = 1;
    std::vector<std::size_t> starts_, entries_, large_;
};

}  // namespace

// Returns the input positions of the candidates to keep, in ascending order. Results match
// dedup_quadratic, with fewer comparisons.
std::vector<std::size_t> dedup_text_positions(const std::vector<Value>& candidates) {
    const std::vector<Item> items = read_items(candidates);
    if (!std::all_of(items.begin(), items.end(), indexable)) return dedup_quadratic(items);

    // Each cell lists the boxes touching it, smallest area first, so a scan
    // stops at the first box that is not smaller than the wrapper.
    std::vector<std::size_t> by_area(items.size());
    std::iota(by_area.begin(), by_area.end(), 0);
    std::stable_sort(by_area.begin(), by_area.end(),
                     [&](std::size_t a, std::size_t b) { return items[a].area < items[b].area; });
    const Grid grid(items, by_area);

    // seen[o] == e records that o was already tested against e. A box listed in several of e's
    // cells is therefore compared once. SIZE_MAX means never tested.
    std::vector<std::size_t> seen(items.size(), SIZE_MAX);
    auto dominated_in = [&](std::span<const std::size_t> list, std::size_t e) {
        for (std::size_t o : list) {
            // Lists run in ascending area, so the first box at least as large as e ends the scan,
            // since no later box can dominate. This also stops before e meets itself.
            if (items[o].area >= items[e].area) return false;
            if (seen[o] == e) continue;
            seen[o] = e;
            if (o != e && dominates(items[o], items[e])) return true;
        }
        return false;
    };

    auto dominated = [&](std::size_t e) {
        const CellRange r = grid.range(items[e]);
        // A box over more cells than there are boxes is cheaper to test
        // against every smaller box directly.
        if (r.count() > std::max<std::int64_t>(1024, 4 * static_cast<std::int64_t>(items.size())))
            return dominated_in(by_area, e);
        // Large boxes are in no cell, so they are checked separately before e's own cells.
        if (dominated_in(grid.large(), e)) return true;
        for (auto cy = r.y0; cy <= r.y1; ++cy)
            for (auto cx = r.x0; cx <= r.x1; ++cx)
                if (dominated_in(grid.cell(cx, cy), e)) return true;
        return false;
    };

    std::vector<std::size_t> kept;
    for (std::size_t e = 0; e < items.size(); ++e)
        if (items[e].direct || !dominated(e)) kept.push_back(e);
    return kept;
}

}  // namespace tarnwick::browser
