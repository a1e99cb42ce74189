#!/usr/bin/python3
"""Write a Windows icon file from PNG pictures, each kept as PNG inside the icon.

    python3 make_ico.py OUT.ico IN_16.png IN_32.png ...

Windows Vista and later read icon entries stored as PNG. Only the standard library is used.
"""

import struct
import sys


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG picture")
    return struct.unpack(">II", data[16:24])


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_ico.py OUT.ico IN.png...")
    pictures = []
    for name in sys.argv[2:]:
        with open(name, "rb") as f:
            data = f.read()
        width, height = png_size(data)
        if width > 256 or height > 256:
            sys.exit("%s: an icon entry is at most 256 x 256" % name)
        pictures.append((width, height, data))
    pictures.sort()
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries = b""
    for width, height, data in pictures:
        # 0 stands for 256; colour count 0, planes 1, 32 bits a pixel.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(header + entries + b"".join(p[2] for p in pictures))


if __name__ == "__main__":
    main()
