#!/usr/bin/python3
"""Draws the Corvid icon: a grey panel with a black rotary knob, "Corvid" above it and
"Quarry Lane Systems, Inc." below it.

Writes corvid-16.png, corvid-32.png, corvid-48.png, corvid-256.png (RGBA), corvid.svg and the
Windows icon Corvid.ico (all four sizes). Everything, lettering included, is drawn from the
geometry in this file in double precision, so the same script always produces the same pixels on
any machine.

The small sizes are simplified, as small icons usually are: at 48 pixels the vendor line is left
out, at 32 and 16 pixels all lettering, leaving a larger knob.
"""

import argparse
import math
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402

import shading  # noqa: E402

DESIGN = 256.0  # the artwork is laid out on a 256 x 256 canvas

# Written as the SVG writes them.
PANEL_TOP = "#A6A9AD"
PANEL_BOTTOM = "#7B7E83"
PANEL_EDGE = "#4A4D52"
INK = "#161617"
KNOB = "#0C0C0D"
KNOB_RIM = "#333436"
TICK = "#262729"
POINTER = "#F4F4F2"


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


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
# anti-aliasing), composited "over" in 8-bit sRGB with straight alpha.


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0.0 else np.clip(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0)
    return np.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroke_coverage(size, scale, strokes, width):
    """Coverage of round-capped strokes; only the pixels near each segment are measured."""
    half = width * scale / 2
    nearest = np.full((size, size), 1e9)
    for stroke in strokes:
        points = [(x * scale, y * scale) for x, y in stroke]
        segments = list(zip(points, points[1:])) if len(points) > 1 else [(points[0], points[0])]
        for (ax, ay), (bx, by) in segments:
            x0 = max(int(math.floor(min(ax, bx) - half - 1)), 0)
            x1 = min(int(math.ceil(max(ax, bx) + half + 1)), size - 1)
            y0 = max(int(math.floor(min(ay, by) - half - 1)), 0)
            y1 = min(int(math.ceil(max(ay, by) + half + 1)), size - 1)
            if x1 < x0 or y1 < y0:
                continue
            px, py = shading.pixel_grid(x0, y0, x1 - x0 + 1, y1 - y0 + 1, np.float64)
            window = nearest[y0:y1 + 1, x0:x1 + 1]
            np.minimum(window, segment_distance(px, py, ax, ay, bx, by), out=window)
    return shading.coverage(nearest - half)


def shape_coverage(size, scale, kind, shape):
    xs, ys = shading.pixel_grid(0, 0, size, size, np.float64)
    x, y = xs / scale, ys / scale
    if kind in ("panel", "ring_rect"):
        x0, y0, x1, y1, radius = shape[:5]
        d = shading.rounded_box_distance(x, y, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, radius)
        if kind == "ring_rect":
            d = np.abs(d + shape[5] / 2) - shape[5] / 2
    elif kind == "circle":
        d = np.hypot(x - shape[0], y - shape[1]) - shape[2]
    else:  # ring: centre, radius of the ring's middle, ring width
        d = np.abs(np.hypot(x - shape[0], y - shape[1]) - shape[2]) - shape[3] / 2
    return shading.coverage(d * scale)


def render(size, detail):
    """The artwork at one size: straight RGB 0..255 (size x size x 3) and alpha 0..1."""
    scale = size / DESIGN
    colours = np.zeros((size, size, 3))
    alpha = np.zeros((size, size))
    rows = np.clip((np.arange(size) + 0.5) / size, 0.0, 1.0)[:, None, None]
    top, bottom = np.array(rgb(PANEL_TOP)), np.array(rgb(PANEL_BOTTOM))
    for kind, shape, colour in layers_for(detail):
        if kind == "strokes":
            a = stroke_coverage(size, scale, shape[0], shape[1])
        else:
            a = shape_coverage(size, scale, kind, shape)
        paint = top + (bottom - top) * rows if colour == "gradient" else np.array(rgb(colour)) * np.ones((size, size, 1))
        painted = a > 0.0
        a, under = a[painted][:, None], alpha[painted][:, None]
        out_alpha = a + under * (1.0 - a)
        colours[painted] = (np.broadcast_to(paint, colours.shape)[painted] * a
                            + colours[painted] * under * (1.0 - a)) / out_alpha
        alpha[painted] = out_alpha[:, 0]
    return colours, alpha


