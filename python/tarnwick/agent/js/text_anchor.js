// The element that shows `wanted` (lower-cased) as its text, for a label
// the page read keeps no text element for (a <dt>, a <strong>, a
// <caption>): visible, its first line of rendered text equal to `wanted`
// or to `wanted` and a label's colon; the smallest such, as the reader's
// anchors are chosen. Null when there is none. On the captured built-ins.
(wanted) => {
  const B = window.__tarnwickBuiltins;
  const all = B.querySelectorAll(document, 'body *');
  const options = B.createObject(null);
  options.visibilityProperty = true;
  let best = null, bestArea = Infinity;
  for (let i = 0, n = B.nodeListLength(all); i < n; i++) {
    const el = all[i];
    const content = B.textContent(el);
    if (!content || B.indexOf(B.toLowerCase(content), wanted) < 0) continue;
    let text;
    try { text = B.innerText(el); } catch (e) { continue; }  // not an HTML element
    if (typeof text !== 'string') continue;
    text = B.trim(text);
    const end = B.indexOf(text, '\n');
    const first = B.toLowerCase(B.trim(end < 0 ? text : B.slice(text, 0, end)));
    if (first !== wanted && first !== wanted + ':') continue;
    if (!B.checkVisibility(el, options)) continue;
    const r = B.getBoundingClientRect(el);
    const area = B.rect_width(r) * B.rect_height(r);
    if (area > 0 && area < bestArea) { best = el; bestArea = area; }
  }
  return best;
}
