// Describes one element the way the page reader records an interactable
// element (without the computed label), for elements found by the
// browser's own lookups rather than by the read. On the captured built-ins.
(el) => {
  const B = window.__tarnwickBuiltins;
  const attributes = B.createObject(null);
  const named = ['id', 'name', 'type', 'placeholder', 'aria-label', 'aria-labelledby', 'title',
                 'role', 'href', 'value', 'class', 'data-testid', 'alt'];
  for (let i = 0; i < named.length; i++) {
    const value = B.getAttribute(el, named[i]);
    if (value !== null) attributes[named[i]] = value;
  }
  const all = B.attributes(el);
  const count = B.attributesLength(all);
  for (let i = 0; i < count; i++) {
    const name = B.attrName(all[i]);
    if (B.startsWith(name, 'data-')) attributes[name] = B.attrValue(all[i]);
  }
  let path = '';
  for (let node = el; node && B.nodeType(node) === 1; node = B.parentElement(node)) {
    let n = 1;
    for (let s = B.previousElementSibling(node); s; s = B.previousElementSibling(s))
      if (B.tagName(s) === B.tagName(node)) n++;
    path = '/' + B.toLowerCase(B.tagName(node)) + '[' + n + ']' + path;
  }
  let text;
  try { text = B.trim(B.innerText(el) || ''); } catch (e) { text = ''; }
  if (!text) {
    const tag = B.tagName(el);
    if (tag === 'INPUT') text = B.trim(B.inputValue(el));
    else if (tag === 'TEXTAREA') text = B.trim(B.textareaValue(el));
  }
  return { tag: B.toLowerCase(B.tagName(el)), text, attributes, xpath: path };
}
