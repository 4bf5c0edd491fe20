/*
 * Serves the Page and Element ports from one captured Value instead of a live browser. MemoryPage
 * holds the facts behind a shared pointer, expands the tag and path tables once, and indexes the
 * queries and first maps by selector. query_all and query_one turn stored indices into
 * MemoryElements, which share those pointers because their fact slots point into that Value. Each
 * element locates its facts once, from the keyed or the packed form, and answers property calls
 * and known element scripts from them. Any fact, query or script result the capture lacks throws
 * MissingFact.
 */
#include "tarnwick/browser/memory_page.hpp"

#include "tarnwick/browser/scripts.hpp"
#include "tarnwick/core/text.hpp"

namespace tarnwick::browser {

namespace {

// Turns an absent fact into MissingFact naming it, the failure the reader treats like a failed
// browser call.
const Value& require(const Value* v, std::string_view what) {
    if (!v) throw MissingFact("page fact not captured: " + std::string(what));
    return *v;
}

// The facts of an element, in the order of the bits of the compact form's mask.
enum Fact { kVisible, kEnabled, kTag, kText, kBox, kAttributes, kXPath, kDirect, kSibling, kParent, kFactCount };
constexpr std::string_view kFactNames[kFactCount] = {"visible", "enabled", "tag",    "text",    "box",
                                                     "attributes", "xpath", "direct", "sibling", "parent"};
constexpr std::string_view kShortKeys[kFactCount] = {"v", "e", "g", "t", "b", "a", "x", "d", "s", "p"};

// Yes/no facts of a packed element ride in its mask: visible, enabled and
// direct at bits 10, 11 and 12 (-1: a fact that follows the mask).
constexpr int kValueBit[kFactCount] = {10, 11, -1, -1, -1, -1, -1, 12, -1, -1};
// Shared answers for facts carried in the mask, so a slot can point at them as it would at a
// captured value.
const Value kYes(true), kNo(false);

// The reader passes the very texts of scripts.hpp: most comparisons are
// settled by the address, without comparing long scripts byte by byte.
bool is_script(std::string_view script, std::string_view known) {
    // Falls back to comparing contents, so an equal text held elsewhere still matches.
    return (script.data() == known.data() && script.size() == known.size()) || script == known;
}

// Accepts both the full and the one-letter key; -1 marks a key naming no fact, which the
// constructor skips.
int fact_of_key(std::string_view key) {
    for (int f = 0; f < kFactCount; ++f)
        if (key == kFactNames[f] || key == kShortKeys[f]) return f;
    return -1;
}

class MemoryElement : public Element {
public:
    MemoryElement(std::shared_ptr<const Value> owner, std::shared_ptr<const MemoryPage::Tables> tables,
                  const Value& facts)
        : owner_(std::move(owner)), tables_(std::move(tables)) {
        // Every fact is located once: the reader asks for several of them.
        if (facts.is_map()) {
            // If both the long and the short key of a fact appear, the first one in the map fills
            // the slot.
            for (const auto& e : facts.as_map())
                if (int f = fact_of_key(e.key); f >= 0 && !slots_[f]) slots_[f] = &e.value;
        } else if (facts.is_sequence() && !facts.as_sequence().empty() && facts.as_sequence()[0].is_integer()) {
            const Sequence& packed = facts.as_sequence();
            const std::int64_t mask = packed[0].as_integer();
            std::size_t next = 1;
            for (int f = 0; f < kFactCount; ++f) {
                if (!(mask & (std::int64_t{1} << f))) continue;
                // Present facts with a value bit take it from the mask and consume no item; the
                // others take the next item in fact order. A present fact past the end of the list
                // stays empty.
                if (kValueBit[f] >= 0)
                    slots_[f] = mask & (std::int64_t{1} << kValueBit[f]) ? &kYes : &kNo;
                else if (next < packed.size()) slots_[f] = &packed[next++];
            }
        }
    }

