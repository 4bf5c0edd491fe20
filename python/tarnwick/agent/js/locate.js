// Finds the element that a page read described, by its element path.
//
// A path runs from the document's root element down; inside an open shadow
// root it restarts at the root's top element, so a path that does not start
// at <html> is looked up in every open shadow root. Several shadow roots can
// hold the same path (two instances of one component): the element drawn
// nearest to the box the read recorded wins. Returns null when the path no
// longer leads anywhere: the page changed and must be read again.
(wanted) => {
  const steps = wanted.xpath.split('/').filter(Boolean).map(step => {
    const m = /^(.+)\[(\d+)\]$/.exec(step);
    return m ? [m[1], Number(m[2])] : [step, 1];
  });
  if (!steps.length) return null;

  const follow = (first) => {
    let el = null;
    for (let i = 0; i < steps.length; i++) {
      const [tag, n] = steps[i];
      let count = 0;
      let next = null;
      for (let c = i === 0 ? first : el.firstElementChild; c; c = c.nextElementSibling) {
        if (c.tagName.toLowerCase() === tag && ++count === n) { next = c; break; }
      }
      if (!next) return null;
      el = next;
    }
    return el;
  };

  if (steps[0][0] === 'html') return follow(document.documentElement);

  const found = [];
  const visit = (root) => {
    for (const el of root.querySelectorAll('*')) {
      if (!el.shadowRoot) continue;
      const hit = follow(el.shadowRoot.firstElementChild);
      if (hit) found.push(hit);
      visit(el.shadowRoot);
    }
  };
  visit(document);
  if (found.length < 2 || !wanted.box) return found[0] || null;
  const cx = wanted.box.x + wanted.box.width / 2;
  const cy = wanted.box.y + wanted.box.height / 2;
  const distance = (el) => {
    const r = el.getBoundingClientRect();
    return Math.hypot(r.x + r.width / 2 - cx, r.y + r.height / 2 - cy);
  };
  return found.reduce((best, el) => (distance(el) < distance(best) ? el : best));
}
