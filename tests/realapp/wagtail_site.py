"""A real Wagtail admin, for trying the agent as a new user would: a minimal
project written into a temporary folder (SQLite, one superuser, a garden
shop's pages, images, documents, users and site settings with switches),
served by the standard library's WSGI server on 127.0.0.1 in a child process.

A child process, because Django reads its settings once per process and
the Django admin's tests configure their own in the test process. The child
prints its port when it serves and ends when its standard input closes, so
it never outlives the tests, even when they crash.

What the screens show is fixed: dates of edits and publications are set to
fixed days (the admin writes recent ones as "N minutes ago"); the update
check, the "what's new" banner, avatars from the network and the editor's
autosave are off."""

from __future__ import annotations

import os
import pathlib
import select
import subprocess
import sys
import time
import urllib.error
import urllib.request

ADMIN_USER, ADMIN_PASSWORD = "admin", "secret-pass-1"
# The first start migrates Wagtail's database (minutes on a busy machine);
# the next ones copy the result.
START_TIMEOUT = 300

SETTINGS = '''
SECRET_KEY = "only-for-tests"
DEBUG = False
ALLOWED_HOSTS = ["127.0.0.1"]
INSTALLED_APPS = [
    "garden", "wagtail.contrib.settings", "wagtail.contrib.forms", "wagtail.contrib.redirects",
    "wagtail.embeds", "wagtail.sites", "wagtail.users", "wagtail.snippets", "wagtail.documents",
    "wagtail.images", "wagtail.search", "wagtail.admin", "wagtail", "modelcluster", "taggit",
    "django_filters", "django.contrib.auth", "django.contrib.contenttypes", "django.contrib.sessions",
    "django.contrib.messages", "django.contrib.staticfiles",
]
MIDDLEWARE = [
    "django.contrib.sessions.middleware.SessionMiddleware", "django.middleware.common.CommonMiddleware",
    "django.middleware.csrf.CsrfViewMiddleware", "django.contrib.auth.middleware.AuthenticationMiddleware",
    "django.contrib.messages.middleware.MessageMiddleware",
]
ROOT_URLCONF = "garden_urls"
TEMPLATES = [{"BACKEND": "django.template.backends.django.DjangoTemplates", "APP_DIRS": True,
              "OPTIONS": {"context_processors": ["django.template.context_processors.request",
                                                 "django.contrib.auth.context_processors.auth",
                                                 "django.contrib.messages.context_processors.messages",
                                                 "wagtail.contrib.settings.context_processors.settings"]}}]
DATABASES = {"default": {"ENGINE": "django.db.backends.sqlite3", "NAME": FOLDER + "/db.sqlite3",
                         "OPTIONS": {"init_command": "PRAGMA synchronous=OFF"}}}
PASSWORD_HASHERS = ["django.contrib.auth.hashers.MD5PasswordHasher"]
LANGUAGE_CODE = "en-us"
TIME_ZONE = "UTC"
USE_TZ = True
STATIC_URL = "/static/"
MEDIA_ROOT = FOLDER + "/media"
MEDIA_URL = "/media/"
WAGTAIL_SITE_NAME = "Greenway Garden Shop"
WAGTAILADMIN_BASE_URL = "http://127.0.0.1"
WAGTAILSEARCH_BACKENDS = {"default": {"BACKEND": "wagtail.search.backends.database"}}
WAGTAIL_ENABLE_UPDATE_CHECK = False
WAGTAIL_ENABLE_WHATS_NEW_BANNER = False
WAGTAIL_GRAVATAR_PROVIDER_URL = None
# The editor saves a draft half a second after each change, and the page
# changes under the steps while it does.
WAGTAIL_AUTOSAVE_INTERVAL = 0
WAGTAILDOCS_EXTENSIONS = ["pdf", "txt"]
'''

URLS = '''
from django.conf import settings
from django.contrib.staticfiles.views import serve as serve_static
from django.urls import include, path, re_path
from django.views.static import serve as serve_media
from wagtail import urls as wagtail_urls
from wagtail.admin import urls as wagtailadmin_urls
from wagtail.documents import urls as wagtaildocs_urls

urlpatterns = [
    path("admin/", include(wagtailadmin_urls)),
    path("documents/", include(wagtaildocs_urls)),
    re_path(r"^static/(?P<path>.*)$", serve_static, {"insecure": True}),
    re_path(r"^media/(?P<path>.*)$", serve_media, {"document_root": settings.MEDIA_ROOT}),
    path("", include(wagtail_urls)),
]
'''

