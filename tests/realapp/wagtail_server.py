"""The child process of wagtail_site.py: migrates the garden shop's database
and fills it with the fixed demo data (or copies both from a run before),
renders each kind of admin page once, serves the project on 127.0.0.1 and
says "serving on PORT"; it ends when its standard input closes."""

from __future__ import annotations

import datetime
import hashlib
import io
import os
import pathlib
import shutil
import sys
import tempfile
import threading
import traceback
from importlib.metadata import version
from socketserver import ThreadingMixIn
from wsgiref.simple_server import WSGIRequestHandler, WSGIServer, make_server

import wagtail_site
from wagtail_site import ADMIN_PASSWORD, ADMIN_USER

# (title, slug, intro, published, children)
PAGES = [
    ("Spring planting", "spring-planting", "Bulbs, seeds and the first beds of the year.", True, []),
    ("Tool care", "tool-care", "Keep blades sharp and handles dry.", True, []),
    ("Winter pruning", "winter-pruning", "Which shrubs to cut back in the cold months.", False, []),
    ("Garden news", "garden-news", "What happens at the shop.", True, [
        ("Pond opening", "pond-opening", "The new pond opens in May.", True, []),
        ("New hedges", "new-hedges", "Beech and hornbeam hedges are in stock.", False, []),
    ]),
]

# (title, colour, tags)
IMAGES = [
    ("Red tulips", (200, 30, 40), ["flowers"]),
    ("Blue pond", (30, 80, 200), ["water"]),
    ("Green hedge", (40, 150, 60), ["shrubs"]),
    ("Garden shed", (120, 90, 60), []),
]

# (title, file name, text)
DOCUMENTS = [
    ("Planting guide", "planting-guide.txt", "Plant bulbs in autumn."),
    ("Price list", "price-list.txt", "Tulips 3.50 a dozen."),
    ("Opening hours", "opening-hours.txt", "Monday to Saturday, 9 to 6."),
]

# (username, first name, last name, email, group, active)
USERS = [
    ("nora", "Nora", "Green", "nora@example.test", "Editors", True),
    ("milo", "Milo", "Stone", "milo@example.test", "Moderators", True),
    ("ivy", "Ivy", "Rowe", "ivy@example.test", "Editors", False),
]

# One page of each kind the scenarios open, rendered once before serving.
WARM_UP = ["/admin/", "/admin/pages/2/", "/admin/pages/3/edit/", "/admin/pages/add/garden/articlepage/2/",
           "/admin/images/", "/admin/documents/", "/admin/users/", "/admin/settings/garden/shopsettings/"]

# Every date the admin shows is one of these, so that none reads "N minutes ago".
EDITED = datetime.datetime(2024, 3, 14, 10, 30, tzinfo=datetime.timezone.utc)
PUBLISHED = datetime.datetime(2024, 3, 15, 9, 0, tzinfo=datetime.timezone.utc)


def make_data() -> None:
    from django.contrib.auth.models import Group, User

    admin = User.objects.create_superuser(ADMIN_USER, "admin@example.test", ADMIN_PASSWORD,
                                          first_name="Ada", last_name="Admin")
    for username, first, last, email, group, active in USERS:
        user = User.objects.create_user(username, email, "pw-" + username, first_name=first,
                                        last_name=last, is_active=active)
        user.groups.add(Group.objects.get(name=group))
    make_pages(admin)
    make_images(admin)
    make_documents(admin)


def make_pages(owner) -> None:
    from wagtail.models import Page, PageLogEntry, Revision

    from garden.models import ArticlePage

    home = Page.objects.get(depth=2)
    home.title, home.slug = "Home", "home"
    home.save_revision(user=owner).publish(user=owner)

    def add(parent, entries) -> None:
        for title, slug, intro, published, children in entries:
            page = parent.add_child(instance=ArticlePage(
                title=title, slug=slug, intro=intro, owner=owner, live=False,
                date=PUBLISHED.date(), body=f"<p>{intro}</p>"))
            revision = page.save_revision(user=owner)
            if published:
                revision.publish(user=owner)
            add(page, children)

    add(home, PAGES)
    Page.objects.filter(depth__gt=1).update(latest_revision_created_at=EDITED)
    Page.objects.filter(live=True, depth__gt=1).update(first_published_at=PUBLISHED, last_published_at=PUBLISHED)
    Revision.objects.update(created_at=EDITED)
    PageLogEntry.objects.update(timestamp=EDITED)


