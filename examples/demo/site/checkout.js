"use strict";

const EXPRESS = 9.00;
const GIFT_WRAP = 3.00;

// The fields an order needs, with the names a person reads on the form.
const REQUIRED = {
  "first-name": "First name", "last-name": "Last name", "email": "Email address",
  "street": "Street and house number", "postal-code": "Postal code", "city": "City",
  "country": "Country",
};

const form = document.getElementById("checkout-form");

function orderTotal() {
  const itemTotal = shop.itemTotal();
  const discount = shop.discount(itemTotal);
  const shipping = shop.shipping(itemTotal + discount);
  const express = form.elements["speed"].value === "express" ? EXPRESS : 0;
  const gift = form.elements["gift-wrap"].checked ? GIFT_WRAP : 0;
  return { itemTotal, discount, shipping, express, gift,
           total: itemTotal + discount + shipping + express + gift };
}

function render() {
  const t = orderTotal();
  document.getElementById("item-total").textContent = shop.money(t.itemTotal);
  document.getElementById("discount-row").hidden = t.discount === 0;
  document.getElementById("discount").textContent = shop.money(t.discount);
  document.getElementById("shipping").textContent = t.shipping ? shop.money(t.shipping) : "Free";
  document.getElementById("express-row").hidden = !t.express;
  document.getElementById("gift-row").hidden = !t.gift;
  document.getElementById("total").textContent = shop.money(t.total);
  document.getElementById("place-order").disabled = !form.elements["terms"].checked;
  const notes = form.elements["notes"].value.length;
  document.getElementById("notes-count").textContent = `${notes} of 200 characters`;
}

function placeOrder(event) {
  event.preventDefault();
  const missing = Object.entries(REQUIRED)
    .filter(([name]) => !form.elements[name].value.trim())
    .map(([, label]) => label);
  const error = document.getElementById("checkout-error");
  if (missing.length) {
    error.textContent = "Please fill in: " + missing.join(", ");
    error.hidden = false;
    return;
  }
  error.hidden = true;
  const t = orderTotal();
  const country = form.elements["country"];
  sessionStorage.setItem("order", JSON.stringify({
    // Derived from the order, so the same order always gets the same number.
    number: "TW-" + String(1000 + Math.round(t.total * 100) % 9000),
    name: `${form.elements["first-name"].value.trim()} ${form.elements["last-name"].value.trim()}`,
    city: form.elements["city"].value.trim(),
    country: country.options[country.selectedIndex].text,
    total: shop.money(t.total),
  }));
  document.getElementById("place-order").disabled = true;
  document.getElementById("placing").hidden = false;
  // Orders take a moment, as they do in real shops.
  setTimeout(() => {
    shop.saveCart({});
    sessionStorage.removeItem("coupon");
    location.href = "/order";
  }, 700);
}

if (shop.requireUser()) {
  form.addEventListener("input", render);
  form.addEventListener("change", render);
  form.addEventListener("submit", placeOrder);
  render();
}
