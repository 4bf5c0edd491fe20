"""Resolution checked against small plain-Python models of the rules, on
generated pages where ties, hidden elements, shared texts and boxes on the
edges of an anchor's extent are common."""

from hypothesis import given, settings, strategies as st

from tarnwick.engine.strategies import textfinder as tf
from tarnwick.engine.strategies.textfinder import DOMStrategy


def _ids(records):
    return [id(r) for r in records]


def model_element_action(instruction, dom, texts):
    action, target = instruction.get("action", ""), instruction.get("target", "")
    ordinal = instruction.get("ordinal", 1)
    eligible = tf._filter_by_action(action, dom)
    core = tf._strip_type_descriptors(target)
    label = action == "type"
    matches = [e for e in eligible if e.get("is_visible") and tf._matches_element(core, e, label)]
    if not matches:
        matches = [e for e in eligible if tf._matches_element(core, e, label)]
    if not matches and action == "extract_text" and texts:
        matches = [e for e in texts if e.get("is_visible") and tf._matches_element(core, e, False)]
    if not matches:
        return None, []
    exact = [e for e in matches if tf._exact_matches_element(core, e, label)]
    matches = exact or matches
    if ordinal > 0:
        matches.sort(key=lambda e: (e["bounding_box"]["y"], e["bounding_box"]["x"]))
    else:
        matches.sort(key=lambda e: len(e.get("text") or ""))
    index = min(ordinal - 1, len(matches) - 1)
    if index < -len(matches):
        return None, []
    return matches[index], matches


def model_spatial(target, expected, texts, dom, label_anchors=False):
    lowered = target.lower()
    for keyword, direction in (("right of", "right"), ("next to", "right"), ("left of", "left"),
                               ("below", "below"), ("under", "below"), ("above", "above")):
        if lowered.startswith(keyword + " "):
            written = anchor_text = target[len(keyword):].strip()
            for article in ("the ", "a ", "an "):
                if anchor_text.lower().startswith(article):
                    anchor_text = anchor_text[len(article):]
            break
    else:
        return None
    if not anchor_text:
        return None

    def names(text, want):  # all of it, or (label anchors) all of it before a label's colon
        return text == want or (label_anchors and text == want + ":")

    anchors, tree = [], False
    spellings = [anchor_text.lower(), written.lower()] if label_anchors else [anchor_text.lower()]
    for want in dict.fromkeys(spellings):
        placed = [e for e in texts if e.get("xpath") and e.get("bounding_box")]
        anchors = [e for e in placed if names(e.get("text", "").strip().lower().split("\n")[0].strip(), want)]
        tree = bool(anchors)
        if not anchors and dom:
            placed_dom = [e for e in dom if e.get("xpath") and e.get("bounding_box")]
            anchors = [e for e in placed_dom if names(e.get("text", "").strip().lower(), want)] or [
                e for e in placed_dom if names((e["attributes"].get("aria-label") or "").strip().lower(), want)]
        if anchors:
            break
    if not anchors:
        return "missing"
    anchor = min(anchors, key=lambda e: e["bounding_box"]["width"] * e["bounding_box"]["height"])
    b = anchor["bounding_box"]
    ax, ax2, ay, ay2 = b["x"], b["x"] + b["width"], b["y"], b["y"] + b["height"]
    acx, acy = (ax + ax2) / 2, (ay + ay2) / 2
    kept = []
    for e in texts:
        if e is anchor or e["tag"] not in tf._TEXT_ONLY_TAGS or not e.get("xpath"):
            continue
        if tree and tf._dom_distance(anchor["xpath"], e["xpath"]) > 10:
            continue
        bb = e["bounding_box"]
        cx, cy = bb["x"] + bb["width"] / 2, bb["y"] + bb["height"] / 2
        if direction in ("right", "left"):
            ok = (cx > acx if direction == "right" else cx < acx) and ay <= cy <= ay2
            distance = abs(cx - acx)
        else:
            ok = (cy > acy if direction == "below" else cy < acy) and ax <= cx <= ax2
            distance = abs(cy - acy)
        if ok:
            kept.append((distance, e))
    kept.sort(key=lambda pair: pair[0])
    return anchor, [e for _, e in kept]


coords = st.integers(0, 6).map(lambda v: v * 10)
sizes = st.integers(1, 4).map(lambda v: v * 10)
boxes = st.fixed_dictionaries({"x": coords, "y": coords, "width": sizes, "height": sizes})
words = st.sampled_from(["Total", "total", "Total:", "The total", "Total\n9", "Sub total", "9", "$9", "Go", "Go now", ""])
paths = st.lists(st.sampled_from(["a[1]", "b[1]", "b[2]"]), min_size=1, max_size=13).map(
    lambda steps: "/" + "/".join(steps))
attributes = st.dictionaries(st.sampled_from(["aria-label", "_label", "role", "class", "id"]),
                             st.sampled_from(["Total", "textbox", "go_now", "Go"]), max_size=2)


def record(tags):
    return st.fixed_dictionaries({"tag": st.sampled_from(tags), "text": words,
                                  "attributes": attributes, "bounding_box": boxes,
                                  "is_visible": st.booleans(), "xpath": paths})


dom_pages = st.lists(record(["button", "input", "a", "select"]), max_size=7)
text_pages = st.lists(record(["span", "td", "button", "div"]), max_size=7)


@settings(max_examples=400, deadline=None)
@given(st.sampled_from(["click", "type", "select", "extract_text"]),
       st.sampled_from(["Total", "go", "Go button", "total field", "9", ""]),
       st.integers(-3, 4), dom_pages, text_pages)
def test_element_actions_follow_the_model(action, target, ordinal, dom, texts):
    instruction = {"action": action, "target": target, "ordinal": ordinal}
    result = DOMStrategy().resolve(instruction, dom, texts)
    element, candidates = model_element_action(instruction, dom, texts)
    assert result["resolved"] is (element is not None)
    if element is not None:
        assert result["element"] is element
        assert _ids(result["candidates"]) == _ids(candidates)


@settings(max_examples=400, deadline=None)
@given(st.sampled_from(["below Total", "next to the total", "left of Go", "above 9",
                        "under a Total", "right of Sub total"]),
       st.sampled_from(["9", "$9", "", "Total"]), text_pages, dom_pages, st.booleans())
def test_spatial_text_follows_the_model(target, expected, texts, dom, label_anchors):
    strategy = DOMStrategy(label_anchors=label_anchors)
    result = strategy._resolve_verify_spatial_text(target, expected, texts, dom)
    model = model_spatial(target, expected, texts, dom, label_anchors)
    if model == "missing":
        assert result["resolved"] is False and "not found" in result["state"]["actual"]
        return
    anchor, kept = model
    assert result["resolved"] is True
    assert _ids(result["candidates"]) == _ids(kept)
    assert result["element"] is (kept[0] if kept else anchor)
