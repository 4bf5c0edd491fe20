"""A real Django admin site, for trying the agent as a new user would: a
minimal project in a temporary folder, migrated, with one superuser, served
by the standard library's WSGI server on 127.0.0.1 in a thread."""

from __future__ import annotations

import os
import pathlib
import sys
import threading
from wsgiref.simple_server import WSGIRequestHandler, WSGIServer, make_server
from socketserver import ThreadingMixIn

SETTINGS = '''
SECRET_KEY = "only-for-tests"
DEBUG = True
ALLOWED_HOSTS = ["127.0.0.1"]
INSTALLED_APPS = ["django.contrib.admin", "django.contrib.auth", "django.contrib.contenttypes",
                  "django.contrib.sessions", "django.contrib.messages", "django.contrib.staticfiles"]
MIDDLEWARE = ["django.contrib.sessions.middleware.SessionMiddleware",
              "django.middleware.common.CommonMiddleware", "django.middleware.csrf.CsrfViewMiddleware",
              "django.contrib.auth.middleware.AuthenticationMiddleware",
              "django.contrib.messages.middleware.MessageMiddleware"]
ROOT_URLCONF = "tarnwick_site_urls"
TEMPLATES = [{"BACKEND": "django.template.backends.django.DjangoTemplates", "APP_DIRS": True,
              "OPTIONS": {"context_processors": ["django.template.context_processors.request",
                                                 "django.contrib.auth.context_processors.auth",
                                                 "django.contrib.messages.context_processors.messages"]}}]
DATABASES = {"default": {"ENGINE": "django.db.backends.sqlite3", "NAME": DB}}
STATIC_URL = "/static/"
USE_TZ = True
'''

URLS = '''
from django.conf import settings
from django.contrib import admin
from django.contrib.staticfiles.urls import staticfiles_urlpatterns
from django.urls import path
urlpatterns = [path("admin/", admin.site.urls)] + staticfiles_urlpatterns()
'''

ADMIN_USER, ADMIN_PASSWORD = "admin", "secret-pass-1"


class _ThreadingWSGIServer(ThreadingMixIn, WSGIServer):
    daemon_threads = True


class _QuietHandler(WSGIRequestHandler):
    def log_message(self, *args):
        pass


class DjangoAdminSite:
    def __init__(self, folder: pathlib.Path):
        # Django refuses database work in a thread with a running event loop,
        # which Playwright's sync API keeps in the main thread: set up apart.
        failure: list[BaseException] = []

        def set_up() -> None:
            try:
                self._set_up(folder)
            except BaseException as e:  # handed to the caller below
                failure.append(e)

        thread = threading.Thread(target=set_up)
        thread.start()
        thread.join()
        if failure:
            raise failure[0]

    def _set_up(self, folder: pathlib.Path) -> None:
        (folder / "tarnwick_site_settings.py").write_text(f"DB = {str(folder / 'db.sqlite3')!r}\n" + SETTINGS)
        (folder / "tarnwick_site_urls.py").write_text(URLS)
        sys.path.insert(0, str(folder))
        os.environ["DJANGO_SETTINGS_MODULE"] = "tarnwick_site_settings"
        import django
        from django.core.management import call_command

        django.setup()
        call_command("migrate", verbosity=0)
        from django.contrib.auth.models import User

        User.objects.create_superuser(ADMIN_USER, "admin@example.test", ADMIN_PASSWORD)
        from django.contrib.staticfiles.handlers import StaticFilesHandler
        from django.core.wsgi import get_wsgi_application

        self._server = make_server(
            "127.0.0.1", 0, StaticFilesHandler(get_wsgi_application()),
            server_class=_ThreadingWSGIServer, handler_class=_QuietHandler,
        )
        self.url = f"http://127.0.0.1:{self._server.server_port}/admin/"
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def close(self) -> None:
        self._server.shutdown()
        self._server.server_close()