    bool is_visible() override { return fact(kVisible).truthy(); }
    bool is_enabled() override { return fact(kEnabled).truthy(); }
    std::optional<std::string> inner_text() override {
        const Value& v = fact(kText);
        if (!v.is_text()) return std::nullopt;
        return v.as_text();
    }
    std::optional<std::string> attribute(std::string_view name) override {
        const Value& attributes = fact(kAttributes);
        const Value* v = attributes.get(name);
        // In the flat form the scan does not stop at a match, so the last pair with the name wins.
        // A trailing name without a value is ignored.
        if (attributes.is_sequence()) {  // name, value, name, value, …
            const Sequence& flat = attributes.as_sequence();
            for (std::size_t i = 0; i + 1 < flat.size(); i += 2)
                if (flat[i].is_text() && flat[i].as_text() == name) v = &flat[i + 1];
        }
        // A missing or non-text value reads as no attribute.
        if (!v || !v->is_text()) return std::nullopt;
        return v->as_text();
    }
    // [x, y, width, height] with whole numbers in 64ths of a pixel, or the
    // four numbers as they are and a fifth item.
    Value bounding_box() override {
        const Value& box = fact(kBox);
        if (!box.is_sequence()) return box;
        const Sequence& b = box.as_sequence();
        // Any other shape, including a map, goes back untouched.
        if (b.size() != 4 && b.size() != 5) return box;
        auto coordinate = [&](std::size_t i) {
            // Only the four-item form is scaled: [640, 128, 3200, 1280] gives x 10, y 2, width 50,
            // height 20. Non-integer items, and all items of the five-item form, pass as they are;
            // the fifth item is dropped.
            if (b.size() == 4 && b[i].is_integer())
                return Value(static_cast<double>(b[i].as_integer()) / 64);
            return b[i];
        };
        Map out;
        out.reserve(4);
        out.append("x", coordinate(0));
        out.append("y", coordinate(1));
        out.append("width", coordinate(2));
        out.append("height", coordinate(3));
        return Value(std::move(out));
    }
    Value evaluate(std::string_view script) override {
        if (is_script(script, kTagNameJs)) {
            const Value& tag = fact(kTag);
            // An integer tag indexes the tags table; any other value is the tag itself.
            if (!tag.is_integer()) return tag;
            if (tag.as_integer() < 0 || static_cast<std::size_t>(tag.as_integer()) >= tables_->tags.size())
                throw MissingFact("tag index out of range");
            return tables_->tags[tag.as_integer()];
        }
        if (is_script(script, kXPathJs)) {
            const Value& path = fact(kXPath);
            // An integer path indexes the expanded path table; any other value is returned as
            // captured.
            if (!path.is_integer()) return path;
            if (path.as_integer() < 0 || static_cast<std::size_t>(path.as_integer()) >= tables_->paths.size())
                throw MissingFact("path index out of range");
            return Value(tables_->paths[path.as_integer()]);
        }
        if (is_script(script, kDirectTextJs)) return fact(kDirect);
        if (is_script(script, kPrecedingSiblingTextJs)) return fact(kSibling);
        if (is_script(script, kParentEarlierChildTextJs)) return fact(kParent);
        // Collects the attributes whose names start with data-, from either attribute form, in
        // captured order.
        if (is_script(script, kDataAttributesJs)) {
            Map data;
            const Value& attributes = fact(kAttributes);
            if (attributes.is_map()) {
                for (const auto& e : attributes.as_map())
                    if (text::starts_with(e.key, "data-")) data.append(e.key, e.value);
            } else if (attributes.is_sequence()) {
                const Sequence& flat = attributes.as_sequence();
                for (std::size_t i = 0; i + 1 < flat.size(); i += 2)
                    if (flat[i].is_text() && text::starts_with(flat[i].as_text(), "data-"))
                        data.append(flat[i].as_text(), flat[i + 1]);
            }
            return Value(std::move(data));
        }
        // Any other script has no captured answer.
        throw MissingFact("no captured result for element script");
    }

private:
    const Value& fact(Fact f) const { return require(slots_[f], kFactNames[f]); }

