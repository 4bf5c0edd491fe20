(B) => {
  // Whether an element accepts interaction, as Playwright's is_enabled()
  // decides it: retargeted to the enclosing button or the label's control,
  // native disabled (fieldsets outside their legend included) and
  // aria-disabled along the ancestor chain for roles that support it.
  // B: the captured built-ins (builtins.js). Returns el => boolean, with its
  // own caches for one read.
  const {
    getAttribute, hasAttribute, matches, closest, querySelector, contains, tagName, parentElement, parentNode,
    nodeType, host, firstElementChild, previousElementSibling, nextElementSibling, textContent, children,
    collectionLength, isContentEditable, hidden, inputType, selectMultiple, selectSize, tableRows, labelControl,
    namespaceURI, Map, mapGet, mapSet, createObject, Number, String, toLowerCase, toUpperCase, trim, charCodeAt,
    slice,
  } = B;
  // The HTML element getters throw on other elements, where the properties
  // they stand for are undefined.
  const HTML_NS = 'http://www.w3.org/1999/xhtml';
  const isHtml = el => namespaceURI(el) === HTML_NS;
  const editable = el => isHtml(el) && isContentEditable(el);
  const setOf = (names) => {
    const s = createObject(null);
    for (let i = 0; i < names.length; i++) s[names[i]] = true;
    return s;
  };
  const DISABLED_ROLES = setOf(['application', 'button', 'composite', 'gridcell', 'group', 'input', 'link', 'menuitem', 'scrollbar', 'separator', 'tab', 'checkbox', 'columnheader', 'combobox', 'grid', 'listbox', 'menu', 'menubar', 'menuitemcheckbox', 'menuitemradio', 'option', 'radio', 'radiogroup', 'row', 'rowheader', 'searchbox', 'select', 'slider', 'spinbutton', 'switch', 'tablist', 'textbox', 'toolbar', 'tree', 'treegrid', 'treeitem']);
  const VALID_ROLES = setOf(['alert', 'alertdialog', 'application', 'article', 'banner', 'blockquote', 'button', 'caption', 'cell', 'checkbox', 'code', 'columnheader', 'combobox', 'complementary', 'contentinfo', 'definition', 'deletion', 'dialog', 'directory', 'document', 'emphasis', 'feed', 'figure', 'form', 'generic', 'grid', 'gridcell', 'group', 'heading', 'img', 'insertion', 'link', 'list', 'listbox', 'listitem', 'log', 'main', 'mark', 'marquee', 'math', 'meter', 'menu', 'menubar', 'menuitem', 'menuitemcheckbox', 'menuitemradio', 'navigation', 'none', 'note', 'option', 'paragraph', 'presentation', 'progressbar', 'radio', 'radiogroup', 'region', 'row', 'rowgroup', 'rowheader', 'scrollbar', 'search', 'searchbox', 'separator', 'slider', 'spinbutton', 'status', 'strong', 'subscript', 'superscript', 'switch', 'tab', 'table', 'tablist', 'tabpanel', 'term', 'textbox', 'time', 'timer', 'toolbar', 'tooltip', 'tree', 'treegrid', 'treeitem']);
  const NAMING_PROHIBITED = setOf(['caption', 'code', 'deletion', 'emphasis', 'generic', 'insertion', 'paragraph', 'presentation', 'strong', 'subscript', 'superscript']);
  const GENERIC_ONLY = setOf(['generic']);
  // Global ARIA attributes, each with the roles on which it does not count.
  const GLOBAL_ARIA = [['aria-atomic', null], ['aria-busy', null], ['aria-controls', null], ['aria-current', null], ['aria-describedby', null], ['aria-details', null], ['aria-dropeffect', null], ['aria-flowto', null], ['aria-grabbed', null], ['aria-hidden', null], ['aria-keyshortcuts', null], ['aria-label', NAMING_PROHIBITED], ['aria-labelledby', NAMING_PROHIBITED], ['aria-live', null], ['aria-owns', null], ['aria-relevant', null], ['aria-roledescription', GENERIC_ONLY]];
  const NATIVE_DISABLE = setOf(['BUTTON', 'INPUT', 'SELECT', 'TEXTAREA', 'OPTION', 'OPTGROUP']);
  const TEXT_INPUTS = setOf(['email', 'search', 'tel', 'text', 'url', '']);
  const INPUT_ROLES = createObject(null);
  INPUT_ROLES.button = 'button'; INPUT_ROLES.checkbox = 'checkbox'; INPUT_ROLES.image = 'button';
  INPUT_ROLES.number = 'spinbutton'; INPUT_ROLES.radio = 'radio'; INPUT_ROLES.range = 'slider';
  INPUT_ROLES.reset = 'button'; INPUT_ROLES.submit = 'button';
  const INHERIT = createObject(null);
  INHERIT.DD = setOf(['DL', 'DIV']); INHERIT.DIV = setOf(['DL']); INHERIT.DT = setOf(['DL', 'DIV']);
  INHERIT.LI = setOf(['OL', 'UL']); INHERIT.TBODY = setOf(['TABLE']); INHERIT.TD = setOf(['TR']);
  INHERIT.TFOOT = setOf(['TABLE']); INHERIT.TH = setOf(['TR']); INHERIT.THEAD = setOf(['TABLE']);
  INHERIT.TR = setOf(['THEAD', 'TBODY', 'TFOOT', 'TABLE']);
  const SIMPLE_ROLES = createObject(null);
  SIMPLE_ROLES.BUTTON = 'button'; SIMPLE_ROLES.DATALIST = 'listbox'; SIMPLE_ROLES.DETAILS = 'group';
  SIMPLE_ROLES.FIELDSET = 'group'; SIMPLE_ROLES.OPTGROUP = 'group'; SIMPLE_ROLES.HR = 'separator';
  SIMPLE_ROLES.LI = 'listitem'; SIMPLE_ROLES.OPTION = 'option'; SIMPLE_ROLES.TEXTAREA = 'textbox';
  SIMPLE_ROLES.TR = 'row'; SIMPLE_ROLES.SVG = 'img'; SIMPLE_ROLES.P = 'paragraph'; SIMPLE_ROLES.CODE = 'code';
  SIMPLE_ROLES.DEL = 'deletion'; SIMPLE_ROLES.EM = 'emphasis'; SIMPLE_ROLES.INS = 'insertion';
  SIMPLE_ROLES.STRONG = 'strong'; SIMPLE_ROLES.SUB = 'subscript'; SIMPLE_ROLES.SUP = 'superscript';
  SIMPLE_ROLES.CAPTION = 'caption';

  const safeTag = el => {
    const t = tagName(el);
    const c = charCodeAt(t, 0);
    return c >= 97 && c <= 122 ? toUpperCase(t) : t;
  };
  const parentOrHost = el => {
    const p = parentElement(el);
    if (p) return p;
    const node = parentNode(el);
    return node && nodeType(node) === 11 ? host(node) : null;
  };
  const ariaDisabledCache = new Map();
  const ariaDisabledInChain = el => {
    let v = mapGet(ariaDisabledCache, el);
    if (v !== undefined) return v;
    const a = toLowerCase(getAttribute(el, 'aria-disabled') || '');
    if (a === 'true') v = true;
    else if (a === 'false') v = false;
    else { const p = parentOrHost(el); v = p ? ariaDisabledInChain(p) : false; }
    mapSet(ariaDisabledCache, el, v);
    return v;
  };
  const hasGlobalAria = (el, role) => {
    for (let i = 0; i < GLOBAL_ARIA.length; i++) {
      const not = GLOBAL_ARIA[i][1];
      if (!(not && not[role || ''] === true) && hasAttribute(el, GLOBAL_ARIA[i][0])) return true;
    }
    return false;
  };
  const hasTabIndex = el => { const n = Number(String(getAttribute(el, 'tabindex'))); return n === n; };
  const inDisabledFieldset = el => {
    const fs = closest(el, 'FIELDSET[DISABLED]');
    if (!fs) return false;
    const legend = querySelector(fs, ':scope > LEGEND');
    return !legend || !contains(legend, el);
  };
  const nativelyDisabled = el => {
    const t = safeTag(el);
    return NATIVE_DISABLE[t] === true &&
      (hasAttribute(el, 'disabled') || (t === 'OPTION' && !!closest(el, 'OPTGROUP[DISABLED]')) || inDisabledFieldset(el));
  };
  const nativelyFocusable = el => {
    const t = safeTag(el);
    if (t === 'BUTTON' || t === 'DETAILS' || t === 'SELECT' || t === 'TEXTAREA') return true;
    if (t === 'A' || t === 'AREA') return hasAttribute(el, 'href');
    if (t === 'INPUT') return !(isHtml(el) && hidden(el));
    return false;
  };
  // The first valid role of the space-separated list in the role attribute.
  const explicitRole = el => {
    const list = toLowerCase(getAttribute(el, 'role') || '');
    let start = 0;
    for (let i = 0; i <= list.length; i++) {
      if (i < list.length && charCodeAt(list, i) !== 32) continue;
      const word = trim(slice(list, start, i));
      if (VALID_ROLES[word] === true) return word;
      start = i + 1;
    }
    return null;
  };
  const closestCrossShadow = (el, css) => {
    while (el) {
      const c = closest(el, css);
      if (c) return c;
      for (let p = parentElement(el); p; p = parentElement(p)) el = p;
      el = parentOrHost(el);
    }
    return null;
  };
  const isTh = e => !!e && safeTag(e) === 'TH';
  const dataCell = e => !!e && safeTag(e) === 'TD' && !!(trim(textContent(e) || '') || collectionLength(children(e)) > 0);
  // Only roles that can carry aria-disabled matter here; other tags get a
  // placeholder role that is not one of them.
  const ownImplicitRole = el => {
    const tag = safeTag(el);
    const simple = SIMPLE_ROLES[tag];
    if (simple !== undefined) return simple;
    switch (tag) {
      case 'A': case 'AREA': return hasAttribute(el, 'href') ? 'link' : null;
      case 'IMG': return getAttribute(el, 'alt') === '' && !getAttribute(el, 'title') && !hasGlobalAria(el) && !hasTabIndex(el) ? 'presentation' : 'img';
      case 'INPUT': {
        const type = toLowerCase(inputType(el));
        if (TEXT_INPUTS[type] === true) return type === 'search' ? 'searchbox' : 'textbox';
        if (type === 'hidden') return null;
        if (type === 'file') return 'button';
        return INPUT_ROLES[type] || 'textbox';
      }
      case 'SELECT': return isHtml(el) && (selectMultiple(el) || selectSize(el) > 1) ? 'listbox' : 'combobox';
      case 'TD': {
        const table = closestCrossShadow(el, 'table');
        const role = table ? explicitRole(table) : '';
        return role === 'grid' || role === 'treegrid' ? 'gridcell' : 'cell';
      }
      case 'TH': {
        const scope = getAttribute(el, 'scope');
        if (scope === 'col' || scope === 'colgroup') return 'columnheader';
        if (scope === 'row' || scope === 'rowgroup') return 'rowheader';
        const next = nextElementSibling(el), prev = previousElementSibling(el);
        const parent = parentElement(el);
        const row = parent && safeTag(parent) === 'TR' ? parent : undefined;
        if (!next && !prev) {
          if (row) {
            const table = closestCrossShadow(row, 'table');
            if (table && collectionLength(tableRows(table)) <= 1) return null;
          }
          return 'columnheader';
        }
        if (isTh(next) && isTh(prev)) return 'columnheader';
        if (dataCell(next) || dataCell(prev)) return 'rowheader';
        return 'columnheader';
      }
      default: return 'other';
    }
  };
  const presentational = (el, role) => (role === 'none' || role === 'presentation') &&
    !(hasGlobalAria(el, role) || (!nativelyDisabled(el) && (nativelyFocusable(el) || hasTabIndex(el))));
  const implicitRole = el => {
    const own = ownImplicitRole(el);
    if (!own) return null;
    for (let a = el; a;) {
      const p = parentOrHost(a);
      const parents = INHERIT[safeTag(a)];
      if (!parents || !p || parents[safeTag(p)] !== true) break;
      const pr = explicitRole(p);
      if (presentational(p, pr)) return pr;
      a = p;
    }
    return own;
  };
  const ariaRole = el => {
    const explicit = explicitRole(el);
    if (!explicit) return implicitRole(el);
    if (explicit === 'none' || explicit === 'presentation') {
      const implicit = implicitRole(el);
      if (hasGlobalAria(el, implicit) || (!nativelyDisabled(el) && (nativelyFocusable(el) || hasTabIndex(el)))) return implicit;
    }
    return explicit;
  };
  return node => {
    let el = node;
    if (!matches(el, 'input, textarea, select') && !editable(el))
      el = closest(el, 'button, [role=button], [role=checkbox], [role=radio]') || el;
    if (!matches(el, 'a, input, textarea, button, select, option, optgroup, [role=link], [role=button], [role=checkbox], [role=radio]') && !editable(el)) {
      const label = closest(el, 'label');
      if (label && isHtml(label)) { const control = labelControl(label); if (control) el = control; }
    }
    if (nativelyDisabled(el)) return false;
    return !(ariaDisabledInChain(el) && DISABLED_ROLES[ariaRole(el) || ''] === true);
  };
}
