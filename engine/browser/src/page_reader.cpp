/*
 * Reads a page's interactive elements, custom inputs, clickable containers, label candidates and
 * text elements into records. It works either through element-by-element browser calls on a live
 * Page or through a MemoryPage built from one bulk script answer. PageReader::read runs main_pass,
 * custom_inputs and cursor_pointer_elements in that order, appending to one element list. It then
 * lets assign_spatial_labels give each still-unlabelled element the text of the nearest candidate
 * above it, and reads text elements last. read_page and read_text_elements choose the path by
 * ReadMode; each path first checks that the page can answer before reading.
 */
#include "tarnwick/browser/page_reader.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "tarnwick/browser/css_escape.hpp"
#include "tarnwick/browser/dedup.hpp"
#include "tarnwick/browser/memory_page.hpp"
#include "tarnwick/browser/scripts.hpp"
#include "tarnwick/core/access.hpp"
#include "tarnwick/core/errors.hpp"
#include "tarnwick/core/schema.hpp"
#include "tarnwick/core/text.hpp"

namespace tarnwick::browser {

namespace {

// label_candidates skips a text longer than this many characters, or a box taller than
// kMaxLabelHeight.
constexpr std::size_t kMaxLabelChars = 60;
constexpr double kMaxLabelHeight = 40;
constexpr std::size_t kMaxContainerChars = 60;

// A failing browser call for one element drops that element. Abort and other
// non-std exceptions pass through.
template <class F>
void per_element(F&& body) {
    try {
        body();
    } catch (const std::exception&) {
    }
}

// A missing attribute gives an empty string; otherwise the value has text::strip applied.
std::string stripped(const std::optional<std::string>& s) {
    return s ? std::string(text::strip(*s)) : std::string();
}

// A non-text value such as null or a number gives an empty string, so a script answering with
// anything but text counts as no answer.
std::string stripped(const Value& v) {
    return v.is_text() ? std::string(text::strip(v.as_text())) : std::string();
}

// A missing key or a non-numeric entry counts as 0, so has_area rejects a box that lacks a width
// or a height.
double number_or_zero(const Value& box, std::string_view key) {
    const Value* v = box.get(key);
    return v && v->is_number() ? v->as_number() : 0.0;
}

// Boxes measured by the browser are reals, whatever the transport made of
// whole numbers.
Value measured_box(Value box) {
    // A non-map answer becomes an empty Value, which has_area and the later is_map checks reject.
    if (!box.is_map()) return Value();
    for (auto& e : box.as_map())
        if (e.value.is_integer()) e.value = Value(static_cast<double>(e.value.as_integer()));
    return box;
}

// Width and height must both be strictly positive, so a 0 by 20 box or one with a negative width
// drops the element.
bool has_area(const Value& box) {
    return box.is_map() && number_or_zero(box, key::width) > 0 &&
           number_or_zero(box, key::height) > 0;
}

// Boxes rounded in the page are whole numbers, whatever the transport made
// of them (-0 for instance).
Value whole_number(const Value* v) {
    // A missing cell reads as the integer 0.
    if (!v) return Value(0);
    // Only a finite real with no fraction and a magnitude under 9e15 is converted, e.g. 12.0 gives
    // 12 and -0.0 gives 0. Values like 12.5, NaN or one already an integer are returned unchanged.
    if (v->is_real() && std::isfinite(v->as_real()) && v->as_real() == std::floor(v->as_real()) &&
        std::fabs(v->as_real()) < 9e15)
        return Value(static_cast<std::int64_t>(v->as_real()));
    return *v;
}

// Copies each attribute named in kCapturedAttributes that the element has, in that list's order;
// absent attributes are left out rather than set to null.
Map captured_attributes(Element& el) {
    Map attrs;
    for (auto name : kCapturedAttributes)
        if (auto v = el.attribute(name)) attrs.append(std::string(name), Value(std::move(*v)));
    return attrs;
}

void add_data_attributes(Element& el, Map& attrs) {
    // Uses set rather than append, so a data attribute that is also in kCapturedAttributes takes
    // the script's value. A non-map answer adds nothing.
    Value data = el.evaluate(kDataAttributesJs);
    if (!data.is_map()) return;
    for (auto& e : data.as_map()) attrs.set(e.key, std::move(e.value));
}

// A present but empty attribute counts as absent.
bool non_empty(const std::optional<std::string>& s) { return s && !s->empty(); }

Value descriptor(Value tag, std::string text, Map attributes, Value box, bool visible, bool enabled,
                 bool editable_field, Value xpath) {
    // The arguments go into schema::ElementDescriptor in the same order, and the struct is
    // converted to a record.
    return schema::record(schema::ElementDescriptor{std::move(tag), std::move(text),
                                                    std::move(attributes), std::move(box), visible,
                                                    enabled, editable_field, std::move(xpath)});
}

}  // namespace

// Native form tags never count, whatever their classes. Any other tag counts when its class text,
// lower-cased, contains "editable" or "input" anywhere, e.g. a div with class "RichInput" or
// "inputs-wrap" qualifies.
bool is_custom_input(std::string_view tag, std::string_view classes) {
    if (tag == "input" || tag == "textarea" || tag == "select") return false;
    const std::string lowered = text::lower(classes);
    return text::contains(lowered, "editable") || text::contains(lowered, "input");
}

// Builds one descriptor per element matching the interactable selector, in query order. An element
// whose browser call throws a std::exception is dropped, and editable_field is always false here.
Sequence PageReader::main_pass() {
    Sequence out;
    for (auto& handle : page_.query_all(interactable_selector())) {
        per_element([&] {
            Element& el = *handle;
            const bool visible = el.is_visible();
            const bool enabled = el.is_enabled();
            Value tag = el.evaluate(kTagNameJs);
            std::string content = stripped(el.inner_text());
            // Falls back to the value attribute, so an input button with no inner text still gets
            // its caption.
            if (content.empty()) content = stripped(el.attribute(key::value));
            Value box = measured_box(el.bounding_box());
            // An element without positive area is dropped before the attribute and script calls
            // that follow.
            if (!has_area(box)) return;
            // An invisible element is kept only when it has a non-empty aria-label or title.
            if (!visible && !non_empty(el.attribute(key::aria_label)) &&
                !non_empty(el.attribute(key::title)))
                return;
            Map attrs = captured_attributes(el);
            add_data_attributes(el, attrs);
            Value xpath = el.evaluate(kXPathJs);
            // Only input and textarea elements get a computed_label here, and only when
            // field_label finds non-empty text.
            if (tag.is_text() && (tag.as_text() == "input" || tag.as_text() == "textarea")) {
                std::string label = field_label(el);
                if (!label.empty()) attrs.set(key::computed_label, Value(std::move(label)));
            }
            out.push_back(descriptor(std::move(tag), std::move(content), std::move(attrs),
                                     std::move(box), visible, enabled, false, std::move(xpath)));
        });
    }
    return out;
}

// Adds elements that look like inputs by their classes but are not native form tags, marked
// visible, enabled and editable_field. The taken set spans only this pass; read appends these
// records after main_pass's without comparing the two.
Sequence PageReader::custom_inputs() {
    Sequence out;
    std::unordered_set<std::string> taken;
    for (auto& handle : page_.query_all(kCustomInputSelector)) {
        per_element([&] {
            Element& el = *handle;
            Value tag = el.evaluate(kTagNameJs);
            const std::string classes = el.attribute(key::class_name).value_or("");
            // The class test runs here after the selector match, so the selector can match more
            // elements than are kept.
            if (!is_custom_input(text_or(&tag), classes)) return;
            Value box = measured_box(el.bounding_box());
            if (!has_area(box)) return;
            // Unlike main_pass, an invisible element is dropped even when it has an aria-label or
            // title.
            if (!el.is_visible()) return;
            Value xpath = el.evaluate(kXPathJs);
            // The first element with a given xpath wins; later ones are skipped before their text
            // and label are read.
            if (!taken.insert(std::string(text_or(&xpath))).second) return;
            std::string content = stripped(el.inner_text());
            std::string label = field_label(el);
            Map attrs = captured_attributes(el);
            if (!label.empty()) attrs.set(key::computed_label, Value(std::move(label)));
            out.push_back(descriptor(std::move(tag), std::move(content), std::move(attrs),
                                     std::move(box), true, true, true, std::move(xpath)));
        });
    }
    return out;
}

// Runs one page-level script that scans containers and returns rows; if that call throws a
// std::exception the pass yields nothing rather than failing the read. Each usable row becomes a
// visible, enabled button descriptor with no data attributes.
Sequence PageReader::cursor_pointer_elements() {
    Value items;
    try {
        items = page_.evaluate_json(kCursorPointerJs);
    } catch (const std::exception&) {
        return {};
    }
    Sequence out;
    if (!items.is_sequence()) return out;
    std::unordered_set<std::string> seen;
    // Rows of [text, xpath, x, y, width, height, class, aria-label].
    for (const auto& item : items.as_sequence()) {
        // A row that is not a sequence of exactly eight cells is skipped.
        if (!item.is_sequence() || item.as_sequence().size() != 8) continue;
        const Sequence& row = item.as_sequence();
        std::string xpath(text_or(&row[1]));
        // Only the first row for a given xpath is kept.
        if (!seen.insert(xpath).second) continue;
        Map attrs;
        if (auto cls = text_or(&row[6]); !cls.empty())
            attrs.append(std::string(key::class_name), Value(cls));
        if (auto aria = text_or(&row[7]); !aria.empty())
            attrs.append(std::string(key::aria_label), Value(aria));
        // No has_area check applies here, so a row with zero width or height still becomes a
        // record.
        Map box = schema::bounding_box(whole_number(&row[2]), whole_number(&row[3]),
                                       whole_number(&row[4]), whole_number(&row[5]));
        out.push_back(descriptor(Value("button"), std::string(text_or(&row[0])), std::move(attrs),
                                 Value(std::move(box)), true, true, false,
                                 Value(std::move(xpath))));
    }
    return out;
}

// Tries sources in a fixed order and returns the first non-empty stripped text. The order is
// aria-label, the element named by aria-labelledby, a label whose for matches the id, placeholder,
// title, then two page scripts for nearby text. Returns an empty string when none gives anything.
std::string PageReader::field_label(Element& el) {
    if (std::string s = stripped(el.attribute(key::aria_label)); !s.empty()) return s;

    // The declared label of another element; a failing look-up just moves on.
    auto text_of_first = [this](const std::string& selector) -> std::string {
        try {
            if (ElementPtr hit = page_.query_one(selector)) return stripped(hit->inner_text());
        } catch (const std::exception&) {
        }
        return {};
    };
    // The escaped aria-labelledby value is used whole as a single id, and only the first match's
    // text is taken.
    if (auto by = el.attribute("aria-labelledby"); non_empty(by))
        if (std::string s = text_of_first(std::string("#").append(css_escape(*by))); !s.empty())
            return s;
    // The escaped id is quoted inside the attribute selector, e.g. id name gives
    // label[for="name"].
    if (auto id = el.attribute(key::id); non_empty(id))
        if (std::string s =
                text_of_first(std::string("label[for=\"").append(css_escape(*id)).append("\"]"));
            !s.empty())
            return s;

    if (std::string s = stripped(el.attribute(key::placeholder)); !s.empty()) return s;
    if (std::string s = stripped(el.attribute(key::title)); !s.empty()) return s;

    // Each script failure is caught separately, so the second script still runs when the first
    // throws.
    for (auto script : {kPrecedingSiblingTextJs, kParentEarlierChildTextJs}) {
        try {
            if (std::string s = stripped(el.evaluate(script)); !s.empty()) return s;
        } catch (const std::exception&) {
        }
    }
    return {};
}

// Collects short visible texts with their boxes as label sources for assign_spatial_labels. Each
// distinct text is kept once, at its first match in query order, so a repeated caption labels only
// from its first position.
Sequence PageReader::label_candidates() {
    Sequence out;
    std::unordered_set<std::string> taken;
    for (auto& handle : page_.query_all(kLabelCandidateSelector)) {
        per_element([&] {
            Element& el = *handle;
            if (!el.is_visible()) return;
            std::string content = stripped(el.inner_text());
            Value box = measured_box(el.bounding_box());
            // Only a map box is required: unlike main_pass there is no area check, so a zero-size
            // box still passes.
            if (content.empty() || !box.is_map()) return;
            // E.g. a 61-character text or a box 41 high is skipped, while exactly 60 characters
            // and a height of 40 are kept.
            if (text::length(content) > kMaxLabelChars ||
                number_or_zero(box, key::height) > kMaxLabelHeight)
                return;
            if (!taken.insert(content).second) return;
            out.push_back(schema::label_candidate(std::move(content), std::move(box)));
        });
    }
    return out;
}

Sequence PageReader::text_elements() {
    Sequence candidates;
    for (auto& handle : page_.query_all(text_selector())) {
        per_element([&] {
            Element& el = *handle;
            if (!el.is_visible()) return;
            std::string content = stripped(el.inner_text());
            if (content.empty()) return;
            Value box = measured_box(el.bounding_box());
            if (!box.is_map()) return;
            Value tag = el.evaluate(kTagNameJs);
            Value xpath = el.evaluate(kXPathJs);
            Map attrs;
            for (auto name : kTextAttributes)
                if (auto v = el.attribute(name))
                    attrs.append(std::string(name), Value(std::move(*v)));
            add_data_attributes(el, attrs);
            // truthy reduces the script's answer to a bool, so an answer that is not a boolean
            // still fits the record.
            const bool direct = el.evaluate(kDirectTextJs).truthy();
            candidates.push_back(schema::record(
                schema::TextElement{std::move(tag), std::move(content), direct, std::move(attrs),
                                    std::move(box), std::move(xpath)}));
        });
    }
    Sequence kept;
    // Each returned index is moved out once, so dedup_text_positions must give distinct, in-range
    // indices; the kept records follow its order.
    for (std::size_t i : dedup_text_positions(candidates)) kept.push_back(std::move(candidates[i]));
    return kept;
}

// Labels are assigned only after all three element passes, so custom inputs and clickable
// containers get spatial labels too, while elements already holding a computed_label keep it.
PageRead PageReader::read() {
    PageRead result;
    result.elements = main_pass();
    for (auto& record : custom_inputs()) result.elements.push_back(std::move(record));
    for (auto& record : cursor_pointer_elements()) result.elements.push_back(std::move(record));
    assign_spatial_labels(result.elements, label_candidates());
    result.text_elements = text_elements();
    return result;
}

namespace {

// The script's answer holds the elements and every query it was sent; a
// page that broke the built-ins the script ran on gives something else.
bool complete(const Value& facts) {
    const Value* elements = facts.get("elements");
    const Value* queries = facts.get("queries");
    if (!elements || !elements->is_sequence() || !queries || !queries->is_map()) return false;
    // Each of the four selectors that bulk_read_js sends must appear as a key under queries; a
    // single missing key rejects the whole answer.
    for (std::string_view selector :
         {std::string_view(interactable_selector()), kCustomInputSelector, kLabelCandidateSelector,
          std::string_view(text_selector())})
        if (!queries->get(selector)) return false;
    return true;
}

// Runs the bulk script once and wraps its answer for PageReader; an incomplete answer throws
// rather than giving a short read.
MemoryPage capture(Page& page) {
    Value facts = page.evaluate_json(bulk_read_js());
    if (!complete(facts))
        throw std::runtime_error(
            "the page read script gave no usable answer: the page has replaced built-ins the "
            "script relies on; read it with the reader's init script in the browser context "
            "(pagereader.PRISTINE_INIT_SCRIPT)");
    return MemoryPage(std::move(facts));
}

}  // namespace

PageRead read_in_one_call(Page& page) {
    // Runs the same PageReader passes against the MemoryPage built from a single script call
    // instead of the live page.
    MemoryPage captured = capture(page);
    return PageReader(captured).read();
}

Sequence text_elements_in_one_call(Page& page) {
    MemoryPage captured = capture(page);
    return PageReader(captured).text_elements();
}

namespace {

// Playwright hands an element to a page function, and the answer back,
// through helpers of its own that run on the page's built-ins. A page that
// broke them (keys added to Object.prototype, the array iteration protocol
// replaced) has every element's call fail or answer wrongly, and the
// element-by-element read would come back short without a word: one call on
// the root element tells.
void check_element_calls(Page& page) {
    // A page with no :root match leaves answer empty, so the check below fails.
    ElementPtr root = page.query_one(":root");
    const Value answer = root ? root->evaluate(kElementCallCheckJs) : Value();
    const Value* element = answer.get("element");
    const Value* list = answer.get("list");
    // Passes only when element is boolean true and list is a sequence of exactly two items; any
    // other shape throws.
    if (element && element->is_bool() && element->as_bool() && list && list->is_sequence() &&
        list->as_sequence().size() == 2)
        return;
    throw std::runtime_error(
        std::string("the page has replaced built-ins that Playwright's element calls rely on (") +
        (root ? "a check on its root element answered wrongly" : "it found no root element") +
        "): an element-by-element read would lose elements; the one-call read (READ_MODE "
        "\"bulk\") may still work");
}

}  // namespace

ReadMode read_mode(std::string_view setting) {
    // Only the exact text bulk selects bulk mode; anything else, including "Bulk" or an empty
    // setting, gives handles.
    return setting == "bulk" ? ReadMode::bulk : ReadMode::handles;
}

PageRead read_page(Page& page, ReadMode mode) {
    if (mode == ReadMode::bulk) return read_in_one_call(page);
    // Checking first makes a page with broken built-ins throw instead of returning a short element
    // list.
    check_element_calls(page);
    return PageReader(page).read();
}

Sequence read_text_elements(Page& page, ReadMode mode) {
    if (mode == ReadMode::bulk) return text_elements_in_one_call(page);
    check_element_calls(page);
    return PageReader(page).text_elements();
}

// Gives each element that has a box and no computed_label the text of the nearest candidate above
// it that overlaps horizontally, written at kComputedLabelPath. Returns the labelled indices with
// their texts in element order. A malformed candidate or element throws ValueError or TypeError,
// while an element with no box or a null box is skipped.
std::vector<std::pair<std::size_t, std::string>> assign_spatial_labels(Sequence& elements,
                                                                       const Sequence& candidates) {
    ValueAccess access;
    struct Candidate {
        double x, right, bottom;
        std::string_view text;
    };
    std::vector<Candidate> cands;
    cands.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Value* box = candidates[i].get(key::bounding_box);
        // One candidate without a map box fails the whole call, before any element is looked at.
        if (!box || !box->is_map())
            throw ValueError("label_candidates[" + std::to_string(i) + "] has no bounding_box");
        const read::Box b =
            read::numeric_box(access, box, Place("label_candidates", i).at(key::bounding_box));
        const double x = b.x.as_double();
        // Stores the left edge, right edge and bottom edge, e.g. x 10, y 5, width 30, height 15
        // gives x 10, right 40, bottom 20.
        cands.push_back({x, x + b.width.as_double(), b.y.as_double() + b.height.as_double(),
                         text_or(candidates[i].get(key::text))});
    }

