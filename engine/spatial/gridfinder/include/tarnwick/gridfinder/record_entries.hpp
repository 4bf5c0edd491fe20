// Matrix entries read where they are stored, key by key, through an access
// type (tarnwick/core/access.hpp): core values in C++ callers and tests,
// Python dicts in the binding. Resolution reads a few keys of most entries
// and the geometry of a few, so nothing is read up front.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/core/access.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/gridfinder/entries.hpp"

namespace tarnwick::gridfinder {

// The key of a coordinate and of an anchor attribute.
Key coord_key(Coord c);
Key attribute_key(AnchorAttribute a);

template <class A>
class RecordEntries : public Entries {
  public:
    using Handle = typename A::Handle;

    // Errors call the first `named` items name[i] and the ones after them by
    // `tail` ("anchor" for ranking, "a" and "b" for the geometry helpers).
    // TypeError when an item is not a map.
    RecordEntries(A access, std::vector<Handle> items, std::string_view name,
                  std::size_t named = SIZE_MAX, std::vector<std::string_view> tail = {})
        : access_(std::move(access)),
          items_(std::move(items)),
          name_(name),
          named_(named),
          tail_(std::move(tail)),
          positions_(items_.size(), nullptr),
          attributes_(items_.size(), nullptr),
          attributes_read_(items_.size(), false) {
        for (std::size_t i = 0; i < items_.size(); ++i)
            read::require_map(access_, items_[i], place(i));
    }

    Handle object(std::size_t i) const { return items_[i]; }

    // The entry's element record: ValueError when absent.
    Handle element(std::size_t i) const {
        return read::required(access_, items_[i], key::element, place(i));
    }

    std::size_t size() const override { return items_.size(); }
    std::string name(std::size_t i) const override { return place(i).str(); }

    Number index(std::size_t i) const override {
        Handle v = read::required(access_, items_[i], key::index, place(i));
        return read::number(access_, v, place(i).at(key::index));
    }
    std::string_view text(std::size_t i) const override {
        return read::text_key(access_, items_[i], key::text, place(i));
    }
    std::string_view searchable(std::size_t i) const override {
        return read::text_key(access_, items_[i], key::searchable, place(i));
    }
    std::optional<std::string_view> element_type(std::size_t i) const override {
        Handle v = access_.item(items_[i], key::element_type);
        if (!v) return std::nullopt;
        return read::text(access_, v, place(i).at(key::element_type));
    }
    bool is_anchor_only(std::size_t i) const override {
        return read::bool_key(access_, items_[i], key::is_anchor_only, place(i), false);
    }
    std::optional<Number> coordinate(std::size_t i, Coord c) const override {
        return read::optional_number_key(access_, position(i), coord_key(c),
                                         place(i).at(key::position));
    }
    std::string_view attribute(std::size_t i, AnchorAttribute a) const override {
        Handle attrs = attributes(i);
        if (!attrs) return {};
        return read::text_key(access_, attrs, attribute_key(a),
                              place(i).at(key::element).at(key::attributes));
    }
    std::string_view xpath(std::size_t i) const override {
        return read::text_key(access_, element_map(i), key::xpath, place(i).at(key::element));
    }

  private:
    Place place(std::size_t i) const {
        if (i >= named_) return Place(tail_.at(i - named_));
        return Place(name_, i);
    }

    Handle element_map(std::size_t i) const {
        Handle e = element(i);
        read::require_map(access_, e, place(i).at(key::element));
        return e;
    }

    // The position map and the element's attributes are read once per entry:
    // the anchor's geometry and every entry's anchor attributes are asked for
    // again and again.
    Handle position(std::size_t i) const {
        if (Handle cached = positions_[i]) return cached;
        Handle pos = read::required(access_, items_[i], key::position, place(i));
        read::require_map(access_, pos, place(i).at(key::position));
        return positions_[i] = pos;
    }

    Handle attributes(std::size_t i) const {
        if (!attributes_read_[i]) {
            attributes_[i] =
                read::map_key(access_, element_map(i), key::attributes, place(i).at(key::element));
            attributes_read_[i] = true;
        }
        return attributes_[i];
    }

    mutable A access_;
    std::vector<Handle> items_;
    std::string_view name_;
    std::size_t named_;
    std::vector<std::string_view> tail_;
    mutable std::vector<Handle> positions_, attributes_;
    mutable std::vector<bool> attributes_read_;
};

// Matrix entries held as core values (`entries` must outlive the view).
class ValueEntries final : public RecordEntries<ValueAccess> {
  public:
    explicit ValueEntries(const Sequence& entries, std::string_view name = "matrix")
        : RecordEntries<ValueAccess>(ValueAccess{}, handles(entries), name) {}

  private:
    static std::vector<const Value*> handles(const Sequence& entries) {
        std::vector<const Value*> out;
        out.reserve(entries.size());
        for (const Value& e : entries) out.push_back(&e);
        return out;
    }
};

}  // namespace tarnwick::gridfinder
