#!/usr/bin/python3
"""Draws the Corvid icon: a grey panel with a black rotary knob, "Corvid" above it and
"Quarry Lane Systems, Inc." below it.

Writes corvid-16.png, corvid-32.png, corvid-48.png, corvid-256.png (RGBA), corvid.svg and the
Windows icon Corvid.ico (all four sizes) into OUTPUT_DIR. Everything, lettering included, is drawn from the geometry in this file with the
Python standard library only, so the same script always produces the same pixels on any machine.

The small sizes are simplified, as small icons usually are: at 48 pixels the vendor line is left
out, at 32 and 16 pixels all lettering, leaving a larger knob.

Usage: /usr/bin/python3 tools/icons/generate-icons.py OUTPUT_DIR
"""

import math
import os
import struct
import sys
import zlib

DESIGN = 256.0  # the artwork is laid out on a 256 x 256 canvas

PANEL_TOP = (0xA6, 0xA9, 0xAD)
PANEL_BOTTOM = (0x7B, 0x7E, 0x83)
PANEL_EDGE = (0x4A, 0x4D, 0x52)
INK = (0x16, 0x16, 0x17)
KNOB = (0x0C, 0x0C, 0x0D)
KNOB_RIM = (0x33, 0x34, 0x36)
TICK = (0x26, 0x27, 0x29)
POINTER = (0xF4, 0xF4, 0xF2)

# ---------------------------------------------------------------------------------------------
# Lettering: a monoline sans drawn as strokes. Glyph coordinates have the baseline at y = 0 and
# the cap height at y = 1, y upwards; each glyph is (advance width, list of strokes), a stroke
# being a list of points. A stroke of one point is a dot.


def arc(cx, cy, rx, ry, start_degrees, end_degrees, steps=24):
    points = []
    for i in range(steps + 1):
        a = math.radians(start_degrees + (end_degrees - start_degrees) * i / steps)
        points.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return points


