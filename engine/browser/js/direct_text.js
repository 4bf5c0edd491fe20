(B, el) => {
  // Whether the element has a text node child that is not blank.
  // B: the captured built-ins (builtins.js).
  const { firstChild, nextSibling, nodeType, textContent, trim } = B;
  for (let n = firstChild(el); n; n = nextSibling(n))
    if (nodeType(n) === 3 && trim(textContent(n)).length > 0) return true;
  return false;
}
