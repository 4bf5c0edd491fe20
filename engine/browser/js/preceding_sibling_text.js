el => {
  for (let s = el.previousElementSibling; s; s = s.previousElementSibling) {
    const own = Array.from(s.childNodes)
      .filter(n => n.nodeType === 3)
      .map(n => n.textContent.trim())
      .filter(t => t.length > 0)
      .join(' ');
    if (own && own.length < 50) return own;
    const first = s.firstElementChild;
    if (first) {
      const t = (first.textContent || '').trim();
      if (t && t.length < 50) return t;
    }
  }
  return null;
}
