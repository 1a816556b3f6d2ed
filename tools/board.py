"""The board picture (Texture1.png): the marsh of sixteen regions inside
the diamond that the game's board quad shows, the panel buttons in the
corners outside it, and the two emblems of the connection screen.

Board to picture: the game lays region i at x = column * 146 / 4,
y = row * 76 (board units) and shows the picture on a quad whose corners
are (cx + e, cy), (cx, cy + e), (cx - e, cy), (cx, cy - e) with texture
coordinates (0, .5), (.5, 0), (1, .5), (.5, 1), where cx, cy is the centre
of region 0's column and region 6's row and e = (140 * 4 + 18) / 2 + 50.
That quad is an affine map: picture x grows as board x falls and picture y
(row 0 at the top) grows as board y falls. Seen by the Tidefolk (side 1)
the picture stands upright; the Wardens (side 0) see it turned half round,
so every region name is written twice, once for each end of the table.
"""

import math

from PIL import Image, ImageChops, ImageDraw

import icons
from paint import SIDE, SS, Pen, mix, noise, shade

SIZE = 1024
REGION_W, REGION_H = 140, 70
E = (REGION_W * 4 + 18) // 2 + 50
COLUMN_STEP = (REGION_W + 6) * 0.25
ROW_STEP = REGION_H + 6

# column, row of every region; links toward higher numbers (up_a, up_b),
# side 1's one-way steps (up_c) and the neighbours in a row.
PLACES = [(6, 0), (4, 1), (8, 1), (2, 2), (6, 2), (10, 2), (0, 3), (4, 3), (8, 3), (12, 3),
          (2, 4), (6, 4), (10, 4), (4, 5), (8, 5), (6, 6)]
UP = {0: [1, 2], 1: [3, 4], 2: [4, 5], 3: [6, 7], 4: [7, 8], 5: [8, 9], 6: [10], 7: [10, 11],
      8: [11, 12], 9: [12], 10: [13], 11: [13, 14], 12: [14], 13: [15], 14: [15]}
ONE_WAY = [(4, 11), (11, 10), (12, 11)]
BESIDE = [(1, 2), (3, 4), (4, 5), (10, 11), (11, 12), (13, 14)]
TIDEFOLK_HOME, WARDEN_HOME = 0, 15
TIDEFOLK_ZONE = [1, 2, 3, 4, 5]
WARDEN_ZONE = [10, 11, 12, 13, 14]
FORDS = [6, 7, 8, 9]
CAPACITY = [4, 2, 2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 2, 4]

CX = PLACES[0][0] * COLUMN_STEP
CY = PLACES[6][1] * ROW_STEP
SCALE = SIZE / (2.0 * E)
INSET = 4  # board units of water around each island

# Cells that belong to the game outside the board: window icon, cursors
# and the two connection-screen emblems (x, y, w, h).
ICON_CELL = (992, 550, 32, 32)
CURSOR_BLOCK = (992, 582, 32, 32)
EMBLEM_SERVER = (895, 740, 129, 129)
EMBLEM_CLIENT = (12, 740, 129, 129)
RESERVED = [ICON_CELL, CURSOR_BLOCK, EMBLEM_SERVER, EMBLEM_CLIENT]

OUTSIDE = (14, 17, 24)
WATER_DEEP = (22, 58, 70)
WATER_LIGHT = (44, 96, 104)
PLANK = (156, 116, 72)
PLANK_EDGE = (82, 58, 34)
ROPE = (214, 196, 150)
CHANNEL = (238, 128, 44)
CHANNEL_LIGHT = (255, 214, 150)
LABEL = (28, 24, 18)
LABEL_HALO = (246, 238, 214)


def to_picture(bx, by):
    return ((CX + E - bx) * SCALE, (CY + E - by) * SCALE)


def region_centre(i):
    col, row = PLACES[i]
    return to_picture(col * COLUMN_STEP, row * ROW_STEP)


def region_box(i, inset=0.0):
    cx, cy = region_centre(i)
    hw = (REGION_W / 2.0 - inset) * SCALE
    hh = (REGION_H / 2.0 - inset) * SCALE
    return (cx - hw, cy - hh, cx + hw, cy + hh)


