(B, el) => {
  // The text of the parent's first child before the element whose text is
  // short (under 50 characters); else null. B: the captured built-ins
  // (builtins.js).
  const { parentElement, firstElementChild, nextElementSibling, textContent, trim } = B;
  const parent = parentElement(el);
  if (!parent) return null;
  for (let child = firstElementChild(parent); child; child = nextElementSibling(child)) {
    if (child === el) break;
    const t = trim(textContent(child) || '');
    if (t && t.length < 50) return t;
  }
  return null;
}
