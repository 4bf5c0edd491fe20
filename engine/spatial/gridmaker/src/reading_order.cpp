#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "tarnwick/gridmaker/matrix.hpp"

namespace tarnwick::gridmaker {

namespace {

// Below this many corners a comparison sort is as quick as the passes.
constexpr std::size_t kRadixFrom = 64;
// Whole numbers up to 2^53 are exactly doubles; beyond that the order of a
// whole and a real needs the exact comparison.
constexpr std::int64_t kExactInDouble = std::int64_t{1} << 53;

// An unsigned key in the order of order(): numbers ascending with -0 equal
// to 0, NaN after all of them and equal to itself. False when the number
// has no such key (a whole number beyond 2^53).
bool sort_key(Number n, std::uint64_t& key) {
    double d;
    if (n.is_integer) {
        if (n.integer > kExactInDouble || n.integer < -kExactInDouble) return false;
        d = static_cast<double>(n.integer);
    } else {
        d = n.real;
    }
    if (std::isnan(d)) {
        key = UINT64_MAX;
        return true;
    }
    if (d == 0) d = 0;  // -0 sorts with 0
    const auto bits = std::bit_cast<std::uint64_t>(d);
    key = bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
    return true;
}

struct Corner {
    std::uint64_t y, x;
    std::size_t at;
};

// Stable least-significant-byte-first passes over x, then y; a pass where
// every key has the same byte is skipped.
std::vector<std::size_t> radix_order(std::vector<Corner> corners) {
    constexpr int kPasses = 16;
    auto byte_of = [](const Corner& c, int pass) {
        const std::uint64_t k = pass < 8 ? c.x : c.y;
        return static_cast<std::size_t>((k >> (8 * (pass % 8))) & 0xFF);
    };
    std::vector<std::array<std::size_t, 256>> counts(kPasses);
    for (auto& c : counts) c.fill(0);
    for (const Corner& c : corners)
        for (int pass = 0; pass < kPasses; ++pass) ++counts[pass][byte_of(c, pass)];

    std::vector<Corner> other(corners.size());
    for (int pass = 0; pass < kPasses; ++pass) {
        auto& count = counts[pass];
        if (std::find(count.begin(), count.end(), corners.size()) != count.end()) continue;
        std::size_t start = 0;
        for (auto& c : count) start += std::exchange(c, start);
        for (const Corner& c : corners) other[count[byte_of(c, pass)]++] = c;
        corners.swap(other);
    }
    std::vector<std::size_t> order(corners.size());
    for (std::size_t i = 0; i < corners.size(); ++i) order[i] = corners[i].at;
    return order;
}

}  // namespace

std::vector<std::size_t> reading_order(std::span<const Number> ys, std::span<const Number> xs) {
    const std::size_t n = ys.size();
    if (n >= kRadixFrom) {
        std::vector<Corner> corners(n);
        bool keyed = true;
        for (std::size_t i = 0; i < n && keyed; ++i) {
            corners[i].at = i;
            keyed = sort_key(ys[i], corners[i].y) && sort_key(xs[i], corners[i].x);
        }
        if (keyed) return radix_order(std::move(corners));
    }
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int by_y = tarnwick::order(ys[a], ys[b]);
        return by_y != 0 ? by_y < 0 : tarnwick::order(xs[a], xs[b]) < 0;
    });
    return order;
}

}  // namespace tarnwick::gridmaker
