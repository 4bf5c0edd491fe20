// For a type step, the field an element found by its name is or holds:
// the element itself when it takes text, else the one visible field inside
// it (a section a heading names, around a rich-text editor whose label
// points at a hidden input), else null. On the captured built-ins.
(el) => {
  const B = window.__tarnwickBuiltins;
  const FIELDS = 'input:not([type="hidden"]):not([type="button"]):not([type="submit"]):not([type="reset"])'
    + ':not([type="image"]):not([type="checkbox"]):not([type="radio"]):not([type="file"]), textarea, '
    + '[contenteditable]:not([contenteditable="false"]), [role="textbox"], [role="searchbox"]';
  if (B.matches(el, FIELDS)) return el;
  const visibility = B.createObject(null);
  visibility.visibilityProperty = true;
  const inside = B.querySelectorAll(el, FIELDS);
  let found = null;
  for (let i = 0, n = B.nodeListLength(inside); i < n; i++) {
    const field = inside[i];
    if (!B.checkVisibility(field, visibility)) continue;
    const parent = B.parentElement(field);
    if (parent && B.isContentEditable(parent)) continue;  // inside an editor counted already
    if (found) return null;  // several: the name says not which
    found = field;
  }
  return found;
}
