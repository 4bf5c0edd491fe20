"use strict";

const ACCOUNTS = { standard_user: "secret_sauce", locked_out_user: "secret_sauce" };

document.getElementById("sign-in").addEventListener("submit", (event) => {
  event.preventDefault();
  const name = document.getElementById("username").value.trim();
  const password = document.getElementById("password").value;
  const error = document.getElementById("sign-in-error");
  let problem = "";
  if (!name) problem = "Enter your username";
  else if (ACCOUNTS[name] !== password) problem = "Wrong username or password";
  else if (name === "locked_out_user") problem = "This account is locked";
  if (problem) {
    error.textContent = problem;
    error.hidden = false;
    return;
  }
  shop.signIn(name);
  location.href = "/products";
});
