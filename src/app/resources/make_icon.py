#!/usr/bin/env python3
"""Draws the program's icon, a registry sheet with a funnel that lets some lines through,
into defcodes.ico (16, 24, 32, 48 and 256 pixels, 32-bit colour). Run it again after a change:
python3 make_icon.py"""

import struct
import zlib
from pathlib import Path

BLUE = (0, 84, 166, 255)
SHEET = (255, 255, 255, 255)
LINE = (150, 170, 190, 255)
KEPT = (0, 150, 60, 255)
FUNNEL = (240, 160, 0, 255)
CLEAR = (0, 0, 0, 0)


def pixel(x, y):
    """Colour at (x, y) in a 1 x 1 square, y downwards."""
    r = 0.12  # corner radius of the blue tile
    cx, cy = min(max(x, r), 1 - r), min(max(y, r), 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return CLEAR
    if 0.16 <= x <= 0.62 and 0.12 <= y <= 0.88:  # the registry sheet with its lines
        row = (y - 0.18) / 0.1
        if 0.22 <= x <= 0.56 and row >= 0 and row % 1 < 0.45 and y < 0.84:
            return KEPT if int(row) in (1, 4) else LINE
        return SHEET
    if 0.66 <= x <= 0.9:  # the funnel, and the kept line dropping out of it
        half = 0.12 * (1 - (y - 0.3) / 0.3) if 0.3 <= y <= 0.6 else None
        if half is not None and abs(x - 0.78) <= max(half, 0.03):
            return FUNNEL
        if 0.6 < y <= 0.8 and abs(x - 0.78) <= 0.03:
            return FUNNEL
    return BLUE


def image(size):
    """RGBA rows, top to bottom, averaged over 4 x 4 samples per pixel."""
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0, 0, 0, 0]
            for sj in range(4):
                for si in range(4):
                    c = pixel((i + (si + 0.5) / 4) / size, (j + (sj + 0.5) / 4) / size)
                    a = c[3]
                    acc = [acc[0] + c[0] * a, acc[1] + c[1] * a, acc[2] + c[2] * a, acc[3] + a]
            alpha = acc[3] / 16
            if acc[3]:
                row.append(tuple(round(v / acc[3]) for v in acc[:3]) + (round(alpha),))
            else:
                row.append(CLEAR)
        rows.append(row)
    return rows


def dib(size):
    """A 32-bit bottom-up bitmap with its AND mask, as an icon entry holds it."""
    rows = image(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_row = ((size + 31) // 32) * 4
    return header + pixels + bytes(mask_row * size)


def png(size):
    """A PNG image, for the 256-pixel entry."""
    rows = image(size)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    entries = [(s, dib(s)) for s in (16, 24, 32, 48)] + [(256, png(256))]
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in entries)
    Path(__file__).with_name("defcodes.ico").write_bytes(out)


if __name__ == "__main__":
    main()
