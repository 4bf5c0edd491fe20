#include "tarnwick/core/text.hpp"

#include <unicode/uchar.h>

#include <cstdio>

namespace tarnwick::text {

namespace {

// A major version of 0 means no cap, and beyond_cap then lets every character through to ICU.
UVersionInfo g_unicode_cap = {0, 0, 0, 0};

// True when `c` was assigned after the capped version (so Python's older
// database does not know it).
bool beyond_cap(char32_t c) {
    // Compares the character's age by major version first, then minor; with a cap of 13.0, a
    // character aged 14.0 or 13.1 is beyond it. The remaining two version bytes are ignored.
    if (g_unicode_cap[0] == 0) return false;
    UVersionInfo age;
    u_charAge(static_cast<UChar32>(c), age);
    if (age[0] == 0 && age[1] == 0) return false;  // unassigned anyway
    if (age[0] != g_unicode_cap[0]) return age[0] > g_unicode_cap[0];
    return age[1] > g_unicode_cap[1];
}

bool is_ascii_space(unsigned char c) {
    // Python's ASCII whitespace: \t \n \v \f \r, the four information
    // separators 0x1C-0x1F, and the blank.
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
}

// A character beyond the cap counts as neither cased nor case-ignorable, which in turn affects
// lower_sigma's choice.
bool is_cased(char32_t c) { return !beyond_cap(c) && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED); }

bool is_case_ignorable(char32_t c) {
    return !beyond_cap(c) && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASE_IGNORABLE);
}

// Context rule for capital sigma, as CPython applies it in str.lower():
// final form when preceded by a cased letter and not followed by one,
// case-ignorable characters being skipped on both sides.
char32_t lower_sigma(const std::u32string& cps, std::size_t i) {
    // Walks left from i past case-ignorable characters. If only ignorables or nothing precede the
    // sigma, found stays false and the ordinary small sigma is chosen.
    std::size_t j = i;
    char32_t c = 0;
    bool found = false;
    while (j > 0) {
        c = cps[--j];
        if (!is_case_ignorable(c)) {
            found = true;
            break;
        }
    }
    // Only after a cased letter does the right side matter. There the first non-ignorable
    // character decides, and reaching the end keeps the final form: in ΟΔΟΣ the last Σ follows Ο
    // with nothing after it, so it becomes ς, while in ΣΑ nothing precedes, so it becomes σ.
    bool final_sigma = found && is_cased(c);
    if (final_sigma) {
        for (std::size_t k = i + 1; k < cps.size(); ++k) {
            if (!is_case_ignorable(cps[k])) {
                final_sigma = !is_cased(cps[k]);
                break;
            }
        }
    }
    return final_sigma ? U'\u03C2' : U'\u03C3';
}

}  // namespace

// Only major and minor are stored, each cut to eight bits; passing major 0 turns the cap off
// again.
void set_unicode_version(int major, int minor) {
    g_unicode_cap[0] = static_cast<uint8_t>(major);
    g_unicode_cap[1] = static_cast<uint8_t>(minor);
}

// Decodes the sequence starting at pos, which must be below s.size(), and moves pos past it. On a
// bad lead byte, a truncated sequence or a bad continuation byte, it returns U+FFFD and advances
// by exactly one byte, so the next call starts at the following byte.
char32_t next_code_point(std::string_view s, std::size_t& pos) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // The lead byte's top bits give the count of continuation bytes: 110xxxxx one, 1110xxxx two,
    // 11110xxx three. A stray continuation byte, or any byte from 0xF8 up, falls to the else
    // branch.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // pos + extra is the index of the last byte the sequence needs; a two-byte lead at index 4 of
    // a 5-byte string gives 5, which is not a valid index, so the sequence is cut off.
    if (pos + extra >= s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(pos + k);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return cp;
}

// One slot per byte is an upper bound, since each byte yields at most one code point.
std::u32string decode(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) out.push_back(next_code_point(utf8, pos));
    return out;
}

// Picks the byte count from the value's range: below 0x80 one byte, below 0x800 two, below 0x10000
// three, otherwise four. U+03C2, for example, becomes CF 82.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t c : cps) append_utf8(out, c);
    return out;
}

