// Where the frame's root element lies in the frame's own viewport, to set
// against Playwright's box of the same element. On the captured built-ins.
(el) => {
  const B = window.__tarnwickBuiltins;
  const rect = B.getBoundingClientRect(el);
  return [B.rect_x(rect), B.rect_y(rect)];
}
