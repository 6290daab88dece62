#!/usr/bin/env python3
"""Draws the pictures of the data archive into data/archive.

The pictures are committed; run this script again after changing it:

    python3 data/artwork/draw_pictures.py

It needs two Debian packages that the build itself does not need:
tango-icon-theme (the Tango icon library, public domain) and librsvg2-bin
(rsvg-convert). Every picture is an SVG document made here, either drawn
with the Tango palette or placing Tango icons (at the sizes the library
draws by hand where there is one), rendered at its exact size. The record of
which picture uses which Tango icon is written to data/archive/SOURCES.md.
"""

import base64
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ARCHIVE = os.path.normpath(os.path.join(HERE, "..", "archive"))
TANGO = "/usr/share/icons/Tango"
FONT = "DejaVu Sans"

# The Tango palette.
BUTTER = ("#fce94f", "#edd400", "#c4a000")
ORANGE = ("#fcaf3e", "#f57900", "#ce5c00")
CHOCOLATE = ("#e9b96e", "#c17d11", "#8f5902")
CHAMELEON = ("#8ae234", "#73d216", "#4e9a06")
SKY = ("#729fcf", "#3465a4", "#204a87")
PLUM = ("#ad7fa8", "#75507b", "#5c3566")
SCARLET = ("#ef2929", "#cc0000", "#a40000")
ALUMINIUM = ("#eeeeec", "#d3d7cf", "#babdb6", "#888a85", "#555753", "#2e3436")

sources = {}  # archive entry -> set of Tango icons used
_current = None


# ------------------------------------------------------------------ tools

def tango_file(name, size):
    """The Tango file for an icon drawn at size pixels: the hand-drawn PNG of
    that size when the library has one, the scalable SVG otherwise."""
    if size in (16, 22, 24, 32):
        folder = os.path.join(TANGO, "%dx%d" % (size, size))
        for sub in sorted(os.listdir(folder)):
            path = os.path.join(folder, sub, name + ".png")
            if os.path.exists(path):
                return path
    folder = os.path.join(TANGO, "scalable")
    for sub in sorted(os.listdir(folder)):
        path = os.path.join(folder, sub, name + ".svg")
        if os.path.exists(path):
            return path
    sys.exit("Tango icon not found: %s (is tango-icon-theme installed?)" % name)


def icon(name, x, y, size, extra=""):
    """An <image> placing the Tango icon name at (x, y), size x size."""
    path = tango_file(name, size)
    if _current is not None:
        sources.setdefault(_current, set()).add(os.path.relpath(path, TANGO))
    kind = "image/png" if path.endswith(".png") else "image/svg+xml"
    with open(path, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    return ('<image x="%s" y="%s" width="%d" height="%d" %s href="data:%s;base64,%s"/>'
            % (x, y, size, size, extra, kind, data))


DEFS = """
<filter id="grey" color-interpolation-filters="sRGB">
  <feColorMatrix type="saturate" values="0"/>
  <feComponentTransfer><feFuncA type="linear" slope="0.45"/></feComponentTransfer>
</filter>
<filter id="hover" color-interpolation-filters="sRGB">
  <feComponentTransfer>
    <feFuncR type="linear" slope="1.12" intercept="0.06"/>
    <feFuncG type="linear" slope="1.12" intercept="0.06"/>
    <feFuncB type="linear" slope="1.12" intercept="0.06"/>
  </feComponentTransfer>
</filter>
<filter id="press" color-interpolation-filters="sRGB">
  <feComponentTransfer>
    <feFuncR type="linear" slope="0.8"/>
    <feFuncG type="linear" slope="0.8"/>
    <feFuncB type="linear" slope="0.8"/>
  </feComponentTransfer>
</filter>
<filter id="shadow" x="-20%" y="-20%" width="140%" height="140%">
  <feGaussianBlur in="SourceAlpha" stdDeviation="1.2"/>
  <feOffset dx="0" dy="1" result="blur"/>
  <feComponentTransfer><feFuncA type="linear" slope="0.35"/></feComponentTransfer>
  <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>
"""


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def write(entry, width, height, body, defs=""):
    """Renders an SVG body of width x height into the archive entry."""
    doc = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'width="%d" height="%d" viewBox="0 0 %d %d"><defs>%s%s</defs>%s</svg>'
           % (width, height, width, height, DEFS, defs, body))
    out = os.path.join(ARCHIVE, entry)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(doc)
        name = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", out, name],
                       check=True)
    finally:
        os.unlink(name)
    if png_size(out) != (width, height):
        sys.exit("%s: drawn at %s, wanted %dx%d" % (entry, png_size(out), width, height))


