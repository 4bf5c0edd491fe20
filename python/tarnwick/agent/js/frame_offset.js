// Where an <iframe> draws its document, from its border box: its border and
// padding. On the captured built-ins.
(el) => {
  const B = window.__tarnwickBuiltins;
  const style = B.getComputedStyle(el);
  const px = name => B.Number(B.split(B.styleValue(style, name), 'px')[0]) || 0;
  return [px('border-left-width') + px('padding-left'), px('border-top-width') + px('padding-top')];
}
