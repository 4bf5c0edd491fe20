// What a person clicks for an element that does not take the click
// itself:
// - a check box, radio button or switch whose own input the page hides or
//   draws over with a styled box: the box drawn over the input's centre,
//   where it lies inside the input's label or parent; for an input with no
//   box at all, its first label drawn on screen;
// - a column header that holds one link or button (the one that sorts).
// Null for anything else, and for an input that takes the click itself.
// On the captured built-ins.
(el) => {
  const B = window.__tarnwickBuiltins;
  const tag = B.toLowerCase(B.tagName(el));
  const type = B.toLowerCase(B.getAttribute(el, 'type') || '');
  const role = B.toLowerCase(B.getAttribute(el, 'role') || '');
  const ticked = (tag === 'input' && (type === 'checkbox' || type === 'radio')) ||
    role === 'switch' || role === 'checkbox' || role === 'radio';
  if (tag === 'th' || role === 'columnheader') {
    const inner = B.querySelectorAll(el, 'a[href], button');
    return B.nodeListLength(inner) === 1 ? inner[0] : null;
  }
  if (!ticked) return null;
  const drawn = node => {
    const r = B.getBoundingClientRect(node);
    return B.rect_width(r) >= 1 && B.rect_height(r) >= 1;
  };
  if (drawn(el)) {
    const r = B.getBoundingClientRect(el);
    const top = document.elementFromPoint(B.rect_x(r) + B.rect_width(r) / 2, B.rect_y(r) + B.rect_height(r) / 2);
    if (!top || top === el || B.contains(el, top)) return null;
    const around = B.closest(el, 'label') || B.parentElement(el);
    return around && B.contains(around, top) ? top : null;
  }
  const labels = el.labels || [];
  for (let i = 0; i < labels.length; i++) if (drawn(labels[i])) return labels[i];
  return null;
}
