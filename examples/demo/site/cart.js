"use strict";

function removeLine(id) {
  const cart = shop.cart();
  delete cart[id];
  shop.saveCart(cart);
  render();
}

function render() {
  const cart = shop.cart();
  const body = document.querySelector("#cart-items tbody");
  body.replaceChildren();
  for (const [id, line] of Object.entries(cart)) {
    const row = body.insertRow();
    row.insertCell().textContent = line.name;
    row.insertCell().textContent = shop.money(line.price);
    row.insertCell().textContent = String(line.quantity);
    const remove = document.createElement("button");
    remove.textContent = "Remove";
    remove.addEventListener("click", () => removeLine(id));
    row.insertCell().append(remove);
  }
  const empty = Object.keys(cart).length === 0;
  document.getElementById("cart-items").hidden = empty;
  document.getElementById("empty-note").hidden = !empty;
  document.getElementById("checkout").disabled = empty;

  const itemTotal = shop.itemTotal();
  const discount = shop.discount(itemTotal);
  const shipping = shop.shipping(itemTotal + discount);
  document.getElementById("item-total").textContent = shop.money(itemTotal);
  document.getElementById("discount-row").hidden = discount === 0;
  document.getElementById("discount").textContent = shop.money(discount);
  document.getElementById("shipping").textContent = shipping ? shop.money(shipping) : "Free";
  document.getElementById("total").textContent = shop.money(itemTotal + discount + shipping);
}

if (shop.requireUser()) {
  document.getElementById("empty-cart").addEventListener("click", () => {
    if (confirm("Remove every item from your cart?")) {
      shop.saveCart({});
      render();
    }
  });
  document.getElementById("checkout").addEventListener("click", () => {
    location.href = "/checkout";
  });
  document.addEventListener("coupon-applied", render);
  render();
}
