/*
 * Assembles the core record shapes as Maps whose keys are appended in a fixed order, so every
 * consumer sees the same key sequence. Element descriptors, text elements, label candidates and
 * parsed instructions each have their own builder, while bounding boxes are built separately and
 * nested under their key. Some keys are written only in some cases, which shortens the key list
 * but never reorders the keys that remain.
 */
#include "tarnwick/core/schema.hpp"

namespace tarnwick::schema {

// The four values are moved in, in x, y, width, height order; nothing here checks that they are
// numbers.
Map bounding_box(Value x, Value y, Value width, Value height) {
    Map box;
    box.reserve(4);
    box.append(std::string(key::x), std::move(x));
    box.append(std::string(key::y), std::move(y));
    box.append(std::string(key::width), std::move(width));
    box.append(std::string(key::height), std::move(height));
    return box;
}

Value record(ElementDescriptor d) {
    Map m;
    m.reserve(8);
    m.append(std::string(key::tag), std::move(d.tag));
    m.append(std::string(key::text), Value(std::move(d.text)));
    m.append(std::string(key::attributes), Value(std::move(d.attributes)));
    m.append(std::string(key::bounding_box), std::move(d.bounding_box));
    m.append(std::string(key::is_visible), Value(d.is_visible));
    m.append(std::string(key::is_enabled), Value(d.is_enabled));
    // is_editable_field is written only when true, so a non-editable element gets seven keys
    // instead of eight, and the key, when present, sits between is_enabled and xpath.
    if (d.is_editable_field) m.append(std::string(key::is_editable_field), Value(true));
    m.append(std::string(key::xpath), std::move(d.xpath));
    return Value(std::move(m));
}

Value record(TextElement t) {
    Map m;
    m.reserve(8);
    m.append(std::string(key::tag), std::move(t.tag));
    m.append(std::string(key::text), Value(std::move(t.text)));
    m.append(std::string(key::has_direct_text), Value(t.has_direct_text));
    m.append(std::string(key::attributes), Value(std::move(t.attributes)));
    m.append(std::string(key::bounding_box), std::move(t.bounding_box));
    // Text elements are always written as visible and enabled, whereas the descriptor shape takes
    // both flags from its input.
    m.append(std::string(key::is_visible), Value(true));
    m.append(std::string(key::is_enabled), Value(true));
    m.append(std::string(key::xpath), std::move(t.xpath));
    return Value(std::move(m));
}

Value label_candidate(std::string text, Value box) {
    Map m;
    m.reserve(2);
    m.append(std::string(key::text), Value(std::move(text)));
    m.append(std::string(key::bounding_box), std::move(box));
    return Value(std::move(m));
}

Map parsed_instruction(std::string_view action, std::optional<std::string> target,
                       std::optional<std::string> value, bool literal_target,
                       std::optional<int> ordinal) {
    Map m;
    m.reserve(5);
    m.append(std::string(key::action), Value(action));
    // A missing target or value is written as null rather than left out, so both keys are always
    // present; ordinal appears only when given and always comes before literal_target.
    m.append(std::string(key::target), target ? Value(std::move(*target)) : Value());
    m.append(std::string(key::value), value ? Value(std::move(*value)) : Value());
    if (ordinal) m.append(std::string(key::ordinal), Value(*ordinal));
    m.append(std::string(key::literal_target), Value(literal_target));
    return m;
}

}  // namespace tarnwick::schema
