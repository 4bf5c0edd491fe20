// The text an extract step returns: what a field holds, a list's chosen
// options, else the rendered text. A label stands for its field: "extract
// text from Quantity" reads the quantity, not the word. On the captured
// built-ins.
(found) => {
  const B = window.__tarnwickBuiltins;
  const control = B.toLowerCase(B.tagName(found)) === 'label' ? B.labelControl(found) : null;
  const el = control || found;
  const tag = B.toLowerCase(B.tagName(el));
  if (tag === 'input') return B.inputValue(el);
  if (tag === 'textarea') return B.textareaValue(el);
  if (tag === 'select') {
    const chosen = B.selectedOptions(el);
    const length = B.collectionLength(chosen);
    let text = '';
    for (let i = 0; i < length; i++) text += (i ? ', ' : '') + B.optionLabel(chosen[i]);
    return text;
  }
  let shown;
  try { shown = B.innerText(el); } catch (e) { shown = B.textContent(el); }  // not an HTML element
  return B.trim(shown || '');
}
