#include <algorithm>

#include "tarnwick/gridmaker/matrix.hpp"

namespace tarnwick::gridmaker {

namespace {

Entry make_entry(const ElementFields& f, std::size_t source, bool is_text) {
    Entry e;
    e.is_text = is_text;
    e.source = source;
    e.position = position(f.x, f.y, f.width, f.height);
    if (is_text) {
        e.element_type = kTextType;
    } else {
        e.element_type = element_type(f);
        e.searchable = searchable(f);
    }
    return e;
}

}  // namespace

std::vector<Entry> build(std::span<const ElementFields> dom, std::span<const ElementFields> texts) {
    // Interactable records first, so that equal corners keep that order.
    struct Source {
        const ElementFields* fields;
        std::size_t at;
        bool is_text;
    };
    std::vector<Source> sources;
    std::vector<Number> ys, xs;
    sources.reserve(dom.size() + texts.size());
    ys.reserve(sources.capacity());
    xs.reserve(sources.capacity());
    for (bool is_text : {false, true})
        for (const ElementFields& f : is_text ? texts : dom)
            if (f.has_box) {
                sources.push_back(
                    {&f, static_cast<std::size_t>(&f - (is_text ? texts : dom).data()), is_text});
                ys.push_back(f.y);
                xs.push_back(f.x);
            }

    // Raw corners, no row tolerance: a top edge one pixel lower comes later
    // wherever it stands horizontally; equal corners keep input order.
    std::vector<Entry> entries;
    entries.reserve(sources.size());
    // Few distinct types: a linear table beats a hash map here.
    std::vector<std::pair<std::string_view, std::size_t>> counts;
    for (std::size_t i : reading_order(ys, xs)) {
        const Source& s = sources[i];
        Entry& e = entries.emplace_back(make_entry(*s.fields, s.at, s.is_text));
        e.index = entries.size() - 1;
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& c) { return c.first == e.element_type; });
        if (it == counts.end()) it = counts.insert(counts.end(), {e.element_type, 0});
        e.order_in_type = ++it->second;
    }
    return entries;
}

}  // namespace tarnwick::gridmaker
