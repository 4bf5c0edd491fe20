"""A small sales dashboard made of Dash's own components (dcc, the
DataTable) and dash-bootstrap-components, laid out as a typical dashboard
is: a navigation bar with a menu, metric cards, tabs, a filter form
(searchable and multi-select dropdowns, a slider with its number box, a
checklist, radio items, a date picker), a sortable and filterable table
with a delete cross per row, a team list with buttons per row, a modal
form, settings with switches. No chart: plotly.js is a 4.5 MB script whose
parsing holds the page's main thread for seconds on a busy machine. The page is ours; every component on it is the
libraries'.

The data comes from a JSON file the caller writes (`write_data`), so that
the app shows only what the test put there. Labels are written the way
Dash users usually write them: an `html.Label` above the component,
without a `for`."""

from __future__ import annotations

import json
import pathlib
import warnings
from typing import Any

import dash_bootstrap_components as dbc
from dash import dash_table, dcc, html

ORDERS = [
    # (order, customer, region, product, amount, status, date)
    ("A-1001", "Birch & Co", "North", "Apples", 120.0, "Paid", "2024-03-04"),
    ("A-1002", "Delta Foods", "South", "Pears", 85.5, "Pending", "2024-03-05"),
    ("A-1003", "Evergreen", "East", "Plums", 240.0, "Paid", "2024-03-07"),
    ("A-1004", "Foxglove Market", "West", "Cherries", 60.0, "Refunded", "2024-03-08"),
    ("A-1005", "Birch & Co", "North", "Pears", 310.0, "Paid", "2024-03-11"),
    ("A-1006", "Greenway", "South", "Apples", 45.0, "Pending", "2024-03-12"),
    ("A-1007", "Harbour Deli", "East", "Cherries", 150.0, "Paid", "2024-03-14"),
    ("A-1008", "Delta Foods", "West", "Plums", 95.0, "Paid", "2024-03-15"),
    ("A-1009", "Evergreen", "North", "Apples", 410.0, "Pending", "2024-03-18"),
    ("A-1010", "Greenway", "East", "Pears", 70.0, "Refunded", "2024-03-20"),
]
COLUMNS = ["Order", "Customer", "Region", "Product", "Amount", "Status", "Date"]

TEAM = [("Ada Brook", "Editor"), ("Ben Carver", "Viewer"), ("Cleo Dunn", "Admin"), ("Dev Ellis", "Editor")]

REGIONS = ["North", "South", "East", "West"]
PRODUCTS = ["Apples", "Pears", "Plums", "Cherries"]
STATUSES = ["Paid", "Pending", "Refunded"]
ROLES = ["Viewer", "Editor", "Admin"]
REVENUE_FROM = ["Paid orders", "Paid and pending"]


def write_data(folder: pathlib.Path) -> pathlib.Path:
    path = folder / "sales.json"
    orders = [dict(zip(COLUMNS, row)) for row in ORDERS]
    team = [{"name": name, "role": role} for name, role in TEAM]
    path.write_text(json.dumps({"orders": orders, "team": team}, indent=1))
    return path


def money(amount: float) -> str:
    return f"${amount:,.2f}"


def _field(label: str, control: Any) -> Any:
    return html.Div([html.Label(label, className="form-label fw-semibold"), control], className="mb-3")


def _metric(label: str, value_id: str) -> Any:
    return dbc.Col(
        dbc.Card(dbc.CardBody([html.Div(label, className="text-muted small"), html.H4(id=value_id, className="m-0")])),
        md=3,
    )


def navbar() -> Any:
    menu = dbc.DropdownMenu(
        [
            dbc.DropdownMenuItem("Export CSV", id="menu-export"),
            dbc.DropdownMenuItem("Refresh data", id="menu-refresh"),
            dbc.DropdownMenuItem(divider=True),
            dbc.DropdownMenuItem("Sign out", id="menu-signout"),
        ],
        label="⋮",
        caret=False,
        nav=True,
        align_end=True,
        toggle_class_name="fs-4 py-0",
    )
    return dbc.Navbar(
        dbc.Container(
            [
                dbc.NavbarBrand("Orchard Sales"),
                dbc.Nav([dbc.NavItem(dbc.NavLink("Dashboard", active=True, href="#")),
                         dbc.NavItem(dbc.NavLink("Help", href="#help")), menu], navbar=True),
            ]
        ),
        color="dark",
        dark=True,
        className="mb-3",
    )


