// What an action needs to know of a field before it acts: its tag, type
// and role, a list's options as [label, value, disabled], and whether the
// element takes text as a widget does (editable content, or a role that
// takes text). On the captured built-ins.
(el) => {
  const B = window.__tarnwickBuiltins;
  const tag = B.toLowerCase(B.tagName(el));
  let options = null;
  if (tag === 'select') {
    const all = B.selectOptions(el);
    const length = B.collectionLength(all);
    options = [];
    for (let i = 0; i < length; i++)
      options[i] = [B.optionLabel(all[i]), B.optionValue(all[i]), B.optionDisabled(all[i])];
  }
  const role = B.split(B.trim(B.toLowerCase(B.getAttribute(el, 'role') || '')), ' ')[0];
  let editable = false;
  try { editable = !!B.isContentEditable(el); } catch (e) { editable = false; }
  const takesText = editable || role === 'textbox' || role === 'searchbox' || role === 'combobox' || role === 'spinbutton';
  return { tag, type: B.getAttribute(el, 'type') || '', role, options, takesText };
}
