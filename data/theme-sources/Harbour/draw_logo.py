#!/usr/bin/env python3
"""Draws the Harbour theme's logo (logo.png): a sail on a navy disc.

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
        return (29, 58, 95, int(255 * edge))
    # The sail: a triangle above a hull, and a wave below.
    if 30 < dy < 44 and abs(dx) < 70 - (dy - 30):
        return (232, 131, 58, 255)
    if -70 < dy < 22 and -4 < dx < 60 * (dy + 70) / 92:
        return (255, 255, 255, 255)
    if 52 < dy < 60 and abs(math.sin(dx / 9.0)) * 6 > dy - 54:
        return (160, 190, 225, 255)
    return (29, 58, 95, 255)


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
