"""Reads the live page into element descriptors and text elements."""

import playwright.sync_api

import tarnwick.records


_NATIVE_TAGS: list = ['button', 'input', 'a', 'select', 'textarea']

_ARIA_ROLES: list = ...

CAPTURED_ATTRIBUTES: list = ...

_TEXT_TAGS: list = ...

INTERACTABLE_SELECTOR: str = ...

TEXT_SELECTOR: str = ...

_CUSTOM_INPUT_SELECTOR: str = ...

_XPATH_JS: str = ...

_CURSOR_POINTER_JS: str = ...

_BULK_READ_JS: str = ...

PRISTINE_INIT_SCRIPT: str = ...

PRISTINE_PROPERTY: str = '__tarnwickBuiltins'

def _is_custom_input(tag: str, classes: str | None) -> bool: ...

class DOMParser:
    """
    Queries the page DOM and returns structured, interactable element descriptors.
    """

    def __init__(self, page: playwright.sync_api.Page) -> None: ...

    @property
    def page(self) -> playwright.sync_api.Page: ...

    @page.setter
    def page(self, arg: playwright.sync_api.Page, /) -> None: ...

    def extract_interactable_elements(self) -> tuple[list[tarnwick.records.ElementDescriptor], list[tarnwick.records.TextElement]]:
        """
        Read the page: (element descriptors, text elements); writes a snapshot when enabled.
        """

    def extract_text_elements(self) -> list[tarnwick.records.TextElement]:
        """The visible text elements of the page, wrappers removed."""

    def _extract_custom_inputs(self) -> list[tarnwick.records.ElementDescriptor]:
        """
        Extract non-native editable fields identified by class naming conventions.
        """

    def _extract_cursor_pointer_elements(self) -> list[tarnwick.records.ElementDescriptor]:
        """
        Clickable containers (pointer cursor, short text), read in one page call.
        """

    def _get_field_label(self, handle: playwright.sync_api.ElementHandle) -> str: ...

    def _collect_label_candidates(self) -> list[tarnwick.records.LabelCandidate]:
        """
        Short headings, labels and single-line texts that can title a section or field.
        """

    def _assign_spatial_labels(self, elements: list[tarnwick.records.ElementDescriptor], label_candidates: list[tarnwick.records.LabelCandidate]) -> None: ...

    @staticmethod
    def _dedup_text_elements(candidates: list[tarnwick.records.TextElement]) -> list[tarnwick.records.TextElement]: ...

    def _save_snapshot(self, elements: list[tarnwick.records.ElementDescriptor], text_elements: list[tarnwick.records.TextElement]) -> None: ...
