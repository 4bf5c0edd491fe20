"use strict";

const ORDERS = {
  "name": (a, b) => a.name.localeCompare(b.name),
  "price-up": (a, b) => a.price - b.price,
  "price-down": (a, b) => b.price - a.price,
};

let shown = [];
// Answers can come back in another order than their questions (the first
// list is slow): only the answer to the latest question is shown.
let latest = 0;

function render() {
  const list = document.getElementById("products");
  list.replaceChildren();
  const order = ORDERS[document.getElementById("sort").value];
  for (const product of [...shown].sort(order)) {
    const card = document.createElement("li");
    card.className = "card";
    const name = document.createElement("h2");
    name.textContent = product.name;
    const description = document.createElement("p");
    description.textContent = product.description;
    const price = document.createElement("p");
    price.className = "price";
    price.textContent = shop.money(product.price);
    const add = document.createElement("button");
    add.textContent = "Add to cart";
    add.addEventListener("click", () => shop.add(product));
    card.append(name, description, price, add);
    list.append(card);
  }
}

async function load(query) {
  const asked = ++latest;
  const status = document.getElementById("status");
  const address = query === undefined
    ? "/api/products"
    : "/api/search?q=" + encodeURIComponent(query);
  const answer = await (await fetch(address)).json();
  if (asked !== latest) return;
  shown = answer;
  if (query === undefined || !query.trim()) {
    status.textContent = `Showing ${shown.length} products`;
  } else if (shown.length) {
    status.textContent = `Found ${shown.length} ${shown.length === 1 ? "product" : "products"} for ${query.trim()}`;
  } else {
    status.textContent = `No products found for ${query.trim()}`;
  }
  render();
}

if (shop.requireUser()) {
  document.getElementById("sort").addEventListener("change", render);
  document.getElementById("search").addEventListener("submit", (event) => {
    event.preventDefault();
    load(new FormData(event.target).get("q"));
  });
  const hint = document.getElementById("shipping-hint");
  const tip = document.getElementById("shipping-tip");
  hint.addEventListener("mouseenter", () => { tip.hidden = false; });
  hint.addEventListener("mouseleave", () => { tip.hidden = true; });
  load();
}
