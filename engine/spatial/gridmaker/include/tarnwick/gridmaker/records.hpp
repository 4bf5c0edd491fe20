// The matrix over records wherever they live: ElementDescriptor and
// TextElement fields read through an access type, MatrixEntry maps written
// through a writer (tarnwick/core/access.hpp, tarnwick/core/writer.hpp).
// The binding runs these templates on Python objects; C++ callers and tests
// run the same code on core values.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/core/access.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/value.hpp"
#include "tarnwick/core/writer.hpp"
#include "tarnwick/gridmaker/matrix.hpp"

namespace tarnwick::gridmaker {

// The coordinates of a bounding box (0 where a key is absent). TypeError for
// a box that is not a map or a coordinate that is not a number.
template <class A>
void read_box(A& a, typename A::Handle box, const Place& at, ElementFields& f) {
    read::Box b = read::box(a, box, at);
    f.x = b.x;
    f.y = b.y;
    f.width = b.width;
    f.height = b.height;
    f.origins = b.origins;
}

// The fields the matrix reads: of an ElementDescriptor when `interactable`,
// else of a TextElement (tag, text, `_label` and box only). With `whole`
// false only the texts are read. TypeError, naming the place, for a record,
// `attributes` or `bounding_box` that is not a map, a text field that is not
// a text, an `is_enabled` that is not a bool, a coordinate that is not a
// number. Views stay valid as long as the access keeps them.
// A text key with the object it is stored as (null when absent).
template <class A>
std::string_view stored_text(A& a, typename A::Handle map, Key k, const Place& at,
                             const void*& origin) {
    typename A::Handle v = a.item(map, k);
    origin = v ? a.origin(v) : nullptr;
    return v ? read::text(a, v, at.at(k)) : std::string_view();
}

template <class A>
ElementFields read_element(A& a, typename A::Handle record, const Place& at, bool interactable,
                           bool whole = true) {
    read::require_map(a, record, at);
    ElementFields f;
    f.tag = stored_text(a, record, key::tag, at, f.tag_origin);
    f.text = stored_text(a, record, key::text, at, f.text_origin);
    if (typename A::Handle attrs = read::map_key(a, record, key::attributes, at)) {
        const Place in = at.at(key::attributes);
        f.label = stored_text(a, attrs, key::computed_label, in, f.label_origin);
        if (interactable) {
            f.role = read::text_key(a, attrs, key::role, in);
            f.type = read::text_key(a, attrs, key::type, in);
            f.aria_label = read::text_key(a, attrs, key::aria_label, in);
            f.placeholder = read::text_key(a, attrs, key::placeholder, in);
            f.name = read::text_key(a, attrs, key::name, in);
        }
    }
    if (!whole) return f;
    if (interactable) f.is_enabled = read::bool_key(a, record, key::is_enabled, at, true);
    // An empty box map counts as no box.
    typename A::Handle box = a.item(record, key::bounding_box);
    f.has_box = box && !a.is_null(box) && !(a.is_map(box) && a.map_size(box) == 0);
    if (f.has_box) read_box(a, box, at.at(key::bounding_box), f);
    return f;
}

// A position map; the stored corner and size are handed on as stored.
template <class W>
typename W::Object write_position(W& w, const Position& p,
                                  const std::array<const void*, 4>& origins) {
    typename W::Object m = w.map(schema::kPositionKeys.size());
    w.put(m, key::x, w.stored(origins[0], p.x));
    w.put(m, key::y, w.stored(origins[1], p.y));
    w.put(m, key::w, w.stored(origins[2], p.w));
    w.put(m, key::h, w.stored(origins[3], p.h));
    w.put(m, key::cx, w.real(p.cx));
    w.put(m, key::cy, w.real(p.cy));
    w.put(m, key::x2, w.number(p.x2));
    w.put(m, key::y2, w.number(p.y2));
    return m;
}

// One MatrixEntry, keys in record order; `element` is what the entry holds
// for its record.
template <class W>
typename W::Object write_entry(W& w, const Entry& e, const ElementFields& f,
                               typename W::Object element) {
    typename W::Object m = w.map(schema::kMatrixEntryKeys.size());
    w.put(m, key::index, w.integer(static_cast<std::int64_t>(e.index)));
    w.put(m, key::tag, w.stored(f.tag_origin, f.tag));
    w.put(m, key::element_type, w.symbol(e.element_type));
    w.put(m, key::text, w.stored(f.text_origin, f.text));
    w.put(m, key::label, w.stored(f.label_origin, f.label));
    const bool searchable_is_text = e.is_text || e.searchable == f.text;
    w.put(m, key::searchable,
          searchable_is_text ? w.stored(f.text_origin, f.text) : w.text(e.searchable));
    w.put(m, key::is_enabled, w.boolean(f.is_enabled));
    w.put(m, key::is_anchor_only, w.boolean(e.is_text));
    w.put(m, key::order_in_type, w.integer(static_cast<std::int64_t>(e.order_in_type)));
    w.put(m, key::position, write_position(w, e.position, f.origins));
    w.put(m, key::element, std::move(element));
    return m;
}

// The matrix of two sequences of record handles: read through `a`, written
// through `w`; `element(is_text, i)` is what an entry holds for record i of
// its sequence.
template <class A, class W, class Element>
typename W::Object build_matrix(A& a, W& w, std::span<const typename A::Handle> dom,
                                std::span<const typename A::Handle> texts, Element element) {
    std::vector<ElementFields> dom_fields, text_fields;
    dom_fields.reserve(dom.size());
    text_fields.reserve(texts.size());
    for (std::size_t i = 0; i < dom.size(); ++i)
        dom_fields.push_back(read_element(a, dom[i], Place("dom_elements", i), true));
    for (std::size_t i = 0; i < texts.size(); ++i)
        text_fields.push_back(read_element(a, texts[i], Place("text_elements", i), false));

    std::vector<Entry> entries = build(dom_fields, text_fields);
    typename W::Object out = w.list(entries.size());
    for (const Entry& e : entries) {
        const ElementFields& f = e.is_text ? text_fields[e.source] : dom_fields[e.source];
        w.append(out, write_entry(w, e, f, element(e.is_text, e.source)));
    }
    return out;
}

// The matrix as core values; `element` values are copies of the input
// records, since values cannot share.
Sequence build_values(const Sequence& dom, const Sequence& texts);

}  // namespace tarnwick::gridmaker