def spline(points, steps=8):
    """A Catmull-Rom curve through the points."""
    result = [points[0]]
    padded = [points[0]] + list(points) + [points[-1]]
    for i in range(1, len(padded) - 2):
        p0, p1, p2, p3 = padded[i - 1], padded[i], padded[i + 1], padded[i + 2]
        for s in range(1, steps + 1):
            t = s / steps
            t2, t3 = t * t, t * t * t
            result.append(tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                       + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    return result


S_SHAPE = [(0.80, 0.84), (0.52, 1.0), (0.22, 0.92), (0.13, 0.74), (0.28, 0.57), (0.60, 0.46),
           (0.79, 0.27), (0.70, 0.07), (0.42, 0.0), (0.12, 0.13)]

GLYPHS = {
    " ": (0.34, []),
    ".": (0.26, [[(0.08, 0.03)]]),
    ",": (0.28, [[(0.1, 0.05), (0.03, -0.17)]]),
    "C": (0.98, [arc(0.52, 0.5, 0.46, 0.5, 42, 318)]),
    "I": (0.28, [[(0.07, 0.0), (0.07, 1.0)]]),
    "L": (0.66, [[(0.07, 1.0), (0.07, 0.0), (0.62, 0.0)]]),
    "Q": (1.08, [arc(0.53, 0.5, 0.47, 0.5, 0, 360, 40), [(0.66, 0.22), (0.99, -0.08)]]),
    "S": (0.92, [spline(S_SHAPE)]),
    "a": (0.76, [arc(0.33, 0.35, 0.30, 0.35, 0, 360, 32), [(0.63, 0.7), (0.63, 0.0)]]),
    "c": (0.70, [arc(0.36, 0.35, 0.32, 0.35, 40, 320)]),
    "d": (0.77, [arc(0.33, 0.35, 0.30, 0.35, 0, 360, 32), [(0.63, 1.0), (0.63, 0.0)]]),
    "e": (0.74, [[(0.05, 0.36), (0.67, 0.36)] + arc(0.36, 0.35, 0.31, 0.35, 0, 318, 28)[1:]]),
    "i": (0.26, [[(0.07, 0.0), (0.07, 0.7)], [(0.07, 0.93)]]),
    "m": (1.08, [[(0.07, 0.0), (0.07, 0.7)],
                 arc(0.29, 0.45, 0.22, 0.25, 180, 0, 16) + [(0.51, 0.0)],
                 arc(0.73, 0.45, 0.22, 0.25, 180, 0, 16) + [(0.95, 0.0)]]),
    "n": (0.74, [[(0.07, 0.0), (0.07, 0.7)], arc(0.34, 0.43, 0.27, 0.27, 180, 0, 18) + [(0.61, 0.0)]]),
    "o": (0.76, [arc(0.36, 0.35, 0.32, 0.35, 0, 360, 32)]),
    "r": (0.48, [[(0.07, 0.0), (0.07, 0.7)], arc(0.36, 0.4, 0.29, 0.29, 180, 75, 12)]),
    "s": (0.70, [spline([(0.75 * x, 0.7 * y) for x, y in S_SHAPE])]),
    "t": (0.50, [spline([(0.2, 0.95), (0.2, 0.16), (0.28, 0.02), (0.46, 0.02)], 6), [(0.0, 0.7), (0.44, 0.7)]]),
    "u": (0.74, [[(0.07, 0.7)] + arc(0.34, 0.27, 0.27, 0.27, 180, 360, 18), [(0.61, 0.7), (0.61, 0.0)]]),
    "v": (0.66, [[(0.0, 0.7), (0.31, 0.0), (0.62, 0.7)]]),
    "y": (0.66, [[(0.0, 0.7), (0.31, 0.04)], [(0.62, 0.7), (0.19, -0.28)]]),
}

TRACKING = 0.12  # extra space after each glyph, in cap heights


def text_strokes(text, centre_x, baseline_y, cap_height, max_width):
    """The strokes of a line of text, centred, in canvas coordinates (y downwards); the cap
    height shrinks if the line would be wider than max_width."""
    width = sum(GLYPHS[c][0] for c in text) + TRACKING * (len(text) - 1)
    cap_height = min(cap_height, max_width / width)
    x = centre_x - width * cap_height / 2
    strokes = []
    for c in text:
        advance, glyph = GLYPHS[c]
        for stroke in glyph:
            strokes.append([(x + px * cap_height, baseline_y - py * cap_height) for px, py in stroke])
        x += (advance + TRACKING) * cap_height
    return strokes


# ---------------------------------------------------------------------------------------------
# The artwork as layers: each a shape and a colour, painted in order. Shapes are rounded
# rectangles, circles (filled or as rings) and strokes (polylines with round caps and joins).


def polar(cx, cy, radius, degrees_from_top):
    a = math.radians(degrees_from_top)
    return (cx + radius * math.sin(a), cy - radius * math.cos(a))


def layers_for(detail):
    """detail: 'full' (with both text lines), 'name' (the product name only) or 'knob'."""
    layers = [
        ("panel", (10, 10, 246, 246, 30), "gradient"),
        ("ring_rect", (10, 10, 246, 246, 30, 5 if detail == "full" else 10), PANEL_EDGE),
    ]
    if detail == "full":
        cx, cy, r = 128.0, 136.0, 54.0
    elif detail == "name":
        cx, cy, r = 128.0, 160.0, 60.0
    else:
        cx, cy, r = 128.0, 128.0, 86.0

    if detail == "full":
        ticks = [[polar(cx, cy, r + 9, a), polar(cx, cy, r + 17, a)] for a in range(-135, 136, 27)]
        layers.append(("strokes", (ticks, 3.2), TICK))
    layers.append(("circle", (cx, cy, r), KNOB))
    layers.append(("ring", (cx, cy, r - 0.06 * r, 0.07 * r), KNOB_RIM))
    pointer_width = {"full": 7.0, "name": 12.0, "knob": 20.0}[detail]
    layers.append(("strokes", ([[polar(cx, cy, 0.30 * r, 38), polar(cx, cy, 0.80 * r, 38)]], pointer_width), POINTER))

    if detail == "full":
        layers.append(("strokes", (text_strokes("Corvid", 128, 62, 34, 200), 6.4), INK))
        layers.append(("strokes", (text_strokes("Quarry Lane Systems, Inc.", 128, 222, 13, 204), 2.3), INK))
    elif detail == "name":
        layers.append(("strokes", (text_strokes("Corvid", 128, 74, 40, 188), 10.0), INK))
    return layers


# ---------------------------------------------------------------------------------------------
# Rasterising: coverage per pixel from the distance to each shape's edge (one pixel of
# anti-aliasing), composited "over" in 8-bit sRGB.


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def rounded_rect_distance(x, y, rect):
    x0, y0, x1, y1, radius = rect[:5]
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius
    qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0.0 else clamp01(((px - ax) * dx + (py - ay) * dy) / length2)
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroke_coverage(size, scale, strokes, width):
    """Coverage of round-capped strokes; only the pixels near each segment are visited."""
    half = width * scale / 2
    nearest = [1e9] * (size * size)
    for stroke in strokes:
        points = [(x * scale, y * scale) for x, y in stroke]
        segments = list(zip(points, points[1:])) if len(points) > 1 else [(points[0], points[0])]
        for (ax, ay), (bx, by) in segments:
            x0 = max(int(math.floor(min(ax, bx) - half - 1)), 0)
            x1 = min(int(math.ceil(max(ax, bx) + half + 1)), size - 1)
            y0 = max(int(math.floor(min(ay, by) - half - 1)), 0)
            y1 = min(int(math.ceil(max(ay, by) + half + 1)), size - 1)
            for j in range(y0, y1 + 1):
                for i in range(x0, x1 + 1):
                    d = segment_distance(i + 0.5, j + 0.5, ax, ay, bx, by)
                    k = j * size + i
                    if d < nearest[k]:
                        nearest[k] = d
    return [clamp01(half - d + 0.5) for d in nearest]


def shape_coverage(size, scale, kind, shape):
    coverage = [0.0] * (size * size)
    for j in range(size):
        for i in range(size):
            x, y = (i + 0.5) / scale, (j + 0.5) / scale
            if kind == "panel":
                d = rounded_rect_distance(x, y, shape)
            elif kind == "ring_rect":
                d = abs(rounded_rect_distance(x, y, shape) + shape[5] / 2) - shape[5] / 2
            elif kind == "circle":
                d = math.hypot(x - shape[0], y - shape[1]) - shape[2]
            else:  # ring: centre, radius of the ring's middle, ring width
                d = abs(math.hypot(x - shape[0], y - shape[1]) - shape[2]) - shape[3] / 2
            coverage[j * size + i] = clamp01(0.5 - d * scale)
    return coverage


def render(size, detail):
    scale = size / DESIGN
    pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * size)]  # straight RGB 0..255, alpha 0..1
    for kind, shape, colour in layers_for(detail):
        if kind == "strokes":
            coverage = stroke_coverage(size, scale, shape[0], shape[1])
        else:
            coverage = shape_coverage(size, scale, kind, shape)
        for j in range(size):
            if colour == "gradient":
                t = clamp01((j + 0.5) / size)
                row_colour = tuple(PANEL_TOP[k] + (PANEL_BOTTOM[k] - PANEL_TOP[k]) * t for k in range(3))
            else:
                row_colour = colour
            for i in range(size):
                a = coverage[j * size + i]
                if a <= 0.0:
                    continue
                p = pixels[j * size + i]
                out_alpha = a + p[3] * (1.0 - a)
                for k in range(3):
                    p[k] = (row_colour[k] * a + p[k] * p[3] * (1.0 - a)) / out_alpha
                p[3] = out_alpha
    return pixels


