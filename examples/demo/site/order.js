"use strict";

if (shop.requireUser()) {
  const order = JSON.parse(sessionStorage.getItem("order") || "null");
  if (!order) {
    location.replace("/products");
  } else {
    document.getElementById("order-number").textContent = order.number;
    document.getElementById("ship-to").textContent = `${order.name}, ${order.city}, ${order.country}`;
    document.getElementById("total-paid").textContent = order.total;
  }
}
