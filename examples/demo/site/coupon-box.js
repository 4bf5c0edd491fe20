"use strict";

// The coupon form lives in an open shadow root, as many design-system
// widgets do: the page's own selectors cannot see into it.
class CouponBox extends HTMLElement {
  connectedCallback() {
    const root = this.attachShadow({ mode: "open" });
    root.innerHTML = `
      <style>
        :host { display: block; }
        form { display: flex; gap: 8px; align-items: center; }
        input, button { font: inherit; padding: 6px 8px; }
        .message { margin: 4px 0; }
      </style>
      <form>
        <label for="code">Coupon code</label>
        <input id="code" autocomplete="off">
        <button type="submit">Apply coupon</button>
      </form>
      <p class="message" role="status"></p>`;
    const message = root.querySelector(".message");
    const applied = sessionStorage.getItem("coupon");
    if (applied) message.textContent = `Coupon ${applied} applied`;
    root.querySelector("form").addEventListener("submit", (event) => {
      event.preventDefault();
      const code = root.querySelector("#code").value.trim().toUpperCase();
      if (!(code in shop.COUPONS)) {
        message.textContent = `Unknown coupon code ${code}`;
        return;
      }
      sessionStorage.setItem("coupon", code);
      message.textContent = `Coupon ${code} applied`;
      this.dispatchEvent(new Event("coupon-applied", { bubbles: true }));
    });
  }
}

customElements.define("coupon-box", CouponBox);
