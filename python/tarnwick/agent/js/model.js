// What a person sees of the controls of one document: for every element the
// page reader reads (its selector, `READ`) and every further control a
// component library builds (a role the reader's selector does not name, an
// editor, a focusable element with a name), the role and the accessible name
// as the browser's accessibility tree has them.
//
// Roles: an explicit role attribute (its first token), else the element's
// implicit role. Names, in the order the accessible-name rules give them:
// aria-labelledby, aria-label, a field's labels, an image's alt, a fieldset's
// legend, the content of elements that take their name from it (text, the
// names of images and labelled children inside, CSS-generated text; never
// what is hidden or aria-hidden), then title and placeholder.
//
// Answer: one row per element, each root in document order (the document,
// then its open shadow roots): [path, role, name, record]. `path` is the
// element path the page reader records; `name` is null where it is the
// element's text as read. `record` is null for an element the reader's
// selector matches; for the others it is the element as the reader would
// describe it: [tag, text, attributes, visible, enabled, editable, x, y,
// width, height]. On the captured built-ins.
(READ) => {
  const B = window.__tarnwickBuiltins;
  const CONTROLS = READ + ', [role], [contenteditable]:not([contenteditable="false"]), [tabindex]:not([tabindex="-1"]), summary, th, dialog';
  const CAPTURED = ['id', 'name', 'type', 'placeholder', 'aria-label', 'aria-labelledby', 'title', 'role', 'href',
    'value', 'class', 'data-testid', 'alt'];
  const visibility = B.createObject(null);
  visibility.visibilityProperty = true;
  const live = window.getComputedStyle;

  const tag = el => B.toLowerCase(B.tagName(el));
  const attr = (el, name) => B.getAttribute(el, name);
  const squeeze = s => {
    let out = '', space = false;
    for (let i = 0; i < s.length; i++) {
      const c = s[i];
      if (c === ' ' || c === '\n' || c === '\t' || c === '\r' || c === '\f' || c === '\u00a0') space = true;
      else { if (space && out) out += ' '; out += c; space = false; }
    }
    return out;
  };

  // Tables as "key role key role …" texts: index loops only (a page may
  // have replaced the iteration protocol).
  const table = pairs => {
    const map = B.createObject(null);
    const words = B.split(pairs, ' ');
    for (let i = 0; i + 1 < words.length; i += 2) map[words[i] === '-' ? '' : words[i]] = words[i + 1];
    return map;
  };
  const INPUT_ROLES = table('button button submit button reset button image button checkbox checkbox ' +
    'radio radio range slider number spinbutton search searchbox email textbox tel textbox text textbox ' +
    'url textbox password textbox - textbox');
  const TAG_ROLES = table('button button textarea textbox option option h1 heading h2 heading h3 heading ' +
    'h4 heading h5 heading h6 heading dialog dialog nav navigation table table tr row ul list ol list ' +
    'hr separator progress progressbar meter meter output status fieldset group details group main main ' +
    'form form article article aside complementary');
  // The content of a name is read up to this many characters: a row or a
  // list item holding a whole section is not named by all of it.
  const CONTENT_LIMIT = 400;
  // Roles whose name comes from their content.
  const NAME_FROM_CONTENT = table('button 1 cell 1 checkbox 1 columnheader 1 gridcell 1 heading 1 link 1 menuitem 1 menuitemcheckbox 1 menuitemradio 1 option 1 radio 1 row 1 rowheader 1 switch 1 tab 1 tooltip 1 treeitem 1 listitem 1');

  function roleOf(el) {
    const explicit = attr(el, 'role');
    if (explicit) {
      const first = B.split(B.trim(B.toLowerCase(explicit)), ' ')[0];
      if (first === 'none' || first === 'presentation') return '';
      if (first) return first;
    }
    const t = tag(el);
    if (t === 'input') {
      const type = B.toLowerCase(attr(el, 'type') || '');
      const role = B.hasOwn(INPUT_ROLES, type) ? INPUT_ROLES[type] : (type === 'hidden' ? '' : 'textbox');
      return (role === 'textbox' || role === 'searchbox') && attr(el, 'list') !== null ? 'combobox' : role;
    }
    if (t === 'a' || t === 'area') return attr(el, 'href') !== null ? 'link' : '';
    if (t === 'select') return B.selectMultiple(el) || B.selectSize(el) > 1 ? 'listbox' : 'combobox';
    if (t === 'img') return attr(el, 'alt') === '' ? '' : 'img';
    if (t === 'td' || t === 'th') {
      const table = B.closest(el, 'table, [role]');
      const grid = table && (attr(table, 'role') === 'grid' || attr(table, 'role') === 'treegrid');
      if (t === 'td') return grid ? 'gridcell' : 'cell';
      return attr(el, 'scope') === 'row' ? 'rowheader' : 'columnheader';
    }
    if (t === 'li') {
      const list = B.parentElement(el);
      return list && (tag(list) === 'ul' || tag(list) === 'ol' || tag(list) === 'menu') ? 'listitem' : '';
    }
    return B.hasOwn(TAG_ROLES, t) ? TAG_ROLES[t] : '';
  }

  function hidden(el) {
    return attr(el, 'aria-hidden') === 'true' || !B.checkVisibility(el, visibility);
  }

  // Tags that run on in a line; any other element's text is a word apart.
  const INLINE = table('a 1 abbr 1 b 1 bdi 1 bdo 1 cite 1 code 1 data 1 dfn 1 em 1 i 1 kbd 1 label 1 mark 1 ' +
    'q 1 s 1 samp 1 small 1 span 1 strong 1 sub 1 sup 1 time 1 u 1 var 1');

  function generated(el, pseudo) {
    // Text a style sheet adds to an element that has none of its own (an
    // icon font's glyph).
    if (B.textContent(el)) return '';
    let content;
    try { content = live.call(window, el, pseudo).content; } catch (e) { return ''; }
    if (!content || content[0] !== '"') return '';
    return B.slice(content, 1, content.length - 1);
  }

  function byIds(el, ids) {
    const root = el.getRootNode ? el.getRootNode() : document;
    const parts = B.split(B.trim(ids), ' ');
    let text = '';
    for (let i = 0; i < parts.length; i++) {
      if (!parts[i]) continue;
      const ref = B.querySelector(root, '#' + B.cssEscape(parts[i]));
      if (ref) text += ' ' + (attr(ref, 'aria-label') || contentName(ref, true));
    }
    return squeeze(text);
  }

  function contentName(el, referenced) {
    // The text a person reads in the element, as the accessible name takes
    // it from content.
    let text = generated(el, '::before');
    for (let node = B.firstChild(el); node && text.length < CONTENT_LIMIT; node = B.nextSibling(node)) {
      const kind = B.nodeType(node);
      if (kind === 3) { text += B.data(node); continue; }
      if (kind !== 1) continue;
      if (!referenced && hidden(node)) continue;
      const child = tag(node);
      const label = attr(node, 'aria-label');
      if (label && B.trim(label)) text += ' ' + label + ' ';
      else if (child === 'img' || (child === 'input' && attr(node, 'type') === 'image')) text += ' ' + (attr(node, 'alt') || '') + ' ';
      else if (child === 'input' || child === 'textarea' || child === 'select') text += ' ' + fieldValue(node) + ' ';
      else if (child === 'svg') text += ' ' + svgTitle(node) + ' ';
      else if (child === 'br') text += ' ';
      else {
        const inner = contentName(node, referenced);
        text += B.hasOwn(INLINE, child) ? inner : ' ' + inner + ' ';
      }
    }
    return squeeze(text + generated(el, '::after'));
  }

  function svgTitle(svg) {
    const title = B.querySelector(svg, 'title');
    return title ? B.textContent(title) || '' : '';
  }

  function fieldValue(el) {
    const t = tag(el);
    if (t === 'select') {
      const chosen = B.selectedOptions(el);
      return B.collectionLength(chosen) ? B.optionLabel(chosen[0]) : '';
    }
    return t === 'textarea' ? B.textareaValue(el) : B.inputValue(el);
  }

  // label[for] of each root, by the id they name: looked up once a root.
  const labelsFor = new B.Map();
  function labelsNaming(root, id) {
    let byId = B.mapGet(labelsFor, root);
    if (byId === undefined) {
      byId = B.createObject(null);
      const all = B.querySelectorAll(root, 'label[for]');
      for (let i = 0, n = B.nodeListLength(all); i < n; i++) {
        const key = attr(all[i], 'for');
        if (!B.hasOwn(byId, key)) byId[key] = [];
        byId[key][byId[key].length] = all[i];
      }
      B.mapSet(labelsFor, root, byId);
    }
    return B.hasOwn(byId, id) ? byId[id] : [];
  }

  function labelsOf(el) {
    let text = '';
    const id = attr(el, 'id');
    const root = el.getRootNode ? el.getRootNode() : document;
    if (id) {
      const labels = labelsNaming(root, id);
      for (let i = 0; i < labels.length; i++) text += ' ' + labelText(labels[i], el);
    }
    const around = B.closest(el, 'label');
    if (around && (!id || attr(around, 'for') === null)) text += ' ' + labelText(around, el);
    return squeeze(text);
  }

  function labelText(label, field) {
    // A label's text without the field inside it.
    let text = '';
    for (let node = B.firstChild(label); node; node = B.nextSibling(node)) {
      if (node === field) continue;
      const kind = B.nodeType(node);
      if (kind === 3) text += B.data(node);
      else if (kind === 1 && !B.contains(node, field) && !hidden(node)) text += ' ' + contentName(node, false) + ' ';
      else if (kind === 1 && B.contains(node, field)) text += ' ' + labelText(node, field) + ' ';
    }
    return text;
  }

  function nameOf(el, role) {
    const ids = attr(el, 'aria-labelledby');
    if (ids) { const named = byIds(el, ids); if (named) return named; }
    const label = attr(el, 'aria-label');
    if (label && B.trim(label)) return squeeze(label);
    const t = tag(el);
    if (t === 'input') {
      const type = B.toLowerCase(attr(el, 'type') || '');
      if (type === 'button' || type === 'submit' || type === 'reset') {
        const value = attr(el, 'value');
        return value !== null ? squeeze(value) : type === 'submit' ? 'Submit' : type === 'reset' ? 'Reset' : '';
      }
      if (type === 'image') return squeeze(attr(el, 'alt') || attr(el, 'title') || 'Submit');
    }
    if (t === 'input' || t === 'select' || t === 'textarea') {
      const labels = labelsOf(el);
      if (labels) return labels;
    } else if (t === 'img') {
      const alt = attr(el, 'alt');
      if (alt) return squeeze(alt);
    } else if (t === 'fieldset' || t === 'table' || t === 'figure') {
      const caption = B.querySelector(el, t === 'fieldset' ? 'legend' : t === 'table' ? 'caption' : 'figcaption');
      if (caption) { const text = contentName(caption, false); if (text) return text; }
    }
    if (B.hasOwn(NAME_FROM_CONTENT, role) || t === 'summary') {
      const text = contentName(el, false);
      if (text) return text;
    }
    return squeeze(attr(el, 'title') || attr(el, 'placeholder') || '');
  }

  // Element paths as the page reader writes them, each step computed once.
  const paths = new B.Map();
  function pathOf(el) {
    if (!el || B.nodeType(el) !== 1) return '';
    const known = B.mapGet(paths, el);
    if (known !== undefined) return known;
    const parent = B.parentElement(el);
    const above = pathOf(parent);
    // Number every child of the parent at once.
    const counts = B.createObject(null);
    for (let c = parent ? B.firstElementChild(parent) : el; c; c = parent ? B.nextElementSibling(c) : null) {
      const t = tag(c);
      counts[t] = (counts[t] || 0) + 1;
      B.mapSet(paths, c, above + '/' + t + '[' + counts[t] + ']');
    }
    return B.mapGet(paths, el);
  }

  function enabled(el) {
    if (attr(el, 'aria-disabled') === 'true') return false;
    try { return !B.matches(el, ':disabled'); } catch (e) { return true; }
  }

  function recordOf(el, shown) {
    const attributes = B.createObject(null);
    for (let i = 0; i < CAPTURED.length; i++) {
      const value = attr(el, CAPTURED[i]);
      if (value !== null) attributes[CAPTURED[i]] = value;
    }
    let text = '';
    try { text = B.trim(B.innerText(el) || ''); } catch (e) { text = ''; }
    return [tag(el), text, attributes, shown, enabled(el), !!B.isContentEditable(el)];
  }

  function needsName(el) {
    // Only where the accessible name can differ from what the read keeps
    // (its text and attributes): names given by other elements, labels of
    // a field, and content made of elements (icons, images, hidden parts).
    return attr(el, 'aria-labelledby') !== null || B.firstElementChild(el) !== null ||
      B.matches(el, 'input, select, textarea') || (!B.firstChild(el) && attr(el, 'aria-label') === null);
  }

  const rows = [];
  const roots = [document];
  for (let r = 0; r < roots.length; r++) {
    const all = B.querySelectorAll(roots[r], '*');
    for (let i = 0, n = B.nodeListLength(all); i < n; i++) {
      const shadow = B.shadowRoot(all[i]);
      if (shadow) roots[roots.length] = shadow;
    }
    const controls = B.querySelectorAll(roots[r], CONTROLS);
    for (let i = 0, n = B.nodeListLength(controls); i < n; i++) {
      const el = controls[i];
      const read = B.matches(el, READ);
      const role = roleOf(el);
      const editable = !!B.isContentEditable(el);
      if (!read && !role && !editable) continue;
      let name = null;
      try { if (needsName(el)) name = nameOf(el, role); } catch (e) { name = null; }
      let record = null;
      if (!read) {
        const rect = B.getBoundingClientRect(el);
        const w = B.rect_width(rect), h = B.rect_height(rect);
        record = recordOf(el, B.checkVisibility(el, visibility) && w > 0 && h > 0);
        record[record.length] = B.rect_x(rect);
        record[record.length] = B.rect_y(rect);
        record[record.length] = w;
        record[record.length] = h;
      }
      rows[rows.length] = [pathOf(el), role, name, record];
    }
  }
  return rows;
}