class picture:
    """Names the entry whose Tango sources icon() records."""

    def __init__(self, entry):
        self.entry = entry

    def __enter__(self):
        global _current
        _current = self.entry
        return self.entry

    def __exit__(self, *args):
        global _current
        _current = None


def draw(entry, width, height, body_fn, defs=""):
    with picture(entry):
        write(entry, width, height, body_fn(), defs)


def grad(gid, top, bottom, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return ('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
            % (gid, x2, y2, top, bottom))


def text(x, y, size, content, fill, weight="bold", anchor="start", family=FONT, extra=""):
    return ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" fill="%s" '
            'text-anchor="%s" %s>%s</text>' % (x, y, family, size, weight, fill, anchor, extra, content))


# ------------------------------------------------------------------ badges and glyphs

def plus_badge(cx, cy, r):
    """A green round badge with a white plus, Tango style."""
    w = max(1.2, r * 0.45)
    return ('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="1"/>'
            '<path d="M %s %s H %s M %s %s V %s" stroke="white" stroke-width="%s" stroke-linecap="round"/>'
            % (cx, cy, r - 0.5, CHAMELEON[1], CHAMELEON[2],
               cx - r * 0.5, cy, cx + r * 0.5, cx, cy - r * 0.5, cy + r * 0.5, w))


def minus_badge(cx, cy, r):
    w = max(1.2, r * 0.45)
    return ('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="1"/>'
            '<path d="M %s %s H %s" stroke="white" stroke-width="%s" stroke-linecap="round"/>'
            % (cx, cy, r - 0.5, SCARLET[1], SCARLET[2], cx - r * 0.5, cy, cx + r * 0.5, w))


def up_badge(cx, cy, r):
    """A green upward arrow in a round badge (publishing)."""
    return ('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="1"/>'
            '<path d="M %s %s L %s %s L %s %s Z" fill="white"/>'
            '<rect x="%s" y="%s" width="%s" height="%s" fill="white"/>'
            % (cx, cy, r - 0.5, CHAMELEON[1], CHAMELEON[2],
               cx - r * 0.55, cy, cx, cy - r * 0.6, cx + r * 0.55, cy,
               cx - r * 0.2, cy - 0.5, r * 0.4, r * 0.6))


def percent_badge(cx, cy, r):
    return ('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="1"/>%s'
            % (cx, cy, r - 0.5, ORANGE[1], ORANGE[2],
               text(cx, cy + r * 0.42, r * 1.25, "%", "white", anchor="middle")))


def cart(x, y, s, colour=ALUMINIUM[5]):
    """A shopping cart in a box of s x s at (x, y)."""
    k = s / 16.0
    p = lambda a, b: "%.2f %.2f" % (x + a * k, y + b * k)
    return ('<path d="M %s L %s L %s L %s L %s Z" fill="%s" stroke="%s" stroke-width="%.2f" stroke-linejoin="round"/>'
            '<path d="M %s L %s L %s" fill="none" stroke="%s" stroke-width="%.2f" stroke-linecap="round" stroke-linejoin="round"/>'
            '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"/><circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"/>'
            % (p(4, 4.5), p(14.5, 4.5), p(13, 10), p(5.3, 10), p(4, 4.5), SKY[0], colour, 1.1 * k,
               p(1, 2), p(3.3, 2), p(5.3, 12.2), colour, 1.3 * k,
               x + 6.5 * k, y + 13.8 * k, 1.5 * k, colour, x + 12 * k, y + 13.8 * k, 1.5 * k, colour)
            + '<path d="M %s H %.2f" stroke="%s" stroke-width="%.2f"/>' % (p(5.3, 12.2), x + 13.3 * k, colour, 1.2 * k))


