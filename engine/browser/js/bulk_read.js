(B, SELECTORS, CONTAINERS, enabledState, precedingSiblingText, parentEarlierChildText, clickableContainers) => {
  // The one-call page read. It gathers, for every element the reader's
  // queries match, the facts the reader would ask Playwright for one by one,
  // computed the way Playwright computes them for element handles:
  //  - selector lists pierce open shadow roots and come back in composed-tree
  //    order (an element, its light subtree, then its shadow tree); single
  //    selectors look in the document first, then in each shadow root;
  //  - visibility: display:contents looks at the children, otherwise
  //    checkVisibility(), visibility:visible and a non-empty client rectangle;
  //  - enabled state: enabled_state.js;
  //  - inner text is refused for elements outside the HTML namespace;
  //  - the box is null for elements without layout boxes.
  // The answer is a JSON text in the compact layout MemoryPage reads as it
  // comes (see memory_page.hpp): far cheaper to transfer than a structured
  // result.
  //
  // B holds the built-ins as the page found them before its own scripts ran
  // (builtins.js); nothing here calls a method or getter the page could have
  // replaced, iterates with the iteration protocol, or reads a key that
  // Object.prototype could supply.
  const {
    querySelectorAll, querySelector, matches, getAttribute, hasAttributes, getBoundingClientRect, getClientRects, localName,
    checkVisibility, parentNode, parentElement, firstChild, nextSibling, nodeType, tagName, namespaceURI, shadowRoot,
    attributes, firstElementChild, nextElementSibling, innerText, attrName, attrValue, data, nodeListLength,
    attributesLength, rectListLength, rect_x, rect_y, rect_width, rect_height, getComputedStyle, styleValue,
    createRange, selectNode, rangeRect, cssEscape, Map, mapGet, mapSet, toJSONText, createObject, toLowerCase,
    charCodeAt, hasOwn, trim, slice,
  } = B;
  const HTML_NS = 'http://www.w3.org/1999/xhtml';
  const root = document.documentElement;
  const isEnabled = enabledState(B);
  const NONE = createObject(null);  // a fact not read (yet)

  const shadowRoots = [];
  const collectRoots = r => {
    const all = querySelectorAll(r, '*');
    for (let i = 0, n = nodeListLength(all); i < n; i++) {
      const sr = shadowRoot(all[i]);
      if (sr) { shadowRoots[shadowRoots.length] = sr; collectRoots(sr); }
    }
  };
  collectRoots(document);

  // SELECTORS: the main, custom-field, label-candidate and text queries;
  // CONTAINERS: the elements the clickable-container scan looks at.
  const lists = [];
  for (let q = 0; q < SELECTORS.length; q++) lists[q] = [];
  const LABELS = 2, TEXTS = 3;
  // A list of plain tag names as a set; null for any other selector.
  const tagSet = selector => {
    const set = createObject(null);
    let start = 0;
    for (let i = 0; i <= selector.length; i++) {
      if (i < selector.length && charCodeAt(selector, i) !== 44) continue;  // ','
      const tag = trim(slice(selector, start, i));
      for (let k = 0; k < tag.length; k++) {
        const c = charCodeAt(tag, k);
        if (!((c >= 97 && c <= 122) || (c >= 48 && c <= 57))) return null;
      }
      if (!tag) return null;
      set[tag] = true;
      start = i + 1;
    }
    return set;
  };
  // Elements matching a list of tag names, taken from the text query's
  // answer when all of them are text tags: an element that matched one type
  // selector matches another exactly when its lower-cased local name is in
  // that one's list.
  const textTags = tagSet(SELECTORS[TEXTS]);
  const subsetOfTexts = tags => {
    if (!tags || !textTags) return false;
    for (const tag in tags) if (textTags[tag] !== true) return false;
    return true;
  };
  const fromTexts = tags => {
    const out = [], texts = lists[TEXTS];
    for (let i = 0; i < texts.length; i++)
      if (tags[toLowerCase(localName(texts[i]))] === true) out[out.length] = texts[i];
    return out;
  };
  const containerTags = tagSet(CONTAINERS);
  if (!shadowRoots.length) {
    const labelTags = tagSet(SELECTORS[LABELS]);
    const derived = q => q === LABELS && subsetOfTexts(labelTags);
    for (let q = SELECTORS.length - 1; q >= 0; q--) {
      if (derived(q)) { lists[q] = fromTexts(labelTags); continue; }
      const found = querySelectorAll(document, SELECTORS[q]), list = lists[q];
      for (let i = 0, n = nodeListLength(found); i < n; i++) list[i] = found[i];
    }
  } else if (root) {
    const stack = [root];
    while (stack.length) {
      const el = stack[stack.length - 1];
      stack.length--;
      for (let q = 0; q < SELECTORS.length; q++) if (matches(el, SELECTORS[q])) lists[q][lists[q].length] = el;
      const kids = [];
      for (let c = firstElementChild(el); c; c = nextElementSibling(c)) kids[kids.length] = c;
      const sr = shadowRoot(el);
      if (sr) for (let c = firstElementChild(sr); c; c = nextElementSibling(c)) kids[kids.length] = c;
      for (let i = kids.length - 1; i >= 0; i--) stack[stack.length] = kids[i];
    }
  }
  const firstMatch = sel => {
    const hit = querySelector(document, sel);
    if (hit) return hit;
    for (let i = 0; i < shadowRoots.length; i++) { const h = querySelector(shadowRoots[i], sel); if (h) return h; }
    return null;
  };

  // One entry per element touched: the style, rectangle, text and
  // visibility read for it, shared by every fact that needs them (nothing
  // changes the page during the call), and its facts once it has a record
  // number. Facts use one-letter names; every property is the entry's own,
  // so a polluted Object.prototype supplies none of them.
  const records = [];
  const nodes = new Map();
  const nodeOf = el => {
    let n = mapGet(nodes, el);
    if (n === undefined) {
      n = {
        el, style: NONE, rect: NONE, text: NONE, vis: NONE, contents: NONE, id: -1,
        v: NONE, e: NONE, g: NONE, t: NONE, b: NONE, a: NONE, x: NONE, d: NONE, s: NONE, p: NONE,
      };
      mapSet(nodes, el, n);
    }
    return n;
  };
  const numbered = n => { if (n.id < 0) { n.id = records.length; records[n.id] = n; } return n; };
  const idOf = el => numbered(nodeOf(el)).id;
  const styleOf = n => n.style === NONE ? (n.style = getComputedStyle(n.el)) : n.style;
  const rectOf = n => n.rect === NONE ? (n.rect = getBoundingClientRect(n.el)) : n.rect;
  const textOf = n => n.text === NONE ? (n.text = innerText(n.el)) : n.text;
  const textNodeVisible = node => {
    const range = createRange(document);
    selectNode(range, node);
    const r = rangeRect(range);
    return rect_width(r) > 0 && rect_height(r) > 0;
  };
  // checkVisibility() with the visibility property is false exactly when
  // the element has no box (display:contents among others), is hidden by
  // an ancestor, or is not visibility:visible; so the computed style is only
  // read when it says no, to tell display:contents apart.
  const isContents = n => {
    if (n.contents === NONE) n.contents = styleValue(styleOf(n), 'display') === 'contents';
    return n.contents;
  };
  // Without a prototype: the options are read as a dictionary, and a
  // polluted Object.prototype would add options of its own.
  const VISIBILITY_PROPERTY = createObject(null);
  VISIBILITY_PROPERTY.visibilityProperty = true;
  const isVisible = n => {
    if (n.vis !== NONE) return n.vis;
    const el = n.el;
    let v;
    if (checkVisibility(el, VISIBILITY_PROPERTY)) {
      n.contents = false;
      const r = rectOf(n);
      v = rect_width(r) > 0 && rect_height(r) > 0;
    } else if (isContents(n)) {
      v = false;
      for (let c = firstChild(el); c && !v; c = nextSibling(c)) {
        const kind = nodeType(c);
        v = (kind === 1 && isVisible(nodeOf(c))) || (kind === 3 && textNodeVisible(c));
      }
    } else {
      v = false;
    }
    n.vis = v;
    return v;
  };

  const lowerTag = el => toLowerCase(tagName(el));
  // Position among the preceding siblings of the same tag, counted for all
  // children of a parent at once.
  const positions = new Map();
  const positionOf = el => {
    const p = mapGet(positions, el);
    if (p !== undefined) return p;
    const parent = parentNode(el);
    if (!parent) return 1;
    // Siblings have few distinct tags: a short list beats a map.
    const tags = [], counts = [];
    for (let c = firstElementChild(parent); c; c = nextElementSibling(c)) {
      const tag = tagName(c);
      let t = 0;
      while (t < tags.length && tags[t] !== tag) t++;
      if (t === tags.length) { tags[t] = tag; counts[t] = 0; }
      mapSet(positions, c, ++counts[t]);
    }
    return mapGet(positions, el);
  };
  // Tag names travel once, in a table; elements and paths give indices.
  const tagTable = [];
  const tagIds = new Map();
  const tagId = name => {
    let i = mapGet(tagIds, name);
    if (i === undefined) { i = tagTable.length; tagTable[i] = name; mapSet(tagIds, name, i); }
    return i;
  };
  // Paths travel as a flat table of (back, tag, n) triples standing for
  // "/tag[n]" after the path of the entry `back` places earlier (the root's
  // back points just before the table): every ancestor is sent once instead
  // of once per descendant, and parents are mostly a few places back.
  const pathTable = [];
  const pathIds = new Map();
  let pathCount = 0;
  const pathIndex = el => {
    let i = mapGet(pathIds, el);
    if (i !== undefined) return i;
    const parent = parentElement(el);
    const p = parent ? pathIndex(parent) : -1;
    i = pathCount++;
    const at = pathTable.length;
    pathTable[at] = i - p; pathTable[at + 1] = tagId(lowerTag(el)); pathTable[at + 2] = positionOf(el);
    mapSet(pathIds, el, i);
    return i;
  };

  // Attributes as a flat list: name, value, name, value, …
  const NO_ATTRIBUTES = [];
  const attributesOf = el => {
    if (!hasAttributes(el)) return NO_ATTRIBUTES;
    const map = attributes(el), out = [];
    for (let i = 0, n = attributesLength(map); i < n; i++) {
      const a = map[i];
      out[2 * i] = attrName(a);
      out[2 * i + 1] = attrValue(a);
    }
    return out;
  };
  // A visible element always has a layout box; others may have none.
  // Layout works in 64ths of a pixel: a box travels as whole 64ths, far
  // shorter and cheaper to write than the decimals, unless a coordinate is
  // no whole number of them (a transform, say): then as the four numbers
  // and a fifth item, 1.
  const SAFE = 9007199254740991;
  const whole64 = v => { const k = v * 64; return k % 1 === 0 && k <= SAFE && k >= -SAFE; };
  const boxOf = n => {
    if (!isVisible(n) && (isContents(n) || !rectListLength(getClientRects(n.el)))) return null;
    if (isContents(n)) return null;
    const r = rectOf(n);
    const x = rect_x(r), y = rect_y(r), w = rect_width(r), h = rect_height(r);
    return whole64(x) && whole64(y) && whole64(w) && whole64(h) ? [x * 64, y * 64, w * 64, h * 64] : [x, y, w, h, 1];
  };
  // White space as trim() knows it.
  const isSpace = c => c === 32 || (c >= 9 && c <= 13) || c === 160 || c === 5760 || (c >= 8192 && c <= 8202) ||
    c === 8232 || c === 8233 || c === 8239 || c === 8287 || c === 12288 || c === 65279;
  const hasDirectText = el => {
    for (let c = firstChild(el); c; c = nextSibling(c)) {
      if (nodeType(c) !== 3) continue;
      const s = data(c);
      for (let i = 0; i < s.length; i++) if (!isSpace(charCodeAt(s, i))) return true;
    }
    return false;
  };
  // Each fact is computed at most once per element, however many queries
  // match it.
  const needVisible = n => { if (n.v === NONE) n.v = isVisible(n); return n.v; };
  const needEnabled = n => { if (n.e === NONE) n.e = isEnabled(n.el); };
  const needTag = n => { if (n.g === NONE) n.g = tagId(lowerTag(n.el)); };
  const needText = n => { if (n.t === NONE && namespaceURI(n.el) === HTML_NS) n.t = textOf(n); };
  const needBox = n => { if (n.b === NONE) n.b = boxOf(n); };
  const needAttributes = n => { if (n.a === NONE) n.a = attributesOf(n.el); };
  const needXPath = n => { if (n.x === NONE) n.x = pathIndex(n.el); };
  const needDirect = n => { if (n.d === NONE) n.d = hasDirectText(n.el); };
  const needNeighbours = n => {
    if (n.s === NONE) try { n.s = precedingSiblingText(B, n.el); } catch (e) {}
    if (n.p === NONE) try { n.p = parentEarlierChildText(B, n.el); } catch (e) {}
  };

  // label[for="…"] answered from one index of the labels, in the order a
  // selector query would find them: the document, then each shadow root.
  let labelsByFor = null;
  const indexLabels = r => {
    const found = querySelectorAll(r, 'label[for]');
    for (let i = 0, n = nodeListLength(found); i < n; i++) {
      const f = getAttribute(found[i], 'for');
      if (mapGet(labelsByFor, f) === undefined) mapSet(labelsByFor, f, found[i]);
    }
  };
  const labelFor = id => {
    if (!labelsByFor) {
      labelsByFor = new Map();
      indexLabels(document);
      for (let i = 0; i < shadowRoots.length; i++) indexLabels(shadowRoots[i]);
    }
    return mapGet(labelsByFor, id) || null;
  };
  const first = createObject(null);
  const lookUp = (sel, find) => {
    if (hasOwn(first, sel)) return;
    try {
      const hit = find();
      if (hit) { const n = numbered(nodeOf(hit)); needText(n); first[sel] = n.id; } else first[sel] = null;
    } catch (e) {}
  };
  const hasNul = s => { for (let i = 0; i < s.length; i++) if (charCodeAt(s, i) === 0) return true; return false; };
  const fieldLabelFacts = n => {
    const el = n.el;
    needNeighbours(n);
    const by = getAttribute(el, 'aria-labelledby');
    if (by) { const sel = '#' + cssEscape(by); lookUp(sel, () => firstMatch(sel)); }
    const id = getAttribute(el, 'id');
    if (id) {
      const sel = 'label[for="' + cssEscape(id) + '"]';
      lookUp(sel, () => hasNul(id) ? firstMatch(sel) : labelFor(id));
    }
  };
  const usable = b => b && b[2] > 0 && b[3] > 0;  // in either form
  const attribute = (n, name) => {
    const a = n.a;
    for (let i = 0; i < a.length; i += 2) if (a[i] === name) return a[i + 1];
    return undefined;
  };

  // Records are numbered in the order of the longest query first, so that
  // its answer (and much of the others') is a run of consecutive numbers.
  let longest = lists[0];
  for (let q = 1; q < lists.length; q++) if (lists[q].length > longest.length) longest = lists[q];
  for (let i = 0; i < longest.length; i++) idOf(longest[i]);
  const main = lists[0], custom = lists[1], labels = lists[2], texts = lists[3];
  for (let i = 0; i < main.length; i++) {
    const n = numbered(nodeOf(main[i]));
    needVisible(n); needEnabled(n); needTag(n); needText(n); needBox(n); needAttributes(n);
    if (!usable(n.b) || n.t === NONE) continue;
    if (!n.v && !attribute(n, 'aria-label') && !attribute(n, 'title')) continue;
    needXPath(n);
    const tag = tagTable[n.g];
    if (tag === 'input' || tag === 'textarea') fieldLabelFacts(n);
  }
  for (let i = 0; i < custom.length; i++) {
    const n = numbered(nodeOf(custom[i]));
    needTag(n); needAttributes(n); needBox(n); needVisible(n);
    if (!usable(n.b) || !n.v) continue;
    needXPath(n); needText(n);
    fieldLabelFacts(n);
  }
  for (let i = 0; i < labels.length; i++) {
    const n = numbered(nodeOf(labels[i]));
    if (needVisible(n)) { needText(n); needBox(n); }
  }
  for (let i = 0; i < texts.length; i++) {
    const n = numbered(nodeOf(texts[i]));
    if (needVisible(n)) { needText(n); needBox(n); needTag(n); needXPath(n); needAttributes(n); needDirect(n); }
  }

  // Answers go out as runs of consecutive record numbers, {r: [first,
  // count, first, count, ...]}: the longest query is one run.
  const queries = createObject(null);
  for (let q = 0; q < SELECTORS.length; q++) {
    const list = lists[q], r = [];
    let first = -1, count = 0;
    for (let i = 0; i < list.length; i++) {
      const id = idOf(list[i]);
      if (count && id === first + count) { count++; continue; }
      if (count) { r[r.length] = first; r[r.length] = count; }
      first = id; count = 1;
    }
    if (count) { r[r.length] = first; r[r.length] = count; }
    const answer = createObject(null);
    answer.r = r;
    queries[SELECTORS[q]] = answer;
  }
  const evaluate = createObject(null);
  // The clickable-container scan on the shared caches; its paths are
  // indices into the path table.
  // (Its query does not pierce shadow roots.)
  let containers;
  if (!shadowRoots.length && subsetOfTexts(containerTags)) {
    containers = fromTexts(containerTags);
  } else {
    const found = querySelectorAll(document, CONTAINERS);
    containers = [];
    for (let i = 0, n = nodeListLength(found); i < n; i++) containers[i] = found[i];
  }
  try {
    evaluate.cursor = clickableContainers(B, containers,
      el => styleOf(nodeOf(el)),
      el => namespaceURI(el) === HTML_NS ? textOf(nodeOf(el)) : undefined,
      el => rectOf(nodeOf(el)),
      pathIndex);
  } catch (e) {}
  // Each record travels as [mask, facts...]: bit i of the mask says fact i
  // of (v e g t b a x d s p) is present, and the other present facts follow
  // in that order. The yes/no facts (v e d) ride in the mask itself (bits
  // 10, 11, 12), the tag as an index into the tag table. No keys, few
  // quotes: most of the answer is these records.
  const packed = [];
  for (let k = 0; k < records.length; k++) {
    const n = records[k];
    const out = [0];
    let mask = 0;
    if (n.v !== NONE) { mask |= 1; if (n.v) mask |= 1 << 10; }
    if (n.e !== NONE) { mask |= 2; if (n.e) mask |= 1 << 11; }
    if (n.g !== NONE) { mask |= 4; out[out.length] = n.g; }
    if (n.t !== NONE && n.t !== undefined) { mask |= 8; out[out.length] = n.t; }
    if (n.b !== NONE) { mask |= 16; out[out.length] = n.b; }
    if (n.a !== NONE) { mask |= 32; out[out.length] = n.a; }
    if (n.x !== NONE) { mask |= 64; out[out.length] = n.x; }
    if (n.d !== NONE) { mask |= 128; if (n.d) mask |= 1 << 12; }
    if (n.s !== NONE && n.s !== undefined) { mask |= 256; out[out.length] = n.s; }
    if (n.p !== NONE && n.p !== undefined) { mask |= 512; out[out.length] = n.p; }
    out[0] = mask;
    packed[k] = out;
  }
  return toJSONText({ elements: packed, tags: tagTable, paths: pathTable, queries, first, evaluate });
}
