"""JupyterLab, as a new user reads its screens (see choices.py): the file
browser and its context menu, the menus, a new notebook and its kernel
dialog, a notebook's cells and toolbars, the table of contents, the command
palette, the text editor, the settings editor and the About dialog.

Menus open on a click; a context menu opens with Shift+F10 on the selected
file, and a file opens with Enter (the steps have no double or right click).
Selectors of what a person means pierce the toolbar buttons' shadow roots
down to the button inside."""

import jupyterlab
from choices import Pick, Scenario
from jupyter_site import JupyterSite as SITE  # noqa: F401

LAUNCHER = "/lab?reset"
WEATHER = "/lab/tree/Weather.ipynb?reset"
# The app is up once its splash screen is gone and the launcher, or the
# notebook's cells, are shown: the file list comes earlier, while the app
# is still busy restoring its layout.
LISTED = "body:not(:has(#jupyterlab-splash)) .jp-LauncherCard"
CELLS = "body:not(:has(#jupyterlab-splash)) .jp-Notebook .jp-Cell"


def toolbar_button(title: str) -> str:
    """The button inside a toolbar's `jp-button` whose tooltip begins so."""
    return f"css=jp-button[title^='{title}'] >> css=button"


def menu_item(command: str) -> str:
    return f"css=.lm-Menu li[data-command='{command}']"


def row_name(name: str) -> str:
    """A file's name as the file browser writes it in its row."""
    return f"css=.jp-DirListing-itemText > span:text-is('{name}')"


def dialog_button(label: str) -> str:
    return f"css=.jp-Dialog button:has(.jp-Dialog-buttonLabel:text-is('{label}'))"


def shows(text: str):
    return lambda page: page.get_by_text(text, exact=True).filter(visible=True).count() > 0


RENAME_FIELD = "css=input.jp-DirListing-editor"
CELL_TYPE = "css=.jp-Notebook-toolbarCellTypeDropdown select"

