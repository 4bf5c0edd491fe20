import pytest

from django_site import DjangoAdminSite


@pytest.fixture(scope="module")
def django_admin(tmp_path_factory):
    pytest.importorskip("django")
    site = DjangoAdminSite(tmp_path_factory.mktemp("django_site"))
    yield site.url
    site.close()


@pytest.fixture(scope="module")
def datasette_site(tmp_path_factory):
    pytest.importorskip("datasette")
    from datasette_site import DatasetteSite

    site = DatasetteSite(tmp_path_factory.mktemp("datasette_site"))
    yield site.url
    site.close()


@pytest.fixture(scope="module")
def sphinx_docs(tmp_path_factory):
    pytest.importorskip("sphinx")
    from sphinx_site import SphinxSite

    site = SphinxSite(tmp_path_factory.mktemp("sphinx_site"))
    yield site.url
    site.close()