def truck(x, y, s):
    """A delivery van carrying a parcel, s x s at (x, y)."""
    k = s / 32.0
    t = lambda v: v * k
    return (
        '<g transform="translate(%s %s) scale(%s)">' % (x, y, k)
        + '<rect x="1.5" y="8.5" width="19" height="14" rx="1.5" fill="url(#van)" stroke="%s"/>' % SKY[2]
        + '<path d="M 20.5 12.5 H 26 L 30.5 18 V 22.5 H 20.5 Z" fill="url(#van)" stroke="%s" stroke-linejoin="round"/>' % SKY[2]
        + '<path d="M 22 14 H 25.3 L 28.5 18 H 22 Z" fill="%s"/>' % SKY[0]
        + '<rect x="5" y="11" width="11" height="8" fill="%s" stroke="%s"/>' % (CHOCOLATE[0], CHOCOLATE[2])
        + '<path d="M 10.5 11 V 19" stroke="%s"/>' % CHOCOLATE[2]
        + '<circle cx="8" cy="24" r="3.2" fill="%s" stroke="%s"/><circle cx="8" cy="24" r="1.2" fill="%s"/>' % (ALUMINIUM[4], ALUMINIUM[5], ALUMINIUM[1])
        + '<circle cx="25" cy="24" r="3.2" fill="%s" stroke="%s"/><circle cx="25" cy="24" r="1.2" fill="%s"/>' % (ALUMINIUM[4], ALUMINIUM[5], ALUMINIUM[1])
        + '</g>')


def card_glyph(x, y, w, h, colour, stripe=True):
    """A payment card seen from the front."""
    r = h * 0.12
    body = ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s"/>'
            % (x + 0.5, y + 0.5, w - 1, h - 1, r, colour[1], colour[2]))
    body += ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="white" opacity="0.18"/>'
             % (x + 1.5, y + 1.5, w - 3, (h - 3) * 0.45, r * 0.7))
    if stripe:
        body += ('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>'
                 % (x + 1, y + h * 0.25, w - 2, h * 0.18, ALUMINIUM[5]))
    body += ('<rect x="%s" y="%s" width="%s" height="%s" rx="1" fill="%s" stroke="%s" stroke-width="0.6"/>'
             % (x + w * 0.1, y + h * 0.5, w * 0.17, h * 0.28, BUTTER[0], BUTTER[2]))
    return body


def chain(x, y, s, colour=ALUMINIUM[4]):
    """Two links of a chain, s x s at (x, y)."""
    k = s / 16.0
    return ('<g transform="translate(%s %s) scale(%s) rotate(-45 8 8)" fill="none" stroke="%s" stroke-width="2">'
            '<rect x="1.5" y="5.5" width="7.5" height="5" rx="2.5"/>'
            '<rect x="7" y="5.5" width="7.5" height="5" rx="2.5" stroke="%s"/></g>'
            % (x, y, k, colour, SKY[2]))


def colour_wheel(x, y, s):
    import math
    cx, cy, r = x + s / 2.0, y + s / 2.0, s / 2.0 - 0.8
    colours = [SCARLET[1], ORANGE[1], BUTTER[1], CHAMELEON[1], SKY[1], PLUM[1]]
    out = ""
    for i, c in enumerate(colours):
        a0 = math.radians(i * 60 - 90)
        a1 = math.radians((i + 1) * 60 - 90)
        out += ('<path d="M %.2f %.2f L %.2f %.2f A %.2f %.2f 0 0 1 %.2f %.2f Z" fill="%s"/>'
                % (cx, cy, cx + r * math.cos(a0), cy + r * math.sin(a0), r, r,
                   cx + r * math.cos(a1), cy + r * math.sin(a1), c))
    out += '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="none" stroke="%s"/>' % (cx, cy, r, ALUMINIUM[4])
    out += '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="white" stroke="%s" stroke-width="0.6"/>' % (cx, cy, r * 0.3, ALUMINIUM[3])
    return out


def app_logo(x, y, s):
    """The program's mark: a shopping bag with a V, s x s at (x, y)."""
    k = s / 32.0
    return ('<g transform="translate(%s %s) scale(%s)">' % (x, y, k)
            + '<path d="M 11 10 V 7.5 A 5 5 0 0 1 21 7.5 V 10" fill="none" stroke="%s" stroke-width="2.2" stroke-linecap="round"/>' % SKY[2]
            + '<path d="M 4.5 10.5 H 27.5 L 29.5 30.5 H 2.5 Z" fill="url(#bag)" stroke="%s" stroke-linejoin="round"/>' % ORANGE[2]
            + '<path d="M 5.4 11.5 H 26.6 L 27.2 17 H 4.8 Z" fill="white" opacity="0.25"/>'
            + '<path d="M 9.5 14.5 L 16 27 L 22.5 14.5" fill="none" stroke="white" stroke-width="3.4" stroke-linecap="round" stroke-linejoin="round"/>'
            + '<circle cx="11" cy="10.5" r="1.3" fill="%s"/><circle cx="21" cy="10.5" r="1.3" fill="%s"/>' % (SKY[2], SKY[2])
            + '</g>')


