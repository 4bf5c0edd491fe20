(B, el) => {
  // The nearest previous sibling's own text, or the text of its first
  // element child, when it is short (under 50 characters); else null.
  // B: the captured built-ins (builtins.js).
  const { previousElementSibling, firstChild, nextSibling, nodeType, textContent, firstElementChild, trim } = B;
  for (let s = previousElementSibling(el); s; s = previousElementSibling(s)) {
    let own = '';
    for (let n = firstChild(s); n; n = nextSibling(n)) {
      if (nodeType(n) !== 3) continue;
      const t = trim(textContent(n));
      if (t.length > 0) own = own ? own + ' ' + t : t;
    }
    if (own && own.length < 50) return own;
    const first = firstElementChild(s);
    if (first) {
      const t = trim(textContent(first) || '');
      if (t && t.length < 50) return t;
    }
  }
  return null;
}
