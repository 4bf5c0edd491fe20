/*
 * Reads keys of element records with type checks, turning a wrong kind into an error that names
 * the record and the key. Every reader takes a RecordName that is used only to build that message.
 * The private wrong_kind joins the record's name, a Python-style subscript path and the Python
 * type name of the value found. An absent key and a null key read the same way, except in
 * coordinate, where the caller chooses between a default and an error.
 */
#include "records.hpp"

#include "tarnwick/core/access.hpp"
#include "tarnwick/core/errors.hpp"

namespace tarnwick::textfinder::detail {

// Formatting is left to Place, so a RecordName names a record exactly as Place names the same
// sequence and index.
std::string RecordName::str() const { return Place(sequence, index).str(); }

namespace {

// The path is appended right after the record's name, so callers pass either "" or a bracketed
// suffix.
[[noreturn]] void wrong_kind(const RecordName& name, std::string_view path, std::string_view wanted,
                             const Value& got) {
    tarnwick::wrong_kind(name.str() + std::string(path), wanted, python_type_name(got));
}

// For example, the key "id" gives "['id']", so a bad attribute reads as
// "dom_elements[3]['attributes']['id']".
std::string key_path(std::string_view key) { return "['" + std::string(key) + "']"; }

}  // namespace

const Map& record_map(const Value& record, const RecordName& name) {
    if (!record.is_map()) wrong_kind(name, "", "a dict", record);
    return record.as_map();
}

std::string_view text_key(const Map& record, std::string_view key, const RecordName& name) {
    const Value* v = record.find(key);
    if (!v || v->is_null()) return {};
    if (!v->is_text()) wrong_kind(name, key_path(key), "str or None", *v);
    return v->as_text();
}

const Map* map_key(const Map& record, std::string_view key, const RecordName& name) {
    const Value* v = record.find(key);
    if (!v || v->is_null()) return nullptr;
    if (!v->is_map()) wrong_kind(name, key_path(key), "a dict or None", *v);
    return &v->as_map();
}

std::string_view attribute_text(const Map& attributes, std::string_view key,
                                const RecordName& name) {
    return attribute_text(attributes.find(key), key, name);
}

// Both overloads end here, so an error always carries the "['attributes']" prefix, even when the
// caller looked the slot up itself.
std::string_view attribute_text(const Value* v, std::string_view key, const RecordName& name) {
    if (!v || v->is_null()) return {};
    if (!v->is_text()) wrong_kind(name, "['attributes']" + key_path(key), "str or None", *v);
    return v->as_text();
}

bool flag_key(const Map& record, std::string_view key) {
    const Value* v = record.find(key);
    // A key that is present but falsy, such as 0 or "", reads as false, the same as an absent key.
    return v && v->truthy();
}

double coordinate(const Map& box, std::string_view key, const RecordName& name,
                  const double* missing) {
    const Value* v = box.find(key);
    if (!v) {
        // Only an absent key uses `missing`; a key holding null is not a number and raises
        // TypeError below.
        if (missing) return *missing;
        throw ValueError(name.str() + "['bounding_box'] has no '" + std::string(key) + "'");
    }
    if (!v->is_number()) wrong_kind(name, "['bounding_box']" + key_path(key), "a number", *v);
    return v->as_number();
}

}  // namespace tarnwick::textfinder::detail