def in_diamond(x, y, margin=0.0):
    return abs(x - SIZE / 2.0) + abs(y - SIZE / 2.0) <= SIZE / 2.0 - margin


def touches_diamond(cell):
    x, y, w, h = cell
    corners = [(x, y), (x + w, y), (x, y + h), (x + w, y + h)]
    if any(in_diamond(cx, cy, -4) for (cx, cy) in corners):
        return True
    return x <= SIZE / 2.0 <= x + w and y <= SIZE / 2.0 <= y + h


def touches_reserved(cell):
    x, y, w, h = cell
    for (rx, ry, rw, rh) in RESERVED:
        if x < rx + rw and rx < x + w and y < ry + rh and ry < y + h:
            return True
    return False


# ---------------------------------------------------------------- water

def paint_water(img):
    n1 = noise(SIZE * SS, SIZE * SS, 90 * SS, 11)
    n2 = noise(SIZE * SS, SIZE * SS, 23 * SS, 12)
    mottle = ImageChops.add(n1.point(lambda v: v * 0.7), n2.point(lambda v: v * 0.3))
    deep = Image.new("RGB", img.size, WATER_DEEP)
    light = Image.new("RGB", img.size, WATER_LIGHT)
    water = Image.composite(light, deep, mottle)
    # The Wardens' end is cooler, the Tidefolk's end warmer.
    grad = Image.linear_gradient("L").resize(img.size)
    cool = Image.new("RGB", img.size, (20, 40, 84))
    warm = Image.new("RGB", img.size, (84, 58, 26))
    tone = Image.composite(warm, cool, grad)
    water = Image.blend(water, tone, 0.22)
    mask = Image.new("L", img.size, 0)
    s = SIZE * SS
    ImageDraw.Draw(mask).polygon([(s / 2, 0), (s, s / 2), (s / 2, s), (0, s / 2)], fill=255)
    img.paste(water, (0, 0), mask)


def paint_ripples(p):
    import random
    rnd = random.Random(7)
    for _ in range(260):
        x, y = rnd.uniform(0, SIZE), rnd.uniform(0, SIZE)
        if not in_diamond(x, y, 20):
            continue
        r = rnd.uniform(6, 16)
        a = rnd.uniform(200, 250)
        p.arc(x, y, r, a, a + rnd.uniform(40, 80), (88, 142, 146), width=1.2)


def paint_frame(p):
    for w, c in ((14, (54, 44, 32)), (9, (120, 96, 62)), (3, (196, 164, 108))):
        inset = 7
        pts = [(SIZE / 2.0, inset), (SIZE - inset, SIZE / 2.0), (SIZE / 2.0, SIZE - inset),
               (inset, SIZE / 2.0)]
        p.line(pts + [pts[0]], c, width=w, round_ends=False)


# ---------------------------------------------------------------- links

def edge_point(i, towards, inset):
    """Where the line from region i's centre toward a point leaves the
    island (the island is the region's rectangle shrunk by inset units)."""
    x0, y0, x1, y1 = region_box(i, inset)
    cx, cy = region_centre(i)
    tx, ty = towards
    dx, dy = tx - cx, ty - cy
    t = 1.0
    if dx:
        t = min(t, abs((x1 - cx) / dx))
    if dy:
        t = min(t, abs((y1 - cy) / dy))
    return (cx + dx * t, cy + dy * t)


def causeway(p, a, b):
    pa, pb = region_centre(a), region_centre(b)
    ea = edge_point(a, pb, INSET + 10)
    eb = edge_point(b, pa, INSET + 10)
    p.line([ea, eb], PLANK_EDGE, width=17)
    p.line([ea, eb], PLANK, width=12)
    length = math.hypot(eb[0] - ea[0], eb[1] - ea[1])
    ux, uy = (eb[0] - ea[0]) / length, (eb[1] - ea[1]) / length
    k = 4.0
    while k < length - 2:
        mx, my = ea[0] + ux * k, ea[1] + uy * k
        p.line([(mx - uy * 6, my + ux * 6), (mx + uy * 6, my - ux * 6)], PLANK_EDGE, width=1.2,
               round_ends=False)
        k += 5.0


