() => {
  // The built-ins the page scripts use, captured so that a page that
  // replaces or pollutes them (Array.from, Map, JSON.stringify, a getter or
  // method of an element's prototype, Object.prototype keys, …) cannot
  // change what a read sees.
  //
  // Run as an init script, before the page's own scripts, it captures the
  // originals and leaves them on window under a non-enumerable,
  // non-configurable, read-only property; page scripts take them from there
  // and, on a page without the init script, call this function to take them
  // from the live globals.
  //
  // Every method and getter comes uncurried: the receiver is the first
  // argument (getBoundingClientRect(el), getAttribute(el, 'id'), tagName(el)).
  // The object is frozen and has no prototype.
  const apply = Reflect.apply;
  const bind = Function.prototype.bind;
  const call = Function.prototype.call;
  const getOwn = Object.getOwnPropertyDescriptor;
  const uncurry = fn => apply(bind, call, [fn]);
  const method = (proto, name) => uncurry(proto[name]);
  const getter = (proto, name) => uncurry(getOwn(proto, name).get);
  const B = Object.create(null);
  const add = (name, value) => { B[name] = value; };
  // Index loops: the iteration protocol itself can be replaced.
  const each = (names, f) => { for (let i = 0; i < names.length; i++) f(names[i]); };

  const N = Node.prototype, E = Element.prototype, H = HTMLElement.prototype;
  const D = Document.prototype, F = DocumentFragment.prototype;
  // Methods and getters of the ParentNode mixin, by the kind of node.
  const byParent = (onDocument, onElement, onFragment) => {
    const nodeType = getter(N, 'nodeType');
    return (node, a) => {
      const kind = nodeType(node);
      return kind === 1 ? onElement(node, a) : kind === 9 ? onDocument(node, a) : onFragment(node, a);
    };
  };
  const byRoot = name => byParent(method(D, name), method(E, name), method(F, name));
  const parentGetter = name => byParent(getter(D, name), getter(E, name), getter(F, name));
  add('querySelectorAll', byRoot('querySelectorAll'));
  add('querySelector', byRoot('querySelector'));
  each(['matches', 'closest', 'getAttribute', 'hasAttribute', 'hasAttributes',
    'getBoundingClientRect', 'getClientRects', 'checkVisibility'], name => add(name, method(E, name)));
  add('contains', method(N, 'contains'));
  each(['parentNode', 'parentElement', 'firstChild', 'nextSibling', 'nodeType', 'textContent', 'childNodes'],
    name => add(name, getter(N, name)));
  each(['tagName', 'localName', 'namespaceURI', 'shadowRoot', 'attributes', 'nextElementSibling',
    'previousElementSibling', 'className'], name => add(name, getter(E, name)));
  add('firstElementChild', parentGetter('firstElementChild'));
  add('children', parentGetter('children'));
  each(['innerText', 'isContentEditable', 'hidden'], name => add(name, getter(H, name)));
  add('host', getter(ShadowRoot.prototype, 'host'));
  add('attrName', getter(Attr.prototype, 'name'));
  add('attrValue', getter(Attr.prototype, 'value'));
  add('data', getter(CharacterData.prototype, 'data'));
  add('inputType', getter(HTMLInputElement.prototype, 'type'));
  add('selectMultiple', getter(HTMLSelectElement.prototype, 'multiple'));
  add('selectSize', getter(HTMLSelectElement.prototype, 'size'));
  add('tableRows', getter(HTMLTableElement.prototype, 'rows'));
  add('labelControl', getter(HTMLLabelElement.prototype, 'control'));
  // Form state, for the agent's own scripts: what a field holds, a list's options.
  add('inputValue', getter(HTMLInputElement.prototype, 'value'));
  add('textareaValue', getter(HTMLTextAreaElement.prototype, 'value'));
  add('selectOptions', getter(HTMLSelectElement.prototype, 'options'));
  add('selectedOptions', getter(HTMLSelectElement.prototype, 'selectedOptions'));
  add('optionLabel', getter(HTMLOptionElement.prototype, 'label'));
  add('optionValue', getter(HTMLOptionElement.prototype, 'value'));
  add('optionDisabled', getter(HTMLOptionElement.prototype, 'disabled'));
  add('nodeListLength', getter(NodeList.prototype, 'length'));
  add('collectionLength', getter(HTMLCollection.prototype, 'length'));
  add('attributesLength', getter(NamedNodeMap.prototype, 'length'));
  add('rectListLength', getter(DOMRectList.prototype, 'length'));
  each(['x', 'y', 'width', 'height', 'left', 'top'], name => add('rect_' + name, getter(DOMRectReadOnly.prototype, name)));
  const computedStyle = uncurry(window.getComputedStyle);
  const view = window;
  add('getComputedStyle', el => computedStyle(view, el));
  add('styleValue', method(CSSStyleDeclaration.prototype, 'getPropertyValue'));
  add('createRange', method(D, 'createRange'));
  add('selectNode', method(Range.prototype, 'selectNode'));
  add('rangeRect', method(Range.prototype, 'getBoundingClientRect'));
  const escape = uncurry(CSS.escape);
  add('cssEscape', s => escape(undefined, s));

  add('Map', Map);
  add('mapGet', method(Map.prototype, 'get'));
  add('mapSet', method(Map.prototype, 'set'));
  add('mapHas', method(Map.prototype, 'has'));
  add('Set', Set);
  add('setHas', method(Set.prototype, 'has'));
  add('setAdd', method(Set.prototype, 'add'));
  const stringify = uncurry(JSON.stringify);
  const arrays = Array.prototype;
  // A page that gave arrays or objects a toJSON would have it called on
  // every part of a value: the replacer hands each part back as it is.
  const asIs = function (key) { return this[key]; };
  add('toJSONText', value => stringify(undefined, value, 'toJSON' in arrays ? asIs : undefined));
  add('createObject', Object.create);
  add('Number', Number);
  add('String', String);
  add('round', Math.round);
  each(['toLowerCase', 'toUpperCase', 'trim', 'charCodeAt', 'startsWith', 'split', 'indexOf', 'slice'],
    name => add(name, method(String.prototype, name)));
  add('hasOwn', method(Object.prototype, 'hasOwnProperty'));
  return Object.freeze(B);
}
