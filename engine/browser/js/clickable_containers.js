(B, candidates, styleOf, textOf, rectOf, pathOf) => {
  // Elements that show a pointer cursor but are no native controls: short
  // texts (at most 60 characters) in small subtrees (at most 10
  // descendants), with an area, each path once. `candidates` are the
  // elements matching "div, span, li, td" in document order; the caller
  // says how the style, text, rectangle and path of an element are read, so
  // a page read that caches them shares its caches with this scan.
  // Each item is [text, path, x, y, width, height, class, aria-label], the
  // box rounded (halves up). B: the captured built-ins (builtins.js).
  const {
    styleValue, trim, namespaceURI, className, getAttribute, firstElementChild, nextElementSibling, parentElement,
    rect_left, rect_top, rect_width, rect_height, round, Set, setHas, setAdd,
  } = B;
  const MAX_TEXT = 60;
  const MAX_DESCENDANTS = 10;
  const items = [];
  const seen = new Set();
  // Whether el has more than `limit` descendant elements, counted in tree
  // order until the limit is passed.
  const moreDescendantsThan = (el, limit) => {
    let count = 0;
    for (let node = firstElementChild(el); node;) {
      if (++count > limit) return true;
      let next = firstElementChild(node);
      while (!next && node !== el) {
        next = nextElementSibling(node);
        if (!next) { node = parentElement(node); if (node === el) break; }
      }
      node = next;
    }
    return false;
  };
  for (let i = 0; i < candidates.length; i++) {
    const el = candidates[i];
    if (styleValue(styleOf(el), 'cursor') !== 'pointer') continue;
    const text = trim(textOf(el) || '');
    if (!text || text.length > MAX_TEXT) continue;
    if (moreDescendantsThan(el, MAX_DESCENDANTS)) continue;
    const r = rectOf(el);
    const width = rect_width(r), height = rect_height(r);
    if (width <= 0 || height <= 0) continue;
    const path = pathOf(el);
    if (setHas(seen, path)) continue;
    setAdd(seen, path);
    // SVG elements have no class name text.
    const cls = namespaceURI(el) === 'http://www.w3.org/1999/xhtml' ? className(el) : undefined;
    items[items.length] = [text, path, round(rect_left(r)), round(rect_top(r)), round(width), round(height),
      typeof cls === 'string' ? cls : '', getAttribute(el, 'aria-label') || ''];
  }
  return items;
}