def rope_bridge(p, a, b, offset):
    """A side path between neighbours of one row: for the few pieces and
    cards that move or attack sideways."""
    (ax, ay), (bx, _) = region_centre(a), region_centre(b)
    y = ay + offset
    xa = region_box(a, INSET)[0 if bx < ax else 2]
    xb = region_box(b, INSET)[2 if bx < ax else 0]
    sgn = 1 if xb > xa else -1
    xa -= sgn * 8
    xb += sgn * 8
    p.line([(xa, y - 4), (xb, y - 4)], ROPE, width=1.6, round_ends=False)
    p.line([(xa, y + 4), (xb, y + 4)], ROPE, width=1.6, round_ends=False)
    x = xa
    while (xb - x) * sgn > 0:
        p.line([(x, y - 4), (x, y + 4)], (150, 120, 80), width=2.2, round_ends=False)
        x += sgn * 4


def arrow(p, pts, colour, light, width):
    """A one-way channel: a dashed current with a head at its end."""
    p.line(pts, shade(colour, 0.55), width=width + 4)
    p.line(pts, colour, width=width)
    (x0, y0), (x1, y1) = pts[-2], pts[-1]
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    total = 0.0
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        seg = math.hypot(bx - ax, by - ay)
        vx, vy = (bx - ax) / seg, (by - ay) / seg
        k = 3.0
        while k < seg - 10:
            p.line([(ax + vx * k, ay + vy * k), (ax + vx * (k + 5), ay + vy * (k + 5))], light,
                   width=width * 0.35, round_ends=False)
            k += 10
        total += seg
    hx, hy = x1 + ux * width * 1.2, y1 + uy * width * 1.2
    head = [(hx, hy), (x1 - uy * width * 1.5, y1 + ux * width * 1.5),
            (x1 + uy * width * 1.5, y1 - ux * width * 1.5)]
    p.polygon(head, fill=colour, outline=shade(colour, 0.55), width=1.5)


def paint_links(p):
    for a, ups in UP.items():
        for b in ups:
            causeway(p, a, b)
    for a, b in BESIDE:
        rope_bridge(p, a, b, -9 if a >= 10 and b <= 12 else 0)


def paint_channels(p):
    # The Long Leap: from Crosswater Skerry between the two middle fords
    # to Leapfall Holt.
    x4, y4 = region_centre(4)
    _, y11 = region_centre(11)
    top4 = region_box(4, INSET)[1]
    bottom11 = region_box(11, INSET)[3]
    p.line([(x4, top4 - 3), (x4, bottom11 + 12)], (250, 232, 190), width=12)
    arrow(p, [(x4, top4 - 3), (x4, bottom11 + 12)], CHANNEL, CHANNEL_LIGHT, 7)
    # Currents along the middle row of holts toward Cordwrack Holt.
    for a, b in ((11, 10), (12, 11)):
        (ax, ay), (bx, _) = region_centre(a), region_centre(b)
        y = ay + 16
        xa = region_box(a, INSET)[0 if bx < ax else 2]
        xb = region_box(b, INSET)[2 if bx < ax else 0]
        sgn = 1 if xb > xa else -1
        arrow(p, [(xa - sgn * 10, y), (xb + sgn * 6, y)], CHANNEL, CHANNEL_LIGHT, 6)


# ---------------------------------------------------------------- islands

