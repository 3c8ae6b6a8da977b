"""Reads the panel layout from source/editor/PanelGeometry.h, the one place it is written down."""

import os
import re

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                      "source", "editor", "PanelGeometry.h")

_SCALAR = re.compile(r"inline constexpr int (k\w+) = (\d+);")
# One line may declare several rectangles: a control and the ones that belong with it.
_BOUNDS_LINE = re.compile(r"^inline constexpr Bounds (k\w+ \{ .* \});$", re.M)
_BOUNDS = re.compile(r"(k\w+) \{ (\d+), (\d+), (\d+), (\d+) \}")
_ARRAY = re.compile(r"inline constexpr std::array<Bounds, (\d+)> (k\w+) \{ \{(.*?)\} \};", re.S)
_ENTRY = re.compile(r"\{ (\d+), (\d+), (\d+), (\d+) \}")

REQUIRED_SCALARS = ("kCanvasWidth", "kPanelHeight", "kArtworkScale")
REQUIRED_BOUNDS = ("kCutoffKnob", "kResonanceKnob", "kEnvelopeKnob", "kThresholdKnob", "kOutputKnob",
                   "kCutoffWindow", "kResonanceWindow", "kEnvelopeWindow", "kThresholdWindow",
                   "kBypassSwitch", "kMonoSumSwitch", "kBit12Switch",
                   "kEffectOffLamp", "kEffectOnLamp", "kMonoSumLamp", "kBit12Lamp", "kEnvelopeLamp")


class Bounds:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    @property
    def centre(self):
        return (self.x + self.width / 2.0, self.y + self.height / 2.0)

    @property
    def right(self):
        return self.x + self.width

    @property
    def bottom(self):
        return self.y + self.height

    def scaled(self, s):
        return Bounds(self.x * s, self.y * s, self.width * s, self.height * s)


class Geometry:
    def __init__(self, scalars, bounds, arrays):
        self.scalars, self.bounds, self.arrays = scalars, bounds, arrays

    def __getattr__(self, name):
        for table in (self.scalars, self.bounds, self.arrays):
            if name in table:
                return table[name]
        raise AttributeError(name)


def load(path=HEADER):
    """Parses the header; raises ValueError naming what is missing rather than painting a guess."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    scalars = {m.group(1): int(m.group(2)) for m in _SCALAR.finditer(text)}
    bounds = {m.group(1): Bounds(*map(int, m.groups()[1:]))
              for line in _BOUNDS_LINE.finditer(text) for m in _BOUNDS.finditer(line.group(1))}
    arrays = {}
    for m in _ARRAY.finditer(text):
        entries = [Bounds(*map(int, e.groups())) for e in _ENTRY.finditer(m.group(3))]
        if len(entries) != int(m.group(1)):
            raise ValueError("%s: %s declares %s entries but lists %d"
                             % (path, m.group(2), m.group(1), len(entries)))
        arrays[m.group(2)] = entries
    missing = [n for n in REQUIRED_SCALARS if n not in scalars]
    missing += [n for n in REQUIRED_BOUNDS if n not in bounds]
    missing += [n for n in ("kMeterLamps",) if n not in arrays]
    if missing:
        raise ValueError("%s: cannot read %s" % (path, ", ".join(missing)))
    return Geometry(scalars, bounds, arrays)
