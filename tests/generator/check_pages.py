#!/usr/bin/python3
"""Checks generated shop pages: each parses as HTML5 without a single parse
error (html5lib in strict mode), has a non-empty title, and every link and
picture of it that points into the site names a file that exists.

    check_pages.py <site folder> <page>...

Prints one line per problem and ends with 1 when there is any.
"""
import os
import sys
import urllib.parse

import html5lib

NS = "{http://www.w3.org/1999/xhtml}"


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
    return problems


def main():
    site = sys.argv[1]
    problems = []
    for page in sys.argv[2:]:
        problems.extend(check(site, page))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
