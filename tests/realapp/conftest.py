import importlib

import pytest


def _served(tmp_path_factory, needs: str, module: str, site_class: str):
    """A site of the module's class on 127.0.0.1 for the test module; the
    tests skip where the application `needs` is not installed."""
    pytest.importorskip(needs)
    site = getattr(importlib.import_module(module), site_class)(tmp_path_factory.mktemp(module))
    try:
        yield site.url
    finally:
        site.close()


@pytest.fixture(scope="module")
def django_admin(tmp_path_factory):
    yield from _served(tmp_path_factory, "django", "django_site", "DjangoAdminSite")


@pytest.fixture(scope="module")
def datasette_site(tmp_path_factory):
    yield from _served(tmp_path_factory, "datasette", "datasette_site", "DatasetteSite")


@pytest.fixture(scope="module")
def sphinx_docs(tmp_path_factory):
    yield from _served(tmp_path_factory, "sphinx", "sphinx_site", "SphinxSite")


@pytest.fixture(scope="module")
def jupyter_site(tmp_path_factory):
    yield from _served(tmp_path_factory, "jupyterlab", "jupyter_site", "JupyterSite")


@pytest.fixture(scope="module")
def wagtail_admin(tmp_path_factory):
    yield from _served(tmp_path_factory, "wagtail", "wagtail_site", "WagtailSite")


@pytest.fixture(scope="module")
def dash_site(tmp_path_factory):
    yield from _served(tmp_path_factory, "dash", "dash_site", "DashSite")
