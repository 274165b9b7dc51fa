#!/usr/bin/env python3
"""Reads pixels of an 8-bit RGB or RGBA PNG for the end-to-end scripts (no imaging library here).

png_probe.py FILE size                          -> "W H"
png_probe.py FILE at X Y                        -> "R G B"
png_probe.py FILE find X0 Y0 X1 Y1 RRGGBB TOL   -> "X Y" of the first pixel within TOL, or status 1
png_probe.py FILE share X0 Y0 X1 Y1 RRGGBB TOL  -> the share (0..1) of pixels within TOL
"""
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("not a PNG: " + path)
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit("only 8-bit RGB/RGBA, not interlaced")
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


def main():
    path, cmd, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    w, h, bpp, rows = read(path)
    px = lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])
    if cmd == "size":
        print(w, h)
    elif cmd == "at":
        print(*px(int(args[0]), int(args[1])))
    elif cmd == "find":
        x0, y0, x1, y1 = (int(v) for v in args[:4])
        want, tol = bytes.fromhex(args[4]), int(args[5])
        for y in range(max(0, y0), min(h, y1)):
            for x in range(max(0, x0), min(w, x1)):
                if all(abs(p - q) <= tol for p, q in zip(px(x, y), want)):
                    print(x, y)
                    return
        sys.exit(1)
    elif cmd == "share":
        x0, y0, x1, y1 = (int(v) for v in args[:4])
        want, tol = bytes.fromhex(args[4]), int(args[5])
        xs, ys = range(max(0, x0), min(w, x1)), range(max(0, y0), min(h, y1))
        hits = sum(all(abs(p - q) <= tol for p, q in zip(px(x, y), want)) for y in ys for x in xs)
        print("%.3f" % (hits / max(1, len(xs) * len(ys))))


main()
