// Finds the element that a page read described, by its element path.
//
// A path runs from the document's root element down; inside an open shadow
// root it restarts at the root's top element, so a path that does not start
// at <html> is looked up in every open shadow root. Several shadow roots can
// hold the same path (two instances of one component): the element drawn
// nearest to the box the read recorded wins. Returns null when the path no
// longer leads anywhere: the page changed and must be read again.
//
// It runs on the built-ins the page reader captured before the page's own
// scripts (window.__tarnwickBuiltins), so a page that replaced them cannot
// mislead it; without them, on the live ones.
(wanted) => {
  const B = window.__tarnwickBuiltins || {
    split: (s, sep) => s.split(sep),
    toLowerCase: s => s.toLowerCase(),
    tagName: el => el.tagName,
    firstElementChild: n => n.firstElementChild,
    nextElementSibling: el => el.nextElementSibling,
    shadowRoot: el => el.shadowRoot,
    querySelectorAll: (root, s) => root.querySelectorAll(s),
    nodeListLength: list => list.length,
    getBoundingClientRect: el => el.getBoundingClientRect(),
    rect_x: r => r.x, rect_y: r => r.y, rect_width: r => r.width, rect_height: r => r.height,
  };

  const steps = [];
  const parts = B.split(wanted.xpath, '/');
  for (let i = 0; i < parts.length; i++) {
    const step = parts[i];
    if (!step) continue;
    const open = B.split(step, '[');
    steps[steps.length] = [open[0], open.length > 1 ? +B.split(open[1], ']')[0] : 1];
  }
  if (!steps.length) return null;

  const follow = (first) => {
    let el = null;
    for (let i = 0; i < steps.length; i++) {
      const tag = steps[i][0], n = steps[i][1];
      let count = 0;
      let next = null;
      for (let c = i === 0 ? first : B.firstElementChild(el); c; c = B.nextElementSibling(c)) {
        if (B.toLowerCase(B.tagName(c)) === tag && ++count === n) { next = c; break; }
      }
      if (!next) return null;
      el = next;
    }
    return el;
  };

  if (steps[0][0] === 'html') return follow(document.documentElement);

  const found = [];
  const visit = (root) => {
    const all = B.querySelectorAll(root, '*');
    const length = B.nodeListLength(all);
    for (let i = 0; i < length; i++) {
      const sr = B.shadowRoot(all[i]);
      if (!sr) continue;
      const hit = follow(B.firstElementChild(sr));
      if (hit) found[found.length] = hit;
      visit(sr);
    }
  };
  visit(document);
  if (found.length < 2 || !wanted.box) return found[0] || null;
  const cx = wanted.box.x + wanted.box.width / 2;
  const cy = wanted.box.y + wanted.box.height / 2;
  const distance = (el) => {
    const r = B.getBoundingClientRect(el);
    const dx = B.rect_x(r) + B.rect_width(r) / 2 - cx, dy = B.rect_y(r) + B.rect_height(r) / 2 - cy;
    return dx * dx + dy * dy;
  };
  let best = found[0];
  for (let i = 1; i < found.length; i++) if (distance(found[i]) < distance(best)) best = found[i];
  return best;
}