SCENARIOS = [
    Scenario(
        "make a folder, sort and filter the file browser",
        LAUNCHER,
        (
            Pick("click the New Folder button", means=toolbar_button("New Folder"),
                 semantic=lambda page: page.get_by_role("button", name="New Folder")),
            # The new folder's name is a text box showing "Untitled Folder".
            Pick("type reports into Untitled Folder", means=RENAME_FIELD,
                 semantic=lambda page: page.get_by_role("textbox").and_(page.locator(":focus")), kind=9),
            Pick("press Enter"),
            Pick('verify text "reports" is visible', reads=True, semantic=shows("reports")),
            Pick("click the Name column header", means="css=.jp-DirListing-headerItem.jp-id-name",
                 semantic=lambda page: page.get_by_text("Name", exact=True), kind=6),
            # Folders stay above files; sorted by name, descending, reports
            # comes before data.
            Pick("verify text below Name is reports", reads=True,
                 semantic=lambda page: page.get_by_role("listitem").first.inner_text().startswith("reports")),
            Pick("click the Toggle File Filter button", means=toolbar_button("Toggle File Filter"),
                 semantic=lambda page: page.get_by_role("button", name="Toggle File Filter")),
            Pick("type conv into Filter files by name",
                 means="css=jp-search[placeholder='Filter files by name'] >> css=input",
                 semantic=lambda page: page.get_by_placeholder("Filter files by name")),
            # The list is filtered a moment after the typing: once convert.py
            # heads it, notes.md is gone.
            Pick("verify text below Name is convert.py", reads=True,
                 semantic=lambda page: page.get_by_role("listitem").first.inner_text().startswith("convert.py")),
            Pick('verify text "convert.py" is visible', reads=True, semantic=shows("convert.py")),
            Pick('verify text "notes.md" is visible', reads=False, semantic=shows("notes.md")),
        ),
        ready=LISTED,
    ),
    Scenario(
        "duplicate, rename and delete a file from its context menu",
        LAUNCHER,
        (
            Pick("click convert.py", means=row_name("convert.py"),
                 semantic=lambda page: page.get_by_text("convert.py", exact=True)),
            Pick("press Shift+F10"),
            Pick("click Duplicate", means=menu_item("filebrowser:duplicate"),
                 semantic=lambda page: page.get_by_role("menuitem", name="Duplicate")),
            Pick('verify text "convert-Copy1.py" is visible', reads=True, semantic=shows("convert-Copy1.py")),
            Pick("click convert-Copy1.py", means=row_name("convert-Copy1.py"),
                 semantic=lambda page: page.get_by_text("convert-Copy1.py", exact=True), kind=2),
            Pick("press Shift+F10"),
            Pick("click the item below Open in New Browser Tab", means=menu_item("filebrowser:rename"),
                 semantic=lambda page: page.get_by_role("menuitem", name="Rename"), kind=1),
            Pick("type celsius.py into convert-Copy1.py", means=RENAME_FIELD,
                 semantic=lambda page: page.get_by_role("textbox").and_(page.locator(":focus")), kind=9),
            Pick("press Enter"),
            Pick('verify text "celsius.py" is visible', reads=True, semantic=shows("celsius.py")),
            Pick("click celsius.py", means=row_name("celsius.py"),
                 semantic=lambda page: page.get_by_text("celsius.py", exact=True), kind=2),
            Pick("press Shift+F10"),
            Pick("click Move to Trash", means=menu_item("filebrowser:delete"),
                 semantic=lambda page: page.get_by_role("menuitem", name="Move to Trash")),
            # The dialog's title says Move to Trash, and so does its button.
            Pick("click Move to Trash button", means=dialog_button("Move to Trash"),
                 semantic=lambda page: page.get_by_role("button", name="Move to Trash")),
            Pick('verify text "celsius.py" is visible', reads=False, semantic=shows("celsius.py")),
        ),
        ready=LISTED,
    ),
    Scenario(
        "start a notebook from the File menu, change its cell and rename it",
        LAUNCHER,
        (
            Pick("click File", means="css=.lm-MenuBar-item:has-text('File')",
                 semantic=lambda page: page.get_by_role("menuitem", name="File")),
            Pick("click New", means="css=#jp-mainmenu-file li[data-type='submenu']:has-text('New') >> nth=0",
                 semantic=lambda page: page.get_by_role("menuitem", name="New", exact=True), kind=1),
            # The launcher behind the menu has a section called Notebook too.
            Pick("click Notebook", means=menu_item("notebook:create-new"),
                 semantic=lambda page: page.get_by_role("menuitem", name="Notebook")),
            Pick("select No Kernel from the dropdown below Select Kernel", means="css=.jp-Dialog select",
                 semantic=lambda page: page.get_by_role("dialog").get_by_role("combobox"), kind=5),
            Pick("click Select", means=dialog_button("Select"),
                 semantic=lambda page: page.get_by_role("button", name="Select")),
            Pick("type print(6 * 7) into the editor", means="css=.jp-Cell .cm-content",
                 semantic=lambda page: page.get_by_role("textbox").nth(0), kind=3),
            Pick("select Markdown from the Cell type dropdown", means=CELL_TYPE,
                 semantic=lambda page: page.get_by_label("Cell type")),
            # The dropdown shows Markdown; Raw and Code are options it hides.
            Pick('verify text "Raw" is visible', reads=False, semantic=shows("Raw"), kind=9),
            Pick('verify text "Markdown" is visible', reads=True, semantic=shows("Markdown")),
            Pick("click File", means="css=.lm-MenuBar-item:has-text('File')",
                 semantic=lambda page: page.get_by_role("menuitem", name="File")),
            Pick("click Rename Notebook…", means=menu_item("docmanager:rename"),
                 semantic=lambda page: page.get_by_role("menuitem", name="Rename Notebook…")),
            Pick("type Forecast.ipynb into New Name", means="css=.jp-Dialog input",
                 semantic=lambda page: page.get_by_label("New Name")),
            Pick("click Rename button", means=dialog_button("Rename"),
                 semantic=lambda page: page.get_by_role("button", name="Rename")),
            Pick('verify text "Forecast.ipynb" is visible', reads=True, semantic=shows("Forecast.ipynb")),
        ),
        ready=LISTED,
    ),
    Scenario(
        "move a notebook's cells and follow its table of contents",
        WEATHER,
        (
            # The first cell is selected: it cannot move up.
            Pick("verify Move this cell up button is disabled", reads=True,
                 semantic=lambda page: page.get_by_role("button", name="Move this cell up").is_disabled()),
            Pick("verify Move this cell down button is disabled", reads=False,
                 semantic=lambda page: page.get_by_role("button", name="Move this cell down").is_disabled()),
            Pick("click Lisbon was sunny all week.", means="css=.jp-RenderedMarkdown p:text-is('Lisbon was sunny all week.')",
                 semantic=lambda page: page.get_by_text("Lisbon was sunny all week."), kind=2),
            Pick("click the Move this cell up button", means=toolbar_button("Move this cell up"),
                 semantic=lambda page: page.get_by_role("button", name="Move this cell up")),
            Pick("verify text below Lisbon was sunny all week. is Notes", reads=True,
                 semantic=lambda page: page.locator(".jp-Cell").nth(4).inner_text().strip() == "Notes"),
            # The notebook's toolbar has one too; the second is the cell's own.
            Pick("click the second Insert a cell below button",
                 means="css=.jp-cell-toolbar jp-button[title^='Insert a cell below'] >> css=button",
                 semantic=lambda page: page.get_by_role("button", name="Insert a cell below").nth(1)),
            Pick("click the Table of Contents tab", means="css=.jp-SideBar li[title^='Table of Contents']",
                 semantic=lambda page: page.get_by_role("tab", name="Table of Contents")),
            # The heading is in the notebook as well, further down.
            Pick("click Notes below Weather report", means="css=.jp-TableOfContents-content span:text-is('Notes')",
                 semantic=lambda page: page.get_by_role("region", name="Table of Contents section").get_by_text("Notes", exact=True), kind=5),
            Pick("click Python 3 (ipykernel)", means=toolbar_button("Switch kernel"),
                 semantic=lambda page: page.get_by_role("button", name="Python 3 (ipykernel)")),
            Pick('verify text "Select Kernel" is visible', reads=True, semantic=shows("Select Kernel")),
            Pick("click Cancel", means=dialog_button("Cancel"),
                 semantic=lambda page: page.get_by_role("button", name="Cancel")),
        ),
        ready=CELLS,
    ),
    Scenario(
        "find a command in the palette",
        WEATHER,
        (
            Pick("click View", means="css=.lm-MenuBar-item:has-text('View')",
                 semantic=lambda page: page.get_by_role("menuitem", name="View")),
            Pick("click Activate Command Palette", means=menu_item("apputils:activate-command-palette"),
                 semantic=lambda page: page.get_by_role("menuitem", name="Activate Command Palette")),
            # The search box shows nothing but its placeholder, SEARCH.
            Pick("type line num into SEARCH", means="css=input.lm-CommandPalette-input",
                 semantic=lambda page: page.get_by_placeholder("SEARCH")),
            Pick("click Show Line Numbers", means="css=.lm-CommandPalette-item[data-command='notebook:toggle-all-cell-line-numbers']",
                 semantic=lambda page: page.get_by_role("menuitemcheckbox", name="Show Line Numbers")),
            Pick('verify text "Notebook Operations" is visible', reads=False, semantic=shows("Notebook Operations")),
        ),
        ready=CELLS,
    ),
    Scenario(
        "edit a text file and close it unsaved",
        LAUNCHER,
        (
            Pick("click notes.md", means=row_name("notes.md"),
                 semantic=lambda page: page.get_by_text("notes.md", exact=True)),
            Pick("press Enter"),
            Pick("type Oslo: snow on Sunday into the editor", means="css=.jp-FileEditor .cm-content",
                 semantic=lambda page: page.get_by_role("textbox"), kind=3),
            Pick('verify text "Oslo: snow on Sunday" is visible', reads=True, semantic=shows("Oslo: snow on Sunday")),
            Pick('verify text "- Lisbon: sunny" is visible', reads=False, semantic=shows("- Lisbon: sunny")),
            Pick("click the close button next to notes.md", means="css=.jp-mod-current .lm-TabBar-tabCloseIcon",
                 semantic=lambda page: page.get_by_role("tab", name="notes.md").get_by_title("Close"), kind=3),
            Pick('verify text "Save your work" is visible', reads=True, semantic=shows("Save your work")),
            Pick("click Discard", means=dialog_button("Discard"),
                 semantic=lambda page: page.get_by_role("button", name="Discard")),
            Pick('verify text "Oslo: snow on Sunday" is visible', reads=False, semantic=shows("Oslo: snow on Sunday")),
        ),
        ready=LISTED,
    ),
    Scenario(
        "open a second launcher and read the version in the About dialog",
        LAUNCHER,
        (
            # The tab bar's plus: the file browser has a plus button too.
            Pick("click the + button next to Launcher", means="css=.lm-DockPanel-tabBar .lm-TabBar-addButton",
                 semantic=lambda page: page.get_by_role("button", name="New Launcher", exact=True), kind=3),
            Pick("click the second Launcher tab", means="css=.lm-DockPanel-tabBar li.lm-TabBar-tab >> nth=1",
                 semantic=lambda page: page.get_by_role("tab", name="Launcher").nth(1)),
            Pick("click Help", means="css=.lm-MenuBar-item:has-text('Help')",
                 semantic=lambda page: page.get_by_role("menuitem", name="Help")),
            Pick("click About JupyterLab", means=menu_item("help:about"),
                 semantic=lambda page: page.get_by_role("menuitem", name="About JupyterLab")),
            Pick(f'verify text "Version {jupyterlab.__version__}" is visible', reads=True,
                 semantic=shows(f"Version {jupyterlab.__version__}")),
            Pick("click Close", means=dialog_button("Close"),
                 semantic=lambda page: page.get_by_role("button", name="Close", exact=True)),
            Pick('verify text "CONTRIBUTOR LIST" is visible', reads=False, semantic=shows("CONTRIBUTOR LIST")),
        ),
        ready=LISTED,
    ),
    # Last: it changes the user's settings.
    Scenario(
        "change a setting in the settings editor",
        LAUNCHER,
        (
            Pick("click Settings", means="css=.lm-MenuBar-item:has-text('Settings')",
                 semantic=lambda page: page.get_by_role("menuitem", name="Settings")),
            Pick("click Settings Editor", means=menu_item("settingeditor:open"),
                 semantic=lambda page: page.get_by_role("menuitem", name="Settings Editor")),
            Pick("type Document Manager into Search settings…", means="css=jp-search[placeholder^='Search settings'] >> css=input",
                 semantic=lambda page: page.get_by_placeholder("Search settings…")),
            Pick("click Document Manager", means="css=.jp-PluginList-entry[data-id='@jupyterlab/docmanager-extension:plugin'] .jp-PluginList-entry-label",
                 semantic=lambda page: page.get_by_role("tab", name="Document Manager"), kind=2),
            Pick("verify text next to Autosave Interval is 120", reads=True,
                 semantic=lambda page: page.get_by_label("Autosave Interval").input_value() == "120", kind=9),
            Pick("type 60 into Autosave Interval", means="css=input[id$='docmanager-extension:plugin_autosaveInterval']",
                 semantic=lambda page: page.get_by_label("Autosave Interval"), kind=2),
            Pick("click Rename Untitled File On First Save", means="css=input[id$='docmanager-extension:plugin_renameUntitledFileOnSave']",
                 semantic=lambda page: page.get_by_label("Rename Untitled File On First Save"), kind=2),
            Pick("click Restore to Defaults button", means="css=.jp-SettingsHeader-buttonbar button",
                 semantic=lambda page: page.get_by_role("button", name="Restore to Defaults")),
            Pick("verify text next to Autosave Interval is 60", reads=False,
                 semantic=lambda page: page.get_by_label("Autosave Interval").input_value() == "60"),
        ),
        ready=LISTED,
    ),
]
