// el.tagName.toLowerCase(). B: the captured built-ins (builtins.js).
(B, el) => B.toLowerCase(B.tagName(el))
