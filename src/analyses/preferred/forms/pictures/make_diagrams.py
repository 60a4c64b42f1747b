#!/usr/bin/env python3
"""Draws the three design diagrams of the preferred/unpreferred options dialog as PNG files.

The pictures are small trees: the intraspecific tips meet at node O; one outgroup joins below it;
with two outgroups a branch leads from O to node A, where the close outgroup joins, and the
distant outgroup joins below A. Run once by hand; the PNG files are committed.
"""
import struct
import zlib

W, H = 97, 81

GLYPHS = {
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "A": ["00100", "01010", "10001", "10001", "11111", "10001", "10001"],
}


def blank():
    return [[255] * W for _ in range(H)]


def line(img, x0, y0, x1, y1):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        for dx in (0, 1):
            if 0 <= x + dx < W and 0 <= y < H:
                img[y][x + dx] = 0


def letter(img, ch, x, y):
    for r, row in enumerate(GLYPHS[ch]):
        for c, bit in enumerate(row):
            if bit == "1":
                for dy in (0, 1):
                    for dx in (0, 1):
                        img[y + 2 * r + dy][x + 2 * c + dx] = 0


def tips(img, node_x, node_y):
    for x in (8, 20, 32, 44):
        line(img, node_x, node_y, x, 6)


def save(img, name):
    raw = b"".join(b"\x00" + bytes(row) for row in img)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(name, "wb") as f:
        f.write(png)


one = blank()
tips(one, 26, 40)
letter(one, "O", 12, 36)
line(one, 26, 40, 50, 72)
line(one, 50, 72, 88, 6)
save(one, "one_outgroup.png")

two = blank()
tips(two, 26, 34)
letter(two, "O", 12, 30)
line(two, 26, 34, 44, 54)
letter(two, "A", 30, 52)
line(two, 44, 54, 68, 6)
line(two, 44, 54, 56, 74)
line(two, 56, 74, 90, 6)
save(two, "two_outgroups.png")

intra = blank()
tips(intra, 26, 48)
letter(intra, "O", 12, 44)
save(intra, "one_population.png")
