#!/usr/bin/env python3
"""Writes a sample start folder with forum copies, for tests, benchmarks and trying the program.

    make_forum.py DIR [--posts N] [--seed S]

DIR receives:
  forumA/x.zip         index archive: index.htm, seite1.dat .. seite12.dat, the decoys seite0.dat, Seite5.dat
                       and seite.dat, style.css and img/top.gif
  forumA/xKxxxx.zip    post archive K with the posts K*10000 .. K*10000+9999 (entry "n.htm"); posts 1 .. N are
                       written, except 20000 .. 29999, so x2xxxx.zip is missing; x0xxxx.zip also holds the
                       entries 0.htm, abc.htm, sub/7.htm and 8.HTM, which are not posts
  forumB/x.zip         index archive without archive pages
  Forum3/x.zip         a copy whose folder name does not begin with lower-case "forum"
  forumnotes.txt       a plain file whose name begins with "forum"

Pages are windows-1252 HTML. Every timestamp is fixed and the text comes from the seed, so the same arguments
give byte-identical files on every run.
"""

import argparse
import os
import random
import sys
import zipfile

FIXED_TIME = (2004, 4, 24, 12, 0, 0)
FILE_TIME = 1082808000  # the same moment as a file time (UTC)
POSTS_PER_ARCHIVE = 10000
MISSING_ARCHIVE = 2
ARCHIVE_PAGES = 12
MAX_POSTS = 200000

# A 1x1 GIF: the banner the pages name; image display is off in the viewer anyway.
TOP_GIF = bytes.fromhex(
    "474946383961010001008000 00ffffff000000 21f90401000000002c00000000010001000002024401003b".replace(" ", ""))

STYLE_CSS = """body { font-family: Verdana, Arial, sans-serif; font-size: 10pt; background-color: #FFFFFF; }
td.kopf { background-color: #6F8FB0; color: #FFFFFF; font-weight: bold; }
td.info { background-color: #F0F0F0; font-size: 8pt; }
a:link { color: #0000CC; }
a:visited { color: #663399; }
a:hover { color: #CC0000; text-decoration: underline; }
.zitat { color: #555555; font-style: italic; margin-left: 20px; }
"""

NAMES = ["J\u00fcrgen", "Bj\u00f6rn", "M\u00fcller", "Andrea", "Klaus-Dieter", "Sabine", "G\u00fcnter",
         "Heike", "R\u00fcdiger", "Stefan", "Ute", "Fr\u00e4nzi", "Wolfgang", "Petra", "Ren\u00e9", "Dagmar"]
TOPICS = ["Heizung", "Gartenteich", "Modellbahn", "Fahrrad", "Rasenm\u00e4her", "Dachboden", "Kaminofen",
          "Waschmaschine", "Bohrmaschine", "Gew\u00e4chshaus", "Wintergarten", "Regenrinne", "Holzofen"]
QUESTIONS = ["Frage:", "Probleme:", "Erfahrungen?", "Suche Tipps:", "Wer kennt sich aus?", "Kaufberatung:",
             "Hilfe!"]
WORDS = ("ich habe seit gestern das problem dass die anlage nicht mehr richtig l\u00e4uft und wei\u00df "
         "nicht weiter vielleicht kann mir jemand von euch einen tipp geben wir haben schon alles "
         "probiert der fachmann war auch schon da aber ohne erfolg gr\u00fc\u00dfe aus dem s\u00fcden "
         "danke f\u00fcr die schnelle antwort das hat geholfen \u00fcbrigens funktioniert es jetzt "
         "wieder einwandfrei man sollte vorher den stecker ziehen und die dichtung pr\u00fcfen "
         "meiner meinung nach lohnt sich die reparatur nicht mehr lieber gleich neu kaufen").split()
MONTHS = ["Januar", "Februar", "M\u00e4rz", "April", "Mai", "Juni", "Juli", "August", "September",
          "Oktober", "November", "Dezember"]


def ansi(text):
    return text.encode("cp1252")


def sentence(rng, low, high):
    words = [rng.choice(WORDS) for _ in range(rng.randint(low, high))]
    words[0] = words[0].capitalize()
    return " ".join(words) + rng.choice([".", ".", ".", "!", "?"])


def paragraph(rng):
    return " ".join(sentence(rng, 6, 16) for _ in range(rng.randint(1, 4)))


def when(rng):
    return "%d. %s 2004 um %02d:%02d:%02d Uhr" % (
        rng.randint(1, 28), rng.choice(MONTHS), rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59))


