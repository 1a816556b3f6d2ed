"""The objects picture (Texture2.png): piece and card faces, the two backs
of each kind, and the region cells."""

import icons
from paint import SIDE, Pen, mix, shade

SIZE = 1024
BACKGROUND = (16, 18, 24)
KEY_PIECE = 9
SPECIAL_NUMBERS = (9, 10)


def piece_side(index):
    return 0 if index < 9 else 1


def card_side(index):
    return 0 if index < 11 else 1


def paint_piece_front(p, rec):
    x, y, w, h = rec.front
    s = SIDE[piece_side(rec.index)]
    border = s["accent"] if rec.index == KEY_PIECE else s["deep"]
    p.rrect(x + 1, y + 1, x + w - 1, y + h - 1, h * 0.16, fill=s["pale"], outline=border,
            width=h * 0.06)
    # Strength: the one thing that must read even when the piece is small.
    dx, dy, dr = x + w * 0.22, y + h * 0.42, h * 0.31
    p.circle(dx, dy, dr, fill=s["deep"])
    p.circle(dx, dy, dr * 0.86, outline=s["accent"], width=h * 0.025)
    p.text(dx, dy + h * 0.02, str(rec.value), "serif", h * 0.5, (255, 255, 255))
    icon = icons.PIECE_ICONS[rec.index]
    icon(p, x + w * 0.66, y + h * 0.41, h * 0.3, s["deep"], s["accent"])
    p.text(x + w / 2.0, y + h * 0.83, rec.name, "bold", h * 0.17, s["ink"], max_width=w * 0.86)


def paint_piece_back(p, cell, side):
    """The back is seen mirrored, so it is drawn symmetric about its
    vertical middle line and carries no writing."""
    x, y, w, h = cell
    s = SIDE[side]
    p.rrect(x + 1, y + 1, x + w - 1, y + h - 1, h * 0.16, fill=s["deep"], outline=s["light"],
            width=h * 0.05)
    p.rrect(x + h * 0.12, y + h * 0.12, x + w - h * 0.12, y + h - h * 0.12, h * 0.1,
            outline=s["mid"], width=h * 0.03)
    cx, cy = x + w / 2.0, y + h / 2.0
    for sx in (-1, 1):
        for k in range(3):
            p.circle(cx + sx * w * (0.2 + 0.09 * k), cy, h * 0.05, fill=s["mid"])
    if side == 0:
        icons.lantern(p, cx, cy, h * 0.36, s["light"], s["accent"])
    else:
        icons.boat(p, cx, cy, h * 0.36, s["light"], s["accent"])


def paint_card_front(p, rec):
    x, y, w, h = rec.front
    s = SIDE[card_side(rec.index)]
    special = rec.index % 11 in SPECIAL_NUMBERS
    frame = s["accent"] if special else s["deep"]
    p.rrect(x + 1, y + 1, x + w - 1, y + h - 1, w * 0.1, fill=s["pale"], outline=frame,
            width=w * 0.06)
    top = y + h * 0.19
    if special:
        p.rect(x + w * 0.1, y + h * 0.07, x + w * 0.9, y + h * 0.3, fill=s["deep"])
        p.text(x + w / 2.0, top, "SPECIAL", "bold", h * 0.1, (255, 255, 255), max_width=w * 0.74)
    else:
        p.text(x + w / 2.0, top, "+%d" % rec.value, "serif", h * 0.26, s["deep"])
    icx, icy, ir = x + w / 2.0, y + h * 0.52, w * 0.3
    p.circle(icx, icy, ir * 1.12, fill=s["light"])
    icons.CARD_ICONS[rec.index](p, icx, icy, ir * 0.9, s["deep"], s["accent"] if card_side(rec.index) == 0 else s["mid"])
    lines = wrap_two(p, rec.name, w * 0.86, h * 0.095)
    for i, line in enumerate(lines):
        ly = y + h * (0.77 + 0.105 * i) if len(lines) == 2 else y + h * 0.84
        p.text(x + w / 2.0, ly, line, "bold", h * 0.095, s["ink"], max_width=w * 0.86)


def wrap_two(p, text, width, size):
    if p.text_width(text, "bold", size) <= width or " " not in text:
        return [text]
    words = text.split(" ")
    best = None
    for i in range(1, len(words)):
        a, b = " ".join(words[:i]), " ".join(words[i:])
        wide = max(p.text_width(a, "bold", size), p.text_width(b, "bold", size))
        if best is None or wide < best[0]:
            best = (wide, [a, b])
    return best[1]


def paint_card_back(p, cell, side):
    x, y, w, h = cell
    s = SIDE[side]
    p.rrect(x + 1, y + 1, x + w - 1, y + h - 1, w * 0.1, fill=s["deep"], outline=s["light"],
            width=w * 0.05)
    cx, cy = x + w / 2.0, y + h / 2.0
    # A lattice of diamonds, symmetric left to right.
    step = w * 0.2
    for i in range(-4, 5):
        for j in range(-6, 7):
            px, py = cx + i * step, cy + j * step * 1.0
            if (i + j) % 2:
                continue
            if abs(px - cx) > w * 0.36 or abs(py - cy) > h * 0.4:
                continue
            r = step * 0.28
            p.polygon([(px, py - r), (px + r, py), (px, py + r), (px - r, py)], fill=s["mid"])
    p.circle(cx, cy, w * 0.3, fill=s["deep"], outline=s["accent"], width=w * 0.03)
    if side == 0:
        icons.lantern(p, cx, cy, w * 0.22, s["light"], s["accent"])
    else:
        icons.boat(p, cx, cy, w * 0.22, s["light"], s["accent"])


REGION_TINT = {0: SIDE[1]["mid"], 15: SIDE[0]["mid"]}


def paint_region_cell(p, rec):
    # Regions are drawn from the board picture while the pictures are in
    # use; this cell only names the region.
    x, y, w, h = rec.front
    ground = (186, 168, 118)
    if rec.index in REGION_TINT:
        ground = mix(ground, REGION_TINT[rec.index], 0.5)
    elif 6 <= rec.index <= 9:
        ground = (120, 132, 120)
    p.rrect(x, y, x + w, y + h, h * 0.2, fill=ground, outline=shade(ground, 0.6), width=2)
    p.text(x + w / 2.0, y + h / 2.0, rec.name, "bold", h * 0.24, (30, 30, 30), max_width=w * 0.9)


def paint_objects(data):
    p = Pen(SIZE, SIZE, BACKGROUND)
    for rec in data.pieces:
        paint_piece_front(p, rec)
    for side, rec in ((0, data.pieces[0]), (1, data.pieces[9])):
        paint_piece_back(p, rec.back, side)
    for rec in data.cards:
        paint_card_front(p, rec)
    for side, rec in ((0, data.cards[0]), (1, data.cards[11])):
        paint_card_back(p, rec.back, side)
    for rec in data.regions:
        paint_region_cell(p, rec)
    return p.finish()