def island_ground(p, i, box):
    x0, y0, x1, y1 = box
    r = 14
    if i in FORDS:
        p.rrect(x0, y0, x1, y1, r, fill=(78, 108, 104), outline=(52, 66, 62), width=3)
        cy = (y0 + y1) / 2.0
        # stepping stones across the ford, at both ends of the island
        for k, fx in enumerate([0.15, 0.25, 0.75, 0.85]):
            if i == 7 and k in (0, 3):
                continue  # the guard's lantern posts stand here
            sx = x0 + (x1 - x0) * fx
            sy = cy + (6 if k % 2 else -6)
            p.ellipse(sx, sy, 9, 7, fill=(150, 150, 138), outline=(90, 90, 84), width=1.5)
        for k in range(5):
            sx = x0 + (x1 - x0) * (0.3 + 0.1 * k)
            p.ellipse(sx, y0 + 9, 7, 4, fill=(128, 130, 120))
            p.ellipse(sx + 4, y1 - 9, 7, 4, fill=(128, 130, 120))
        return
    if i == WARDEN_HOME:
        p.rrect(x0, y0, x1, y1, 6, fill=(150, 156, 166), outline=(60, 66, 80), width=3)
        bw, bh = 18, 11
        row = 0
        y = y0 + 4
        while y < y1 - 4:
            x = x0 + 4 + (bw / 2.0 if row % 2 else 0)
            while x < x1 - 4:
                p.rect(x, y, min(x + bw - 2, x1 - 4), min(y + bh - 2, y1 - 4), fill=(170, 176, 186))
                x += bw
            y += bh
            row += 1
        for x in range(int(x0) + 6, int(x1) - 10, 16):
            p.rect(x, y0 - 5, x + 9, y0 + 3, fill=(122, 128, 140))
            p.rect(x, y1 - 3, x + 9, y1 + 5, fill=(122, 128, 140))
        return
    if i == TIDEFOLK_HOME:
        p.rrect(x0, y0, x1, y1, 6, fill=(132, 92, 56), outline=(70, 46, 26), width=3)
        y = y0 + 3
        while y < y1 - 3:
            p.line([(x0 + 3, y), (x1 - 3, y)], (104, 70, 40), width=1.5, round_ends=False)
            y += 9
        for x in (x0 + 10, x1 - 10):
            for yy in (y0 + 10, y1 - 10):
                p.circle(x, yy, 5, fill=(84, 58, 34))
        return
    sand = (196, 178, 124)
    grass = (124, 146, 84)
    p.rrect(x0, y0, x1, y1, r, fill=shade(sand, 0.78))
    p.rrect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, r - 2, fill=sand)
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    p.ellipse(cx, cy, (x1 - x0) * 0.36, (y1 - y0) * 0.3, fill=mix(sand, grass, 0.45))
    p.ellipse(cx, cy, (x1 - x0) * 0.26, (y1 - y0) * 0.2, fill=mix(sand, grass, 0.7))


def reeds_around(p, box, seed):
    import random
    rnd = random.Random(seed)
    x0, y0, x1, y1 = box
    for _ in range(12):
        side = rnd.randrange(4)
        if side == 0:
            x, y = rnd.uniform(x0 + 10, x1 - 10), y0 + 2
        elif side == 1:
            x, y = rnd.uniform(x0 + 10, x1 - 10), y1 - 2
        elif side == 2:
            x, y = x0 + 2, rnd.uniform(y0 + 10, y1 - 10)
        else:
            x, y = x1 - 2, rnd.uniform(y0 + 10, y1 - 10)
        for k in range(3):
            a = math.radians(-90 + rnd.uniform(-35, 35))
            l = rnd.uniform(6, 11)
            p.line([(x + k * 2, y), (x + k * 2 + l * math.cos(a), y + l * math.sin(a))],
                   (70, 104, 56), width=1.4, round_ends=False)


def zone_border(p, i, box):
    x0, y0, x1, y1 = box
    if i in (TIDEFOLK_HOME,) or i in TIDEFOLK_ZONE:
        s = SIDE[1]
    elif i in (WARDEN_HOME,) or i in WARDEN_ZONE:
        s = SIDE[0]
    else:
        return
    home = i in (TIDEFOLK_HOME, WARDEN_HOME)
    p.rrect(x0 - 3, y0 - 3, x1 + 3, y1 + 3, 16, outline=s["deep"], width=6 if home else 4)
    p.rrect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 15, outline=s["light"] if home else s["mid"],
            width=2)
    if home:
        # banners at both ends, alike from either end of the table
        for bx in (x0 + 14, x1 - 14):
            cy = (y0 + y1) / 2.0
            p.rect(bx - 7, cy - 14, bx + 7, cy + 14, fill=s["deep"])
            p.polygon([(bx - 7, cy + 14), (bx, cy + 7), (bx + 7, cy + 14)], fill=s["deep"])
            p.circle(bx, cy - 3, 4, fill=s["accent"])