def subject(rng):
    return "%s %s" % (rng.choice(QUESTIONS), rng.choice(TOPICS))


def page_head(title):
    return ("<html>\n<head>\n<title>%s</title>\n"
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\n"
            "<link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\">\n</head>\n"
            "<body bgcolor=\"#FFFFFF\" text=\"#000000\" link=\"#0000CC\" vlink=\"#663399\">\n"
            "<a name=\"oben\"></a>\n"
            "<img src=\"img/top.gif\" width=\"120\" height=\"40\" alt=\"Forum\" border=\"0\">\n" % title)


def post_page(n, rng, existing):
    title = subject(rng)
    author = rng.choice(NAMES)
    parts = [page_head("Re: " + title if n % 3 else title)]
    parts.append("<table width=\"100%%\" border=\"0\" cellspacing=\"1\" cellpadding=\"3\" bgcolor=\"#6F8FB0\">\n"
                 "<tr><td class=\"kopf\"><font face=\"Verdana, Arial\" size=\"2\"><b>%s</b></font></td></tr>\n"
                 "<tr><td class=\"info\">Beitrag %d, geschrieben von <b>%s</b> am %s</td></tr>\n"
                 "<tr><td bgcolor=\"#FFFFFF\"><font face=\"Verdana, Arial\" size=\"2\">\n"
                 % (title, n, author, when(rng)))
    if n > 1 and existing(n - 1):
        parts.append("<p class=\"zitat\">&gt; %s</p>\n" % sentence(rng, 5, 10))
    for _ in range(rng.randint(1, 3)):
        parts.append("<p>%s</p>\n" % paragraph(rng))
    parts.append("</font></td></tr>\n</table>\n")
    parent = n - rng.randint(1, 5)
    if parent >= 1 and existing(parent):
        parts.append("<p>Als Antwort auf: <a href=\"messages/%d.htm\">%s</a> von %s</p>\n"
                     % (parent, subject(rng), rng.choice(NAMES)))
    parts.append("<p><a name=\"antworten\"></a><b>Antworten:</b></p>\n<ul>\n")
    for reply in (n + 1, n + rng.randint(2, 9)):
        if existing(reply):
            parts.append("<li><a href=\"%d.htm\">Re: %s</a> - <b>%s</b> <i>%s</i></li>\n"
                         % (reply, title, rng.choice(NAMES), when(rng)))
    parts.append("</ul>\n")
    if n % 7 == 0:
        parts.append("<p>Siehe auch <a href=\"http://www.example.com/tipps/%d.html\">www.example.com</a> "
                     "oder schreibt mir: <a href=\"mailto:%s@example.de\">Mail an %s</a></p>\n"
                     % (n, "user%d" % (n % 97), author))
    parts.append("<hr size=\"1\" noshade>\n<p align=\"center\"><a href=\"#oben\">Nach oben</a> | "
                 "<a href=\"#antworten\">Antworten</a> | <a href=\"index.htm\">Zum Forum</a> | "
                 "<a href=\"seite%d.dat\">Archivseite %d</a></p>\n</body>\n</html>\n"
                 % (n % ARCHIVE_PAGES + 1, n % ARCHIVE_PAGES + 1))
    return ansi("".join(parts))


def thread_list(rng, posts, count):
    rows = []
    for _ in range(count):
        if not posts:
            break
        n = rng.choice(posts)
        rows.append("<tr><td><a href=\"messages/%d.htm\">%s</a></td><td>%s</td><td>%s</td></tr>\n"
                    % (n, subject(rng), rng.choice(NAMES), when(rng)))
    return ("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n"
            "<tr><th>Thema</th><th>Autor</th><th>Datum</th></tr>\n" + "".join(rows) + "</table>\n")


def archive_links():
    return "<p>Archiv: " + " | ".join(
        "<a href=\"seite%d.dat\">Seite %d</a>" % (k, k) for k in range(1, ARCHIVE_PAGES + 1)) + "</p>\n"


def index_page(rng, posts, with_archive):
    body = [page_head("Heimwerker-Forum"), "<h1>Willkommen im Heimwerker-Forum</h1>\n",
            "<p>Fragen und Antworten rund um Haus und Garten. Bitte h\u00f6flich bleiben!</p>\n"]
    if with_archive:
        body.append(archive_links())
    body.append(thread_list(rng, posts, 25))
    body.append("<p>Kontakt: <a href=\"mailto:admin@example.de\">Forumsleitung</a> | "
                "<a href=\"http://www.example.com/\">Startseite</a></p>\n</body>\n</html>\n")
    return ansi("".join(body))


