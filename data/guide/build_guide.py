#!/usr/bin/env python3
"""Builds the user guide "Help.pdf" from its HTML source.

The appendix of transfer errors is filled from the program's own table of
messages (src/transfer/FtpWorkerErrors.cpp), limited to the errors a
connection over FTP, FTPS, SFTP or HTTP(S) can give, so the guide lists the
texts the program shows. The pictures are the committed ones in images/,
each replaced by the picture of the same name in PICTURES when that folder
holds one (the window test GuidePicturesTest takes them from the real
windows). The page is printed to PDF by headless Chromium, which never goes
to the network: the source and its pictures are local files. Chromium
cannot number pages itself, so the guide is printed twice: the first print
tells on which page each heading landed (pdftotext, page by page), the
second carries those numbers in its contents.

usage: build_guide.py SOURCE.html ERRORS.cpp OUTPUT.pdf WORKDIR [PICTURES]
"""
import html
import os
import re
import shutil
import subprocess
import sys

# The libcurl results a publication over FTP, FTPS, SFTP or HTTP(S) can end
# with; the others belong to protocols the program never speaks (LDAP,
# Telnet, TFTP) or to calls it never makes.
OWNER_ERRORS = {1, 2, 5, 6, 7, 8, 9, 11, 12, 13, 14, 17, 18, 19, 22, 23, 25, 26, 28, 30, 31, 35, 47, 51, 52, 55, 56,
                58, 60, 63, 64, 67, 79}

# What to try first, by the kind of failure (libcurl result codes).
ADVICE = [
    ({5, 6, 7, 28, 52, 55, 56},
     "Check your Internet connection, the server address and the proxy in the server profile "
     "(Shop Settings, Server page, Add / Edit), then try again a little later."),
    ({9, 11, 12, 67},
     "Check the user name and password in the server profile; your web host can reset them."),
    ({8, 13, 14, 17, 18, 19, 30, 31},
     "Switch Passive mode on or off in the server profile (More Options) and publish again; if it persists, "
     "ask your web host."),
    ({35, 51, 58, 60, 64},
     "Check the protocol your host asks for (More Options in the server profile); a secure connection needs your "
     "host's certificate to be valid, or accepted by you when Vostrell shows its fingerprint."),
    ({23, 26},
     "Check the free space on your disk and that the shop's folder can be written; save, restart Vostrell "
     "and try again."),
    ({22, 25, 63},
     "Check the Remote Folder on the Server page, and the space and permissions of your web space with your "
     "web host."),
    ({1, 47},
     "Check the server address and the protocol in the server profile."),
    ({2},
     "Save your shop and restart Vostrell. When the message adds \u201cThe transfer library \u2026 could not be "
     "loaded\u201d, a system library Vostrell publishes with (libcurl or OpenSSL) is missing or broken: install "
     "Vostrell's packages again (scripts/run.sh does), then publish again."),
]
DEFAULT_ADVICE = ("Try again; if it persists, restart Vostrell holding Shift and send the log file "
                  "(see “Where files live”) to support.")


def advice_for(code):
    for codes, text in ADVICE:
        if code in codes:
            return text
    return DEFAULT_ADVICE


def error_rows(source):
    text = open(source, encoding="utf-8").read()
    found = re.findall(r'case (\d+):[^\n]*\n\s*return wxTRANSLATE\("((?:[^"\\]|\\.)*)"\);', text)
    rows = []
    for code, message in found:
        if int(code) not in OWNER_ERRORS:
            continue
        message = message.encode("utf-8").decode("unicode_escape")
        rows.append((int(code), message))
    default = re.search(r'wxT\("(An unexpected error occurred: %d\.)"\)', text)
    if default:
        rows.append((None, default.group(1).replace("%d", "N")))
    return rows


def error_table(rows):
    out = ['<table class="errors">', "<tr><th>Code</th><th>Message</th><th>What to do</th></tr>"]
    for code, message in rows:
        shown = str(code) if code is not None else "other"
        advice = advice_for(code) if code is not None else DEFAULT_ADVICE
        out.append("<tr><td>%s</td><td>%s</td><td>%s</td></tr>" % (shown, html.escape(message), html.escape(advice)))
    out.append("</table>")
    return "\n".join(out)


