#!/usr/bin/python3
"""Paints the game's two pictures from the data file.

    /usr/bin/python3 tools/make_pictures.py [--assets DIR]

Reads DIR/drav.dat (default: assets/ beside this folder) and writes
DIR/Texture1.png (board, buttons, connection-screen emblems, window icon,
mouse cursors) and DIR/Texture2.png (pieces, cards, region cells), both
1024 x 1024 24-bit RGB. Every object is painted at the cell that drav.dat
gives it, with the name and value written there, so editing a name or a
cell in drav.dat and running this again keeps both in step. Needs python3
with PIL (Debian: python3-pil) and the Liberation fonts (fonts-liberation2).
The output is the same on every run; it is committed, not built.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # leave no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import board  # noqa: E402
import cursors  # noqa: E402
import faces  # noqa: E402
from dat_reader import GameData  # noqa: E402

SIZE = 1024


def check_cells(data):
    """Stops with a message when a cell leaves the picture, two faces of
    the objects picture overlap, or a button face reaches into the board
    diamond or the icon, cursor and emblem cells."""
    def inside(c):
        x, y, w, h = c
        return x >= 0 and y >= 0 and x + w <= SIZE and y + h <= SIZE

    faces_seen = {}
    for rec in data.pieces + data.cards + data.regions:
        for c in (rec.front, rec.back):
            if c is None:
                continue
            if not inside(c):
                raise SystemExit("%s %d: cell %s leaves the picture" % (rec.kind, rec.index, c))
            faces_seen.setdefault(c, []).append(rec)
    cells = list(faces_seen)
    for i, a in enumerate(cells):
        for b in cells[i + 1:]:
            if a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]:
                raise SystemExit("cells %s and %s overlap" % (a, b))
    for rec in data.buttons:
        if rec.front is None or not inside(rec.front):
            raise SystemExit("button %d: no cell inside the picture" % rec.index)
        if board.touches_diamond(rec.front) or board.touches_reserved(rec.front):
            raise SystemExit("button %d: cell %s overlaps the board or a fixed cell" %
                             (rec.index, rec.front))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    args = parser.parse_args()

    data = GameData(os.path.join(args.assets, "drav.dat"))
    check_cells(data)

    objects = faces.paint_objects(data)
    boardpic = board.paint_board_picture(data)
    cursors.paint_icon_and_cursors(boardpic)

    for name, img in (("Texture1.png", boardpic), ("Texture2.png", objects)):
        assert img.size == (SIZE, SIZE) and img.mode == "RGB"
        img.save(os.path.join(args.assets, name), optimize=True)
        print("wrote", os.path.normpath(os.path.join(args.assets, name)))


if __name__ == "__main__":
    main()