// Outside ASCII, a character is space when its bidirectional class is whitespace, paragraph
// separator or segment separator, or when its general category is Zs; U+2028, for example, has
// bidirectional class whitespace. Surrogates are never space.
bool is_space(char32_t c) {
    if (c < 0x80) return is_ascii_space(static_cast<unsigned char>(c));
    if ((c >= 0xD800 && c <= 0xDFFF) || beyond_cap(c)) return false;
    auto dir = u_charDirection(static_cast<UChar32>(c));
    if (dir == U_WHITE_SPACE_NEUTRAL || dir == U_BLOCK_SEPARATOR || dir == U_SEGMENT_SEPARATOR)
        return true;
    return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

// Outside ASCII, only the numeric types decimal and digit count, so superscript two is a digit but
// a vulgar fraction, whose numeric type is numeric, is not.
bool is_digit(char32_t c) {
    if (c < 0x80) return c >= '0' && c <= '9';
    if (beyond_cap(c)) return false;
    auto nt = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE);
    return nt == U_NT_DECIMAL || nt == U_NT_DIGIT;
}

// ASCII 0x20 to 0x7E is printable, the blank included, whereas non-ASCII Zs characters such as
// U+00A0 fall under U_SPACE_SEPARATOR and are not.
bool is_printable(char32_t c) {
    if (c < 0x80) return c >= 0x20 && c < 0x7F;
    if (beyond_cap(c)) return false;
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_UNASSIGNED:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_SPACE_SEPARATOR:
            return false;
        default:
            return true;
    }
}

bool is_word_char(char32_t c) {
    // OR-ing 0x20 maps ASCII capitals onto small letters, so one range test covers both cases.
    // Outside ASCII, only letter and number categories count, so combining marks do not.
    if (c < 0x80) return c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    if (beyond_cap(c)) return false;
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(c));
    return (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

// This is a one-to-one simple mapping, so it never yields more than one code point. Surrogates and
// capped characters come back unchanged.
char32_t lower_char(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if ((c >= 0xD800 && c <= 0xDFFF) || beyond_cap(c)) return c;
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

// Unlike lower, this applies no I-with-dot or sigma rule: each code point gets its simple lower
// case, and malformed bytes come out as U+FFFD.
std::string lower_simple(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[pos]);
        if (b < 0x80) {
            out.push_back(static_cast<char>((b >= 'A' && b <= 'Z') ? b + 32 : b));
            ++pos;
            continue;
        }
        append_utf8(out, lower_char(next_code_point(s, pos)));
    }
    return out;
}

std::string lower(std::string_view s) {
    // ASCII fast path: most page texts and attribute values are ASCII.
    bool ascii = true;
    for (char ch : s) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        std::string out(s);
        for (char& ch : out)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
        return out;
    }
    // Non-ASCII input is decoded whole so that lower_sigma can look at neighbours on both sides.
    // The 4 extra bytes are headroom for U+0130, which grows from 2 bytes to 3.
    std::u32string cps = decode(s);
    std::string out;
    out.reserve(s.size() + 4);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i];
        if (c == 0x0130) {
            // The one unconditional lower-case expansion: I with dot above
            // becomes i followed by a combining dot above.
            append_utf8(out, U'i');
            append_utf8(out, U'\u0307');
        } else if (c == 0x03A3) {
            append_utf8(out, lower_sigma(cps, i));
        } else {
            append_utf8(out, lower_char(c));
        }
    }
    return out;
}

// Returns a view into s, so the result lives only as long as the storage behind s.
std::string_view lstrip(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t next = pos;
        char32_t c = next_code_point(s, next);
        if (!is_space(c)) break;
        pos = next;
    }
    return s.substr(pos);
}

std::string_view rstrip(std::string_view s) {
    std::size_t end = s.size();
    while (end > 0) {
        // Step back to the start of the previous code point.
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        // From a lead byte found by walking back over continuation bytes, decodes forward; for a
        // trailing U+3000 (E3 80 80) the walk goes from the last byte back two bytes to E3.
        std::size_t probe = start;
        char32_t c = next_code_point(s, probe);
        if (!is_space(c)) break;
        end = start;
    }
    return s.substr(0, end);
}

std::string_view strip(std::string_view s) { return rstrip(lstrip(s)); }

