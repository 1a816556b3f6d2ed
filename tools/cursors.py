"""The window icon and the four mouse cursors, painted pixel by pixel into
the right-hand edge of the board picture.

The game builds each 16 x 16 cursor from its cell: a pixel is part of the
cursor where blue >= 128; it is white where green >= 128 as well and black
where green is low; a pixel with blue low and green high inverts the
screen. The hot spot is the last pixel (rows top to bottom, pixels left to
right) whose red is >= 128, so exactly one pixel per cell carries red.
"""

from PIL import Image

import icons
from board import CURSOR_BLOCK, ICON_CELL, OUTSIDE
from paint import SIDE, Pen

ICON_GROUND = (30, 34, 44)
WHITE = (0, 255, 255)
BLACK = (0, 0, 255)
CLEAR = (0, 0, 0)

ARROW = """
B...............
BB..............
BWB.............
BWWB............
BWWWB...........
BWWWWB..........
BWWWWWB.........
BWWWWWWB........
BWWWWWWWB.......
BWWWWWWWWB......
BWWWWWBBBBB.....
BWWBWWB.........
BWB.BWWB........
BB..BWWB........
B....BWWB.......
......BB........
"""

HOURGLASS = """
BBBBBBBBBBB.....
BWWWWWWWWWB.....
.BWBBBBBWB......
.BWBBBBBWB......
..BWBBBWB.......
...BWBWB........
....BWB.........
....BWB.........
...BWWWB........
..BWWBWWB.......
.BWWWBWWWB......
.BWWBBBWWB......
BWBBBBBBBWB.....
BBBBBBBBBBB.....
................
................
"""

# The result is on the table: the same shapes with a mark beside them.
ARROW_RESULT = """
B...............
BB..............
BWB.............
BWWB............
BWWWB...........
BWWWWB....BBBB..
BWWWWWB...BWWB..
BWWWWWWB..BWWB..
BWWWWWWWB.BWWB..
BWWWWWBBB.BWWB..
BWWBWWB...BBBB..
BWB.BWWB........
BB..BWWB..BBBB..
B....BWWB.BWWB..
......BB..BBBB..
................
"""

HOURGLASS_RESULT = """
BBBBBBBBB.......
BWWWWWWWB.BBBB..
.BWBBBWB..BWWB..
..BWBWB...BWWB..
...BWB....BWWB..
...BWB....BWWB..
..BWBWB...BBBB..
.BWWBWWB........
BWBBBBBWB.BBBB..
BBBBBBBBB.BWWB..
..........BBBB..
................
................
................
................
................
"""

# (art, hot spot, top-left pixel) for cursors 0-3: may act; waiting; may
# act with a result shown; waiting with a result shown.
CURSORS = [
    (ARROW, (0, 0), (992, 598)),
    (HOURGLASS, (5, 6), (1008, 598)),
    (ARROW_RESULT, (0, 0), (1008, 582)),
    (HOURGLASS_RESULT, (4, 4), (992, 582)),
]


def cursor_rows(art):
    rows = [r for r in art.strip("\n").split("\n")]
    assert len(rows) == 16 and all(len(r) == 16 for r in rows), "cursor art must be 16 x 16"
    return rows


def paint_cursor(img, art, hot, origin):
    ox, oy = origin
    for y, row in enumerate(cursor_rows(art)):
        for x, ch in enumerate(row):
            colour = {"W": WHITE, "B": BLACK, ".": CLEAR}[ch]
            if (x, y) == hot:
                colour = (255,) + colour[1:]
            img.putpixel((ox + x, oy + y), colour)


def decode_cursor(img, origin):
    """The mask, data and hot spot the game reads from a cell."""
    ox, oy = origin
    hot = (0, 0)
    mask, data = [], []
    for y in range(16):
        for x in range(16):
            r, g, b = img.getpixel((ox + x, oy + y))
            mask.append(b >= 128)
            data.append((b >= 128) != (g >= 128))
            if r >= 128:
                hot = (x, y)
    return mask, data, hot


def icon_picture(size, background=OUTSIDE):
    """The game's icon, size x size pixels, on background (outside its
    rounded corners); drawn for 32 x 32, the other sizes in proportion."""
    k = size / 32.0
    p = Pen(size, size, background)
    c = size / 2.0
    p.rrect(0.5 * k, 0.5 * k, size - 0.5 * k, size - 0.5 * k, 5 * k, fill=ICON_GROUND)
    p.polygon([(c, 1.5 * k), (size - 1.5 * k, c), (1.5 * k, c)], fill=SIDE[0]["mid"])
    p.polygon([(1.5 * k, c), (size - 1.5 * k, c), (c, size - 1.5 * k)], fill=SIDE[1]["mid"])
    icons.lantern(p, c, c, size * 0.3, (250, 246, 236), SIDE[0]["accent"])
    return p.finish()


def icon_mask(size):
    """Where the icon is opaque: its rounded square, as an 'L' image."""
    k = size / 32.0
    p = Pen(size, size, (0, 0, 0))
    p.rrect(0.5 * k, 0.5 * k, size - 0.5 * k, size - 0.5 * k, 5 * k, fill=(255, 255, 255))
    return p.finish().convert("L")


def paint_icon(img):
    x, y, w, h = ICON_CELL
    img.paste(icon_picture(w), (x, y))


def paint_icon_and_cursors(img):
    paint_icon(img)
    bx, by, bw, bh = CURSOR_BLOCK
    img.paste(Image.new("RGB", (bw, bh), CLEAR), (bx, by))
    for art, hot, origin in CURSORS:
        paint_cursor(img, art, hot, origin)
        mask, data, got = decode_cursor(img, origin)
        assert got == hot, "cursor at %s: hot spot %s, wanted %s" % (origin, got, hot)
