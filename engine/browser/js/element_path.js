el => {
  const parts = [];
  for (let node = el; node && node.nodeType === 1; node = node.parentElement) {
    let position = 1;
    for (let s = node.previousElementSibling; s; s = s.previousElementSibling)
      if (s.tagName === node.tagName) position++;
    parts.unshift(node.tagName.toLowerCase() + '[' + position + ']');
  }
  return '/' + parts.join('/');
}
