(B, styleOf, textOf, rectOf, pathOf) => {
  // Elements that show a pointer cursor but are no native controls: short
  // texts (at most 60 characters) in small subtrees (at most 10
  // descendants), with an area, each path once. The caller says how the
  // style, text, rectangle and path of an element are read, so a page read
  // that caches them shares its caches with this scan.
  // Each item is [text, path, x, y, width, height, class, aria-label], the
  // box rounded (halves up). B: the captured built-ins (builtins.js).
  const {
    querySelectorAll, nodeListLength, styleValue, trim, namespaceURI, className, getAttribute,
    rect_left, rect_top, rect_width, rect_height, round, Set, setHas, setAdd,
  } = B;
  const MAX_TEXT = 60;
  const MAX_DESCENDANTS = 10;
  const items = [];
  const seen = new Set();
  const candidates = querySelectorAll(document, 'div, span, li, td');
  for (let i = 0, n = nodeListLength(candidates); i < n; i++) {
    const el = candidates[i];
    if (styleValue(styleOf(el), 'cursor') !== 'pointer') continue;
    const text = trim(textOf(el) || '');
    if (!text || text.length > MAX_TEXT) continue;
    if (nodeListLength(querySelectorAll(el, '*')) > MAX_DESCENDANTS) continue;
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
