// Writing records into whatever holds them. A writer type W makes objects of
// its own kind (W::Object): core values with ValueWriter below, Python
// objects in the bindings. Code that builds a record shape writes it once,
// through a writer, and every kind of storage gets the same keys in the same
// order.
//
// A writer offers: Object map(std::size_t size_hint); put(Object& map, Key or
// string_view, Object value); list(std::size_t); append(Object& list, Object);
// and the scalars null(), boolean(b), integer(i), real(d), number(Number),
// text(string_view); symbol(string_view) is a text of a small vocabulary
// (element types, tag names), which a writer may make once and share;
// stored(origin, Number or string_view) is a value read from a record,
// handed on as the very object stored there where the writer can (see
// origin() in tarnwick/core/access.hpp).
#pragma once

#include <cstdint>
#include <string_view>

#include "tarnwick/core/number.hpp"
#include "tarnwick/core/value.hpp"

namespace tarnwick {

struct ValueWriter {
    using Object = Value;

    Object map(std::size_t size_hint) const {
        Map m;
        m.reserve(size_hint);
        return Value(std::move(m));
    }
    void put(Object& map, std::string_view key, Object value) const {
        map.as_map().append(std::string(key), std::move(value));
    }
    Object list(std::size_t size_hint) const {
        Sequence s;
        s.reserve(size_hint);
        return Value(std::move(s));
    }
    void append(Object& list, Object value) const {
        list.as_sequence().push_back(std::move(value));
    }
    Object null() const { return Value(); }
    Object boolean(bool b) const { return Value(b); }
    Object integer(std::int64_t i) const { return Value(i); }
    Object real(double d) const { return Value(d); }
    Object number(Number n) const { return n.is_integer ? Value(n.integer) : Value(n.real); }
    Object text(std::string_view s) const { return Value(s); }
    Object symbol(std::string_view s) const { return Value(s); }
    Object stored(const void*, Number n) const { return number(n); }
    Object stored(const void*, std::string_view s) const { return Value(s); }
};

// Any core value through any writer.
template <class W>
typename W::Object write_value(W& w, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return w.null();
        case Value::Kind::Bool:
            return w.boolean(v.as_bool());
        case Value::Kind::Integer:
            return w.integer(v.as_integer());
        case Value::Kind::Real:
            return w.real(v.as_real());
        case Value::Kind::Text:
            return w.text(v.as_text());
        case Value::Kind::Sequence: {
            typename W::Object out = w.list(v.as_sequence().size());
            for (const Value& item : v.as_sequence()) w.append(out, write_value(w, item));
            return out;
        }
        case Value::Kind::Map: {
            typename W::Object out = w.map(v.as_map().size());
            for (const auto& e : v.as_map())
                w.put(out, std::string_view(e.key), write_value(w, e.value));
            return out;
        }
    }
    return w.null();
}

}  // namespace tarnwick