// Works on bytes, not code points: chars is a set of single bytes, so strip_chars("--a-", "-")
// gives "a", but a multi-byte character in chars would strip its separate bytes.
std::string_view strip_chars(std::string_view s, std::string_view chars) {
    std::size_t b = 0, e = s.size();
    while (b < e && chars.find(s[b]) != std::string_view::npos) ++b;
    while (e > b && chars.find(s[e - 1]) != std::string_view::npos) --e;
    return s.substr(b, e - b);
}

// Like Python's argument-less str.split(): runs of spaces separate words, no empty parts are
// produced, and an empty or all-space string gives an empty vector. The parts are views into s.
std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    std::size_t word_start = std::string_view::npos;
    while (pos < s.size()) {
        std::size_t here = pos;
        char32_t c = next_code_point(s, pos);
        if (is_space(c)) {
            if (word_start != std::string_view::npos) {
                parts.push_back(s.substr(word_start, here - word_start));
                word_start = std::string_view::npos;
            }
        } else if (word_start == std::string_view::npos) {
            word_start = here;
        }
    }
    if (word_start != std::string_view::npos) parts.push_back(s.substr(word_start));
    return parts;
}

// Splits at most once: the first word after leading spaces, then the rest with its leading spaces
// stripped but its trailing spaces kept. "  click  Save it " gives "click" and "Save it ".
std::vector<std::string_view> split_once(std::string_view s) {
    std::vector<std::string_view> parts;
    std::string_view rest = lstrip(s);
    if (rest.empty()) return parts;
    std::size_t pos = 0;
    while (pos < rest.size()) {
        std::size_t here = pos;
        char32_t c = next_code_point(rest, pos);
        if (is_space(c)) {
            parts.push_back(rest.substr(0, here));
            std::string_view tail = lstrip(rest.substr(here));
            if (!tail.empty()) parts.push_back(tail);
            return parts;
        }
    }
    parts.push_back(rest);
    return parts;
}

bool has_digit(std::string_view s) {
    std::size_t pos = 0;
    while (pos < s.size())
        if (is_digit(next_code_point(s, pos))) return true;
    return false;
}

// Accepts ASCII digits only and rejects the empty string, whereas has_digit also accepts other
// Unicode digits.
bool is_ascii_digits(std::string_view s) {
    if (s.empty()) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// Counts code points by counting bytes that are not continuation bytes (10xxxxxx): C3 A9 21 counts
// 2.
std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

std::string repr(std::string_view s) {
    bool has_single = s.find('\'') != std::string_view::npos;
    bool has_double = s.find('"') != std::string_view::npos;
    char quote = (has_single && !has_double) ? '"' : '\'';
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back(quote);
    char buf[16];
    std::size_t pos = 0;
    while (pos < s.size()) {
        char32_t c = next_code_point(s, pos);
        if (c == static_cast<char32_t>(quote) || c == U'\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c == U'\t') {
            out += "\\t";
        } else if (c == U'\n') {
            out += "\\n";
        } else if (c == U'\r') {
            out += "\\r";
        } else if (is_printable(c)) {
            append_utf8(out, c);
        } else {
            // The longest form, \U and eight hex digits, needs 11 bytes with its terminator, which
            // fits in buf.
            if (c <= 0xFF)
                std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(c));
            else if (c <= 0xFFFF)
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            else
                std::snprintf(buf, sizeof buf, "\\U%08x", static_cast<unsigned>(c));
            out += buf;
        }
    }
    out.push_back(quote);
    return out;
}

std::string repr_list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += repr(items[i]);
    }
    out += "]";
    return out;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
bool ends_with(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }
bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

// An empty from would match everywhere, so the text is returned unchanged. Matches never overlap
// because the search resumes after each hit, so replacing "aa" in "aaa" happens once.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    if (from.empty()) return std::string(s);
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = s.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(s.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(s.substr(pos));
    return out;
}

// The separator goes only between parts, and an empty vector gives an empty string.
std::string join(const std::vector<std::string_view>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(sep);
        out.append(parts[i]);
    }
    return out;
}

// The same joining as the view overload, for owned strings.
std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(sep);
        out.append(parts[i]);
    }
    return out;
}

}  // namespace tarnwick::text
