#!/usr/bin/env python3
"""Draws the Meadow theme's logo (logo.png): a leaf on a green disc.

Plain Python (zlib only), so it runs anywhere: python3 draw_logo.py
"""
import math
import struct
import zlib

SIZE = 256


def pixel(x, y):
    cx = cy = SIZE / 2
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    r = math.hypot(dx, dy)
    if r > 120:
        edge = max(0.0, min(1.0, 121 - r))
        return (47, 107, 69, int(255 * edge))
    # The leaf: the intersection of two discs, turned by 45 degrees.
    u = (dx + dy) / math.sqrt(2)
    v = (dy - dx) / math.sqrt(2)
    in_leaf = math.hypot(u, v - 52) < 88 and math.hypot(u, v + 52) < 88
    vein = in_leaf and abs(v) < 3 and abs(u) < 70
    if vein:
        return (47, 107, 69, 255)
    if in_leaf:
        return (242, 193, 78, 255)
    return (47, 107, 69, 255)


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
with open("logo.png", "wb") as out:
    out.write(png(SIZE, SIZE, rows))
