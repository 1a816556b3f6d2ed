#!/usr/bin/python3
"""Paints the game's icon for the desktop at the usual sizes.

    /usr/bin/python3 tools/make_icons.py [--out DIR]

Writes DIR/dravolinth-<size>.png (default: dist/icons/ beside this folder)
for the sizes of the hicolor icon theme: the window icon of Texture1.png
(tools/cursors.py), drawn anew at each size, with its rounded corners
transparent. Needs python3 with PIL (Debian: python3-pil). The output is
the same on every run; it is committed, not built.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # leave no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cursors import ICON_GROUND, icon_mask, icon_picture  # noqa: E402

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "dist", "icons"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for size in SIZES:
        img = icon_picture(size, background=ICON_GROUND).convert("RGBA")
        img.putalpha(icon_mask(size))
        path = os.path.join(args.out, "dravolinth-%d.png" % size)
        img.save(path, optimize=True)
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
