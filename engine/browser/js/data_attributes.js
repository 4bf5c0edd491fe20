(B, el) => {
  // The element's data-* attributes as a name → value map, in attribute
  // order. B: the captured built-ins (builtins.js).
  const { attributes, attributesLength, attrName, attrValue, startsWith, createObject } = B;
  const all = attributes(el), out = createObject(null);
  for (let i = 0, n = attributesLength(all); i < n; i++) {
    const name = attrName(all[i]);
    if (startsWith(name, 'data-')) out[name] = attrValue(all[i]);
  }
  return out;
}
