// Which of the given elements a click at their centre would reach, for
// each [path, x, y] of the main document: false where another element is
// drawn over it (a modal's backdrop over the page behind it) or the path
// no longer leads anywhere. On the captured built-ins where they serve.
(wanted) => {
  const B = window.__tarnwickBuiltins;
  const out = [];
  for (let i = 0; i < wanted.length; i++) {
    const [path, x, y] = wanted[i];
    let el = null;
    try {
      el = document.evaluate(path, document, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
    } catch (e) { el = null; }
    const top = el ? document.elementFromPoint(x, y) : null;
    out[i] = !!(el && top && (top === el || B.contains(el, top)));
  }
  return out;
}
