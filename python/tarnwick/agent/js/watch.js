// Watches one document for anything that can change what a page read
// returns, so that the agent can reuse its last read while nothing did.
//
// A change is a DOM mutation (in the document and in every open shadow root,
// including roots attached later), a style sheet changed through the CSSOM
// or adopted, a custom element defined, a popover shown or hidden, a scroll
// of any element, a resize, an image or font that loaded, a <details>
// toggled, or an animation or transition starting or ending. The check also
// reports the scroll position of the page, the viewport, the document's
// loading state, the fonts' state and the animations still running, which
// the agent compares too.
//
// Interaction — the pointer over an element, focus, a pressed button, a
// typed value, a checked box — changes no DOM by itself; it changes a read
// only through style rules that depend on it (:hover, :focus, :checked,
// :placeholder-shown, …). So these events count as a change when the page
// has such a rule that sets anything but colours and other paint (a
// display, a size, a transform, a cursor, a custom property, …), found by
// reading the style sheets; a sheet that cannot be read (another origin's)
// counts as having one. Script effects of interaction are mutations.
//
// A CSSOM rule's style can also be changed property by property
// (rule.style.display = …), which nothing reports: every rule style the page
// has been handed is remembered with its text, and the check compares them.
//
// Everything is captured before the page's own scripts run (this script is
// an init script), and kept in this closure; the page sees one
// non-enumerable property on window, the check function.
(force) => {
  const KEY = '__tarnwickWatch';
  const defineProperty = Object.defineProperty;
  const getOwn = Object.getOwnPropertyDescriptor;
  if (!force && getOwn(window, KEY)) return;
  const observedDocument = document;
  const MO = MutationObserver;
  const observe = MO.prototype.observe;
  const elementQuery = Element.prototype.querySelectorAll;
  const fragmentQuery = DocumentFragment.prototype.querySelectorAll;
  const shadowRootOf = getOwn(Element.prototype, 'shadowRoot').get;
  const getAnimations = Document.prototype.getAnimations;
  const random = Math.random;
  const options = { subtree: true, childList: true, attributes: true, characterData: true,
                    attributeOldValue: true, characterDataOldValue: true };
  const getAttribute = Element.prototype.getAttribute;
  const dataOf = getOwn(CharacterData.prototype, 'data').get;
  const TEXT_NODE = 3;
  const token = random().toString(36).slice(2);
  // Every change counts in `version`; those that are not interaction also in
  // `structure`, which says when the style rules must be looked at again.
  let version = 0;
  let structure = 0;
  const bump = () => { version++; structure++; };

  // A mutation that leaves the DOM as it was (an attribute or a text set to
  // the value it had, one text node swapped for an equal one, as
  // `el.textContent = el.textContent` does) changes no read.
  const changes = (record) => {
    switch (record.type) {
      case 'attributes': return getAttribute.call(record.target, record.attributeName) !== record.oldValue;
      case 'characterData': return dataOf.call(record.target) !== record.oldValue;
      default: {
        const added = record.addedNodes, removed = record.removedNodes;
        return !(added.length === 1 && removed.length === 1 &&
                 added[0].nodeType === TEXT_NODE && removed[0].nodeType === TEXT_NODE &&
                 dataOf.call(added[0]) === dataOf.call(removed[0]) && added[0].parentNode === record.target);
      }
    }
  };
  const observer = new MO(records => {
    let changed = false;
    for (let i = 0; i < records.length; i++) {
      if (!changed && changes(records[i])) changed = true;
      const added = records[i].addedNodes;
      for (let j = 0; j < added.length; j++) if (added[j].nodeType === 1) watchShadows(added[j]);
    }
    if (changed) bump();
  });
  // Observes the open shadow roots in and under `node` (an element or a
  // shadow root), which the document's observer does not reach.
  const watchShadows = (node) => {
    const watch = (el) => {
      const sr = shadowRootOf.call(el);
      if (sr) { observe.call(observer, sr, options); watchShadows(sr); }
    };
    if (node.nodeType === 1) watch(node);
    const all = node.nodeType === 11 ? fragmentQuery.call(node, '*') : elementQuery.call(node, '*');
    for (let i = 0; i < all.length; i++) watch(all[i]);
  };
  observe.call(observer, document, options);
  if (document.documentElement) watchShadows(document.documentElement);

  const events = ['load', 'error', 'toggle', 'beforetoggle',
                  'animationstart', 'animationend', 'animationcancel',
                  'transitionrun', 'transitionend', 'transitioncancel'];
  for (const type of events) document.addEventListener(type, bump, { capture: true, passive: true });
  // A scroll of the page itself moves every box by the same distance except
  // those of pinned elements (see `pinned` below); the check reports its
  // position and counts such scrolls, so the agent can move the boxes of its
  // read instead of reading again. A scroll of any other element is a change.
  let pageScrolls = 0;
  document.addEventListener('scroll', (e) => { if (e.target !== observedDocument) bump(); else pageScrolls++; },
                            { capture: true, passive: true });
  window.addEventListener('resize', bump, { passive: true });
  if (document.fonts) document.fonts.addEventListener('loadingdone', bump);

  // Style rules that make interaction change a read. Found again whenever
  // anything else changed since they were last looked for.
  const STATEFUL = /:(hover|focus|focus-within|focus-visible|active|checked|indeterminate|default|valid|invalid|user-valid|user-invalid|in-range|out-of-range|required|optional|placeholder-shown|autofill|enabled|disabled|read-only|read-write|target|target-within)\b/;
  const PAINT_ONLY = /^(color|background(-color|-image|-position.*|-size|-repeat|-clip|-origin|-attachment)?|border(-(top|right|bottom|left|block|inline)(-(start|end))?)?-color|outline.*|box-shadow|text-shadow|text-decoration.*|opacity|filter|backdrop-filter|fill|fill-opacity|stroke.*|caret-color|accent-color|transition.*|animation.*|will-change|pointer-events|user-select|-webkit-tap-highlight-color|-webkit-user-select)$/;
  const sheetsOf = (root) => {
    const found = [];
    const push = (list) => { if (list) for (let i = 0; i < list.length; i++) found.push(list[i]); };
    push(root.styleSheets);
    push(root.adoptedStyleSheets);
    return found;
  };
  const rulesHurt = (rules) => {
    for (let i = 0; i < rules.length; i++) {
      const rule = rules[i];
      if (rule.cssRules && rulesHurt(rule.cssRules)) return true;  // @media, @supports, nesting
      if (!rule.selectorText || !STATEFUL.test(rule.selectorText)) continue;
      const style = plainStyle(rule);
      for (let j = 0; j < style.length; j++) if (!PAINT_ONLY.test(style[j])) return true;
    }
    return false;
  };
  const sheetHurts = (sheet) => {
    let rules;
    try { rules = sheet.cssRules; } catch (e) { return true; }  // another origin's: unknown
    return rules ? rulesHurt(rules) : false;
  };
  let analysedAt = -1;
  let interactionMatters = true;
  const interactionChangesReads = () => {
    if (analysedAt !== structure) {
      const roots = [document];
      const hosts = elementQuery.call(document.documentElement || document.createElement('i'), '*');
      for (let i = 0; i < hosts.length; i++) { const sr = shadowRootOf.call(hosts[i]); if (sr) roots.push(sr); }
      interactionMatters = false;
      for (let r = 0; r < roots.length && !interactionMatters; r++) {
        const sheets = sheetsOf(roots[r]);
        for (let i = 0; i < sheets.length && !interactionMatters; i++) interactionMatters = sheetHurts(sheets[i]);
      }
      analysedAt = structure;
    }
    return interactionMatters;
  };
  const interaction = () => {
    if (interactionChangesReads()) version++;
  };
  for (const type of ['mouseover', 'mouseout', 'mousedown', 'mouseup', 'focusin', 'focusout', 'input', 'change', 'keyup'])
    document.addEventListener(type, interaction, { capture: true, passive: true });
  // A new location hash changes a read only through :target rules (its
  // scroll to the target is a scroll).
  window.addEventListener('hashchange', interaction, { passive: true });

  const attachShadow = Element.prototype.attachShadow;
  Element.prototype.attachShadow = function (init) {
    const root = attachShadow.call(this, init);
    bump();
    if (init && init.mode === 'open') observe.call(observer, root, options);
    return root;
  };
  const define = CustomElementRegistry.prototype.define;
  CustomElementRegistry.prototype.define = function (...args) { bump(); return define.apply(this, args); };
  for (const name of ['showPopover', 'hidePopover', 'togglePopover']) {
    const original = HTMLElement.prototype[name];
    if (typeof original === 'function')
      HTMLElement.prototype[name] = function (...args) { bump(); return original.apply(this, args); };
  }
  for (const proto of [Document.prototype, ShadowRoot.prototype]) {
    const adopted = getOwn(proto, 'adoptedStyleSheets');
    if (adopted && adopted.set)
      defineProperty(proto, 'adoptedStyleSheets', { ...adopted, set(value) { bump(); adopted.set.call(this, value); } });
  }
  const declaration = CSSStyleDeclaration.prototype;
  for (const name of ['setProperty', 'removeProperty']) {
    const original = declaration[name];
    declaration[name] = function (...args) { bump(); return original.apply(this, args); };
  }
  const cssText = getOwn(declaration, 'cssText');
  if (cssText && cssText.set)
    defineProperty(declaration, 'cssText', { ...cssText, set(value) { bump(); cssText.set.call(this, value); } });
  // Methods and setters of the CSSOM that change which rules apply.
  const bumpingMethods = (proto, names) => {
    for (const name of names) {
      const original = proto && proto[name];
      if (typeof original === 'function')
        proto[name] = function (...args) { bump(); return original.apply(this, args); };
    }
  };
  const bumpingSetter = (proto, name) => {
    const own = proto && getOwn(proto, name);
    if (own && own.set)
      defineProperty(proto, name, { ...own, set(value) { bump(); own.set.call(this, value); } });
  };
  const G = window;
  bumpingMethods(CSSStyleSheet.prototype, ['insertRule', 'deleteRule', 'addRule', 'removeRule', 'replace', 'replaceSync']);
  bumpingMethods(G.CSSGroupingRule && CSSGroupingRule.prototype, ['insertRule', 'deleteRule']);
  bumpingMethods(G.CSSKeyframesRule && CSSKeyframesRule.prototype, ['appendRule', 'deleteRule']);
  bumpingMethods(MediaList.prototype, ['appendMedium', 'deleteMedium']);
  bumpingSetter(MediaList.prototype, 'mediaText');
  bumpingSetter(StyleSheet.prototype, 'disabled');
  bumpingSetter(CSSStyleRule.prototype, 'selectorText');
  bumpingSetter(G.CSSKeyframesRule && CSSKeyframesRule.prototype, 'name');
  bumpingSetter(G.CSSKeyframeRule && CSSKeyframeRule.prototype, 'keyText');

  // Rule styles handed to the page, with the text each had when last seen.
  // Past a few thousand of them every check counts as a change: a redundant
  // read costs time, a missed change would act on a page that is gone.
  const cssTextOf = cssText && cssText.get;
  const styleKinds = ['CSSStyleRule', 'CSSPageRule', 'CSSKeyframeRule', 'CSSFontFaceRule', 'CSSNestedDeclarations'];
  const MAX_HELD = 2000;
  const held = [];
  const heldSet = new WeakSet();
  const weakAdd = WeakSet.prototype.add, weakHas = WeakSet.prototype.has;
  const Ref = WeakRef, deref = WeakRef.prototype.deref;
  const remember = (style) => {
    if (!style || weakHas.call(heldSet, style)) return;
    weakAdd.call(heldSet, style);
    if (held.length <= MAX_HELD) held[held.length] = [new Ref(style), cssTextOf.call(style)];
  };
  // The watcher's own look at the rules takes them unremembered.
  const originalStyles = [];
  const plainStyle = (rule) => {
    for (let i = 0; i < originalStyles.length; i++)
      if (rule instanceof originalStyles[i][0]) return originalStyles[i][1].call(rule);
    return rule.style;
  };
  for (const kind of styleKinds) {
    const proto = G[kind] && G[kind].prototype;
    const own = proto && getOwn(proto, 'style');
    if (!own || !own.get) continue;
    originalStyles[originalStyles.length] = [G[kind], own.get];
    defineProperty(proto, 'style', {
      ...own,
      get() { const style = own.get.call(this); remember(style); return style; },
      set: own.set && function (value) { bump(); own.set.call(this, value); },
    });
  }
  const heldChanged = () => {
    if (held.length > MAX_HELD) return true;
    let changed = false, kept = 0;
    for (let i = 0; i < held.length; i++) {
      const entry = held[i], style = deref.call(entry[0]);
      if (!style) continue;
      const now = cssTextOf.call(style);
      if (now !== entry[1]) { entry[1] = now; changed = true; }
      held[kept++] = entry;
    }
    held.length = kept;
    return changed;
  };

  // Whether the page's scroll can move a box by anything but the scroll
  // distance: an element fixed or sticky in place, or one whose contents
  // show only near the viewport (content-visibility: auto). Looked for once
  // per version: between two changes the answer stays.
  const computedStyle = window.getComputedStyle;
  const propertyOf = CSSStyleDeclaration.prototype.getPropertyValue;
  let pinnedAt = -1;
  let pinnedFound = true;
  const pinnedIn = (root) => {
    const all = root.nodeType === 11 ? fragmentQuery.call(root, '*') : elementQuery.call(root, '*');
    for (let i = 0; i < all.length; i++) {
      const style = computedStyle(all[i]);
      const position = propertyOf.call(style, 'position');
      if (position === 'fixed' || position === 'sticky' || propertyOf.call(style, 'content-visibility') === 'auto')
        return true;
      const sr = shadowRootOf.call(all[i]);
      if (sr && pinnedIn(sr)) return true;
    }
    return false;
  };
  const pinned = () => {
    if (pinnedAt !== version) {
      pinnedFound = document.documentElement ? pinnedIn(document.documentElement) ||
        propertyOf.call(computedStyle(document.documentElement), 'position') === 'fixed' : false;
      pinnedAt = version;
    }
    return pinnedFound;
  };

  // The state of the document; with `what` 'pinned', whether a scroll of
  // the page moves boxes unevenly.
  const check = (what) => {
    if (what === 'pinned') return heldChanged() ? (bump(), true) : pinned();
    if (heldChanged()) bump();
    let running = 0;
    if (getAnimations) {
      const all = getAnimations.call(document);
      for (let i = 0; i < all.length; i++) if (all[i].playState === 'running') running++;
    }
    return [token, document === observedDocument ? version : -1, scrollX, scrollY, pageScrolls, innerWidth, innerHeight,
            document.readyState, document.fonts ? document.fonts.status : 'loaded', running];
  };
  defineProperty(window, KEY, { value: check, configurable: true });
}
