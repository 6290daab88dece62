#!/usr/bin/python3
"""Reads stored HTML fragments as a browser does (html5lib, strict: any parse
error fails) and checks that each shows exactly the text and links it was
written for.

Input: a JSON file with a list of {"html", "text", "links"} objects; "text"
is what a reader sees (a line break for each <br>), "links" the targets of
the anchors in order. Prints one line per mismatch; exits 1 when any."""
import json
import sys

import html5lib


def visible(node, out, links):
    if node.tag.endswith('}br') or node.tag == 'br':
        out.append('\n')
    if node.tag.endswith('}a') or node.tag == 'a':
        links.append(node.get('href'))
    if node.text:
        out.append(node.text)
    for child in node:
        visible(child, out, links)
        if child.tail:
            out.append(child.tail)


def main():
    cases = json.load(open(sys.argv[1], encoding='utf-8'))
    failures = 0
    for case in cases:
        try:
            fragment = html5lib.HTMLParser(strict=True).parseFragment(case['html'])
        except Exception as error:  # a parse error: the page would be broken
            print('parse error %s in %r' % (error, case['html']))
            failures += 1
            continue
        out, links = [], []
        visible(fragment, out, links)
        text = ''.join(out)
        if text != case['text'] or links != case['links']:
            print('shows %r with links %r, written for %r with %r' % (text, links, case['text'], case['links']))
            failures += 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