def make_images(owner) -> None:
    from django.core.files.images import ImageFile
    from PIL import Image as Picture
    from wagtail.images.models import Image

    for title, colour, tags in IMAGES:
        data = io.BytesIO()
        Picture.new("RGB", (320, 200), colour).save(data, "PNG")
        name = title.lower().replace(" ", "-") + ".png"
        image = Image.objects.create(title=title, file=ImageFile(data, name=name), uploaded_by_user=owner)
        image.tags.add(*tags)
    Image.objects.update(created_at=EDITED)


def make_documents(owner) -> None:
    from django.core.files.base import ContentFile
    from wagtail.documents.models import Document

    for title, name, text in DOCUMENTS:
        Document.objects.create(title=title, file=ContentFile(text.encode(), name=name), uploaded_by_user=owner)
    Document.objects.update(created_at=EDITED)


class _ThreadingWSGIServer(ThreadingMixIn, WSGIServer):
    daemon_threads = True


class _QuietHandler(WSGIRequestHandler):
    def log_message(self, *args):
        pass


def _end_with_parent() -> None:
    sys.stdin.buffer.read()  # returns when the parent closes the pipe or dies
    os._exit(0)


def main() -> None:
    threading.Thread(target=_end_with_parent, daemon=True).start()
    try:
        serve(pathlib.Path.cwd())
    except BaseException:
        traceback.print_exc()
        sys.stderr.flush()
        os._exit(1)  # at once: the thread reading standard input would hold up an ordinary exit


def serve(folder: pathlib.Path) -> None:
    import django
    from django.core.management import call_command

    built = _built_copy()
    if built.exists():
        shutil.copy(built / "db.sqlite3", folder)
        shutil.copytree(built / "media", folder / "media")
    django.setup()
    if not built.exists():
        call_command("makemigrations", "garden", verbosity=0)
        call_command("migrate", verbosity=0)
        make_data()
        from django.db import connection

        connection.close()
        _keep(folder, built)
    _warm_up()
    from django.core.wsgi import get_wsgi_application

    server = make_server("127.0.0.1", 0, get_wsgi_application(),
                         server_class=_ThreadingWSGIServer, handler_class=_QuietHandler)
    print(f"serving on {server.server_port}", flush=True)
    server.serve_forever()


def _warm_up() -> None:
    """Django compiles a template the first time it renders it, which
    takes seconds on a busy machine: done here, no step waits for it."""
    from django.contrib.auth.models import User
    from django.test import Client

    client = Client(HTTP_HOST="127.0.0.1")
    client.force_login(User.objects.get(username=ADMIN_USER))
    for path in WARM_UP:
        client.get(path)


def _built_copy() -> pathlib.Path:
    """Where the migrated database with the demo data is kept between runs:
    migrating Wagtail costs tens of seconds of CPU, copying the result
    nothing. The name changes with the demo data, the project's settings
    and models and the versions of Wagtail and Django, so a stale copy is
    never used."""
    key = hashlib.sha256(pathlib.Path(__file__).read_bytes())
    key.update((wagtail_site.SETTINGS + wagtail_site.MODELS + ADMIN_PASSWORD).encode())
    key.update(f"{version('wagtail')} {version('django')} {sys.version}".encode())
    return pathlib.Path(tempfile.gettempdir()) / f"tarnwick-wagtail-{key.hexdigest()[:16]}"


def _keep(folder: pathlib.Path, built: pathlib.Path) -> None:
    staging = pathlib.Path(tempfile.mkdtemp(prefix=built.name + "-", dir=built.parent))
    shutil.copy(folder / "db.sqlite3", staging)
    shutil.copytree(folder / "media", staging / "media")
    try:
        staging.rename(built)  # whole or not at all, when two runs build at once
    except OSError:
        shutil.rmtree(staging, ignore_errors=True)


if __name__ == "__main__":
    main()
