"""Lamp lenses: the lit images the editor lays over the panel and the unlit lenses painted into it.

A lit image covers exactly the lens of the unlit lamp under it (the editor stretches the image to
the lamp's bounds), so the painted bezel around the lens stays visible either way.
"""

import numpy as np

import shading

# Colours of the lit lenses. The meter's red lamps and the switch lamps share one lens; the
# envelope's is amber, apart from both.
LIT_COLOURS = {
    "switch": (255, 58, 92),   # red-pink
    "green": (88, 255, 72),
    "yellow": (255, 222, 40),
    "red": (255, 58, 92),
    "envelope": (255, 150, 30),
}

# Tints of the unlit meter lenses, lowest lamp first, of the unlit switch lamps and of the envelope's.
UNLIT_METER_TINTS = [(70, 200, 60), (70, 200, 60), (70, 200, 60), (170, 210, 40),
                     (235, 205, 40), (240, 130, 30), (235, 45, 60)]
UNLIT_SWITCH_TINT = (235, 45, 75)
UNLIT_ENVELOPE_TINT = (240, 135, 30)

SUPERSAMPLE = 8


def _mix(a, b, t):
    a = np.asarray(a, dtype=np.float32)
    b = np.asarray(b, dtype=np.float32)
    t = np.asarray(t, dtype=np.float32)[..., None]
    return a * (1.0 - t) + b * t


def lit_lens(size, colour):
    """RGBA uint8 array size x size: a lit, glowing round lens on a transparent background."""
    n = size * SUPERSAMPLE
    xs, ys = shading.pixel_grid(0, 0, n, n)
    r = n / 2.0
    dx, dy = (xs - r) / r, (ys - r) / r
    u = np.hypot(dx, dy)
    colour = np.asarray(colour, dtype=np.float32)
    hot = np.minimum(colour * 0.35 + 185.0, 255.0)
    rim = colour * 0.55
    # Glow: a white-hot core fading to the full colour, then a deeper rim where the lens curves away.
    rgb = _mix(hot, colour, shading.smoothstep(0.05, 0.62, u))
    rgb = _mix(rgb, rim, shading.smoothstep(0.70, 1.0, u) * 0.85)
    # Reflection of the soft box on the dome, upper left.
    hx, hy = dx + 0.34, dy + 0.40
    spot = np.exp(-(hx * hx / 0.030 + hy * hy / 0.018))
    rgb = _mix(rgb, (255, 255, 255), spot * 0.75)
    alpha = shading.coverage((u - 1.0) * r)
    rgba = np.concatenate([rgb * alpha[..., None], alpha[..., None]], axis=-1)
    rgba = shading.downsample(rgba, SUPERSAMPLE)
    a = rgba[..., 3:4]
    rgb = np.where(a > 0, rgba[..., :3] / np.maximum(a, 1e-6), 0.0)
    out = np.concatenate([rgb, a * 255.0], axis=-1)
    return np.clip(np.round(out), 0, 255).astype(np.uint8)


def paint_unlit_lamp(canvas, cx, cy, radius, tint, bezel):
    """Paints an unlit lens of the given radius centred on (cx, cy), inside a black bezel ring
    `bezel` pixels wide, with the bezel's shadow on the panel."""
    outer = radius + bezel
    margin = int(np.ceil(outer + 10))
    x0, y0 = int(cx) - margin, int(cy) - margin
    size = 2 * margin
    region = canvas[y0:y0 + size, x0:x0 + size]
    xs, ys = shading.pixel_grid(x0, y0, size, size)
    d = np.hypot(xs - cx, ys - cy)

    shadow = shading.blur(shading.coverage(np.hypot(xs - cx - 1.5, ys - cy - 2.5) - outer), 2.5)
    shading.multiply(region, 1.0 - 0.45 * shadow)

    # Bezel: a rounded ring, black plastic with a soft sheen.
    t = np.clip((d - radius) / bezel, 0.0, 1.0)
    height = np.sin(np.pi * t) * bezel * 0.9
    bezel_rgb = shading.shade(shading.normals_from_height(height), (22, 22, 24), ambient=0.6,
                              diffuse=0.5, sheen=(40.0, 6.0), gloss=(90.0, 40.0))
    shading.composite(region, bezel_rgb, shading.coverage(d - outer))

    # Dark tinted glass: a faint reflector ring deep inside, light caught at the lower right, the
    # soft box reflected at the upper left.
    tint = np.asarray(tint, dtype=np.float32)
    dx, dy = (xs - cx) / radius, (ys - cy) / radius
    u = np.hypot(dx, dy)
    glass = _mix(tint * 0.20 + 8.0, tint * 0.30 + 10.0, shading.smoothstep(0.35, 0.62, u)
                 * (1.0 - shading.smoothstep(0.62, 0.9, u)))
    crescent = np.clip(dx * 0.6 + dy * 0.8, 0.0, 1.0) * shading.smoothstep(0.45, 0.95, u)
    glass = _mix(glass, tint * 0.55 + 20.0, crescent * 0.55)
    spot = np.exp(-(((dx + 0.32) ** 2) / 0.045 + ((dy + 0.38) ** 2) / 0.025))
    glass = _mix(glass, (235, 235, 235), spot * 0.55)
    shading.composite(region, glass, shading.coverage(d - radius))
