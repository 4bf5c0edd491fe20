#include "tarnwick/browser/scripts.hpp"

#include <string>
#include <vector>

#include "page_scripts.hpp"

namespace tarnwick::browser {

namespace {

std::string joined(std::string_view separator, auto&& parts) {
    std::string s;
    for (std::string_view part : parts) {
        if (!s.empty()) s += separator;
        s += part;
    }
    return s;
}

// A JS string literal of an ASCII text without control characters.
std::string js_string(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

const std::string& interactable_selector() {
    static const std::string selector = [] {
        std::vector<std::string> parts(kNativeTags.begin(), kNativeTags.end());
        for (auto role : kAriaRoles) parts.push_back("[role=\"" + std::string(role) + "\"]");
        for (auto extra : {"img[alt]", "img[data-testid]", "[data-testid]"})
            parts.emplace_back(extra);
        return joined(", ", parts);
    }();
    return selector;
}

const std::string& text_selector() {
    static const std::string selector = joined(", ", kTextTags);
    return selector;
}

const std::string_view kTagNameJs = js::kTagName;
const std::string_view kDataAttributesJs = js::kDataAttributes;
const std::string_view kXPathJs = js::kElementPath;
const std::string_view kDirectTextJs = js::kDirectText;
const std::string_view kPrecedingSiblingTextJs = js::kPrecedingSiblingText;
const std::string_view kParentEarlierChildTextJs = js::kParentEarlierChildText;

// The clickable-container scan reading the page directly, with paths as the
// element-path function computes them.
static const std::string cursor_pointer_js =
    "() => (" + std::string(js::kClickableContainers) +
    ")(el => getComputedStyle(el), el => el.innerText, el => el.getBoundingClientRect(), " +
    std::string(js::kElementPath) + ")";
const std::string_view kCursorPointerJs = cursor_pointer_js;

const std::string& bulk_read_js() {
    static const std::string script = [] {
        std::vector<std::string> selectors{
            js_string(interactable_selector()), js_string(kCustomInputSelector),
            js_string(kLabelCandidateSelector), js_string(text_selector())};
        return "() => (" + std::string(js::kBulkRead) + ")([" + joined(", ", selectors) + "], " +
               std::string(js::kPrecedingSiblingText) + ", " +
               std::string(js::kParentEarlierChildText) + ", " +
               std::string(js::kClickableContainers) + ")";
    }();
    return script;
}

}  // namespace tarnwick::browser
