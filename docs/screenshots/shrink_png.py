#!/usr/bin/env python3
"""Re-encodes game screenshots smaller for the README: drops alpha, keeps the top seven bits of each
colour channel (no visible banding on the pastel gradients) and uses the Paeth filter at the
strongest compression. Standard library only. Usage: shrink_png.py FILE.png..."""
import struct
import sys
import zlib


def chunks(data):
    pos = 8
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        yield data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        pos += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def read_rgb(path):
    data = open(path, "rb").read()
    idat = b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA, not interlaced")
        elif kind == b"IDAT":
            idat += body
    pixel = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * pixel
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - pixel] if x >= pixel else 0
            b = previous[x]
            c = previous[x - pixel] if x >= pixel else 0
            line[x] = (line[x] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 255
        previous = line
        rows.append(bytes(line) if pixel == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
    return width, height, rows


def write_rgb(path, width, height, rows):
    out, previous = bytearray(), bytes(width * 3)
    for row in rows:
        row = bytes(v & 0xFE for v in row)
        line = bytearray(len(row))
        for x in range(len(row)):
            a = row[x - 3] if x >= 3 else 0
            c = previous[x - 3] if x >= 3 else 0
            line[x] = (row[x] - paeth(a, previous[x], c)) & 255
        out += b"\x04" + line
        previous = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(out), 9))
    open(path, "wb").write(png + chunk(b"IEND", b""))


for name in sys.argv[1:]:
    write_rgb(name, *read_rgb(name))
