"""PNG pictures for the browser tests, standard library only: decode a PNG (8-bit grey, RGB
or RGBA, not interlaced), and compare a region of a screenshot with a picture drawn there."""

import struct
import zlib


def decode_png(data):
    """(width, height, rows): rows of (r, g, b, a) tuples, top row first."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError("only 8-bit grey, RGB and RGBA pictures without interlacing")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        previous = line
        if channels == 4:
            rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        elif channels == 3:
            rows.append([tuple(line[x * 3:x * 3 + 3]) + (255,) for x in range(width)])
        else:
            rows.append([(v, v, v, 255) for v in line])
    return width, height, rows


def region_difference(screen, picture, rect):
    """Mean difference per colour channel (0..255) between the screenshot `screen` in the
    rectangle `rect` (left, bottom, width, height in pixels from the bottom-left, as the
    game's report gives it) and `picture` stretched over it, at the picture's opaque
    pixels."""
    sw, sh, srows = screen
    pw, ph, prows = picture
    left, bottom, w, h = rect
    total, count = 0, 0
    # Sampled at the centres of a grid inside the rectangle, clear of its edge pixels.
    steps = 24
    for j in range(steps):
        for i in range(steps):
            u, v = (i + 0.5) / steps, (j + 0.5) / steps
            r, g, b, a = prows[min(ph - 1, int(v * ph))][min(pw - 1, int(u * pw))]
            if a < 250:
                continue
            x = int(left + u * w)
            y = int(sh - (bottom + h) + v * h)
            if not (0 <= x < sw and 0 <= y < sh):
                continue
            sr, sg, sb, _ = srows[y][x]
            total += abs(sr - r) + abs(sg - g) + abs(sb - b)
            count += 3
    if count == 0:
        raise ValueError("the rectangle %s shows none of the picture" % (rect,))
    return total / count
