// Describes one element the way the page reader records an interactable
// element (without the computed label), for elements found by the
// browser's own lookups rather than by the read.
(el) => {
  const attributes = {};
  for (const name of ['id', 'name', 'type', 'placeholder', 'aria-label', 'aria-labelledby', 'title',
                      'role', 'href', 'value', 'class', 'data-testid', 'alt']) {
    const value = el.getAttribute(name);
    if (value !== null) attributes[name] = value;
  }
  for (const a of el.attributes) if (a.name.startsWith('data-')) attributes[a.name] = a.value;
  const parts = [];
  for (let node = el; node && node.nodeType === 1; node = node.parentElement) {
    let n = 1;
    for (let s = node.previousElementSibling; s; s = s.previousElementSibling) if (s.tagName === node.tagName) n++;
    parts.unshift(node.tagName.toLowerCase() + '[' + n + ']');
  }
  let text = (el.innerText || '').trim();
  if (!text && typeof el.value === 'string') text = el.value.trim();
  return { tag: el.tagName.toLowerCase(), text, attributes, xpath: '/' + parts.join('/') };
}
