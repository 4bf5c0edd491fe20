#include <vector>

#include "lowered.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/core/text.hpp"
#include "tarnwick/gridfinder/resolver.hpp"
#include "tarnwick/gridfinder/target.hpp"

namespace tarnwick::gridfinder {

namespace {

using Positions = std::vector<std::size_t>;

bool type_matches(const Entries& m, std::size_t i, std::optional<std::string_view> type_filter) {
    return !type_filter || m.element_type(i) == type_filter;
}

// The entries whose normalised searchable text contains `words` normalised;
// all of `pool` when none does, so free words narrow but never empty it.
// With own text first, entries whose own text holds the words come before
// (and instead of) those that hold them only in a label: a link's own words
// name it before a label the page reader gave it from nearby text.
Positions narrowed(const Entries& m, Positions pool, std::string_view words,
                   const Options& options) {
    const std::string needle = normalize(words);
    Positions own, hits;
    for (std::size_t i : pool) {
        if (options.own_text_first && normalize(m.text(i)).find(needle) != std::string::npos)
            own.push_back(i);
        else if (normalize(m.searchable(i)).find(needle) != std::string::npos)
            hits.push_back(i);
    }
    if (!own.empty()) return own;
    if (!hits.empty()) return hits;
    return pool;
}

// Interactable entries other than the anchor, of the wanted type.
Positions candidates(const Entries& m, std::size_t anchor,
                     std::optional<std::string_view> type_filter,
                     const std::optional<std::string>& target_text, const Options& options) {
    const Number anchor_index = m.index(anchor);
    Positions pool;
    for (std::size_t i = 0; i < m.size(); ++i)
        if (!equal(m.index(i), anchor_index) && !m.is_anchor_only(i) &&
            type_matches(m, i, type_filter))
            pool.push_back(i);
    if (target_text) return narrowed(m, std::move(pool), *target_text, options);
    return pool;
}

// The anchor text names an entry; with label anchors, failing that, the
// anchor as written, article kept.
std::optional<std::size_t> anchor_named(const Entries& m, std::string_view target,
                                        const std::string& anchor_text, const Options& options) {
    std::optional<std::size_t> anchor = find_anchor(m, anchor_text, options);
    if (!anchor && options.label_anchors) {
        const std::optional<std::string> written = written_anchor(target);
        if (written && *written != anchor_text) anchor = find_anchor(m, *written, options);
    }
    return anchor;
}

// With words required, the answer's searchable text holds the free words.
bool bears_words(const Entries& m, std::size_t answer, const std::optional<std::string>& words,
                 const Options& options) {
    if (!options.words_required || !words || words->empty()) return true;
    return normalize(m.searchable(answer)).find(normalize(*words)) != std::string::npos;
}

}  // namespace

std::optional<std::size_t> anchor_of(const Entries& m, std::string_view target,
                                     const Options& options) {
    const Target t = parse_target(target, options.kind_before_relation);
    if (!t.anchor_text || t.anchor_text->empty()) return std::nullopt;
    return anchor_named(m, target, *t.anchor_text, options);
}

std::vector<std::size_t> anchors_of(const Entries& m, std::string_view target,
                                    const Options& options) {
    const Target t = parse_target(target, options.kind_before_relation);
    if (!t.anchor_text || t.anchor_text->empty()) return {};
    const std::optional<std::size_t> first = anchor_named(m, target, *t.anchor_text, options);
    if (!first) return {};
    // The spelling that named the first names the others too.
    Positions all = find_anchors(m, *t.anchor_text, options);
    if (all.empty() || all.front() != *first) {
        const std::optional<std::string> written = written_anchor(target);
        all = find_anchors(m, written ? *written : *t.anchor_text, options);
    }
    return all;
}

Resolution resolve_ordinal(const Entries& m, std::int64_t ordinal,
                           std::optional<std::string_view> type_filter,
                           std::optional<std::string_view> search_text, const Options& options) {
    if (ordinal < 1) throw ValueError("ordinal must be at least 1");
    Positions pool;
    for (std::size_t i = 0; i < m.size(); ++i)
        if (!m.is_anchor_only(i) && type_matches(m, i, type_filter)) pool.push_back(i);

    if (search_text && !search_text->empty()) {
        // Exact texts first ("second Submit button" counts only "Submit"
        // buttons) when there are enough of them; else contained words.
        const std::string s = text::lower(*search_text);
        Positions exact;
        for (std::size_t i : pool)
            if (text::strip(detail::lower(m.text(i))) == s) exact.push_back(i);
        if (exact.size() >= static_cast<std::uint64_t>(ordinal))
            pool = std::move(exact);
        else
            pool = narrowed(m, std::move(pool), *search_text, options);
    }

    Resolution r;
    if (static_cast<std::uint64_t>(ordinal) > pool.size()) return r;
    if (search_text && !bears_words(m, pool[static_cast<std::size_t>(ordinal - 1)],
                                    std::string(*search_text), options))
        return r;
    r.kind = Resolution::Kind::ordinal;
    r.element = pool[static_cast<std::size_t>(ordinal - 1)];
    r.candidates = std::move(pool);
    return r;
}

Resolution resolve(const Entries& m, std::string_view target, const Options& options) {
    const Target t = parse_target(target, options.kind_before_relation);
    const bool has_anchor = t.anchor_text && !t.anchor_text->empty();
    if (!has_anchor && !t.ordinal) return {};
    if (!has_anchor) {
        std::optional<std::string_view> search;
        if (t.search_text) search = *t.search_text;
        return resolve_ordinal(m, *t.ordinal, t.type_filter, search, options);
    }

    std::optional<std::size_t> anchor = anchor_named(m, target, *t.anchor_text, options);
    if (!anchor) return {};
    Positions pool = candidates(m, *anchor, t.type_filter, t.target_text, options);
    // No element of the named type at all: the type is not relaxed.
    if (pool.empty()) return {};
    Positions ranked = rank(m, pool, *anchor, t.strategy, t.ordinal, options);
    bool relaxed = false;
    if (ranked.empty() && t.type_filter) {
        // Elements of the type exist but none in the relation: a "link below
        // Cart" may well be a button there.
        pool = candidates(m, *anchor, std::nullopt, t.target_text, options);
        ranked = rank(m, pool, *anchor, t.strategy, t.ordinal, options);
        relaxed = true;
    }
    if (ranked.empty() || !bears_words(m, ranked.front(), t.target_text, options)) return {};

    Resolution r;
    r.kind = Resolution::Kind::relation;
    r.element = ranked.front();
    r.anchor = *anchor;
    r.anchor_text = std::string(m.searchable(*anchor));
    r.ordinal = t.ordinal.value_or(1);
    r.type_relaxed = relaxed;
    if (relaxed) {
        if (auto type = m.element_type(r.element)) r.actual_type = std::string(*type);
    } else if (t.type_filter) {
        r.actual_type = std::string(*t.type_filter);
    }
    r.candidates = std::move(ranked);
    return r;
}

schema::ResolutionResult result_record(const Resolution& r) {
    schema::ResolutionResult out;
    if (!r.resolved()) return out;
    out.resolved = true;
    out.element = schema::ElementRef{0, r.element};
    if (r.kind == Resolution::Kind::relation) {
        out.details.append(std::string(key::anchor_text), Value(r.anchor_text));
        out.details.append(std::string(key::ordinal), Value(r.ordinal));
        out.details.append(std::string(key::type_relaxed), Value(r.type_relaxed));
        out.details.append(std::string(key::actual_type),
                           r.actual_type ? Value(*r.actual_type) : Value());
    }
    for (std::size_t c : r.candidates) out.candidates.push_back(schema::ElementRef{0, c});
    return out;
}

}  // namespace tarnwick::gridfinder
