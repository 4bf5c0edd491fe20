// Whether ancestors that clip their overflow cut the element's box to
// nothing: a field nobody sees, such as a code editor's input-capture
// <textarea> in a zero-height wrapper, whose page shows the text elsewhere
// and takes it key by key. On the captured built-ins.
(el) => {
  const B = window.__tarnwickBuiltins;
  const box = B.getBoundingClientRect(el);
  let left = B.rect_left(box), top = B.rect_top(box);
  let right = left + B.rect_width(box), bottom = top + B.rect_height(box);
  for (let p = B.parentElement(el); p; p = B.parentElement(p)) {
    const style = B.getComputedStyle(p);
    const clipsX = B.styleValue(style, 'overflow-x') !== 'visible';
    const clipsY = B.styleValue(style, 'overflow-y') !== 'visible';
    if (!clipsX && !clipsY) continue;
    const r = B.getBoundingClientRect(p);
    if (clipsX) {
      const pl = B.rect_left(r), pr = pl + B.rect_width(r);
      left = left > pl ? left : pl;
      right = right < pr ? right : pr;
    }
    if (clipsY) {
      const pt = B.rect_top(r), pb = pt + B.rect_height(r);
      top = top > pt ? top : pt;
      bottom = bottom < pb ? bottom : pb;
    }
    if (right <= left || bottom <= top) return true;
  }
  return false;
}