APP_DEFS = grad("bag", ORANGE[0], ORANGE[1])
VAN_DEFS = grad("van", "#ffffff", ALUMINIUM[1])


# ------------------------------------------------------------------ the Default skin

SKIN = "Skins/Default/"


def tool(entry, names, badge=None, w=39, h=42, size=32):
    """A main tool-bar picture: the Tango icon centred on a w x h canvas."""
    x, y = (w - size) // 2, (h - size) // 2

    def body():
        out = ""
        for n in names:
            out += icon(n, x, y, size)
        if badge:
            out += badge(x + size - 7, y + size - 7, 7.5)
        return out
    draw(entry, w, h, body)


def small(entry, name, size=16, canvas=None, filt=None, badge=None, dx=0, dy=0):
    """A small picture from one Tango icon, with a filter or a badge."""
    cw = ch = canvas or size
    if isinstance(canvas, tuple):
        cw, ch = canvas
    x, y = (cw - size) // 2 + dx, (ch - size) // 2 + dy

    def body():
        out = icon(name, x, y, size)
        if badge:
            out += badge(x + size * 0.72, y + size * 0.72, size * 0.3)
        if filt:
            out = '<g filter="url(#%s)">%s</g>' % (filt, out)
        return out
    draw(entry, cw, ch, body)


def default_skin():
    # Main tool bar (tool pictures 39 x 42) and the shop-settings tabs.
    tool(SKIN + "OpenShop.png", ["document-open"])
    tool(SKIN + "SaveShop.png", ["document-save"])
    tool(SKIN + "Undo.png", ["edit-undo"])
    tool(SKIN + "Redo.png", ["edit-redo"])
    draw(SKIN + "Settings.png", 39, 42,
         lambda: icon("go-home", 3, 5, 32) + icon("emblem-system", 21, 23, 16))
    tool(SKIN + "Styles.png", ["applications-graphics"])
    draw(SKIN + "Payment.png", 39, 42,
         lambda: card_glyph(2, 9, 30, 20, SKY) + card_glyph(7, 17, 30, 20, CHAMELEON))
    draw(SKIN + "Shipping.png", 39, 42, lambda: truck(3, 5, 33), VAN_DEFS)
    tool(SKIN + "Taxes.png", ["accessories-calculator"], badge=percent_badge)
    tool(SKIN + "Server.png", ["network-server"])
    tool(SKIN + "Preview.png", ["document-print-preview"])
    tool(SKIN + "Publish.png", ["internet-web-browser"], badge=up_badge)
    small(SKIN + "Test.png", "network-transmit-receive")

    # Search tool bar (23 x 23) with disabled forms.
    for entry, name, badge in (("AddItemTiny", "package-x-generic", plus_badge),
                               ("AddGroupTiny", "folder", plus_badge),
                               ("EraseTiny", "edit-delete", None)):
        small(SKIN + entry + ".png", name, size=22, canvas=23, badge=badge)
        small(SKIN + entry + "Disabled.png", name, size=22, canvas=23, badge=badge, filt="grey")

    # Product navigation buttons: normal, pressed, hover, disabled (22 x 22).
    for entry, name in (("ArrowFirst", "go-first"), ("ArrowPrev", "go-previous"),
                        ("ArrowNext", "go-next"), ("ArrowLast", "go-last")):
        small(SKIN + entry + ".png", name, size=22)
        small(SKIN + entry + "Click.png", name, size=22, filt="press", dx=1, dy=1)
        small(SKIN + entry + "Hover.png", name, size=22, filt="hover")
        small(SKIN + entry + "Disabled.png", name, size=22, filt="grey")

    view_switch(SKIN, SKY)

    # Small pictures of the properties pages and the pages list (16 x 16).
    small(SKIN + "arrow_up.png", "go-up")
    small(SKIN + "arrow_down.png", "go-down")
    small(SKIN + "More.png", "list-add")
    small(SKIN + "Minus.png", "list-remove")
    small(SKIN + "Refresh.png", "view-refresh")
    small(SKIN + "StarEnabled.png", "emblem-favorite")
    small(SKIN + "StarDisabled.png", "emblem-favorite", filt="grey")
    small(SKIN + "UploadProduct.png", "internet-web-browser")
    small(SKIN + "UploadProductDisabled.png", "internet-web-browser", filt="grey")
    small(SKIN + "UploadGroup.png", "internet-web-browser")
    small(SKIN + "UploadGroupDisabled.png", "internet-web-browser", filt="grey")
    small(SKIN + "GroupUp.png", "go-up")
    small(SKIN + "GroupDown.png", "go-down")
    small(SKIN + "MiniProduct.png", "package-x-generic", size=32)
    small(SKIN + "MiniProductPlus.png", "package-x-generic", size=32, badge=plus_badge)

    product_states(SKIN, SKY, ALUMINIUM[3])
    placeholders(SKIN, ALUMINIUM)
    category_header(SKIN, SKY, ALUMINIUM, ORANGE)

    # Description editor tools (16 x 16).
    small(SKIN + "ArrowUndo.png", "edit-undo")
    small(SKIN + "ArrowRedo.png", "edit-redo")
    small(SKIN + "cut_red.png", "edit-cut")
    small(SKIN + "page_paste.png", "edit-paste")
    small(SKIN + "page_copy.png", "edit-copy")
    small(SKIN + "text_bold.png", "format-text-bold")
    small(SKIN + "text_italic.png", "format-text-italic")
    small(SKIN + "text_underline.png", "format-text-underline")
    draw(SKIN + "color_wheel.png", 16, 16, lambda: colour_wheel(0, 0, 16))
    draw(SKIN + "link_add.png", 16, 16, lambda: chain(0, -1, 15) + plus_badge(11.5, 11.5, 4.5))
    draw(SKIN + "link_delete.png", 16, 16, lambda: chain(0, -1, 15) + minus_badge(11.5, 11.5, 4.5))
    small(SKIN + "html.png", "text-html")
    small(SKIN + "Rubber.png", "edit-clear")
    small(SKIN + "TextSelect.png", "edit-select-all")
    draw(SKIN + "spellcheck.png", 16, 16, lambda:
         text(0, 8, 8, "abc", SKY[2], family="DejaVu Sans Condensed")
         + '<path d="M 4 12 L 7 15 L 15 6" fill="none" stroke="%s" stroke-width="2.2" '
           'stroke-linecap="round" stroke-linejoin="round"/>' % CHAMELEON[2])

    # Detail view bin and message pictures (48 x 48).
    small(SKIN + "Trash.png", "user-trash", size=48)
    small(SKIN + "TrashOver.png", "user-trash-full", size=48, filt="hover")
    small(SKIN + "Info.png", "dialog-information", size=48)
    small(SKIN + "Alert.png", "dialog-warning", size=48)
    small(SKIN + "Cross.png", "dialog-error", size=48)
    small(SKIN + "Help.png", "help-browser", size=48)