def filters() -> Any:
    return dbc.Card(
        [
            dbc.CardHeader("Filters"),
            dbc.CardBody(
                [
                    _field("Region", dcc.Dropdown(REGIONS, id="region", placeholder="All regions")),
                    _field("Products", dcc.Dropdown(PRODUCTS, id="products", multi=True, placeholder="Any product")),
                    _field("Minimum amount", dcc.Slider(0, 400, 50, value=0, id="minimum",
                                                          marks={v: f"${v}" for v in range(0, 401, 100)})),
                    _field("Status", dcc.Checklist(STATUSES, STATUSES, id="statuses", inline=True,
                                                   inputClassName="me-1", labelClassName="me-3")),
                    _field("Revenue from", dcc.RadioItems(REVENUE_FROM, REVENUE_FROM[1], id="revenue-from",
                                                          inputClassName="me-1")),
                    _field("Ordered since", dcc.DatePickerSingle(
                        id="since", min_date_allowed="2024-03-01", max_date_allowed="2024-03-31",
                        initial_visible_month="2024-03-01", placeholder="Any date", display_format="D MMM YYYY")),
                    dbc.Button("Reset filters", id="reset", color="secondary", outline=True, size="sm"),
                ]
            ),
        ]
    )


def orders_table() -> Any:
    # Dash announces that the DataTable will leave its built-in components;
    # it is still the table most Dash apps show.
    with warnings.catch_warnings():
        warnings.filterwarnings("ignore", r"\s*The dash_table.DataTable will be removed", DeprecationWarning)
        return _data_table()


def _data_table() -> Any:
    return dash_table.DataTable(
        id="orders",
        columns=[{"name": c, "id": c, **({"type": "numeric"} if c == "Amount" else {})} for c in COLUMNS],
        sort_action="native",
        filter_action="native",
        row_deletable=True,
        page_size=8,
        style_cell={"fontFamily": "inherit", "padding": "4px 8px"},
        style_header={"fontWeight": "bold"},
    )


def orders_tab() -> Any:
    toolbar = dbc.Row(
        [
            dbc.Col(dbc.Input(id="search", placeholder="Search customers", type="search", debounce=False), md=6),
            dbc.Col(dbc.Button("+ New order", id="open-new", color="primary"), width="auto"),
            dbc.Col(dbc.Button(html.I(className="bi bi-download"), id="download", title="Download CSV",
                               color="secondary", outline=True), width="auto"),
        ],
        className="mb-2 g-2",
    )
    return dbc.Row(
        [
            dbc.Col(filters(), md=4),
            dbc.Col(
                [
                    toolbar,
                    orders_table(),
                    html.P(id="showing", className="text-muted small mt-2"),
                    html.Div(id="download-result"),
                ],
                md=8,
            ),
        ],
        className="mt-3",
    )


def team_tab() -> Any:
    invite = dbc.Row(
        [
            dbc.Col(dbc.Input(id="invite-email", placeholder="Email address", type="email"), md=5),
            dbc.Col(dbc.Select(ROLES, "Viewer", id="invite-role"), md=3),
            dbc.Col(dbc.Button("Invite", id="invite", color="primary"), width="auto"),
        ],
        className="g-2 mb-3",
    )
    return html.Div(
        [html.H5("Invite a colleague"), invite, html.Div(id="invite-result"), html.H5(id="members-title", className="mt-3"),
         html.Div(id="members"), html.Div(id="editing", className="mt-2")],
        className="mt-3",
    )


