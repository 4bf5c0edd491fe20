// Spatial resolution on the matrix: the anchor an anchor text names, the
// candidates in a relation to it, and the element a phrase means. Entries are
// answered by position, so a binding can hand back the caller's own records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tarnwick/core/access.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/gridfinder/entries.hpp"

namespace tarnwick::gridfinder {

// How names are read; the defaults are the plain rules below.
struct Options {
    // An anchor also names a label ending in a colon ("Total:"), and, when
    // none is found without it, the phrase's leading article is kept ("next
    // to A Wizard of Earthsea").
    bool label_anchors = false;
    // Free words narrow to entries whose own text holds them before those
    // whose searchable text (labels too) does.
    bool own_text_first = false;
    // Beside an anchor (next to, left of, right of) is on its own row: the
    // relation's tolerance reaches into the rows above and below, which in a
    // table of short rows are other rows, so the candidates that share a
    // line of pixels with the anchor are the ones meant when there are any.
    bool own_row = false;
    // The answer must bear the free words that name it ("Add to cart" in
    // "first Add to cart button"); without any that does, the phrase is
    // unresolved rather than answered by any element of the type.
    bool words_required = false;
    // A type word names the element only before the relation phrase; in the
    // anchor it is part of the anchor's name: "dropdown below Select Kernel"
    // is a dropdown below the text "Select Kernel", "input below the Search
    // button" an input.
    bool kind_before_relation = false;
};

// Exact text first, then an anchor attribute, then "text (…" and
// "text …" prefixes; interactable entries preferred; the smallest box wins.
std::optional<std::size_t> find_anchor(const Entries& m, std::string_view anchor_text,
                                       const Options& options = {});

// Every entry the anchor text names, in the order find_anchor prefers them
// (the one it returns first): the same text may stand twice on a page (a
// file's name in a list and on its tab), and only one may have what a
// relation looks for beside it.
std::vector<std::size_t> find_anchors(const Entries& m, std::string_view anchor_text,
                                      const Options& options = {});

// The `candidates` in `strategy`'s relation to `anchor`, nearest first; cut
// to the one at `ordinal` when given, and to the first for "next_to".
// ValueError when `ordinal` is below 1.
std::vector<std::size_t> rank(const Entries& m, std::span<const std::size_t> candidates,
                              std::size_t anchor, std::optional<std::string_view> strategy,
                              std::optional<std::int64_t> ordinal, const Options& options = {});

// The entry a target phrase's anchor names, found as resolve() finds it.
std::optional<std::size_t> anchor_of(const Entries& m, std::string_view target,
                                     const Options& options = {});

// Every entry a target phrase's anchor names, anchor_of's first.
std::vector<std::size_t> anchors_of(const Entries& m, std::string_view target,
                                    const Options& options = {});

// Whether entry `box` (an element found elsewhere, measured on the page)
// lies in `strategy`'s relation to `anchor` as a candidate there would; with
// `own_row`, a relation along the row holds on the anchor's own row only.
// "near" is the distance of the centres alone: a box has no place in the
// page's tree.
bool lies_in(const Entries& m, std::size_t box, std::size_t anchor, std::string_view strategy,
             const Options& options = {});

struct Resolution {
    enum class Kind { unresolved, relation, ordinal };
    Kind kind = Kind::unresolved;
    std::size_t element = 0;
    std::vector<std::size_t> candidates;
    // Relation results only.
    std::size_t anchor = 0;
    std::string anchor_text;  // the anchor entry's searchable text
    std::int64_t ordinal = 1;
    bool type_relaxed = false;
    std::optional<std::string> actual_type;

    bool resolved() const { return kind != Kind::unresolved; }
};

Resolution resolve_ordinal(const Entries& m, std::int64_t ordinal,
                           std::optional<std::string_view> type_filter,
                           std::optional<std::string_view> search_text,
                           const Options& options = {});

Resolution resolve(const Entries& m, std::string_view target, const Options& options = {});

// The ResolutionResult of a resolution: elements are entry positions (the
// binding hands back each entry's element record); relational results add
// anchor_text, ordinal, type_relaxed and actual_type.
schema::ResolutionResult result_record(const Resolution& r);

// The target phrase of a ParsedInstruction; absent reads as empty.
template <class A>
std::string_view read_target(A& a, typename A::Handle instruction) {
    const Place at("parsed_instruction");
    read::require_map(a, instruction, at);
    return read::text_key(a, instruction, key::target, at);
}

}  // namespace tarnwick::gridfinder
