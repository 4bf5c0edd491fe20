import pytest

from django_site import DjangoAdminSite


@pytest.fixture(scope="module")
def django_admin(tmp_path_factory):
    pytest.importorskip("django")
    site = DjangoAdminSite(tmp_path_factory.mktemp("django_site"))
    yield site.url
    site.close()