def member_row(name: str, role: str) -> Any:
    return dbc.Row(
        [
            dbc.Col(html.Span(name, className="fw-semibold"), width=3),
            dbc.Col(dbc.Badge(role, color="light", text_color="dark"), width=2),
            dbc.Col(
                [
                    html.Button("✎", id={"type": "edit", "name": name}, title="Edit",
                                className="btn btn-outline-secondary btn-sm me-2"),
                    dbc.Button("Remove", id={"type": "remove", "name": name}, color="danger", outline=True,
                               size="sm"),
                ],
                width="auto",
            ),
        ],
        className="align-items-center py-1 border-bottom",
    )


def settings_tab() -> Any:
    threshold = dbc.InputGroup(
        [
            dbc.Button("−", id="threshold-down", color="secondary", outline=True),
            dbc.Input(id="threshold", type="number", value=100, style={"maxWidth": "8rem"}),
            dbc.Button("+", id="threshold-up", color="secondary", outline=True),
        ],
        style={"maxWidth": "14rem"},
    )
    info = dbc.Badge("?", id="alerts-info", pill=True, color="secondary", className="ms-1", style={"cursor": "help"})
    return html.Div(
        [
            html.Div([dbc.Switch(id="alerts", label="Email alerts", value=True, className="d-inline-block"), info]),
            dbc.Tooltip("Alerts go to the team inbox", target="alerts-info"),
            dbc.Switch(id="digest", label="Weekly digest", value=False),
            dbc.Checkbox(id="weekends", label="Count weekend orders", value=True),
            _field("Currency", dbc.RadioItems(["USD", "EUR", "GBP"], "USD", id="currency", inline=True)),
            _field("Alert threshold", threshold),
            _field("Notes", dcc.Textarea(id="notes", placeholder="Anything the team should know",
                                          style={"width": "100%", "height": "5rem"})),
            dbc.Button("Save settings", id="save-settings", color="primary"),
            html.Div(id="settings-result", className="mt-2"),
        ],
        className="mt-3",
        style={"maxWidth": "36rem"},
    )


def new_order_modal() -> Any:
    body = [
        dbc.Label("Customer", html_for="new-customer"),
        dbc.Input(id="new-customer", className="mb-2"),
        html.Label("Region", className="form-label"),
        dcc.Dropdown(REGIONS, id="new-region", placeholder="Choose a region", className="mb-2"),
        dbc.Label("Amount", html_for="new-amount"),
        dbc.Input(id="new-amount", type="number"),
    ]
    return dbc.Modal(
        [
            dbc.ModalHeader(dbc.ModalTitle("New order")),
            dbc.ModalBody(body),
            dbc.ModalFooter([dbc.Button("Cancel", id="cancel-new", color="secondary"),
                             dbc.Button("Save order", id="save-new", color="primary")]),
        ],
        id="new-order",
        is_open=False,
    )


def layout(data: dict[str, Any]) -> Any:
    cards = dbc.Row([_metric("Revenue", "revenue"), _metric("Orders", "count"),
                     _metric("Average order", "average"), _metric("Refunds", "refunds")], className="g-3")
    tabs = dcc.Tabs(
        [dcc.Tab(orders_tab(), label="Orders", value="orders"), dcc.Tab(team_tab(), label="Team", value="team"),
         dcc.Tab(settings_tab(), label="Settings", value="settings")],
        value="orders",
        className="mt-3",
    )
    return html.Div(
        [
            dcc.Store(id="store-orders", data=data["orders"]),
            dcc.Store(id="store-team", data=data["team"]),
            navbar(),
            dbc.Container([html.Div(id="menu-result"), cards, tabs, new_order_modal()], fluid=True),
        ]
    )


def build_app(data_path: pathlib.Path, stylesheets: list[str]) -> Any:
    import dash

    from dash_callbacks import register

    app = dash.Dash(
        __name__,
        title="Orchard Sales",
        external_stylesheets=stylesheets,
        # Every component's code in the first load, none fetched later on
        # demand: the page is complete once the first answer is shown.
        eager_loading=True,
        # No assets folder of ours: only the libraries' files are served.
        assets_folder=str(data_path.parent / "no-assets"),
    )
    app.layout = layout(json.loads(data_path.read_text()))
    register(app)
    return app
