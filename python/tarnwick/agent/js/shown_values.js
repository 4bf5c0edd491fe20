// What each field of one document shows as its value, as a person reads
// it: a list's selected options (their labels, never the text of every
// option), a text field's or text area's value. Fields whose value is no
// text a person reads (hidden, password, check boxes, buttons, files,
// ranges) are left out.
//
// Answer: [path, value] per field, each root in document order (the
// document, then its open shadow roots). `path` is the element path the
// page reader records: from the root element down, restarting at a shadow
// root's top element. On the captured built-ins.
() => {
  const B = window.__tarnwickBuiltins;
  const tag = el => B.toLowerCase(B.tagName(el));
  const UNREAD = ' hidden password checkbox radio submit button reset image file range color ';

  function pathOf(el, root) {
    let path = '';
    for (let node = el; node && node !== root; node = B.parentNode(node)) {
      if (B.nodeType(node) !== 1) break;
      const t = tag(node);
      let n = 1;
      const parent = B.parentNode(node);
      for (let c = parent ? B.firstElementChild(parent) : null; c && c !== node; c = B.nextElementSibling(c))
        if (tag(c) === t) n++;
      path = '/' + t + '[' + n + ']' + path;
    }
    return path;
  }

  function shown(el) {
    const t = tag(el);
    if (t === 'select') {
      const chosen = B.selectedOptions(el);
      let text = '';
      for (let i = 0, n = B.collectionLength(chosen); i < n; i++) text += (i ? ', ' : '') + B.optionLabel(chosen[i]);
      return text;
    }
    if (t === 'textarea') return B.textareaValue(el);
    const type = B.toLowerCase(B.getAttribute(el, 'type') || 'text');
    return B.indexOf(UNREAD, ' ' + type + ' ') >= 0 ? null : B.inputValue(el);
  }

  const rows = [];
  const roots = [document];
  for (let r = 0; r < roots.length; r++) {
    const all = B.querySelectorAll(roots[r], '*');
    for (let i = 0, n = B.nodeListLength(all); i < n; i++) {
      const shadow = B.shadowRoot(all[i]);
      if (shadow) roots[roots.length] = shadow;
    }
    const fields = B.querySelectorAll(roots[r], 'select, input, textarea');
    for (let i = 0, n = B.nodeListLength(fields); i < n; i++) {
      const value = shown(fields[i]);
      if (value !== null) rows[rows.length] = [pathOf(fields[i], roots[r]), value];
    }
  }
  return rows;
}