def archive_page(k, rng, posts):
    return ansi(page_head("Archivseite %d" % k) + "<h2>Archivseite %d</h2>\n" % k + archive_links()
                + thread_list(rng, posts, 40) + "<p><a href=\"index.htm\">Zur\u00fcck zum Forum</a></p>\n"
                "</body>\n</html>\n")


def entry(archive, name, data, stored):
    info = zipfile.ZipInfo(name, date_time=FIXED_TIME)
    info.create_system = 0  # written on an MS-DOS host, as the original copies were
    info.external_attr = 0x20
    info.compress_type = zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED
    archive.writestr(info, data, compresslevel=6)


def write_index_archive(path, rng, posts, with_archive):
    with zipfile.ZipFile(path, "w") as z:
        entry(z, "index.htm", index_page(rng, posts, with_archive), stored=True)
        entry(z, "style.css", ansi(STYLE_CSS), stored=False)
        entry(z, "img/top.gif", TOP_GIF, stored=True)
        if not with_archive:
            return
        for k in range(1, ARCHIVE_PAGES + 1):
            entry(z, "seite%d.dat" % k, archive_page(k, rng, posts), stored=k % 4 == 0)
        entry(z, "seite0.dat", archive_page(0, rng, posts), stored=False)
        entry(z, "Seite5.dat", archive_page(5, rng, posts), stored=False)
        entry(z, "seite.dat", archive_page(0, rng, posts), stored=True)


def write_post_archive(path, k, numbers, rng, existing):
    with zipfile.ZipFile(path, "w") as z:
        if k == 0:
            entry(z, "0.htm", post_page(0, rng, existing), stored=False)
            entry(z, "abc.htm", post_page(0, rng, existing), stored=True)
        for n in numbers:
            entry(z, "%d.htm" % n, post_page(n, rng, existing), stored=n % 5 == 0)
        if k == 0:
            entry(z, "sub/7.htm", post_page(7, rng, existing), stored=False)
            entry(z, "8.HTM", post_page(8, rng, existing), stored=False)


def main(argv):
    parser = argparse.ArgumentParser(description="Writes a start folder with sample forum copies.")
    parser.add_argument("dir", help="start folder to write (created when missing)")
    parser.add_argument("--posts", type=int, default=39999,
                        help="highest post number, 1 to %d (default 39999)" % MAX_POSTS)
    parser.add_argument("--seed", type=int, default=2004, help="seed of the generated text (default 2004)")
    args = parser.parse_args(argv)
    if not 1 <= args.posts <= MAX_POSTS:
        parser.error("--posts must lie between 1 and %d" % MAX_POSTS)

    def existing(n):
        return 1 <= n <= args.posts and n // POSTS_PER_ARCHIVE != MISSING_ARCHIVE

    groups = {}
    for n in range(1, args.posts + 1):
        if existing(n):
            groups.setdefault(n // POSTS_PER_ARCHIVE, []).append(n)
    posts = [n for k in sorted(groups) for n in groups[k]]

    rng = random.Random(args.seed)
    for folder in ("forumA", "forumB", "Forum3"):
        os.makedirs(os.path.join(args.dir, folder), exist_ok=True)
    write_index_archive(os.path.join(args.dir, "forumA", "x.zip"), rng, posts, with_archive=True)
    for k in sorted(groups):
        write_post_archive(os.path.join(args.dir, "forumA", "x%dxxxx.zip" % k), k, groups[k], rng, existing)
    write_index_archive(os.path.join(args.dir, "forumB", "x.zip"), rng, posts[:50], with_archive=False)
    write_index_archive(os.path.join(args.dir, "Forum3", "x.zip"), rng, posts[:50], with_archive=True)
    with open(os.path.join(args.dir, "forumnotes.txt"), "wb") as f:
        f.write(ansi("Notizen zu den Forumskopien.\r\nforumA: Heimwerker-Forum, Stand April 2004.\r\n"))
    written = [os.path.join(args.dir, "forumA", "x.zip"), os.path.join(args.dir, "forumB", "x.zip"),
               os.path.join(args.dir, "Forum3", "x.zip"), os.path.join(args.dir, "forumnotes.txt")]
    written += [os.path.join(args.dir, "forumA", "x%dxxxx.zip" % k) for k in groups]
    for path in written:
        os.utime(path, (FILE_TIME, FILE_TIME))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
