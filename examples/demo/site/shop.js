// What every page of the demo shop shares: who is signed in, the cart (both
// in session storage, so each browser context starts empty), prices.
"use strict";

const shop = {
  user() { return sessionStorage.getItem("user"); },
  signIn(name) { sessionStorage.setItem("user", name); },
  signOut() { sessionStorage.clear(); },

  // The cart maps a product id to {name, price, quantity}, in the order added.
  cart() { return JSON.parse(sessionStorage.getItem("cart") || "{}"); },
  saveCart(cart) { sessionStorage.setItem("cart", JSON.stringify(cart)); shop.showCount(); },
  add(product) {
    const cart = shop.cart();
    const line = cart[product.id] || { name: product.name, price: product.price, quantity: 0 };
    line.quantity += 1;
    cart[product.id] = line;
    shop.saveCart(cart);
  },
  itemCount() { return Object.values(shop.cart()).reduce((n, line) => n + line.quantity, 0); },
  itemTotal() {
    return Object.values(shop.cart()).reduce((sum, line) => sum + line.price * line.quantity, 0);
  },

  // A coupon takes its share off the item total.
  COUPONS: { SPRING10: 0.10 },
  discount(itemTotal) {
    const rate = shop.COUPONS[sessionStorage.getItem("coupon")] || 0;
    return -Math.round(itemTotal * rate * 100) / 100;
  },

  money(amount) { return (amount < 0 ? "-$" : "$") + Math.abs(amount).toFixed(2); },
  shipping(itemTotal) { return itemTotal === 0 || itemTotal >= 50 ? 0 : 4.99; },

  showCount() {
    const count = document.getElementById("cart-count");
    if (count) count.textContent = String(shop.itemCount());
  },

  // Pages behind the sign-in send visitors who did not sign in back to it.
  requireUser() {
    if (!shop.user()) { location.replace("/"); return false; }
    const signOut = document.getElementById("sign-out");
    if (signOut) signOut.addEventListener("click", () => { shop.signOut(); location.href = "/"; });
    shop.showCount();
    return true;
  },
};