def view_switch(folder, colour):
    """The view switch, 100 x 58: a two-position slider over the labels
    "Products" and "Pages" that the control draws itself at y = 45."""
    def one(state, over):
        def body():
            knob_x = 4 if state else 50
            track = '<rect x="2.5" y="4.5" width="95" height="36" rx="18" fill="url(#track)" stroke="%s"/>' % ALUMINIUM[3]
            knob = ('<rect x="%s" y="7" width="46" height="31" rx="15.5" fill="url(#knob)" stroke="%s" filter="url(#shadow)"/>'
                    % (knob_x, colour[2]))
            box = icon("package-x-generic", 15, 11, 22,
                       '' if state else 'filter="url(#grey)"')
            page = icon("text-x-generic", 63, 11, 22,
                        'filter="url(#grey)"' if state else '')
            glow = ""
            if over:
                # Under the pointer the knob lights up with a ring.
                glow = ('<rect x="%s" y="5.5" width="49" height="34" rx="17" fill="none" '
                        'stroke="%s" stroke-width="2.5" opacity="0.8"/>' % (knob_x - 1.5, ORANGE[0]))
            return track + glow + knob + box + page
        return body
    defs = (grad("track", ALUMINIUM[1], ALUMINIUM[0]) + grad("knob", "#ffffff", colour[0]))
    draw(folder + "SwapViewEnabled.png", 100, 58, one(True, False), defs)
    draw(folder + "SwapViewDisabled.png", 100, 58, one(False, False), defs)
    draw(folder + "SwapViewEnabledOver.png", 100, 58, one(True, True), defs)
    draw(folder + "SwapViewDisabledOver.png", 100, 58, one(False, True), defs)


