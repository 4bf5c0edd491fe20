/*
 * Builds, once each, the JavaScript texts the page reader sends. These are the selector lists,
 * page functions that run a script body on one element, the clickable-container scan, the init
 * script that stores built-ins on window, and the bulk read that answers every query in one call.
 * Every script body receives the built-ins object first. It takes the object the init script
 * stored on window when present, and otherwise a fresh one made by the same built-ins function.
 */
#include "tarnwick/browser/scripts.hpp"

#include <string>
#include <vector>

#include "page_scripts.hpp"

namespace tarnwick::browser {

namespace {

// The separator goes only between parts, e.g. a, b, c with ", " gives "a, b, c"; no parts give an
// empty string.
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
    // Only the double quote and the backslash are escaped, e.g. a"b becomes "a\"b", so the text
    // passed in must contain no newlines or other control characters.
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

const std::string& interactable_selector() {
    // Built on the first call and shared after that. It lists the native tags, then one [role="…"]
    // per ARIA role, then the image and test-id extras, joined with ", ".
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

namespace {

std::string script(std::string_view text) { return std::string(text); }

// The captured built-ins, or the live ones on a page without the init script.
const std::string builtins_expression =
    "(window." + std::string(kBuiltinsProperty) + " || (" + script(js::kBuiltins) + ")())";

// A page function of the element running `body` (B, el) => … on the built-ins.
std::string on_element(std::string_view body) {
    // E.g. a body (B, el) => B.f(el) becomes el => ((B, el) => B.f(el))(<built-ins expression>,
    // el).
    return "el => (" + script(body) + ")(" + builtins_expression + ", el)";
}

// The k…Js views later in this file point into these strings, which are defined first so they are
// built before the views.
const std::string tag_name_js = on_element(js::kTagName);
const std::string data_attributes_js = on_element(js::kDataAttributes);
const std::string xpath_js = on_element(js::kElementPath);
const std::string direct_text_js = on_element(js::kDirectText);
const std::string preceding_sibling_text_js = on_element(js::kPrecedingSiblingText);
const std::string parent_earlier_child_text_js = on_element(js::kParentEarlierChildText);

// The clickable-container scan reading the page directly, with paths as the
// element-path function computes them.
const std::string cursor_pointer_js =
    "() => { const B = " + builtins_expression + "; const path = " + script(js::kElementPath) +
    "; const found = B.querySelectorAll(document, " + js_string(kContainerSelector) +
    "), candidates = []; for (let i = 0, n = B.nodeListLength(found); i < n; i++) candidates[i] = "
    "found[i]; return B.toJSONText((" +
    script(js::kClickableContainers) +
    ")(B, candidates, B.getComputedStyle, el => B.namespaceURI(el) === "
    "'http://www.w3.org/1999/xhtml' ? B.innerText(el) : undefined, B.getBoundingClientRect, "
    "el => path(B, el))); }";

}  // namespace

// Because of the early return when the property already exists, a second run in the same document
// keeps the first built-ins object.
const std::string& builtins_init_script() {
    // Defined once per document, before its scripts: non-enumerable,
    // read-only and non-configurable, so the page can neither see it in a
    // for-in nor replace it.
    static const std::string text = "(() => { const name = '" + std::string(kBuiltinsProperty) +
                                    "'; if (Object.getOwnPropertyDescriptor(window, name)) return; "
                                    "Object.defineProperty(window, name, { value: (" +
                                    script(js::kBuiltins) + ")() }); })()";
    return text;
}

// Views into the namespace-scope strings above, which live for the whole program and are never
// changed.
const std::string_view kTagNameJs = tag_name_js;
const std::string_view kDataAttributesJs = data_attributes_js;
const std::string_view kXPathJs = xpath_js;
const std::string_view kDirectTextJs = direct_text_js;
const std::string_view kPrecedingSiblingTextJs = preceding_sibling_text_js;
const std::string_view kParentEarlierChildTextJs = parent_earlier_child_text_js;
const std::string_view kCursorPointerJs = cursor_pointer_js;

// Sends the four selectors in the same order that complete checks them, then the container
// selector and the script bodies the bulk read calls in the page; the text is built once on first
// call.
const std::string& bulk_read_js() {
    static const std::string text = [] {
        std::vector<std::string> selectors{
            js_string(interactable_selector()), js_string(kCustomInputSelector),
            js_string(kLabelCandidateSelector), js_string(text_selector())};
        return "() => (" + script(js::kBulkRead) + ")(" + builtins_expression + ", [" +
               joined(", ", selectors) + "], " + js_string(kContainerSelector) + ", " +
               script(js::kEnabledState) + ", " + script(js::kPrecedingSiblingText) + ", " +
               script(js::kParentEarlierChildText) + ", " + script(js::kClickableContainers) + ")";
    }();
    return text;
}

}  // namespace tarnwick::browser