def capacity_pips(p, i, box):
    x0, y0, x1, y1 = box
    cy = (y0 + y1) / 2.0
    n = CAPACITY[i]
    for end in (x0 + 12 if i not in (0, 15) else x0 + 32, x1 - 12 if i not in (0, 15) else x1 - 32):
        if n == 4:
            spots = [(-4, -4), (4, -4), (-4, 4), (4, 4)]
        elif n == 2:
            spots = [(0, -5), (0, 5)]
        else:
            spots = [(0, 0)]
        for (dx, dy) in spots:
            p.circle(end + dx, cy + dy, 3.2, fill=(250, 246, 232), outline=(40, 36, 30), width=1.2)


def lantern_posts(p, box):
    x0, y0, x1, y1 = box
    cy = (y0 + y1) / 2.0
    for x in (x0 + (x1 - x0) * 0.15, x1 - (x1 - x0) * 0.15):
        icons.lantern(p, x, cy, 11, (40, 40, 36), SIDE[0]["accent"])


def paint_islands(p, data):
    for i in range(16):
        box = region_box(i, INSET)
        island_ground(p, i, box)
        if i not in (TIDEFOLK_HOME, WARDEN_HOME) and i not in FORDS:
            reeds_around(p, box, 100 + i)
        zone_border(p, i, box)
        capacity_pips(p, i, box)
        if i == 7:
            lantern_posts(p, box)


def paint_labels(p, data):
    for i in range(16):
        x0, y0, x1, y1 = region_box(i, INSET)
        cx = (x0 + x1) / 2.0
        name = data.regions[i].name
        width = (x1 - x0) - (60 if i in (0, 15) else 36)
        size = 16
        # Upright for the Tidefolk at the lower edge, turned for the
        # Wardens at the upper edge: each reads the name at its near side.
        # Close to the edge, so a lone piece in the middle leaves it clear.
        p.text(cx, y1 - 9, name, "bold", size, LABEL, max_width=width, outline=(LABEL_HALO, 2))
        p.text(cx, y0 + 9, name, "bold", size, LABEL, max_width=width, turn=True,
               outline=(LABEL_HALO, 2))


def paint_end_titles(p):
    """The two sides' names in the free water at each end of the board,
    each written for the player who sits at that end."""
    x, _ = region_centre(0)
    p.text(x, region_box(0, 0)[3] + 28, "TIDEFOLK", "serif", 22, SIDE[1]["light"],
           outline=(SIDE[1]["deep"], 2))
    x, _ = region_centre(15)
    p.text(x, region_box(15, 0)[1] - 28, "WARDENS", "serif", 22, SIDE[0]["light"], turn=True,
           outline=(SIDE[0]["deep"], 2))


# ---------------------------------------------------------------- buttons

def token_face(p, cell, title, sub, side):
    x, y, w, h = cell
    if side is None:
        a, b = SIDE[0], SIDE[1]
        p.rrect(x + 1, y + 1, x + w - 1, y + h - 1, 16, fill=(236, 226, 196), outline=(90, 74, 40),
                width=5)
        p.polygon([(x + 12, y + 12), (x + w * 0.5, y + 12), (x + w * 0.38, y + h - 12),
                   (x + 12, y + h - 12)], fill=a["light"])
        p.polygon([(x + w * 0.5, y + 12), (x + w - 12, y + 12), (x + w - 12, y + h - 12),
                   (x + w * 0.38, y + h - 12)], fill=b["light"])
        cx, cy = x + 44, y + h / 2.0
        p.circle(cx, cy, 30, fill=(214, 176, 84), outline=(120, 90, 30), width=3)
        p.text(cx, cy, "?", "serif", 40, (90, 60, 20))
        ink = (50, 40, 20)
    else:
        s = SIDE[side]
        p.rrect(x + 1, y + 1, x + w - 1, y + h - 1, 16, fill=s["pale"], outline=s["deep"], width=5)
        p.rrect(x + 9, y + 9, x + w - 9, y + h - 9, 11, outline=s["mid"], width=1.5)
        cx, cy = x + 44, y + h / 2.0
        p.circle(cx, cy, 31, fill=s["deep"])
        (icons.lantern if side == 0 else icons.boat)(p, cx, cy, 22, s["light"], s["accent"])
        ink = s["ink"]
    p.text(x + 150, y + h * 0.4, title, "serif", 24, ink, max_width=w - 100)
    p.text(x + 150, y + h * 0.7, sub, "bold", 14, ink, max_width=w - 100)