def product_states(folder, colour, plain, active_fill="#eef4fb"):
    """The product thumbnail backgrounds, 130 x 172, one per fill state. The
    thumbnail draws its star (10, 10), publish mark (10, 30), picture
    (31, 7, 65 x 65), title (y 80), description (y 100) and price (y 150) on
    top; the states differ by frame and a mark at the bottom left."""
    def card(fill, stroke, width, dash="", mark=""):
        def body():
            return ('<rect x="%s" y="%s" width="%s" height="%s" rx="6" fill="%s" stroke="%s" stroke-width="%s" %s/>'
                    % (width / 2.0 + 0.5, width / 2.0 + 0.5, 129 - width, 171 - width, fill, stroke, width,
                       'stroke-dasharray="%s"' % dash if dash else "")
                    + '<path d="M 8 76.5 H 122" stroke="%s" stroke-width="1"/>' % ALUMINIUM[1]
                    + mark)
        return body
    draw(folder + "ActiveProduct.png", 130, 172, card(active_fill, colour[1], 3))
    draw(folder + "PopulatedProduct.png", 130, 172, card("#ffffff", plain, 1))
    draw(folder + "SemiPopulatedProduct.png", 130, 172, card(
        "#ffffff", ORANGE[1], 1.5,
        mark='<path d="M 10 166 L 17 153 L 24 166 Z" fill="%s" stroke="%s" stroke-linejoin="round"/>'
             '<path d="M 17 157 V 161.5 M 17 163.5 V 164.2" stroke="white" stroke-width="1.6"/>'
             % (BUTTER[1], ORANGE[2])))
    draw(folder + "EmptyProduct.png", 130, 172, card(
        ALUMINIUM[0], ALUMINIUM[3], 1.5, dash="5 3",
        mark=plus_badge(17, 159, 7)))


