#!/usr/bin/python3
"""Checks generated shop pages: each parses as HTML5 without a single parse
error (html5lib in strict mode), has a non-empty title and an icon, every
link and picture of it that points into the site names a file that exists,
every picture gives the width and height its file has (and each candidate
of a srcset the width of its file), and no picture repeats the text of the
link it sits in as its alt text (a screen reader would read it twice), and
every section has a heading.
With --vnu, the Nu HTML checker (run by java) must find no error either;
with --vnu-service, the same checker running as a web service at that
address (started once for many checks: a Java start costs seconds, more on
a busy machine) is sent each page.

    check_pages.py [--vnu <vnu.jar> | --vnu-service <http://127.0.0.1:port/>] <site folder> <page>...

A page is a file name in the site or a path of its own (pages a server
made, saved elsewhere, checked against the site's files).

Prints one line per problem and ends with 1 when there is any.
"""
import os
import struct
import subprocess
import sys
import urllib.parse
import urllib.request

import html5lib

NS = "{http://www.w3.org/1999/xhtml}"


def picture_size(path):
    """(width, height) of a PNG, GIF or JPEG file; None for anything else."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", data[16:24])
    if data[:6] in (b"GIF87a", b"GIF89a"):
        return struct.unpack("<HH", data[6:10])
    if data[:2] == b"\xff\xd8":
        i = 2
        while i + 9 < len(data):
            if data[i] != 0xFF:
                i += 1
                continue
            marker = data[i + 1]
            if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7 or marker == 0xFF:
                i += 1 if marker == 0xFF else 2
                continue
            length = struct.unpack(">H", data[i + 2:i + 4])[0]
            if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
                height, width = struct.unpack(">HH", data[i + 5:i + 9])
                return width, height
            i += 2 + length
    return None


def site_file(site, target):
    """The file of the site a relative address names; None for others."""
    parts = urllib.parse.urlsplit(target)
    if parts.scheme or parts.netloc or not parts.path:
        return None
    return os.path.normpath(os.path.join(site, urllib.parse.unquote(parts.path)))


def check_pictures(site, page, tree):
    problems = []
    parents = {child: parent for parent in tree.iter() for child in parent}
    for img in tree.iter(NS + "img"):
        src = img.get("src") or ""
        file = site_file(site, src)
        if file is None or not os.path.isfile(file):
            continue  # reported with the links
        size = picture_size(file)
        if size is None:
            problems.append("%s: a picture of a kind browsers show badly: %s" % (page, src))
            continue
        given = (img.get("width"), img.get("height"))
        if given != (str(size[0]), str(size[1])):
            problems.append("%s: %s is %dx%d, the page says %sx%s" % (page, src, size[0], size[1], given[0], given[1]))
        for candidate in filter(None, (c.strip() for c in (img.get("srcset") or "").split(","))):
            url, _, descriptor = candidate.partition(" ")
            other = site_file(site, url)
            if other is None or not os.path.isfile(other):
                problems.append("%s: srcset names no file of the site: %s" % (page, url))
                continue
            width = (picture_size(other) or (0, 0))[0]
            if descriptor.strip() != "%dw" % width:
                problems.append("%s: srcset says %s of %s, which is %d wide" % (page, descriptor.strip(), url, width))
        alt = (img.get("alt") or "").strip()
        link = img
        while link is not None and link.tag != NS + "a":
            link = parents.get(link)
        if alt and link is not None and " ".join("".join(link.itertext()).split()) == " ".join(alt.split()):
            problems.append("%s: the picture repeats its link's text as alt text: %s" % (page, alt))
    return problems


def vnu(jar, site, pages):
    """The Nu HTML checker's errors over all pages at once (one Java start)."""
    files = [os.path.join(site, page) for page in pages]
    run = subprocess.run(["java", "-jar", jar, "--errors-only", "--format", "gnu"] + files,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    problems = [line for line in run.stdout.splitlines() if line.strip()]
    if run.returncode != 0 and not problems:
        problems.append("the Nu HTML checker failed (exit %d)" % run.returncode)
    return problems


def vnu_service(address, site, pages):
    """The errors the Nu HTML checker's web service finds in each page."""
    problems = []
    for page in pages:
        with open(os.path.join(site, page), "rb") as f:
            data = f.read()
        request = urllib.request.Request(address + "?out=gnu&level=error", data=data,
                                         headers={"Content-Type": "text/html; charset=utf-8"})
        try:
            # The first page waits for the checker to warm up; on a busy
            # machine that takes a while.
            with urllib.request.urlopen(request, timeout=600) as answer:
                text = answer.read().decode("utf-8", "replace")
        except (OSError, ValueError) as error:
            problems.append("%s: the Nu HTML checker did not answer: %s" % (page, error))
            continue
        problems.extend("%s%s" % (page, line) for line in text.splitlines() if line.strip())
    return problems


def check(site, page):
    problems = []
    path = os.path.join(site, page)
    with open(path, "rb") as f:
        data = f.read()
    try:
        tree = html5lib.HTMLParser(strict=True, namespaceHTMLElements=True).parse(data)
    except Exception as error:  # html5lib.html5parser.ParseError and decoding errors
        return ["%s: not valid HTML5: %s" % (page, error)]
    title = tree.find(".//%stitle" % NS)
    if title is None or not (title.text or "").strip():
        problems.append("%s: no title" % page)
    if tree.find(".//%smain" % NS) is None:
        problems.append("%s: no main element" % page)
    for element in tree.iter():
        for attribute in ("href", "src"):
            target = element.get(attribute)
            if target is None:
                continue
            parts = urllib.parse.urlsplit(target)
            if parts.scheme in ("http", "https", "mailto"):
                continue
            if parts.scheme or parts.netloc:
                problems.append("%s: %s leaves the site: %s" % (page, attribute, target))
                continue
            if not parts.path:
                if not parts.fragment:
                    problems.append("%s: empty %s" % (page, attribute))
                continue
            file = os.path.normpath(os.path.join(site, urllib.parse.unquote(parts.path)))
            if not file.startswith(os.path.normpath(site) + os.sep) or not os.path.isfile(file):
                problems.append("%s: %s names no file of the site: %s" % (page, attribute, target))
        if element.tag == NS + "img" and element.get("alt") is None:
            problems.append("%s: a picture without alt text: %s" % (page, element.get("src")))
    # A section is a part of the page with a heading of its own (as the Nu
    # checker warns of one without); a box with none is a division.
    headings = [NS + "h%d" % level for level in range(1, 7)]
    for section in tree.iter(NS + "section"):
        if not any(element.tag in headings for element in section.iter()):
            problems.append("%s: a section without a heading (class %r)" % (page, section.get("class")))
    if not any("icon" in (link.get("rel") or "").split() for link in tree.iter(NS + "link")):
        problems.append("%s: no icon" % page)
    problems.extend(check_pictures(site, page, tree))
    return problems


def main():
    arguments = sys.argv[1:]
    jar = service = None
    if arguments[:1] == ["--vnu"]:
        jar, arguments = arguments[1], arguments[2:]
    elif arguments[:1] == ["--vnu-service"]:
        service, arguments = arguments[1], arguments[2:]
    site, pages = arguments[0], arguments[1:]
    problems = []
    for page in pages:
        problems.extend(check(site, page))
    if jar:
        problems.extend(vnu(jar, site, pages))
    if service:
        problems.extend(vnu_service(service, site, pages))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