    // The nearest candidate above is the one with the lowest bottom edge not
    // below the element's top; among equal bottoms the earlier one wins. With
    // candidates ordered that way, the first that overlaps horizontally is
    // the answer, found without scanning the whole list for most elements.
    std::vector<std::size_t> order;
    order.reserve(cands.size());
    // Candidates with a NaN bottom are left out because NaN cannot be ordered by the comparison
    // below.
    for (std::size_t c = 0; c < cands.size(); ++c)
        if (!std::isnan(cands[c].bottom)) order.push_back(c);
    // Sorts by bottom, highest first; stable_sort keeps list order among equal bottoms, which
    // gives the earlier candidate priority.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return cands[a].bottom > cands[b].bottom;
    });

    std::vector<std::pair<std::size_t, std::string>> labelled;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        Value& element = elements[i];
        if (!element.is_map())
            throw TypeError("elements[" + std::to_string(i) + "] must be a dict");
        const Value* attrs = element.get(key::attributes);
        // An element that field_label already labelled keeps that label.
        if (attrs && !text_or(attrs->get(key::computed_label)).empty()) continue;
        const Value* box = element.get(key::bounding_box);
        if (!box || box->is_null()) continue;
        if (!box->is_map())
            throw ValueError("elements[" + std::to_string(i) + "]['bounding_box'] is not a dict");
        const Place at = Place("elements", i);
        const Place box_at = at.at(key::bounding_box);
        const double x = read::numeric_coordinate(access, box, key::x, box_at).as_double();
        const double width = read::numeric_coordinate(access, box, key::width, box_at).as_double();
        const double top = read::numeric_coordinate(access, box, key::y, box_at).as_double();
        std::string_view best_text;
        // Skips candidates whose bottom lies below the element's top. E.g. for top 100 and bottoms
        // sorted 150, 120, 100, 80, the scan starts at 100, since a bottom equal to the top counts
        // as above.
        auto from = std::partition_point(order.begin(), order.end(),
                                         [&](std::size_t c) { return cands[c].bottom > top; });
        for (auto it = from; it != order.end(); ++it) {
            const auto& c = cands[*it];
            // A distance that is not finite is never "smaller than infinity".
            if (!(top - c.bottom < std::numeric_limits<double>::infinity())) break;
            // Touching edges count as overlap: an element at x 50 with width 20 spans 50 to 70, so
            // a candidate with x 70 or right edge 50 still matches.
            if (c.x <= x + width && c.right >= x) {
                best_text = c.text;
                break;
            }
        }
        // A matching candidate with empty text counts as no label; the scan has already stopped,
        // so no later candidate is tried.
        if (best_text.empty()) continue;
        set_path(element.as_map(), schema::kComputedLabelPath, Value(best_text));
        labelled.emplace_back(i, std::string(best_text));
    }
    return labelled;
}

}  // namespace tarnwick::browser