def placeholders(folder, grey):
    """Where a product has no picture yet: a light frame with a faded picture
    icon, as large as the slot it fills."""
    def one(entry, size, inner):
        def body():
            off = (size - inner) // 2
            return ('<rect x="0.5" y="0.5" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" '
                    'stroke-dasharray="4 3"/>' % (size - 1, size - 1, max(2, size // 16), "#f7f7f6", grey[2])
                    + '<g opacity="0.55">%s</g>' % icon("image-x-generic", off, off, inner))
        draw(entry, size, size, body)
    one(folder + "NoImageNormal.png", 65, 32)
    one(folder + "NoImageLarge.png", 248, 128)
    one(folder + "NoImageSmall.png", 56, 32)


def category_header(folder, colour, grey, accent):
    """Category header backgrounds (repeated across the header, whose height
    is theirs; the centre pixel gives the look's colour behind white text),
    expand buttons and the colour of the selected frame."""
    def band(entry, top, bottom):
        draw(entry, 8, 26, lambda: '<rect width="8" height="26" fill="url(#g)"/>'
             '<rect y="25" width="8" height="1" fill="%s" opacity="0.6"/>' % bottom,
             grad("g", top, bottom))
    band(folder + "enabledHeader.png", colour[1], colour[2])
    band(folder + "disabledHeader.png", grey[3], grey[4])
    band(folder + "selectedHeader.png", accent[1], accent[2])
    band(folder + "highLightedHeader.png", colour[0], colour[1])
    draw(folder + "SelectedBorder.png", 8, 8, lambda: '<rect width="8" height="8" fill="%s"/>' % accent[1])

    def arrow(entry, down, fill):
        path = "M 3.5 5.5 L 12.5 5.5 L 8 11.5 Z" if down else "M 5.5 3.5 L 11.5 8 L 5.5 12.5 Z"
        draw(entry, 16, 16, lambda: '<path d="%s" fill="%s" stroke="%s" stroke-width="0.8" '
             'stroke-linejoin="round" opacity="0.95"/>' % (path, fill, grey[5]))
    arrow(folder + "enabledPulldown.png", True, "#ffffff")
    arrow(folder + "disabledPulldown.png", True, grey[1])
    arrow(folder + "enabledPullRight.png", False, "#ffffff")
    arrow(folder + "disabledPullRight.png", False, grey[1])


# ------------------------------------------------------------------ the second skin

def graphite_skin():
    """A small dark skin: the view switch, the category header and the
    product frames. Every other picture comes from the Default skin."""
    folder = "Skins/Graphite/"
    dark = ("#888a85", "#555753", "#2e3436")
    view_switch(folder, dark)
    product_states(folder, dark, ALUMINIUM[4], active_fill=ALUMINIUM[0])
    category_header(folder, dark, ALUMINIUM, CHAMELEON)
    for entry, name in (("ArrowFirst", "go-first"), ("ArrowPrev", "go-previous"),
                        ("ArrowNext", "go-next"), ("ArrowLast", "go-last")):
        def body(name=name):
            return ('<rect x="0.5" y="0.5" width="21" height="21" rx="4" fill="%s"/>' % dark[1]
                    + icon(name, 3, 3, 16))
        draw(folder + entry + ".png", 22, 22, body)


# ------------------------------------------------------------------ fixed interface pictures

STATIC = "StaticImages/"


def static_images():
    small(STATIC + "CopyItem.png", "edit-copy")
    small(STATIC + "PasteItem.png", "edit-paste")
    small(STATIC + "AddItem.png", "package-x-generic", badge=plus_badge)
    small(STATIC + "AddGroup.png", "folder-new")
    small(STATIC + "Erase.png", "edit-delete")
    small(STATIC + "DeleteItem.png", "user-trash")
    small(STATIC + "RenameGroup.png", "accessories-text-editor")
    small(STATIC + "ExpanGroup.png", "folder-open")
    small(STATIC + "CollapseGroup.png", "folder")
    small(STATIC + "ItemDetail.png", "document-properties")
    small(STATIC + "MoveItem.png", "go-jump")
    draw(STATIC + "ItemList.png", 16, 16, lambda: "".join(
        '<rect x="%s" y="%s" width="6" height="6" rx="1" fill="%s" stroke="%s"/>'
        % (1.5 + 7 * (i % 2), 1.5 + 7 * (i // 2), "#ffffff", SKY[2]) +
        '<rect x="%s" y="%s" width="3" height="2" fill="%s"/>' % (3 + 7 * (i % 2), 3 + 7 * (i // 2), CHOCOLATE[1])
        for i in range(4)))
    small(STATIC + "BasicInfo.png", "dialog-information")
    small(STATIC + "MoreOptions.png", "preferences-system")
    small(STATIC + "ShopHome.png", "go-home")
    small(STATIC + "Categories.png", "folder")
    draw(STATIC + "ViewCart.png", 16, 16, lambda: cart(0, 0, 16))
    small(STATIC + "GenericStaticPage.png", "text-x-generic")
    small(STATIC + "taxes.png", "accessories-calculator")
    small(STATIC + "folder_image.png", "document-open")
    small(STATIC + "help.png", "help-browser")
    small(STATIC + "add.png", "list-add")
    small(STATIC + "delete.png", "edit-delete")
    small(STATIC + "folder_explore.png", "folder-saved-search")

    for size in (16, 24, 32):
        draw(STATIC + "TB Vostrell App %dx%d.png" % (size, size), size, size,
             lambda size=size: app_logo(0, 0, size), APP_DEFS)

    # The splash window and about box (600 x 350): the program draws its
    # version at (187, 65) and its status line at (5, 305) on top.
    draw(STATIC + "About&SplashImage.png", 600, 350, lambda:
         '<rect width="600" height="350" fill="#ffffff"/>'
         '<rect width="600" height="350" fill="url(#wash)"/>'
         + app_logo(28, 20, 140)
         + text(187, 50, 40, "Vostrell", SKY[2])
         + '<path d="M 187 80 H 570" stroke="%s" stroke-width="2"/>' % ORANGE[1]
         + '<g opacity="0.9">%s%s%s</g>' % (icon("package-x-generic", 200, 120, 64),
                                            icon("internet-web-browser", 300, 120, 64),
                                            icon("network-server", 400, 120, 64))
         + '<path d="M 270 152 H 292 M 370 152 H 392" stroke="%s" stroke-width="3" '
           'stroke-dasharray="4 3"/>' % ALUMINIUM[3]
         + '<rect y="290" width="600" height="60" fill="%s"/>' % ALUMINIUM[0]
         + '<rect y="290" width="600" height="2" fill="%s"/>' % SKY[1],
         APP_DEFS + grad("wash", "#ffffff", "#eaf1f9"))

    # The tips of the day (560 x 380): the tip text runs from 31 % of the
    # width and 27 % of the height; buttons sit at 87 % of the height.
    draw(STATIC + "TipOfTheDayImage.png", 560, 380, lambda:
         '<rect width="560" height="380" fill="#ffffff"/>'
         '<rect x="0.5" y="0.5" width="559" height="379" fill="none" stroke="%s"/>' % ALUMINIUM[2]
         + '<rect x="1" y="1" width="160" height="378" fill="url(#side)"/>'
         + '<circle cx="81" cy="120" r="58" fill="#ffffff" opacity="0.25"/>'
         + icon("dialog-information", 33, 72, 96)
         + '<path d="M 174 70 H 540" stroke="%s" stroke-width="2"/>' % ORANGE[1]
         + '<rect x="162" y="318" width="397" height="61" fill="%s"/>' % ALUMINIUM[0],
         grad("side", SKY[0], SKY[2]))

    # The taxes wizard's side picture.
    draw(STATIC + "ImagenTaxes163x314.png", 163, 314, lambda:
         '<rect width="163" height="314" fill="url(#side)"/>'
         + '<circle cx="81" cy="110" r="62" fill="#ffffff" opacity="0.2"/>'
         + icon("accessories-calculator", 33, 62, 96)
         + percent_badge(118, 160, 22)
         + text(81, 270, 44, "%", "#ffffff", anchor="middle", extra='opacity="0.35"'),
         grad("side", SKY[0], SKY[2]))


# ------------------------------------------------------------------ payment cards

def card_pictures():
    """Card pictures for the payment page and the shop (51 x 32): a plain
    card in a colour of its own with the card's name. They are no brand
    marks; a shop owner who wants the official marks replaces these files."""
    cards = (("Visa", "VISA", SKY, 11), ("MasterCard", "Master", SCARLET, 9.5),
             ("AmericanExpress", "AMEX", ("#8fb8de", "#3b7fc4", "#204a87"), 11),
             ("Discover", "Discover", ORANGE, 8.5), ("DinnersClub", "Diners", ALUMINIUM[2:], 9.5),
             ("JCB", "JCB", CHAMELEON, 11), ("Maestro", "Maestro", PLUM, 9))
    for entry, label, colour, size in cards:
        def body(label=label, colour=colour, size=size):
            return (card_glyph(0, 0, 51, 32, colour, stripe=False)
                    + text(25.5, 13, size, label, "#ffffff", anchor="middle")
                    + "".join('<rect x="%s" y="24" width="6" height="2" rx="1" fill="#ffffff" opacity="0.7"/>'
                              % (20 + 7.5 * i) for i in range(4)))
        draw("images/" + entry + ".png", 51, 32, body)

    # An electronic cheque: a slip of paper with its lines and its name.
    draw("images/echeck.png", 51, 32, lambda:
         '<rect x="0.5" y="3.5" width="50" height="25" rx="2" fill="#fdf9e3" stroke="%s"/>' % CHOCOLATE[1]
         + text(4, 13, 8.5, "eCheck", SKY[2])
         + '<path d="M 4 19.5 H 30 M 4 24.5 H 22" stroke="%s"/>' % ALUMINIUM[3]
         + '<rect x="34" y="15.5" width="13" height="6" fill="#ffffff" stroke="%s"/>' % ALUMINIUM[3]
         + '<path d="M 30 25 q 4 -4 7 0 t 9 -1" fill="none" stroke="%s" stroke-width="1.2"/>' % SKY[2])


# ------------------------------------------------------------------ record

def write_sources():
    lines = ["# Sources of the archive's pictures", "",
             "Drawn by `data/artwork/draw_pictures.py` (run it again after changing it).",
             "Pictures that place icons of the Tango icon library (Debian package",
             "tango-icon-theme 0.8.90, public domain: \"The icons in this repository are",
             "herefore released into the Public Domain\", see",
             "/usr/share/doc/tango-icon-theme/copyright) list them below; the other",
             "pictures are drawn by the script alone with the Tango palette.",
             "This file is not packed into the archive.", ""]
    for entry in sorted(sources):
        lines.append("- `%s`: %s" % (entry, ", ".join("Tango " + s for s in sorted(sources[entry]))))
    with open(os.path.join(ARCHIVE, "SOURCES.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if not os.path.isdir(TANGO):
        sys.exit("tango-icon-theme is not installed")
    default_skin()
    graphite_skin()
    static_images()
    card_pictures()
    write_sources()


if __name__ == "__main__":
    main()
