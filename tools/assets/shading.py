"""Small numpy helpers for painting shaded, anti-aliased artwork without a rendering library.

Images are float32 arrays of shape (height, width, 3) with values 0..255 (sRGB), masks are
(height, width) arrays 0..1. Pixel (row, col) covers [col, col + 1) x [row, row + 1), so its
centre is at (col + 0.5, row + 0.5).
"""

import numpy as np

# One light for the whole panel: a soft box above and to the left of the camera.
LIGHT = np.array([-0.45, -0.75, 1.0])
LIGHT = LIGHT / np.linalg.norm(LIGHT)


def pixel_grid(x0, y0, width, height, dtype=np.float32):
    """Pixel-centre coordinates of a width x height window whose top-left corner is (x0, y0)."""
    ys, xs = np.mgrid[0:height, 0:width].astype(dtype)
    return xs + 0.5 + x0, ys + 0.5 + y0


def coverage(signed_distance):
    """Anti-aliased coverage of a shape from its signed distance in pixels (negative inside)."""
    return np.clip(0.5 - signed_distance, 0.0, 1.0)


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def rounded_box_distance(xs, ys, cx, cy, half_w, half_h, radius):
    """Signed distance to a rounded rectangle centred on (cx, cy)."""
    qx = np.abs(xs - cx) - (half_w - radius)
    qy = np.abs(ys - cy) - (half_h - radius)
    outside = np.hypot(np.maximum(qx, 0.0), np.maximum(qy, 0.0))
    inside = np.minimum(np.maximum(qx, qy), 0.0)
    return outside + inside - radius


def gaussian_kernel(sigma):
    radius = max(1, int(np.ceil(sigma * 3.0)))
    t = np.arange(-radius, radius + 1, dtype=np.float32)
    k = np.exp(-0.5 * (t / sigma) ** 2)
    return k / k.sum()


def blur_axis(a, sigma, axis):
    if sigma <= 0:
        return a
    k = gaussian_kernel(sigma)
    r = len(k) // 2
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r, r)
    p = np.pad(a, pad, mode="edge")
    out = np.zeros_like(a, dtype=np.float32)
    n = a.shape[axis]
    for i, w in enumerate(k):
        sl = [slice(None)] * a.ndim
        sl[axis] = slice(i, i + n)
        out += w * p[tuple(sl)]
    return out


def blur(a, sigma_x, sigma_y=None):
    sigma_y = sigma_x if sigma_y is None else sigma_y
    return blur_axis(blur_axis(a.astype(np.float32), sigma_x, 1), sigma_y, 0)


def normals_from_height(h):
    """Surface normals of a height field given in pixels (z towards the viewer)."""
    gy, gx = np.gradient(h.astype(np.float32))
    n = np.stack([-gx, -gy, np.ones_like(gx)], axis=-1)
    return n / np.linalg.norm(n, axis=-1, keepdims=True)


def shade(normals, albedo, ambient=0.25, diffuse=0.75, sheen=(0.0, 8.0), gloss=(0.0, 60.0),
          sheen_colour=(255, 255, 255)):
    """Lights a surface: albedo (rgb 0..255) times ambient + Lambert, plus a broad sheen and a
    tight gloss highlight (each given as strength, exponent) of the soft box."""
    view = np.array([0.0, 0.0, 1.0])
    half = LIGHT + view
    half = half / np.linalg.norm(half)
    n_dot_l = np.clip(normals @ LIGHT, 0.0, 1.0)
    n_dot_h = np.clip(normals @ half, 0.0, 1.0)
    light = ambient + diffuse * n_dot_l
    highlight = sheen[0] * n_dot_h ** sheen[1] + gloss[0] * n_dot_h ** gloss[1]
    albedo = np.asarray(albedo, dtype=np.float32)
    sc = np.asarray(sheen_colour, dtype=np.float32) / 255.0
    return albedo * light[..., None] + sc * highlight[..., None]


def composite(dest, colour, alpha):
    """Paints colour (rgb array or triple) over dest (in place) with coverage alpha."""
    a = np.clip(alpha, 0.0, 1.0)[..., None]
    dest *= (1.0 - a)
    dest += np.asarray(colour, dtype=np.float32) * a


def multiply(dest, factor):
    """Darkens (factor < 1) or lightens dest in place by a per-pixel factor."""
    dest *= np.asarray(factor, dtype=np.float32)[..., None]


def downsample(a, factor):
    """Box-filters an array whose first two dimensions are multiples of factor."""
    h, w = a.shape[0] // factor, a.shape[1] // factor
    shape = (h, factor, w, factor) + a.shape[2:]
    return a.reshape(shape).mean(axis=(1, 3))
