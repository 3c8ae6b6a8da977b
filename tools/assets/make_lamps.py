#!/usr/bin/python3
"""Writes the lit-lamp images the editor lays over the panel's unlit lamps."""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

import lamps  # noqa: E402

SIZE = 29
FILES = {
    "lamp_switch.png": "switch",
    "lamp_meter_green.png": "green",
    "lamp_meter_yellow.png": "yellow",
    "lamp_meter_red.png": "red",
    "lamp_envelope.png": "envelope",
}


def main():
    parser = argparse.ArgumentParser(
        description="Render the lit lamps (%d x %d RGBA PNG): %s." % (SIZE, SIZE, ", ".join(FILES)))
    parser.add_argument("--output-dir", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                             "assets"),
                        help="folder to write the PNG files into (default: the repository's assets/)")
    args = parser.parse_args()
    os.makedirs(args.output_dir, exist_ok=True)
    for name, colour in FILES.items():
        pixels = lamps.lit_lens(SIZE, lamps.LIT_COLOURS[colour])
        path = os.path.join(args.output_dir, name)
        Image.fromarray(pixels, "RGBA").save(path, optimize=True)
        print("wrote %s" % os.path.normpath(path))


if __name__ == "__main__":
    main()
