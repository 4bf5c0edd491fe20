// What an action needs to know of a field before it acts: its tag, and a
// list's options as [label, value, disabled]. On the captured built-ins.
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
  return { tag, options };
}