def headings(page):
    """The chapters (h2 with an id) and numbered sections (h3 "8.1 ...") in order: (level, id, text)."""
    found = []
    for match in re.finditer(r'<h([23])([^>]*)>(.*?)</h\1>', page, re.S):
        level, attributes, inner = match.groups()
        text = html.unescape(re.sub(r"<[^>]+>", "", inner)).strip()
        if level == "2" and 'id="' in attributes:
            found.append((2, text))
        elif level == "3" and re.match(r"\d+\.\d+ ", text):
            found.append((3, text))
    return found


def contents(entries, numbers):
    out = ['<ul class="contents">']
    for (level, text), number in zip(entries, numbers):
        out.append('<li class="level%d"><span>%s</span><span class="page">%s</span></li>'
                   % (level, html.escape(text), number))
    out.append("</ul>")
    return "\n".join(out)


def page_texts(pdf):
    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    count = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    texts = []
    for number in range(1, count + 1):
        texts.append(subprocess.run(["pdftotext", "-layout", "-f", str(number), "-l", str(number), pdf, "-"],
                                    check=True, capture_output=True, text=True).stdout)
    return texts


def heading_pages(pdf, entries):
    """The page each heading starts on, searched in order after the contents page."""
    texts = page_texts(pdf)
    normal = lambda line: re.sub(r"\s+", " ", line).strip()
    first = next((i for i, text in enumerate(texts) if "Contents" in text), 0) + 1
    numbers, page = [], first
    for _, title in entries:
        while page < len(texts) and not any(normal(line) == title for line in texts[page].splitlines()):
            page += 1
        if page >= len(texts):
            sys.exit('build_guide.py: the heading "%s" is on no page of the printed guide' % title)
        numbers.append(str(page + 1))
    return numbers


def find_browser():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def print_pdf(browser, work, filled, output):
    temporary = output + ".part"
    command = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--user-data-dir=" + os.path.join(work, "profile"),
               "--no-pdf-header-footer", "--print-to-pdf=" + temporary, "file://" + filled]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
    if not os.path.exists(temporary) or os.path.getsize(temporary) == 0:
        sys.exit("build_guide.py: Chromium printed no PDF")
    os.replace(temporary, output)


def main():
    source, errors, output, work = sys.argv[1:5]
    pictures = sys.argv[5] if len(sys.argv) > 5 else None
    guide_dir = os.path.dirname(os.path.dirname(os.path.abspath(source)))
    page = open(source, encoding="utf-8").read()
    page = page.replace("<!-- TRANSFER-ERRORS -->", error_table(error_rows(errors)))
    entries = headings(page)
    # The filled page goes into the work folder with the style sheet and the
    # pictures, at the same relative places as in the source.
    language = os.path.basename(os.path.dirname(os.path.abspath(source)))
    os.makedirs(os.path.join(work, language), exist_ok=True)
    shutil.copy(os.path.join(guide_dir, "guide.css"), os.path.join(work, "guide.css"))
    images = os.path.join(work, "images")
    shutil.rmtree(images, ignore_errors=True)
    shutil.copytree(os.path.join(guide_dir, "images"), images)
    if pictures and os.path.isdir(pictures):
        for name in sorted(os.listdir(pictures)):
            if name.endswith(".png"):
                shutil.copy(os.path.join(pictures, name), os.path.join(images, name))
    filled = os.path.join(work, language, os.path.basename(source))
    browser = find_browser()
    if not browser:
        sys.exit("build_guide.py: no Chromium found to print the user guide")
    for tool in ("pdfinfo", "pdftotext"):
        if not shutil.which(tool):
            sys.exit("build_guide.py: %s (poppler-utils) is needed to number the guide's contents" % tool)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    # The first print, with blank page numbers of the same width, finds the
    # headings' pages; the contents take a page of their own, so filling in
    # the numbers moves no heading.
    numbers = ["00"] * len(entries)
    for final in (False, True):
        with open(filled, "w", encoding="utf-8") as out:
            out.write(page.replace("<!-- CONTENTS -->", contents(entries, numbers)))
        print_pdf(browser, work, filled, output)
        if not final:
            numbers = heading_pages(output, entries)
    if heading_pages(output, entries) != numbers:
        sys.exit("build_guide.py: the headings moved when the contents were numbered")


if __name__ == "__main__":
    main()