def square_face(p, cell, title, side, icon):
    x, y, w, h = cell
    if side is None:
        fill, frame, ink, light = (236, 228, 206), (90, 74, 40), (60, 46, 20), (214, 176, 84)
    else:
        s = SIDE[side]
        fill, frame, ink, light = s["pale"], s["deep"], s["ink"], s["accent"]
    p.rrect(x + 1, y + 1, x + w - 1, y + h - 1, 18, fill=fill, outline=frame, width=5)
    words = title.split(" ")
    cy = y + h * (0.4 if len(words) == 1 else 0.34)
    r = h * (0.26 if len(words) == 1 else 0.22)
    p.circle(x + w / 2.0, cy, r, fill=frame)
    icon(p, x + w / 2.0, cy, r * 0.7, fill, light)
    if len(words) == 1:
        p.text(x + w / 2.0, y + h * 0.82, title, "serif", h * 0.2, ink, max_width=w * 0.86)
    else:
        p.text(x + w / 2.0, y + h * 0.68, words[0], "serif", h * 0.15, ink, max_width=w * 0.86)
        p.text(x + w / 2.0, y + h * 0.84, " ".join(words[1:]), "serif", h * 0.15, ink,
               max_width=w * 0.86)


def paint_buttons(p, data):
    b = data.buttons
    token_face(p, b[0].front, b[0].name.upper(), "play the Tidefolk", 1)
    token_face(p, b[1].front, b[1].name.upper(), "play the Wardens", 0)
    token_face(p, b[2].front, "LET CHANCE", "decide who moves first", None)
    square_face(p, b[3].front, b[3].name.upper(), 0, icons.lantern)
    square_face(p, b[4].front, b[4].name.upper(), 1, icons.boat)
    square_face(p, b[5].front, b[5].name.upper(), None, icons.cycle)


def paint_emblems(p):
    """Connection screen: the client's emblem (joining a game) and the
    server's (holding the table open), on white like the screen."""
    for cell, kind in ((EMBLEM_CLIENT, "client"), (EMBLEM_SERVER, "server")):
        x, y, w, h = cell
        # White a little beyond the cell: the screen is white around it
        # and the texture's smaller copies blend in the neighbours.
        p.rect(max(0, x - 6), y - 6, min(SIZE, x + w + 6), y + h + 6, fill=(255, 255, 255))
        cx, cy, r = x + w / 2.0, y + h / 2.0, w * 0.46
        if kind == "client":
            s = SIDE[1]
            p.circle(cx, cy, r, fill=s["deep"], outline=s["light"], width=4)
            icons.boat(p, cx, cy + 6, r * 0.62, s["light"], s["accent"])
            for k in range(3):
                p.arc(cx, cy - r * 0.2, r * (0.55 + 0.13 * k), 300, 330, s["light"], width=3)
        else:
            s = SIDE[0]
            p.circle(cx, cy, r, fill=s["deep"], outline=s["light"], width=4)
            icons.lantern(p, cx, cy, r * 0.6, s["light"], s["accent"])
            for k in range(3):
                p.arc(cx, cy, r * (0.68 + 0.1 * k), 200, 340, s["accent"], width=2.5)


def paint_board_picture(data):
    p = Pen(SIZE, SIZE, OUTSIDE)
    paint_water(p.img)
    paint_ripples(p)
    paint_frame(p)
    paint_links(p)
    paint_islands(p, data)
    paint_channels(p)
    paint_labels(p, data)
    paint_end_titles(p)
    paint_buttons(p, data)
    paint_emblems(p)
    return p.finish()