def png_bytes(size, pixels):
    rows = bytearray()
    for j in range(size):
        rows.append(0)  # no filter
        for i in range(size):
            r, g, b, a = pixels[j * size + i]
            rows += bytes((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def ico_bytes(images):
    """A Windows icon holding every size at 32 bits per pixel: the 256-pixel image as PNG, the
    smaller ones as bottom-up BGRA bitmaps with an empty AND mask (the alpha channel decides)."""
    entries, blobs = [], []
    for size, pixels in images:
        if size >= 256:
            blob = png_bytes(size, pixels)
        else:
            mask_row = ((size + 31) // 32) * 4
            blob = bytearray(struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, size * size * 4 + mask_row * size, 0, 0, 0, 0))
            for j in reversed(range(size)):
                for i in range(size):
                    r, g, b, a = pixels[j * size + i]
                    blob += bytes((int(round(b)), int(round(g)), int(round(r)), int(round(a * 255))))
            blob += bytes(mask_row * size)
            blob = bytes(blob)
        entries.append(size)
        blobs.append(blob)

    offset = 6 + 16 * len(blobs)
    out = bytearray(struct.pack("<HHH", 0, 1, len(blobs)))
    for size, blob in zip(entries, blobs):
        side = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    return bytes(out)


# ---------------------------------------------------------------------------------------------
# The vector version of the full artwork, from the same layers.


def hex_colour(colour):
    return "#%02X%02X%02X" % colour


def svg_text():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
           '  <defs><linearGradient id="panel" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="256">'
           '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
           % (hex_colour(PANEL_TOP), hex_colour(PANEL_BOTTOM))]
    for kind, shape, colour in layers_for("full"):
        if kind == "panel":
            x0, y0, x1, y1, r = shape
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="url(#panel)"/>' % (x0, y0, x1 - x0, y1 - y0, r))
        elif kind == "ring_rect":
            x0, y0, x1, y1, r, w = shape
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="none" stroke="%s" stroke-width="%g"/>'
                       % (x0 + w / 2, y0 + w / 2, x1 - x0 - w, y1 - y0 - w, r - w / 2, hex_colour(colour), w))
        elif kind == "circle":
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (shape[0], shape[1], shape[2], hex_colour(colour)))
        elif kind == "ring":
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="%g"/>'
                       % (shape[0], shape[1], shape[2], hex_colour(colour), shape[3]))
        else:
            strokes, width = shape
            path = " ".join("M" + " L".join("%.2f %.2f" % p for p in s) for s in strokes if len(s) > 1)
            out.append('  <path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" '
                       'stroke-linejoin="round"/>' % (path, hex_colour(colour), width))
            # Dots as circles: not every renderer caps a zero-length line.
            for s in strokes:
                if len(s) == 1:
                    out.append('  <circle cx="%.2f" cy="%.2f" r="%g" fill="%s"/>' % (s[0][0], s[0][1], width / 2, hex_colour(colour)))
    out.append("</svg>")
    return "\n".join(out) + "\n"


SIZES = ((16, "knob"), (32, "knob"), (48, "name"), (256, "full"))


def main(argv):
    if len(argv) != 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) == 2 else 2
    output = argv[1]
    os.makedirs(output, exist_ok=True)
    images = [(size, render(size, detail)) for size, detail in SIZES]
    for size, pixels in images:
        with open(os.path.join(output, "corvid-%d.png" % size), "wb") as f:
            f.write(png_bytes(size, pixels))
    with open(os.path.join(output, "Corvid.ico"), "wb") as f:
        f.write(ico_bytes(images))
    with open(os.path.join(output, "corvid.svg"), "w", encoding="utf-8") as f:
        f.write(svg_text())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
