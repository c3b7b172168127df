#!/usr/bin/env python3
"""Draws the list controls' own pictures as 24-bit BMP files: the 13 x 13 check boxes (3D and
flat looks; unchecked, checked, grayed) and the 9 x 7 drop-down arrows. Run it to regenerate."""
import struct

W, K, G, D, L, S = (255, 255, 255), (0, 0, 0), (128, 128, 128), (64, 64, 64), (192, 192, 192), (160, 160, 160)


def write(name, rows):
    h, w = len(rows), len(rows[0])
    pad = (4 - (w * 3) % 4) % 4
    data = b""
    for row in reversed(rows):
        data += b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in row) + b"\0" * pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(name, "wb") as f:
        f.write(header + info + data)


def box(flat, state):
    inner = L if state == 2 else W
    mark = G if state == 2 else K
    px = [[inner] * 13 for _ in range(13)]
    for i in range(13):
        if flat:
            px[0][i] = px[12][i] = px[i][0] = px[i][12] = G
        else:
            px[0][i] = px[i][0] = G          # outer shadow, top and left
            px[1][i] = px[i][1] = D if 0 < i < 12 else px[1][i]
            px[12][i] = px[i][12] = W        # outer light, bottom and right
            px[11][i] = px[i][11] = L if 0 < i < 12 else px[11][i]
    if not flat:
        for i in range(1, 12):
            px[1][i] = px[i][1] = D
        for i in range(1, 12):
            px[11][i] = px[i][11] = L
    if state in (1, 2):
        # A tick from (3,6) down to (5,8) and up to (9,4), three pixels thick.
        pts = [(3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4)]
        for x, y in pts:
            for dy in range(3):
                px[y - 1 + dy][x] = mark
    return px


def arrow(color):
    px = [[L] * 9 for _ in range(7)]
    for row, (a, b) in enumerate([(1, 7), (2, 6), (3, 5), (4, 4)]):
        for x in range(a, b + 1):
            px[row + 2][x] = color
    return px


if __name__ == "__main__":
    for flat, prefix in ((False, "KXCB_"), (True, "KXLB_FLAT_")):
        for state, word in ((0, "UNCHECKED"), (1, "CHECKED"), (2, "GRAYED")):
            write(prefix + word + ".bmp", box(flat, state))
    write("BMP_CBODOWN.bmp", arrow(K))
    write("BMP_CBODOWN_DISABLED.bmp", arrow(G))
