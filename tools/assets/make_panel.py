#!/usr/bin/python3
"""Paints the front-panel artwork: a photograph-like JPEG of the 920 x 421 panel at twice its size.

Every knob cap, switch cap, lamp and display window is placed from source/editor/PanelGeometry.h,
the table the editor lays its controls out from. Captions are rendered from Roboto Condensed
(Debian's fonts-roboto-unhinted) at generation time; the editor reads nothing but the JPEG.
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402
from PIL import Image, ImageDraw, ImageFont  # noqa: E402

import lamps  # noqa: E402
import panel_geometry  # noqa: E402
import shading  # noqa: E402

FONT_DIR = "/usr/share/fonts/truetype/roboto/unhinted"
FONT_REGULAR = os.path.join(FONT_DIR, "RobotoCondensed-Regular.ttf")
FONT_BOLD = os.path.join(FONT_DIR, "RobotoCondensed-Bold.ttf")
FONT_MEDIUM = os.path.join(FONT_DIR, "RobotoCondensed-Medium.ttf")

SEED = 2044

# Layout of the printed parts, in design pixels (the controls themselves come from the header).
TOP_STRIP_END = 74
BOTTOM_STRIP_START = 342
FILTER_SECTION = (62, 352)
ENVELOPE_SECTION = (508, 798)
TITLE_BASELINE = 104
RULE_Y = 111.5
KNOB_CAPTION_BASELINE = 254
STRIP_TEXT_BASELINE = 386
SCREWS = [(16, 37), (904, 37), (16, 381.5), (904, 381.5)]

TOP_GREY = (204, 204, 199)
FIELD_BLUE_GREY = (84, 90, 112)
BOTTOM_GREY = (146, 147, 146)
DARK_INK = (34, 34, 38)
LIGHT_INK = (238, 238, 242)
RULE_BLUE = (96, 150, 226)
CREAM = (232, 224, 186)


class Panel:
    def __init__(self, geometry):
        self.g = geometry
        self.s = geometry.kArtworkScale
        self.width = geometry.kCanvasWidth * self.s
        self.height = geometry.kPanelHeight * self.s
        self.rgb = np.zeros((self.height, self.width, 3), dtype=np.float32)
        self.rng = np.random.default_rng(SEED)

    def px(self, v):
        return v * self.s

    def window(self, x0, y0, x1, y1):
        """A clipped sub-array of the canvas and its pixel-centre coordinates."""
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        xs, ys = shading.pixel_grid(x0, y0, x1 - x0, y1 - y0)
        return self.rgb[y0:y1, x0:x1], xs, ys

    def noise(self, shape, sigma_x, sigma_y=None):
        n = shading.blur(self.rng.standard_normal(shape).astype(np.float32), sigma_x, sigma_y)
        return n / max(float(n.std()), 1e-6)


# --- the plates -----------------------------------------------------------------------------------

def paint_plates(p):
    h_top, h_bottom = p.px(TOP_STRIP_END), p.px(BOTTOM_STRIP_START)
    strips = [(0, h_top, TOP_GREY, True), (h_top, h_bottom, FIELD_BLUE_GREY, False),
              (h_bottom, p.height, BOTTOM_GREY, True)]
    for y0, y1, colour, brushed in strips:
        region = p.rgb[y0:y1]
        shape = (y1 - y0, p.width)
        region[:] = np.asarray(colour, dtype=np.float32)
        if brushed:
            # Brushed aluminium: long horizontal streaks plus fine grain.
            texture = 2.2 * p.noise(shape, 90.0, 0.5) + 1.4 * p.noise(shape, 0.6)
        else:
            # Powder-coated paint: fine orange-peel grain and a faint mottle.
            texture = 2.0 * p.noise(shape, 1.1) + 1.6 * p.noise(shape, 28.0) + 0.9 * p.noise(shape, 0.5)
        region += texture[..., None]

    # The plates meet in a narrow groove: dark gap, light catching the lower plate's top edge.
    for y in (h_top, h_bottom):
        p.rgb[y - 2:y] *= 0.42
        p.rgb[y:y + 1] *= 0.62
        p.rgb[y + 1:y + 3] *= 1.10
        p.rgb[y - 4:y - 2] *= 0.93


def paint_lighting(p):
    """Uneven light of a photograph: brighter towards the upper left, corners falling off."""
    xs, ys = shading.pixel_grid(0, 0, p.width, p.height)
    u, v = xs / p.width, ys / p.height
    light = 1.05 - 0.07 * u - 0.06 * v
    vignette = 1.0 - 0.10 * ((u - 0.45) ** 2 * 1.3 + (v - 0.4) ** 2 * 1.6)
    shading.multiply(p.rgb, light * vignette)
    # The panel's own outer edge: a dark border and a narrow chamfer highlight inside it.
    edge = np.minimum(np.minimum(xs, p.width - xs), np.minimum(ys, p.height - ys))
    shading.multiply(p.rgb, 0.55 + 0.45 * shading.smoothstep(0.0, 3.0, edge))
    shading.multiply(p.rgb, 1.0 + 0.10 * np.exp(-((edge - 4.0) ** 2) / 2.0))


# --- printing -------------------------------------------------------------------------------------

def text_mask(text, font_path, size, tracking=0.0):
    """Coverage mask of a line of text (size and tracking in canvas pixels) and its baseline."""
    font = ImageFont.truetype(font_path, int(round(size)))
    ascent, descent = font.getmetrics()
    if tracking:
        advances = [font.getlength(c) + tracking for c in text]
        width = int(math.ceil(sum(advances) - tracking)) + 4
    else:
        width = int(math.ceil(font.getlength(text))) + 4
    image = Image.new("L", (width, ascent + descent + 4), 0)
    draw = ImageDraw.Draw(image)
    if tracking:
        x = 2.0
        for c, a in zip(text, advances):
            draw.text((x, ascent + 2), c, font=font, fill=255, anchor="ls")
            x += a
    else:
        draw.text((2, ascent + 2), text, font=font, fill=255, anchor="ls")
    return np.asarray(image, dtype=np.float32) / 255.0, ascent + 2


def print_text(p, text, font_path, size, x, baseline, colour, tracking=0.0, align="left"):
    """Prints text at design position (x, baseline) with size and tracking in design pixels."""
    mask, base = text_mask(text, font_path, p.px(size), p.px(tracking))
    h, w = mask.shape
    width = w - 4
    left = p.px(x) - {"left": 0, "centre": width / 2.0, "right": width}[align] - 2
    x0, y0 = int(round(left)), int(round(p.px(baseline))) - base
    region = p.rgb[y0:y0 + h, x0:x0 + w]
    # Ink sits on the plate: it takes a little of the texture and is never fully opaque.
    shading.composite(region, colour, mask * 0.94)
    return x0 + width + 2


def print_rule(p, x0, x1, y, thickness, colour):
    region, xs, ys = p.window(p.px(x0) - 2, p.px(y) - 4, p.px(x1) + 2, p.px(y) + 4)
    half = p.px(thickness) / 2.0
    d = np.maximum(np.abs(ys - p.px(y)) - half, np.maximum(p.px(x0) - xs, xs - p.px(x1)))
    shading.composite(region, colour, shading.coverage(d) * 0.92)


def print_ticks(p, cx, cy, r0, r1, count, width, colour, major=()):
    """Scale ticks over the knobs' 270 degree sweep, from the lower left clockwise."""
    c, r_out = (p.px(cx), p.px(cy)), p.px(r1 + 4)
    region, xs, ys = p.window(c[0] - r_out, c[1] - r_out, c[0] + r_out, c[1] + r_out)
    ink = np.zeros(xs.shape, dtype=np.float32)
    for i in range(count):
        a = math.radians(-135.0 + 270.0 * i / (count - 1))
        outer = r1 + (1.8 if i in major else 0.0)
        ax, ay = c[0] + p.px(r0) * math.sin(a), c[1] - p.px(r0) * math.cos(a)
        bx, by = c[0] + p.px(outer) * math.sin(a), c[1] - p.px(outer) * math.cos(a)
        vx, vy = bx - ax, by - ay
        t = np.clip(((xs - ax) * vx + (ys - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0)
        d = np.hypot(xs - ax - t * vx, ys - ay - t * vy) - p.px(width) / 2.0
        ink = np.maximum(ink, shading.coverage(d))
    shading.composite(region, colour, ink * 0.92)


# --- hardware -------------------------------------------------------------------------------------

def cast_shadow(p, region, xs, ys, shape_distance, offset, sigma, strength):
    """Darkens the plate under a raised part whose signed distance function is given."""
    dx, dy = offset
    occluder = shading.coverage(shape_distance(xs - dx, ys - dy))
    shading.multiply(region, 1.0 - strength * shading.blur(occluder, sigma))


def paint_knob(p, bounds, ribs):
    """A black knob cap filling the bounds: knurled skirt, rounded shoulder, slightly domed top
    with a spun finish. No pointer: the editor draws it."""
    b = bounds.scaled(p.s)
    cx, cy = b.centre
    radius = b.width / 2.0
    margin = radius * 0.45 + 12
    region, xs, ys = p.window(cx - radius - margin, cy - radius - margin,
                              cx + radius + margin, cy + radius + margin)

    def disc(x, y):
        return np.hypot(x - cx, y - cy) - radius

    cast_shadow(p, region, xs, ys, disc, (radius * 0.06, radius * 0.11), radius * 0.10, 0.55)
    cast_shadow(p, region, xs, ys, disc, (radius * 0.015, radius * 0.03), radius * 0.03, 0.45)

    d = np.hypot(xs - cx, ys - cy)
    u = d / radius
    theta = np.arctan2(xs - cx, -(ys - cy))
    skirt_h, top_h = radius * 0.10, radius * 0.24
    # Knurled skirt: grooves run radially down its rounded outer edge.
    ribbing = 0.5 + 0.5 * np.cos(ribs * theta)
    slope_u = np.clip(u + 0.022 * ribbing * shading.smoothstep(0.84, 0.9, u), 0.86, 1.0)
    edge = np.sqrt(np.clip(1.0 - ((slope_u - 0.86) / 0.14) ** 2, 0.0, 1.0))
    skirt = skirt_h * edge
    shoulder = shading.smoothstep(0.86, 0.76, u)
    dome = radius * 0.03 * (1.0 - np.clip(u / 0.76, 0.0, 1.0) ** 2)
    height = skirt * (1.0 - shoulder) + (top_h + dome) * shoulder
    height = np.where(u < 1.0, height, 0.0)
    normals = shading.normals_from_height(shading.blur(height, 0.6))
    cap = shading.shade(normals, (17, 17, 19), ambient=0.85, diffuse=0.55,
                        sheen=(34.0, 5.0), gloss=(120.0, 70.0))
    # Spun finish on the top face: fine concentric rings that catch the light unevenly.
    rings = np.sin(d * 2.0 * math.pi / 1.7) * np.cos(theta - 0.6) * 2.6
    cap += (rings * shading.smoothstep(0.74, 0.70, u) * (u > 0.05))[..., None]
    # Light falls across the top face: the side towards the soft box reads a little lighter.
    across = np.clip(-(xs - cx) * 0.45 - (ys - cy) * 0.8, -radius, radius) / radius
    cap += (6.0 * across * shoulder)[..., None]
    # The soft box reflected in the satin top face.
    rx, ry = (xs - cx) / radius + 0.28, (ys - cy) / radius + 0.34
    box = shading.smoothstep(0.42, 0.06, np.hypot(rx * 0.8 + ry * 0.5, (ry * 0.8 - rx * 0.5) * 1.6))
    cap += (10.0 * box * shoulder)[..., None]
    shading.composite(region, cap, shading.coverage(d - radius))


def paint_switch(p, bounds):
    """A square black push-switch cap filling the bounds, in a dark slot slightly larger."""
    b = bounds.scaled(p.s)
    cx, cy = b.centre
    hw, hh = b.width / 2.0, b.height / 2.0
    corner = p.px(3.0)
    slot = p.px(2.5)
    margin = slot + p.px(8)
    region, xs, ys = p.window(cx - hw - margin, cy - hh - margin, cx + hw + margin, cy + hh + margin)

    def slot_shape(x, y):
        return shading.rounded_box_distance(x, y, cx, cy, hw + slot, hh + slot, corner + slot)

    def cap_shape(x, y):
        return shading.rounded_box_distance(x, y, cx, cy, hw, hh, corner)

    # The slot is cut into the plate: dark inside, its lower and right lips catching the light.
    ds = slot_shape(xs, ys)
    lip = np.exp(-((ds - 0.8) ** 2) / 1.2) * np.clip(((xs - cx) * 0.5 + (ys - cy)) / hh, 0.0, 1.0)
    shading.multiply(region, 1.0 + 0.35 * lip)
    upper = np.exp(-((ds - 1.0) ** 2) / 3.0) * np.clip(-((xs - cx) * 0.5 + (ys - cy)) / hh, 0.0, 1.0)
    shading.multiply(region, 1.0 - 0.30 * upper)
    shading.composite(region, (10, 10, 11), shading.coverage(ds))
    cast_shadow(p, region, xs, ys, cap_shape, (p.px(1.2), p.px(2.0)), p.px(1.5), 0.7)

    dc = cap_shape(xs, ys)
    inside = np.clip(-dc, 0.0, None)
    fx, fy = (xs - cx) / hw, (ys - cy) / hh
    pillow = p.px(0.8) * (1.0 - np.clip(fx * fx, 0, 1)) * (1.0 - np.clip(fy * fy, 0, 1))
    height = p.px(4.0) * np.sqrt(shading.smoothstep(0.0, p.px(4.5), inside)) + pillow
    normals = shading.normals_from_height(shading.blur(height, 0.6))
    cap = shading.shade(normals, (23, 23, 26), ambient=0.85, diffuse=0.55,
                        sheen=(30.0, 5.0), gloss=(110.0, 60.0))
    # A faint matte texture on the top, as moulded plastic has.
    cap += (1.5 * p.noise(xs.shape, 0.8))[..., None]
    shading.composite(region, cap, shading.coverage(dc))


def paint_window(p, bounds):
    """A recessed cream display window: the cream face fills the bounds, sunk into a black bezel."""
    b = bounds.scaled(p.s)
    cx, cy = b.centre
    hw, hh = b.width / 2.0, b.height / 2.0
    frame = p.px(3.0)
    margin = frame + p.px(6)
    region, xs, ys = p.window(cx - hw - margin, cy - hh - margin, cx + hw + margin, cy + hh + margin)

    def frame_shape(x, y):
        return shading.rounded_box_distance(x, y, cx, cy, hw + frame, hh + frame, p.px(2.5))

    cast_shadow(p, region, xs, ys, frame_shape, (p.px(0.6), p.px(1.2)), p.px(1.2), 0.45)

    # Bezel: black, with a soft highlight along its outer upper edge and its inner lower lip.
    df = frame_shape(xs, ys)
    dw = shading.rounded_box_distance(xs, ys, cx, cy, hw, hh, p.px(0.8))
    up = np.clip(-(ys - cy) / hh, 0.0, 1.0)
    down = np.clip((ys - cy) / hh, 0.0, 1.0)
    bezel = np.full(xs.shape + (3,), 20.0, dtype=np.float32)
    bezel += (34.0 * np.exp(-((df + 1.5) ** 2) / 2.0) * (0.35 + 0.65 * up))[..., None]
    bezel += (40.0 * np.exp(-((dw - 1.2) ** 2) / 1.0) * down)[..., None]
    bezel -= (10.0 * np.exp(-((dw - 2.0) ** 2) / 4.0) * up)[..., None]
    shading.composite(region, bezel, shading.coverage(df))

    # The cream face: shaded along its upper and left edges by the bezel above it, a faint glare.
    face = np.empty(xs.shape + (3,), dtype=np.float32)
    face[:] = np.asarray(CREAM, dtype=np.float32)
    top_gap = ys - (cy - hh)
    left_gap = xs - (cx - hw)
    right_gap = (cx + hw) - xs
    bottom_gap = (cy + hh) - ys
    shadow = 1.0 - 0.30 * np.exp(-top_gap / p.px(2.2)) - 0.16 * np.exp(-left_gap / p.px(2.0))
    shadow -= 0.06 * np.exp(-right_gap / p.px(1.5)) + 0.05 * np.exp(-bottom_gap / p.px(1.2))
    shading.multiply(face, shadow * (1.0 - 0.05 * (ys - (cy - hh)) / (2 * hh)))
    glare = np.exp(-(((xs - cx) * 0.35 + (ys - cy) * 1.6 + hh * 0.2) ** 2) / (2 * (hh * 0.5) ** 2))
    face += (7.0 * glare * shading.smoothstep(-hw, hw * 0.4, -(xs - cx)))[..., None]
    face += (1.3 * p.noise(xs.shape, 0.7))[..., None]
    shading.composite(region, face, shading.coverage(dw))


def paint_lamp(p, bounds, tint):
    b = bounds.scaled(p.s)
    cx, cy = b.centre
    lamps.paint_unlit_lamp(p.rgb, cx, cy, b.width / 2.0, tint, p.px(2.5))


def paint_screw(p, x, y, angle):
    cx, cy, radius = p.px(x), p.px(y), p.px(5.5)
    region, xs, ys = p.window(cx - radius - 14, cy - radius - 14, cx + radius + 14, cy + radius + 14)

    def head(x_, y_):
        return np.hypot(x_ - cx, y_ - cy) - radius

    shading.multiply(region, 1.0 - 0.45 * shading.coverage(head(xs, ys) - 1.5))
    cast_shadow(p, region, xs, ys, head, (1.5, 3.0), 2.5, 0.5)
    d = np.hypot(xs - cx, ys - cy)
    u = np.clip(d / radius, 0.0, 1.0)
    height = radius * 0.35 * np.sqrt(1.0 - u * u)
    # Cross recess.
    ca, sa = math.cos(angle), math.sin(angle)
    along = (xs - cx) * ca + (ys - cy) * sa
    across = -(xs - cx) * sa + (ys - cy) * ca
    slot = np.minimum(np.maximum(np.abs(along) - radius * 0.62, np.abs(across) - radius * 0.11),
                      np.maximum(np.abs(across) - radius * 0.62, np.abs(along) - radius * 0.11))
    depth = shading.coverage(slot * 2.0)
    height = height - depth * radius * 0.3
    normals = shading.normals_from_height(shading.blur(height, 0.7))
    metal = shading.shade(normals, (150, 150, 152), ambient=0.55, diffuse=0.45,
                          sheen=(40.0, 6.0), gloss=(90.0, 40.0))
    metal *= (1.0 - 0.55 * depth)[..., None]
    shading.composite(region, metal, shading.coverage(d - radius))


# --- the panel ------------------------------------------------------------------------------------

def paint_panel(g):
    p = Panel(g)
    paint_plates(p)

    # Top strip: name plate, output knob and meter lamps.
    end = print_text(p, "CORVID", FONT_BOLD, 30, 36, 48, DARK_INK, tracking=5.5)
    print_text(p, "VINTAGE ANALOG FILTER", FONT_REGULAR, 12.5, end / p.s + 16, 48, DARK_INK,
               tracking=3.2)
    ko = g.kOutputKnob
    print_text(p, "OUTPUT", FONT_MEDIUM, 10, ko.x - 12, ko.centre[1] + 3.6, DARK_INK, tracking=1.4,
               align="right")
    print_ticks(p, ko.centre[0], ko.centre[1], 20.5, 23.5, 7, 1.1, DARK_INK, major=(0, 6))
    paint_knob(p, ko, 30)
    for lamp, tint in zip(g.kMeterLamps, lamps.UNLIT_METER_TINTS):
        paint_lamp(p, lamp, tint)

    # Middle field: two sections of two knobs, each with its display window.
    for (x0, x1), title in ((FILTER_SECTION, "Filter"), (ENVELOPE_SECTION, "Envelope")):
        print_text(p, title, FONT_REGULAR, 21, x0, TITLE_BASELINE, LIGHT_INK, tracking=0.4)
        print_rule(p, x0, x1, RULE_Y, 1.4, RULE_BLUE)
    knobs = ((g.kCutoffKnob, g.kCutoffWindow, "Cut-Off"),
             (g.kResonanceKnob, g.kResonanceWindow, "Resonance"),
             (g.kEnvelopeKnob, g.kEnvelopeWindow, "Attack"),
             (g.kThresholdKnob, g.kThresholdWindow, "Threshold"))
    for knob, window, caption in knobs:
        kx, ky = knob.centre
        r = knob.width / 2.0
        print_ticks(p, kx, ky, r + 4.5, r + 9.0, 11, 1.3, LIGHT_INK, major=(0, 5, 10))
        paint_knob(p, knob, 56)
        print_text(p, caption, FONT_REGULAR, 16, kx, KNOB_CAPTION_BASELINE, LIGHT_INK, tracking=0.3,
                   align="centre")
        paint_window(p, window)
    # The envelope lamp closes the Envelope title line, its caption before it.
    le = g.kEnvelopeLamp
    print_text(p, "TRIG", FONT_MEDIUM, 11, le.x - 6, le.centre[1] + 4.0, LIGHT_INK, tracking=1.3,
               align="right")
    paint_lamp(p, le, lamps.UNLIT_ENVELOPE_TINT)

    # Bottom strip: maker, then OFF / lamp / switch / lamp / ON, MONO and 12 BIT.
    print_text(p, "QUARRY LANE SYSTEMS", FONT_BOLD, 12.5, 36, STRIP_TEXT_BASELINE, DARK_INK,
               tracking=2.4)
    caption_gap = 5
    print_text(p, "OFF", FONT_BOLD, 12, g.kEffectOffLamp.x - caption_gap, STRIP_TEXT_BASELINE,
               DARK_INK, tracking=1.2, align="right")
    print_text(p, "ON", FONT_BOLD, 12, g.kEffectOnLamp.right + caption_gap, STRIP_TEXT_BASELINE,
               DARK_INK, tracking=1.2)
    print_text(p, "MONO", FONT_BOLD, 12, g.kMonoSumLamp.right + caption_gap, STRIP_TEXT_BASELINE,
               DARK_INK, tracking=1.2)
    print_text(p, "12 BIT", FONT_BOLD, 12, g.kBit12Lamp.right + caption_gap, STRIP_TEXT_BASELINE,
               DARK_INK, tracking=1.2)
    for switch in (g.kBypassSwitch, g.kMonoSumSwitch, g.kBit12Switch):
        paint_switch(p, switch)
    for lamp in (g.kEffectOffLamp, g.kEffectOnLamp, g.kMonoSumLamp, g.kBit12Lamp):
        paint_lamp(p, lamp, lamps.UNLIT_SWITCH_TINT)

    for i, (x, y) in enumerate(SCREWS):
        paint_screw(p, x, y, 0.35 + 0.9 * i)

    paint_lighting(p)
    # A touch of sensor noise over everything, as a photograph has.
    p.rgb += (1.1 * p.noise((p.height, p.width), 0.45))[..., None]
    return np.clip(np.round(p.rgb), 0, 255).astype(np.uint8)


def main():
    parser = argparse.ArgumentParser(
        description="Render the front-panel artwork (a progressive JPEG at twice the design size) "
                    "from the layout in source/editor/PanelGeometry.h.")
    parser.add_argument("--output", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                         "assets", "panel.jpg"),
                        help="JPEG file to write (default: the repository's assets/panel.jpg)")
    parser.add_argument("--quality", type=int, default=88, help="JPEG quality, 1..95 (default 88)")
    parser.add_argument("--geometry", default=panel_geometry.HEADER,
                        help="layout header to read (default: source/editor/PanelGeometry.h)")
    args = parser.parse_args()
    for f in (FONT_REGULAR, FONT_BOLD, FONT_MEDIUM):
        if not os.path.exists(f):
            sys.exit("missing %s: install Debian's fonts-roboto-unhinted" % f)
    pixels = paint_panel(panel_geometry.load(args.geometry))
    Image.fromarray(pixels, "RGB").save(args.output, "JPEG", quality=args.quality, progressive=True,
                                        optimize=True, subsampling="4:2:0")
    print("wrote %s (%d bytes)" % (os.path.normpath(args.output), os.path.getsize(args.output)))


if __name__ == "__main__":
    main()
