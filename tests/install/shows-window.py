#!/usr/bin/python3
"""Whether a screenshot (PNG, 8 bits a channel, RGB or RGBA) shows the phone list window: at least
half of the window's area in light pixels, which neither the dark desktop behind it nor a screen
not painted yet has.

Usage: shows-window.py SCREENSHOT.png   (exit code 0 when it does, 1 with the count when not)
"""

import struct
import sys
import zlib

WINDOW_AREA = 573 * 175


def rows(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is no PNG file")
    position, compressed = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position : position + 8])
        chunk = data[position + 8 : position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunk)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f"{path}: a PNG of depth {depth}, colour type {colour}, interlace {interlace}")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            compressed += chunk
        position += 12 + length
    raw = zlib.decompress(compressed)
    stride = width * channels
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1 : start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            upper_left = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - upper_left
                nearest = min((abs(estimate - left), 0, left), (abs(estimate - up), 1, up), (abs(estimate - upper_left), 2, upper_left))
                line[x] = (line[x] + nearest[2]) & 0xFF
        yield line, channels
        previous = line


light = 0
for line, channels in rows(sys.argv[1]):
    for x in range(0, len(line), channels):
        if min(line[x], line[x + 1], line[x + 2]) >= 200:
            light += 1
if light < WINDOW_AREA // 2:
    print(f"the screen shows {light} light pixels, the window alone has {WINDOW_AREA}", file=sys.stderr)
    sys.exit(1)
