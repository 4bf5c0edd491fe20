/*
 * Turns a sequence of DOM element records and a sequence of text element records into the matrix's
 * entries. It hands build_matrix a pointer to each record, plus a lambda that copies record i of
 * either source back out.
 */
#include "tarnwick/gridmaker/records.hpp"

namespace tarnwick::gridmaker {

Sequence build_values(const Sequence& dom, const Sequence& texts) {
    auto handles = [](const Sequence& records) {
        std::vector<const Value*> out;
        out.reserve(records.size());
        for (const Value& r : records) out.push_back(&r);
        return out;
    };
    const std::vector<const Value*> dom_handles = handles(dom), text_handles = handles(texts);
    ValueAccess access;
    ValueWriter writer;
    Value matrix =
        build_matrix(access, writer, std::span<const Value* const>(dom_handles),
                     std::span<const Value* const>(text_handles),
                     [&](bool is_text, std::size_t i) { return (is_text ? texts : dom)[i]; });
    return std::move(matrix.as_sequence());
}

}  // namespace tarnwick::gridmaker
