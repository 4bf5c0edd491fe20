(styleOf, textOf, rectOf, pathOf) => {
  // Elements that show a pointer cursor but are no native controls: short
  // texts (at most 60 characters) in small subtrees (at most 10
  // descendants), with an area, each path once. The caller says how the
  // style, text, rectangle and path of an element are read, so a page read
  // that caches them shares its caches with this scan.
  const MAX_TEXT = 60;
  const MAX_DESCENDANTS = 10;
  const items = [];
  const seen = new Set();
  for (const el of document.querySelectorAll('div, span, li, td')) {
    if (styleOf(el).cursor !== 'pointer') continue;
    const text = (textOf(el) || '').trim();
    if (!text || text.length > MAX_TEXT) continue;
    if (el.querySelectorAll('*').length > MAX_DESCENDANTS) continue;
    const r = rectOf(el);
    if (r.width <= 0 || r.height <= 0) continue;
    const xpath = pathOf(el);
    if (seen.has(xpath)) continue;
    seen.add(xpath);
    items.push({
      tag: el.tagName.toLowerCase(), text, xpath,
      x: Math.round(r.left), y: Math.round(r.top), w: Math.round(r.width), h: Math.round(r.height),
      cls: typeof el.className === 'string' ? el.className : '',
      aria: el.getAttribute('aria-label') || '',
    });
  }
  return items;
}
