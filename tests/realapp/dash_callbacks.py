"""What the sales dashboard of dash_app.py does: filters narrow the table,
the cards and the summary line; the table's delete cross, the new-order form and
the team's buttons change the stored data; the settings answer with a
message. Every answer is a pure function of the inputs, so that a screen
reached by the same steps always looks the same."""

from __future__ import annotations

from typing import Any

import dash_bootstrap_components as dbc
from dash import ALL, Input, Output, State, ctx, html, no_update
from dash.exceptions import PreventUpdate

from dash_app import PRODUCTS, REVENUE_FROM, STATUSES, member_row, money

_SYMBOLS = {"USD": "$", "EUR": "€", "GBP": "£"}


def _chosen(orders: list[dict], region: Any, products: Any, minimum: Any, statuses: Any,
            since: Any, search: Any) -> list[dict]:
    needle = (search or "").strip().lower()
    return [
        o for o in orders
        if (not region or o["Region"] == region)
        and (not products or o["Product"] in products)
        and o["Amount"] >= (minimum or 0)
        and o["Status"] in (statuses or [])
        and (not since or o["Date"] >= since[:10])
        and (not needle or needle in o["Customer"].lower())
    ]


def register(app: Any) -> None:
    @app.callback(
        Output("orders", "data"), Output("revenue", "children"), Output("count", "children"),
        Output("average", "children"), Output("refunds", "children"), Output("showing", "children"),
        Input("store-orders", "data"), Input("region", "value"), Input("products", "value"),
        Input("minimum", "value"), Input("statuses", "value"), Input("since", "date"),
        Input("search", "value"), Input("revenue-from", "value"),
    )
    def show_orders(orders, region, products, minimum, statuses, since, search, revenue_from):
        chosen = _chosen(orders, region, products, minimum, statuses, since, search)
        earning = {"Paid"} if revenue_from == REVENUE_FROM[0] else {"Paid", "Pending"}
        kept = [o for o in chosen if o["Status"] in earning]
        revenue = sum(o["Amount"] for o in kept)
        average = money(revenue / len(kept)) if kept else "—"
        refunds = sum(o["Status"] == "Refunded" for o in chosen)
        showing = f"Showing {len(chosen)} of {len(orders)} orders"
        return chosen, money(revenue), str(len(chosen)), average, str(refunds), showing

    @app.callback(
        Output("region", "value"), Output("products", "value"), Output("minimum", "value"),
        Output("statuses", "value"), Output("since", "date"), Output("search", "value"),
        Input("reset", "n_clicks"), prevent_initial_call=True,
    )
    def reset_filters(_):
        return None, [], 0, list(STATUSES), None, ""

    @app.callback(
        Output("store-orders", "data", allow_duplicate=True),
        Input("orders", "data_previous"), State("orders", "data"), State("store-orders", "data"),
        prevent_initial_call=True,
    )
    def delete_rows(previous, current, stored):
        # The table only reports what it shows; a row gone from its data
        # with no filter change was deleted with its cross.
        if previous is None or len(current) >= len(previous):
            raise PreventUpdate
        gone = {o["Order"] for o in previous} - {o["Order"] for o in current}
        if not gone & {o["Order"] for o in stored}:
            raise PreventUpdate
        return [o for o in stored if o["Order"] not in gone]

    @app.callback(
        Output("new-order", "is_open"), Output("store-orders", "data", allow_duplicate=True),
        Output("new-customer", "value"), Output("new-region", "value"), Output("new-amount", "value"),
        Input("open-new", "n_clicks"), Input("cancel-new", "n_clicks"), Input("save-new", "n_clicks"),
        State("new-customer", "value"), State("new-region", "value"), State("new-amount", "value"),
        State("store-orders", "data"), prevent_initial_call=True,
    )
    def new_order(_open, _cancel, _save, customer, region, amount, stored):
        if ctx.triggered_id == "open-new":
            return True, no_update, None, None, None
        if ctx.triggered_id == "cancel-new" or not customer:
            return False, no_update, no_update, no_update, no_update
        number = f"A-{1001 + len(stored)}"
        row = {"Order": number, "Customer": customer, "Region": region or "North", "Product": PRODUCTS[0],
               "Amount": float(amount or 0), "Status": "Pending", "Date": "2024-03-21"}
        return False, stored + [row], None, None, None

    @app.callback(Output("download-result", "children"), Input("download", "n_clicks"), State("orders", "data"),
                  prevent_initial_call=True)
    def download(_, shown):
        return dbc.Alert(f"CSV ready: {len(shown)} orders", color="info", className="py-2")

    @app.callback(Output("menu-result", "children"), Input("menu-export", "n_clicks"),
                  Input("menu-refresh", "n_clicks"), Input("menu-signout", "n_clicks"), prevent_initial_call=True)
    def menu(*_):
        said = {"menu-export": "Export started", "menu-refresh": "Data refreshed", "menu-signout": "Signed out"}
        return dbc.Alert(said[ctx.triggered_id], color="info", className="py-2")

    _register_team(app)
    _register_settings(app)


def _register_team(app: Any) -> None:
    @app.callback(Output("members-title", "children"), Output("members", "children"), Input("store-team", "data"))
    def members(team):
        return f"Members ({len(team)})", [member_row(m["name"], m["role"]) for m in team]

    @app.callback(
        Output("store-team", "data"), Input({"type": "remove", "name": ALL}, "n_clicks"),
        State("store-team", "data"), prevent_initial_call=True,
    )
    def remove(clicks, team):
        if not any(clicks):
            raise PreventUpdate
        return [m for m in team if m["name"] != ctx.triggered_id["name"]]

    @app.callback(Output("editing", "children"), Input({"type": "edit", "name": ALL}, "n_clicks"),
                  prevent_initial_call=True)
    def edit(clicks):
        if not any(clicks):
            raise PreventUpdate
        return dbc.Alert(f"Editing {ctx.triggered_id['name']}", color="secondary", className="py-2")

    @app.callback(Output("invite-result", "children"), Input("invite", "n_clicks"),
                  State("invite-email", "value"), State("invite-role", "value"), prevent_initial_call=True)
    def invite(_, email, role):
        if not email or "@" not in email:
            return dbc.Alert("Enter an email address", color="warning", className="py-2")
        return dbc.Alert(f"Invited {email} as {role}", color="success", className="py-2")


def _register_settings(app: Any) -> None:
    @app.callback(Output("threshold", "value"), Input("threshold-down", "n_clicks"),
                  Input("threshold-up", "n_clicks"), State("threshold", "value"), prevent_initial_call=True)
    def step_threshold(_down, _up, value):
        return (value or 0) + (10 if ctx.triggered_id == "threshold-up" else -10)

    @app.callback(
        Output("settings-result", "children"), Input("save-settings", "n_clicks"),
        State("alerts", "value"), State("digest", "value"), State("weekends", "value"),
        State("currency", "value"), State("threshold", "value"), prevent_initial_call=True,
    )
    def save(_, alerts, digest, weekends, currency, threshold):
        parts = [f"alerts {'on' if alerts else 'off'}", f"digest {'on' if digest else 'off'}",
                 f"weekends {'counted' if weekends else 'ignored'}",
                 f"threshold {_SYMBOLS[currency]}{threshold}"]
        return dbc.Alert(html.Span(["Saved: ", ", ".join(parts)]), color="success", className="py-2")