def rgba_bytes(image, bgra=False, bottom_up=False):
    """8-bit RGBA (or BGRA) rows of a rendered image, top row first unless bottom_up."""
    colours, alpha = image
    channels = np.round(colours[..., ::-1] if bgra else colours)
    pixels = np.concatenate([channels, np.round(alpha * 255)[..., None]], axis=-1).astype(np.uint8)
    return pixels[::-1] if bottom_up else pixels


def png_bytes(size, image):
    rows = bytearray()
    for row in rgba_bytes(image):
        rows.append(0)  # no filter
        rows += row.tobytes()

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def ico_bytes(images):
    """A Windows icon holding every size at 32 bits per pixel: the 256-pixel image as PNG, the
    smaller ones as bottom-up BGRA bitmaps with an empty AND mask (the alpha channel decides)."""
    entries, blobs = [], []
    for size, image in images:
        if size >= 256:
            blob = png_bytes(size, image)
        else:
            mask_row = ((size + 31) // 32) * 4
            blob = (struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, size * size * 4 + mask_row * size, 0, 0, 0, 0)
                    + rgba_bytes(image, bgra=True, bottom_up=True).tobytes() + bytes(mask_row * size))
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


def svg_text():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
           '  <defs><linearGradient id="panel" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="256">'
           '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
           % (PANEL_TOP, PANEL_BOTTOM)]
    for kind, shape, colour in layers_for("full"):
        if kind == "panel":
            x0, y0, x1, y1, r = shape
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="url(#panel)"/>' % (x0, y0, x1 - x0, y1 - y0, r))
        elif kind == "ring_rect":
            x0, y0, x1, y1, r, w = shape
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="none" stroke="%s" stroke-width="%g"/>'
                       % (x0 + w / 2, y0 + w / 2, x1 - x0 - w, y1 - y0 - w, r - w / 2, colour, w))
        elif kind == "circle":
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (shape[0], shape[1], shape[2], colour))
        elif kind == "ring":
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="%g"/>'
                       % (shape[0], shape[1], shape[2], colour, shape[3]))
        else:
            strokes, width = shape
            path = " ".join("M" + " L".join("%.2f %.2f" % p for p in s) for s in strokes if len(s) > 1)
            out.append('  <path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" '
                       'stroke-linejoin="round"/>' % (path, colour, width))
            # Dots as circles: not every renderer caps a zero-length line.
            for s in strokes:
                if len(s) == 1:
                    out.append('  <circle cx="%.2f" cy="%.2f" r="%g" fill="%s"/>' % (s[0][0], s[0][1], width / 2, colour))
    out.append("</svg>")
    return "\n".join(out) + "\n"


SIZES = ((16, "knob"), (32, "knob"), (48, "name"), (256, "full"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip(), formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--output-dir", default=os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "icons"),
                        help="folder to write the icons into (default: the repository's packaging/icons/)")
    output = parser.parse_args().output_dir
    os.makedirs(output, exist_ok=True)
    images = [(size, render(size, detail)) for size, detail in SIZES]
    for size, image in images:
        with open(os.path.join(output, "corvid-%d.png" % size), "wb") as f:
            f.write(png_bytes(size, image))
    with open(os.path.join(output, "Corvid.ico"), "wb") as f:
        f.write(ico_bytes(images))
    with open(os.path.join(output, "corvid.svg"), "w", encoding="utf-8") as f:
        f.write(svg_text())
    return 0


if __name__ == "__main__":
    sys.exit(main())
