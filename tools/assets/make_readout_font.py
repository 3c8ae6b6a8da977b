#!/usr/bin/python3
"""Builds the readout typeface of the panel's cream display windows: a monospaced dot-matrix face
made from the pixel table in readout_glyphs.py, written as a TrueType font."""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from fontTools.fontBuilder import FontBuilder  # noqa: E402
from fontTools.pens.ttGlyphPen import TTGlyphPen  # noqa: E402

import readout_glyphs  # noqa: E402

UNITS_PER_EM = 2048
PIXEL = 200                      # one dot, in font units
ADVANCE = 6 * PIXEL              # five dots and one dot of spacing: every character is as wide
# Cap height is 7 dots (1400). Ascent and descent add up to one em and leave about as much room above the
# capitals as below the baseline, so capitals and digits sit centred in a label; the descenders of
# g, j, p, q and y reach a little below the descent.
ASCENT = 1700
DESCENT = UNITS_PER_EM - ASCENT
WEIGHT = 500
# Fixed so the file is the same byte for byte on every run (2024-01-01, seconds since 1904).
TIMESTAMP = 3786912000
DEFAULT_FAMILY = "Corvid Readout"


def pixel_outline(pixels):
    """Outline of the union of the lit pixels: clockwise outer contours and counter-clockwise
    holes (TrueType's convention, y up), with edges shared by two pixels removed."""
    top = readout_glyphs.CAP_ROWS
    edges = set()
    for c, r in pixels:
        x0, y0 = c, top - 1 - r
        x1, y1 = x0 + 1, y0 + 1
        for edge in (((x0, y0), (x0, y1)), ((x0, y1), (x1, y1)), ((x1, y1), (x1, y0)),
                     ((x1, y0), (x0, y0))):
            reverse = (edge[1], edge[0])
            if reverse in edges:
                edges.remove(reverse)
            else:
                edges.add(edge)
    outgoing = {}
    for a, b in edges:
        outgoing.setdefault(a, []).append(b)
    contours = []
    while outgoing:
        start = min(outgoing)
        contour = [start]
        prev, point = None, start
        while True:
            choices = outgoing[point]
            if len(choices) > 1 and prev is not None:
                # Where two pixels touch only at a corner, turn right so they stay separate shapes.
                dx, dy = point[0] - prev[0], point[1] - prev[1]
                right = (point[0] + dy, point[1] - dx)
                nxt = right if right in choices else sorted(choices)[0]
            else:
                nxt = sorted(choices)[0]
            choices.remove(nxt)
            if not choices:
                del outgoing[point]
            prev, point = point, nxt
            if point == start:
                break
            contour.append(point)
        contours.append(_drop_collinear(contour))
    return contours


def _drop_collinear(points):
    kept = []
    n = len(points)
    for i, p in enumerate(points):
        a, b = points[i - 1], points[(i + 1) % n]
        if (p[0] - a[0]) * (b[1] - p[1]) != (p[1] - a[1]) * (b[0] - p[0]):
            kept.append(p)
    return kept


def glyph_from_pixels(pixels):
    pen = TTGlyphPen(None)
    for contour in pixel_outline(pixels):
        pen.moveTo((contour[0][0] * PIXEL, contour[0][1] * PIXEL))
        for x, y in contour[1:]:
            pen.lineTo((x * PIXEL, y * PIXEL))
        pen.closePath()
    return pen.glyph()


def notdef_glyph():
    pen = TTGlyphPen(None)
    outer = [(0, 0), (0, 7), (5, 7), (5, 0)]
    inner = [(1, 1), (4, 1), (4, 6), (1, 6)]
    for contour in (outer, inner):
        pen.moveTo((contour[0][0] * PIXEL, contour[0][1] * PIXEL))
        for x, y in contour[1:]:
            pen.lineTo((x * PIXEL, y * PIXEL))
        pen.closePath()
    return pen.glyph()


def glyph_name(char):
    return "uni%04X" % ord(char)


def build(family):
    chars = sorted(readout_glyphs.GLYPHS, key=ord)
    order = [".notdef"] + [glyph_name(c) for c in chars]
    glyphs = {".notdef": notdef_glyph()}
    for c in chars:
        glyphs[glyph_name(c)] = glyph_from_pixels(readout_glyphs.GLYPHS[c])

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({ord(c): glyph_name(c) for c in chars})
    fb.setupGlyf(glyphs)
    metrics = {}
    for name in order:
        glyph = glyphs[name]
        glyph.recalcBounds(fb.font["glyf"])
        metrics[name] = (ADVANCE, getattr(glyph, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({
        "familyName": family,
        "styleName": "Regular",
        "uniqueFontIdentifier": "%s Regular 1.0" % family,
        "fullName": "%s Regular" % family,
        "psName": family.replace(" ", "") + "-Regular",
        "version": "Version 1.000",
        "copyright": "Copyright Quarry Lane Systems",
        "description": "Dot-matrix display face for the readout windows of the Corvid front panel.",
    })
    fb.setupOS2(usWeightClass=WEIGHT, sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=DESCENT, sxHeight=5 * PIXEL, sCapHeight=7 * PIXEL,
                achVendID="QLNC", fsType=0)
    fb.setupPost(isFixedPitch=1, underlinePosition=-2 * PIXEL, underlineThickness=PIXEL)
    head = fb.font["head"]
    head.created = head.modified = TIMESTAMP
    return fb.font


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                         "assets", "readout_font.ttf"),
                        help="TrueType file to write (default: the repository's assets/readout_font.ttf)")
    parser.add_argument("--family", default=DEFAULT_FAMILY,
                        help="family name written into the name table (default: %(default)s)")
    args = parser.parse_args()
    font = build(args.family)
    font.save(args.output)
    print("wrote %s (%d bytes, %d glyphs)" % (os.path.normpath(args.output),
                                               os.path.getsize(args.output), len(font.getGlyphOrder())))


if __name__ == "__main__":
    main()
