// Appending the report's markup: fixed markup raw, values escaped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tarnwick/reporter/escape.hpp"

namespace tarnwick::reporter {

// Every method appends to one buffer and returns *this, so calls chain: raw adds markup unchanged,
// text HTML-escapes it, and js writes a JavaScript string literal.
class Writer {
  public:
    explicit Writer(std::size_t reserve) { out_.reserve(reserve); }

    Writer& raw(std::string_view s) {
        out_ += s;
        return *this;
    }
    Writer& text(std::string_view s) {
        append_html(out_, s);
        return *this;
    }
    Writer& number(std::size_t n) {
        out_ += std::to_string(n);
        return *this;
    }
    Writer& js(std::string_view s) {
        append_js_string(out_, s);
        return *this;
    }
    // Moves the buffer out, so later content is unspecified; call it once, after all writing.
    std::string take() { return std::move(out_); }

  private:
    std::string out_;
};

}  // namespace tarnwick::reporter
