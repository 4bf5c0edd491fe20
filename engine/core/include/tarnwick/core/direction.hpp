// The four directions a relation looks in, and what each means on a page's
// boxes: the axis it runs along and which way, the edge of the anchor a box
// must lie past, and the box's own edge that faces the anchor. The grid
// resolver tests a box's edges, the text-beside-a-label check its centre;
// both take a direction's geometry from here. Page coordinates: x grows to
// the right, y downwards.
#pragma once

#include <string_view>

namespace tarnwick::direction {

enum class Axis { x, y };
enum class Edge { left, top, right, bottom };

struct Direction {
    std::string_view name;
    Axis along;
    bool forward;  // coordinates grow that way (right, below)

    constexpr Axis across() const { return along == Axis::x ? Axis::y : Axis::x; }

    // The anchor's edge a box lies past: the anchor's bottom for "below".
    constexpr Edge anchor_edge() const {
        if (along == Axis::x) return forward ? Edge::right : Edge::left;
        return forward ? Edge::bottom : Edge::top;
    }

    // The box's edge that faces the anchor: a box's top for "below". Boxes
    // nearer the anchor have it nearer.
    constexpr Edge facing_edge() const {
        if (along == Axis::x) return forward ? Edge::left : Edge::right;
        return forward ? Edge::top : Edge::bottom;
    }

    // Whether `value` lies further than `from` in this direction.
    template <class N>
    constexpr bool beyond(const N& from, const N& value) const {
        return forward ? from < value : value < from;
    }
};

inline constexpr Direction kDirections[] = {
    {"right", Axis::x, true},
    {"left", Axis::x, false},
    {"below", Axis::y, true},
    {"above", Axis::y, false},
};

// The direction of that name; nullptr for any other name.
constexpr const Direction* named(std::string_view name) {
    for (const Direction& d : kDirections)
        if (d.name == name) return &d;
    return nullptr;
}

// A page box as the page reader gives it.
struct Box {
    double x, y, width, height;

    constexpr double start(Axis a) const { return a == Axis::x ? x : y; }
    constexpr double size(Axis a) const { return a == Axis::x ? width : height; }
    constexpr double end(Axis a) const { return start(a) + size(a); }
    // The box's centre as the start plus half the size, which is how a
    // candidate's centre is measured; an anchor's is the middle of its edges.
    constexpr double centre(Axis a) const { return start(a) + size(a) / 2; }
    constexpr double middle(Axis a) const { return (start(a) + end(a)) / 2; }
};

}  // namespace tarnwick::direction
