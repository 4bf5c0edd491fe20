// What a person sees of one document beyond the page read, in one call:
//
// - `values`: what each field shows as its value: a list's selected
//   options (their labels, never the text of every option), a text field's
//   or text area's value, as [path, value]. Fields whose value is no text a
//   person reads (hidden, password, check boxes, buttons, files, ranges)
//   are left out.
// - `controls`: the controls the page reader's selector (`READ`) does not
//   take that a person uses: editable content (a rich-text or code editor,
//   the outermost editable element only), sliders and column headers drawn
//   by a component library, a table cell that takes the focus (a
//   calendar's day), an element that takes the focus and opens a popup (a
//   menu's submenu item without a role), and the clickable element around
//   an icon that shows nothing else, named by its icon (`_icon`: "sort" for Font Awesome's
//   `data-icon="sort"`), as records the reader would write.
// - `chosen`: for a list box drawn by a component library (a trigger that
//   opens a listbox, not a native <select>) that shows several chosen items
//   side by side (chips, tags), [path of the row of items, [item texts]]:
//   together they are the one value the box shows.
// - `labels`: each list (<select>) a <label> names, as [path, label text]:
//   the page read names lists by the text above them, a person by their
//   label.
// - `popups`: the paths of the open popups (menus, list boxes, tooltips
//   holding menus, dialogs) drawn on screen, which a person looks at first.
//
// Paths are the element paths the page reader records: from the root
// element down, restarting at a shadow root's top element. Each root in
// document order (the document, then its open shadow roots). On the
// captured built-ins.
(READ) => {
  const B = window.__tarnwickBuiltins;
  const tag = el => B.toLowerCase(B.tagName(el));
  const UNREAD = ' hidden password checkbox radio submit button reset image file range color ';

  // Element paths, each parent's children numbered once.
  const paths = new B.Map();
  function pathOf(el) {
    const known = B.mapGet(paths, el);
    if (known !== undefined) return known;
    const parent = B.parentNode(el);
    const above = parent && B.nodeType(parent) === 1 ? pathOf(parent) : '';
    const counts = B.createObject(null);
    for (let c = parent ? B.firstElementChild(parent) : el; c; c = parent ? B.nextElementSibling(c) : null) {
      const t = tag(c);
      counts[t] = (counts[t] || 0) + 1;
      B.mapSet(paths, c, above + '/' + t + '[' + counts[t] + ']');
    }
    return B.mapGet(paths, el);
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

  const visibility = B.createObject(null);
  visibility.visibilityProperty = true;
  const OPENER = '[aria-haspopup]:not([aria-haspopup="false"])[tabindex]:not([tabindex^="-"])';
  const CONTROLS = '[contenteditable]:not([contenteditable="false"]), [role="slider"], [role="columnheader"], '
    + '[role="gridcell"], td[tabindex]:not([tabindex^="-"]), '
    + OPENER;
  const CAPTURED = ['id', 'name', 'role', 'aria-label', 'title', 'class', 'aria-disabled', 'aria-valuenow', 'contenteditable'];
  function record(el) {
    const r = B.getBoundingClientRect(el);
    const box = { x: B.rect_x(r), y: B.rect_y(r), width: B.rect_width(r), height: B.rect_height(r) };
    const attributes = B.createObject(null);
    for (let i = 0; i < CAPTURED.length; i++) {
      const value = B.getAttribute(el, CAPTURED[i]);
      if (value !== null) attributes[CAPTURED[i]] = value;
    }
    let text = '';
    try { text = B.trim(B.innerText(el) || ''); } catch (e) { text = ''; }
    const shown = B.checkVisibility(el, visibility) && box.width > 0 && box.height > 0;
    const out = { tag: tag(el), text: B.slice(text, 0, 400), attributes, bounding_box: box, is_visible: shown,
      is_enabled: B.getAttribute(el, 'aria-disabled') !== 'true', xpath: pathOf(el) };
    if (B.isContentEditable(el)) out.is_editable_field = true;
    return out;
  }

  // An icon set's name of the glyph an element draws: Font Awesome's
  // data-icon, else an `fa-` or `bi-` class (Bootstrap Icons).
  const ICONS = '[data-icon], i[class*="fa-"], i[class*="bi-"]';
  const NOT_GLYPHS = ' fa-solid fa-regular fa-brands fa-fw fa-lg fa-2x fa-spin ';
  function iconName(el) {
    const named = B.getAttribute(el, 'data-icon');
    if (named) {
      // An icon set's own prefix is no part of the name ("ui-components:close").
      const parts = B.split(B.toLowerCase(named), ':');
      return parts[parts.length - 1];
    }
    const classes = B.split(B.getAttribute(el, 'class') || '', ' ');
    for (let i = 0; i < classes.length; i++) {
      const c = B.toLowerCase(classes[i]);
      if ((B.startsWith(c, 'fa-') || B.startsWith(c, 'bi-')) && B.indexOf(NOT_GLYPHS, ' ' + c + ' ') < 0)
        return B.slice(c, 3);
    }
    return '';
  }
  // What a person clicks to use the icon: around it, among the elements
  // that show no text, the first control the reader takes (a button, a
  // link), else the outermost element with a pointer cursor (the cursor is
  // inherited: the icon inside has it too), else the innermost with a
  // tooltip; with whether only its tooltip marks it.
  function iconTarget(el) {
    let pointer = null, titled = null;
    for (let at = el, depth = 0; at && depth < 4; at = B.parentElement(at), depth++) {
      if (B.namespaceURI(at) !== 'http://www.w3.org/1999/xhtml') continue;  // the drawing itself
      let text = '';
      try { text = B.trim(B.innerText(at) || ''); } catch (e) { text = ''; }
      if (text) break;
      if (B.matches(at, READ)) return { target: at, tooltip: false };
      if (B.styleValue(B.getComputedStyle(at), 'cursor') === 'pointer') pointer = at;
      // A box whose tooltip says what it does ("Close notes.md"): the page
      // handles its clicks itself, with no pointer to show it.
      else if (!pointer && !titled && B.getAttribute(at, 'title')) titled = at;
    }
    return { target: pointer || titled, tooltip: !pointer && !!titled };
  }

  // The row of chosen items inside a list box: the first element whose
  // two or more element children are alike (tag and class) and each show
  // a text.
  const LISTS = '[aria-haspopup="listbox"]:not(select):not(input), [role="combobox"]:not(select):not(input)';
  function chosenItems(box) {
    const rows = B.querySelectorAll(box, '*');
    for (let i = -1, n = B.nodeListLength(rows); i < n; i++) {
      const row = i < 0 ? box : rows[i];
      const items = [];
      let kind = null, alike = true;
      for (let c = B.firstElementChild(row); c && alike; c = B.nextElementSibling(c)) {
        const k = tag(c) + '.' + (B.getAttribute(c, 'class') || '');
        if (kind === null) kind = k;
        let text = '';
        try { text = B.trim(B.innerText(c) || ''); } catch (e) { text = ''; }
        alike = k === kind && text !== '' && B.checkVisibility(c, visibility);
        items[items.length] = text;
      }
      if (alike && items.length >= 2) return [pathOf(row), items];
    }
    return null;
  }

  // A label's text without the list it holds ("Size", not "Size Small
  // Large").
  function textBeside(node, control) {
    if (node === control) return '';
    if (B.nodeType(node) === 3) return B.data(node);
    let text = '';
    const children = B.childNodes(node);
    for (let i = 0, n = B.nodeListLength(children); i < n; i++) text += textBeside(children[i], control) + ' ';
    return text;
  }

  const POPUPS = '[role="menu"], [role="listbox"], [role="tooltip"], [role="dialog"], dialog[open]';
  const values = [], controls = [], popups = [], chosen = [], labels = [], named = new B.Set();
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
      if (value !== null) values[values.length] = [pathOf(fields[i]), value];
    }
    const tags = B.querySelectorAll(roots[r], 'label');
    for (let i = 0, n = B.nodeListLength(tags); i < n; i++) {
      const control = B.labelControl(tags[i]);
      if (!control || tag(control) !== 'select') continue;
      const text = B.trim(textBeside(tags[i], control));
      if (text) labels[labels.length] = [pathOf(control), text];
    }
    const boxes = B.querySelectorAll(roots[r], LISTS);
    for (let i = 0, n = B.nodeListLength(boxes); i < n; i++) {
      const items = chosenItems(boxes[i]);
      if (items) chosen[chosen.length] = items;
    }
    const open = B.querySelectorAll(roots[r], POPUPS);
    for (let i = 0, n = B.nodeListLength(open); i < n; i++)
      if (B.checkVisibility(open[i], visibility)) popups[popups.length] = pathOf(open[i]);
    const found = B.querySelectorAll(roots[r], CONTROLS);
    for (let i = 0, n = B.nodeListLength(found); i < n; i++) {
      const el = found[i];
      if (B.matches(el, READ)) continue;
      const parent = B.parentElement(el);
      if (parent && B.isContentEditable(parent)) continue;  // inside an editor counted already
      const control = record(el);
      // A menu's item that opens a submenu may go without the role its
      // siblings have: a person sees one more item of the menu.
      if (!control.attributes.role && B.matches(el, OPENER) && B.closest(el, '[role="menu"], [role="menubar"]'))
        control.attributes.role = 'menuitem';
      controls[controls.length] = control;
    }
    const icons = B.querySelectorAll(roots[r], ICONS);
    for (let i = 0, n = B.nodeListLength(icons); i < n; i++) {
      const name = iconName(icons[i]);
      const found = name ? iconTarget(icons[i]) : null;
      const target = found ? found.target : null;
      if (!target || B.setHas(named, target)) continue;
      // A control with a name of its own is found by it already; taken
      // again around its inner button, it would be counted twice.
      // A box known by its tooltip alone is found by nothing else.
      if (!found.tooltip && (B.getAttribute(target, 'title') || B.getAttribute(target, 'aria-label'))) continue;
      B.setAdd(named, target);
      const shown = record(target);
      shown.attributes._icon = name;
      controls[controls.length] = shown;
    }
  }
  return { values, controls, popups, chosen, labels };
}