MODELS = '''
from django.db import models
from wagtail.admin.panels import FieldPanel
from wagtail.admin.widgets import SwitchInput
from wagtail.contrib.settings.models import BaseSiteSetting, register_setting
from wagtail.fields import RichTextField
from wagtail.models import Page


class ArticlePage(Page):
    intro = models.CharField(max_length=250, blank=True)
    date = models.DateField("Post date", null=True, blank=True)
    body = RichTextField(blank=True)
    hero_image = models.ForeignKey("wagtailimages.Image", null=True, blank=True,
                                   on_delete=models.SET_NULL, related_name="+")
    attachment = models.ForeignKey("wagtaildocs.Document", null=True, blank=True,
                                   on_delete=models.SET_NULL, related_name="+")
    featured = models.BooleanField("Featured on the home page", default=False)

    content_panels = Page.content_panels + [
        FieldPanel("intro"), FieldPanel("date"), FieldPanel("body"),
        FieldPanel("hero_image"), FieldPanel("attachment"),
    ]
    promote_panels = Page.promote_panels + [FieldPanel("featured")]


@register_setting(icon="cog")
class ShopSettings(BaseSiteSetting):
    open_on_sundays = models.BooleanField(default=False)
    show_banner = models.BooleanField("Show the banner", default=True)
    banner_text = models.CharField(max_length=100, blank=True, default="Spring sale")
    phone = models.CharField("Phone number", max_length=30, blank=True, default="555-0100")

    panels = [
        FieldPanel("show_banner", widget=SwitchInput()),
        FieldPanel("open_on_sundays", widget=SwitchInput()),
        FieldPanel("banner_text"),
        FieldPanel("phone"),
    ]

    class Meta:
        verbose_name = "Shop settings"
'''

TEMPLATE = "<!doctype html><title>{{ page.title }}</title><h1>{{ page.title }}</h1>{{ page.intro }}\n"


def write_project(folder: pathlib.Path) -> None:
    (folder / "garden_settings.py").write_text(f"FOLDER = {str(folder)!r}\n" + SETTINGS)
    (folder / "garden_urls.py").write_text(URLS)
    app = folder / "garden"
    (app / "templates" / "garden").mkdir(parents=True)
    (app / "migrations").mkdir()
    (app / "__init__.py").write_text("")
    (app / "migrations" / "__init__.py").write_text("")
    (app / "models.py").write_text(MODELS)
    (app / "templates" / "garden" / "article_page.html").write_text(TEMPLATE)


class WagtailSite:
    """Wagtail's admin over the garden shop; `url` is the admin's address
    (its sign-in page until an agent signs in)."""

    def __init__(self, folder: pathlib.Path):
        write_project(folder)
        env = dict(os.environ, PYTHONPATH=os.pathsep.join([str(folder), str(pathlib.Path(__file__).parent)]),
                   DJANGO_SETTINGS_MODULE="garden_settings", PYTHONDONTWRITEBYTECODE="1")
        self._log = open(folder / "server.log", "wb")
        self._process = subprocess.Popen(
            [sys.executable, "-m", "wagtail_server"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=self._log, env=env, cwd=folder,
        )
        deadline = time.monotonic() + START_TIMEOUT
        try:
            self.url = f"http://127.0.0.1:{self._wait_for_port(folder, deadline)}/admin/"
            self._wait_for_sign_in_page(deadline)
        except BaseException:
            self.close()
            raise

    def _wait_for_port(self, folder: pathlib.Path, deadline: float) -> int:
        assert self._process.stdout is not None
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self._process.stdout], [], [], 0.2)
            if ready:
                line = self._process.stdout.readline().decode()
                if line.startswith("serving on "):
                    return int(line.split()[-1])
            if self._process.poll() is not None:
                break
        log = (folder / "server.log").read_text(errors="replace")[-3000:]
        if self._process.poll() is not None:
            raise RuntimeError(f"wagtail stopped before serving (exit code {self._process.returncode}):\n{log}")
        raise RuntimeError(f"wagtail did not start within {START_TIMEOUT} s:\n{log}")

    def _wait_for_sign_in_page(self, deadline: float) -> None:
        """Until the sign-in page answers; the first answer also renders
        the admin's templates once, which would otherwise slow the first
        step of the first test."""
        while True:
            try:
                with urllib.request.urlopen(self.url + "login/", timeout=max(1.0, deadline - time.monotonic())):
                    return
            except urllib.error.HTTPError as e:
                raise RuntimeError(f"{self.url}login/ answered {e.code}: see {self._log.name}") from None
            except (urllib.error.URLError, OSError):
                if time.monotonic() > deadline:
                    raise RuntimeError(f"wagtail serves but {self.url}login/ did not answer") from None
                time.sleep(0.1)

    def close(self) -> None:
        process = self._process
        if process.stdin is not None:
            process.stdin.close()  # the child's signal to stop
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        if process.stdout is not None:
            process.stdout.close()
        self._log.close()
