(B, el) => {
  // "/html[1]/body[1]/div[2]": each step the lower-cased tag and its
  // position among the preceding siblings of the same tag, from the root
  // element down. B: the captured built-ins (builtins.js).
  const { nodeType, tagName, previousElementSibling, parentElement, toLowerCase } = B;
  let path = '';
  for (let node = el; node && nodeType(node) === 1; node = parentElement(node)) {
    const tag = tagName(node);
    let position = 1;
    for (let s = previousElementSibling(node); s; s = previousElementSibling(s))
      if (tagName(s) === tag) position++;
    path = '/' + toLowerCase(tag) + '[' + position + ']' + path;
  }
  return path || '/';
}