    std::shared_ptr<const Value> owner_;  // keeps facts_ alive
    std::shared_ptr<const MemoryPage::Tables> tables_;
    // Pointers into owner_'s Value, or to kYes and kNo; null means the fact was not captured.
    const Value* slots_[kFactCount] = {};
};

std::vector<Value> read_tags(const Value* table) {
    std::vector<Value> tags;
    // A missing or non-list table gives no tags, so any tag index later fails as out of range.
    if (!table || !table->is_sequence()) return tags;
    tags = table->as_sequence();
    return tags;
}

// Parents always precede their children in the table.
std::string path_below(const std::vector<std::string>& paths, const Value& parent) {
    // The parent must be an entry already expanded, and a negative index means no parent, so the
    // path starts at /. Pairs [[-1, "html[1]"], [0, "body[1]"]] give /html[1] and
    // /html[1]/body[1].
    if (!parent.is_integer() || parent.as_integer() >= static_cast<std::int64_t>(paths.size()))
        throw MissingFact("malformed path entry");
    std::string path = parent.as_integer() >= 0 ? paths[parent.as_integer()] : std::string();
    path += '/';
    return path;
}

// Either [[parent, "tag[n]"], ...] or flat (back, tag index, n) triples,
// the parent being `back` entries earlier (-1 for none).
std::vector<std::string> expand_paths(const Value* table, const std::vector<Value>& tags) {
    std::vector<std::string> paths;
    if (!table || !table->is_sequence()) return paths;
    const Sequence& entries = table->as_sequence();
    // The first entry decides the form for the whole table: a list means pairs. An empty table
    // falls through to the flat form and yields no paths.
    if (!entries.empty() && entries[0].is_sequence()) {
        paths.reserve(entries.size());
        for (const auto& entry : entries) {
            const Sequence* pair = entry.is_sequence() ? &entry.as_sequence() : nullptr;
            if (!pair || pair->size() != 2 || !(*pair)[1].is_text()) throw MissingFact("malformed path entry");
            std::string path = path_below(paths, (*pair)[0]);
            path += (*pair)[1].as_text();
            paths.push_back(std::move(path));
        }
        return paths;
    }
    if (entries.size() % 3 != 0) throw MissingFact("malformed path table");
    paths.reserve(entries.size() / 3);
    for (std::size_t i = 0; i < entries.size(); i += 3) {
        const Value& tag = entries[i + 1];
        const Value& n = entries[i + 2];
        if (!tag.is_integer() || tag.as_integer() < 0 || static_cast<std::size_t>(tag.as_integer()) >= tags.size() ||
            !tags[tag.as_integer()].is_text() || !n.is_integer())
            throw MissingFact("malformed path entry");
        const Value& back = entries[i];
        const auto here = static_cast<std::int64_t>(paths.size());
        // back runs from 1 to here + 1, the largest landing on index -1, which means no parent.
        // With tags ["html", "body"], entries [1, 0, 1, 1, 1, 1] give /html[1] then
        // /html[1]/body[1].
        if (!back.is_integer() || back.as_integer() < 1 || back.as_integer() > here + 1)
            throw MissingFact("malformed path entry");
        std::string path = path_below(paths, Value(here - back.as_integer()));
        path += tags[tag.as_integer()].as_text();
        path += '[';
        path += std::to_string(n.as_integer());
        path += ']';
        paths.push_back(std::move(path));
    }
    return paths;
}

std::shared_ptr<const MemoryPage::Tables> read_tables(const Value& facts) {
    auto tables = std::make_shared<MemoryPage::Tables>();
    tables->tags = read_tags(facts.get("tags"));
    // Paths are expanded after tags because flat entries name their tag by index.
    tables->paths = expand_paths(facts.get("paths"), tables->tags);
    return tables;
}

}  // namespace

MemoryPage::MemoryPage(Value facts)
    : facts_(std::make_shared<const Value>(std::move(facts))),
      tables_(read_tables(*facts_)) {
    // Keys of queries_ and first_ are views into the facts' own map keys, valid as long as facts_
    // lives.
    for (auto [name, index] : {std::pair{"queries", &queries_}, std::pair{"first", &first_}})
        if (const Value* table = facts_->get(name); table && table->is_map())
            for (const auto& e : table->as_map()) index->emplace(e.key, &e.value);  // first wins, as find() would
}

ElementPtr MemoryPage::element(const Value& index) {
    // The elements list is looked up on the first element request, so a capture without one fails
    // only when an element is needed.
    if (!elements_) {
        const Value& elements = require(facts_->get("elements"), "elements");
        if (!elements.is_sequence()) throw MissingFact("element index out of range");
        elements_ = &elements.as_sequence();
    }
    if (!index.is_integer() || index.as_integer() < 0 || static_cast<std::size_t>(index.as_integer()) >= elements_->size())
        throw MissingFact("element index out of range");
    // Each element shares facts_ and tables_, so it stays valid after the page is gone.
    return std::make_unique<MemoryElement>(facts_, tables_, (*elements_)[index.as_integer()]);
}

std::vector<ElementPtr> MemoryPage::query_all(std::string_view selector) {
    auto found = queries_.find(selector);
    if (found == queries_.end()) throw MissingFact("query not captured: " + std::string(selector));
    const Value* hits = found->second;
    std::vector<ElementPtr> out;
    if (const Value* runs = hits->get("r")) {
        // {"r": [first, count, ...]}: runs of consecutive element numbers.
        if (!runs->is_sequence() || runs->as_sequence().size() % 2 != 0)
            throw MissingFact("query result is not a list of runs");
        const Sequence& r = runs->as_sequence();
        // Example: [3, 2, 10, 1] yields elements 3, 4 and 10. A zero count yields none, and a
        // start plus count that overflows int64 throws rather than wrapping.
        for (std::size_t i = 0; i < r.size(); i += 2) {
            if (!r[i].is_integer() || !r[i + 1].is_integer() || r[i + 1].as_integer() < 0)
                throw MissingFact("element index out of range");
            std::int64_t last = 0;
            if (__builtin_add_overflow(r[i].as_integer(), r[i + 1].as_integer(), &last))
                throw MissingFact("element index out of range");
            for (std::int64_t index = r[i].as_integer(); index < last; ++index)
                out.push_back(element(Value(index)));
        }
        return out;
    }
    if (!hits->is_sequence()) throw MissingFact("query result is not a list");
    out.reserve(hits->as_sequence().size());
    // Each index is checked by element(), so one bad index fails the whole query.
    for (const auto& index : hits->as_sequence()) out.push_back(element(index));
    return out;
}

ElementPtr MemoryPage::query_one(std::string_view selector) {
    auto found = first_.find(selector);
    if (found == first_.end()) throw MissingFact("query not captured: " + std::string(selector));
    const Value* first = found->second;
    // A captured null means the selector matched nothing, answered as a null pointer; an
    // uncaptured selector throws instead.
    if (first->is_null()) return nullptr;
    return element(*first);
}

Value MemoryPage::evaluate(std::string_view script) {
    const Value& results = require(facts_->get("evaluate"), "evaluate");
    // Every other script is answered by looking up its exact text as the key.
    if (!is_script(script, kCursorPointerJs))
        return require(results.get(script), "page script result");
    // Container rows name their element's path by its index in the table.
    Value rows = require(results.get("cursor"), "page script result");
    // rows is a copy, so expanding its paths leaves the captured facts unchanged, and every call
    // expands them afresh.
    if (rows.is_sequence())
        for (Value& row : rows.as_sequence()) {
            // Rows too short to hold a path, and paths already given as text, pass through as they
            // are.
            if (!row.is_sequence() || row.as_sequence().size() < 2) continue;
            Value& path = row.as_sequence()[1];
            if (!path.is_integer()) continue;
            if (path.as_integer() < 0 ||
                static_cast<std::size_t>(path.as_integer()) >= tables_->paths.size())
                throw MissingFact("path index out of range");
            path = Value(tables_->paths[path.as_integer()]);
        }
    return rows;
}

std::string MemoryPage::url() { return std::string(text_or(facts_->get("url"))); }

}  // namespace tarnwick::browser
