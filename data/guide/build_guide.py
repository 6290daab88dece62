#!/usr/bin/env python3
"""Builds the user guide "Help.pdf" from its HTML source.

The chapter on transfer errors is filled from the program's own table of
messages (src/transfer/FtpWorkerErrors.cpp), so the guide always lists the
texts the program shows. The page is then printed to PDF by headless
Chromium, which never goes to the network: the source and its pictures are
local files.

usage: build_guide.py SOURCE.html ERRORS.cpp OUTPUT.pdf WORKDIR
"""
import html
import os
import re
import shutil
import subprocess
import sys

# What to try first, by the kind of failure (libcurl result codes).
ADVICE = [
    ({5, 6, 7, 28, 45, 52, 55, 56},
     "Check your Internet connection, the server address and the proxy in the server profile "
     "(Shop Settings, Server page, Add / Edit), then try again a little later."),
    ({9, 11, 12, 67},
     "Check the user name and password in the server profile; your web host can reset them."),
    ({8, 13, 14, 16, 17, 19, 20, 21, 30, 31},
     "Switch passive mode on or off in the server profile and publish again; if it persists, ask your web host."),
    ({35, 51, 53, 54, 58, 59, 60, 64, 66, 77, 79},
     "Check the protocol (FTP, FTPS or SFTP) your host asks for; a secure connection may need your host's "
     "certificate to be valid."),
    ({23, 26, 27, 37},
     "Check the free space on your disk and that the shop's folder can be written; save, restart Vostrell "
     "and try again."),
    ({25, 63, 69, 70, 73},
     "Check the space and permissions of your web space (remote folder) with your web host."),
    ({1, 3},
     "Check the server address and protocol in the server profile."),
]
DEFAULT_ADVICE = "Try again; if it persists, restart Vostrell and send the log file (chapter 10) to support."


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


def find_browser():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


def main():
    source, errors, output, work = sys.argv[1:5]
    guide_dir = os.path.dirname(os.path.dirname(os.path.abspath(source)))
    page = open(source, encoding="utf-8").read()
    page = page.replace("<!-- TRANSFER-ERRORS -->", error_table(error_rows(errors)))
    # The filled page goes into the work folder with the style sheet and the
    # pictures, at the same relative places as in the source.
    language = os.path.basename(os.path.dirname(os.path.abspath(source)))
    os.makedirs(os.path.join(work, language), exist_ok=True)
    shutil.copy(os.path.join(guide_dir, "guide.css"), os.path.join(work, "guide.css"))
    shutil.copytree(os.path.join(guide_dir, "images"), os.path.join(work, "images"), dirs_exist_ok=True)
    filled = os.path.join(work, language, os.path.basename(source))
    with open(filled, "w", encoding="utf-8") as out:
        out.write(page)
    browser = find_browser()
    if not browser:
        sys.exit("build_guide.py: no Chromium found to print the user guide")
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    temporary = output + ".part"
    command = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--user-data-dir=" + os.path.join(work, "profile"),
               "--no-pdf-header-footer", "--print-to-pdf=" + temporary, "file://" + filled]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
    if not os.path.exists(temporary) or os.path.getsize(temporary) == 0:
        sys.exit("build_guide.py: Chromium printed no PDF")
    os.replace(temporary, output)


if __name__ == "__main__":
    main()
