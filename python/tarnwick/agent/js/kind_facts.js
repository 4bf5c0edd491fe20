// What tells an element's kind: its tag and its type and role attributes.
// On the captured built-ins.
(el) => {
  const B = window.__tarnwickBuiltins;
  const attributes = B.createObject(null);
  const names = ['type', 'role'];
  for (let i = 0; i < names.length; i++) {
    const value = B.getAttribute(el, names[i]);
    if (value !== null) attributes[names[i]] = value;
  }
  return [B.toLowerCase(B.tagName(el)), attributes];
}
