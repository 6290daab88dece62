#!/usr/bin/env python3
"""Draws the two payment button pictures of the data archive.

They are plain rounded bars in the Tango palette (the page puts the text
beside them, so no font is needed): ppwpsfiles/PPLogo.png (Sky Blue) and
authfiles/authnet_checkout.gif (Chameleon). Run it again after changing it:

    python3 data/artwork/draw_payment_buttons.py
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ARCHIVE = os.path.normpath(os.path.join(HERE, "..", "archive"))
W, H, R = 120, 32, 8


def inside(x, y):
    """Whether the pixel lies inside the rounded bar."""
    cx = min(max(x, R), W - 1 - R)
    cy = min(max(y, R), H - 1 - R)
    return (x - cx) ** 2 + (y - cy) ** 2 <= R * R


def png(path, colour):
    rows = b""
    for y in range(H):
        rows += b"\0"
        for x in range(W):
            rows += bytes(colour) + (b"\xff" if inside(x, y) else b"\0")

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def gif(path, colour):
    # Two colours (0 transparent, 1 the bar); LZW with 3-bit codes written
    # uncompressed: a clear code before every 2 pixels keeps the width at 3.
    clear, end = 4, 5
    codes = []
    pixels = [1 if inside(x, y) else 0 for y in range(H) for x in range(W)]
    for i in range(0, len(pixels), 2):
        codes.append(clear)
        codes.extend(pixels[i:i + 2])
    codes.append(end)
    bits, count, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << count
        count += 3
        while count >= 8:
            data.append(bits & 0xff)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xff)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255]) for i in range(0, len(data), 255))
    palette = bytes([255, 255, 255]) + bytes(colour) + bytes(6)
    with open(path, "wb") as f:
        f.write(b"GIF89a" + struct.pack("<HHBBB", W, H, 0x81, 0, 0) + palette +
                b"\x21\xf9\x04\x01\x00\x00\x00\x00" +  # colour 0 is transparent
                b"\x2c" + struct.pack("<HHHHB", 0, 0, W, H, 0) + b"\x02" + blocks + b"\x00\x3b")


png(os.path.join(ARCHIVE, "ppwpsfiles", "PPLogo.png"), (0x34, 0x65, 0xa4))
gif(os.path.join(ARCHIVE, "authfiles", "authnet_checkout.gif"), (0x4e, 0x9a, 0x06))
