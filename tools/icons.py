"""Emblems of the pieces and cards, drawn from simple shapes inside a
circle of radius r around (cx, cy). ink is the main colour, acc the accent."""

import math


def _pts(cx, cy, r, rel):
    return [(cx + x * r, cy + y * r) for (x, y) in rel]


def hand(p, cx, cy, r, ink, acc):
    p.rrect(cx - 0.42 * r, cy - 0.05 * r, cx + 0.38 * r, cy + 0.8 * r, 0.25 * r, fill=ink)
    for i, (x, top) in enumerate([(-0.36, -0.55), (-0.14, -0.78), (0.08, -0.72), (0.28, -0.5)]):
        p.rrect(cx + (x - 0.08) * r, cy + top * r, cx + (x + 0.09) * r, cy + 0.2 * r, 0.09 * r,
                fill=ink)
    p.polygon(_pts(cx, cy, r, [(-0.42, 0.3), (-0.8, -0.1), (-0.7, -0.22), (-0.36, 0.05)]),
              fill=ink)
    p.arc(cx - 0.02 * r, cy + 0.42 * r, 0.2 * r, 200, 340, acc, width=0.07 * r)


def lantern(p, cx, cy, r, ink, acc):
    p.arc(cx, cy - 0.78 * r, 0.16 * r, 180, 360, ink, width=0.07 * r)
    p.polygon(_pts(cx, cy, r, [(-0.3, -0.62), (0.3, -0.62), (0.46, -0.42), (-0.46, -0.42)]),
              fill=ink)
    p.rrect(cx - 0.4 * r, cy - 0.42 * r, cx + 0.4 * r, cy + 0.55 * r, 0.08 * r, fill=ink)
    p.ellipse(cx, cy + 0.06 * r, 0.26 * r, 0.38 * r, fill=acc)
    p.ellipse(cx, cy + 0.14 * r, 0.1 * r, 0.18 * r, fill=(255, 250, 226))
    p.rect(cx - 0.5 * r, cy + 0.55 * r, cx + 0.5 * r, cy + 0.7 * r, fill=ink)


def paw(p, cx, cy, r, ink, acc):
    p.ellipse(cx, cy + 0.3 * r, 0.42 * r, 0.36 * r, fill=ink)
    for (x, y) in [(-0.56, -0.12), (-0.22, -0.5), (0.22, -0.5), (0.56, -0.12)]:
        p.ellipse(cx + x * r, cy + y * r, 0.17 * r, 0.22 * r, fill=ink)
    p.ellipse(cx, cy + 0.34 * r, 0.16 * r, 0.12 * r, fill=acc)


def boulder(p, cx, cy, r, ink, acc):
    p.polygon(_pts(cx, cy, r, [(-0.8, 0.6), (-0.66, -0.1), (-0.3, -0.56), (0.22, -0.66),
                               (0.66, -0.3), (0.82, 0.2), (0.7, 0.6)]), fill=ink)
    p.line(_pts(cx, cy, r, [(-0.1, -0.5), (0.05, -0.1), (-0.12, 0.22), (0.06, 0.58)]), acc,
           width=0.07 * r)
    p.line(_pts(cx, cy, r, [(0.05, -0.1), (0.44, 0.06)]), acc, width=0.06 * r)
    p.rect(cx - 0.9 * r, cy + 0.6 * r, cx + 0.9 * r, cy + 0.72 * r, fill=ink)


def side_arrows(p, cx, cy, r, ink, acc):
    p.line([(cx - 0.6 * r, cy), (cx + 0.6 * r, cy)], ink, width=0.16 * r)
    p.polygon(_pts(cx, cy, r, [(-0.95, 0), (-0.55, -0.34), (-0.55, 0.34)]), fill=ink)
    p.polygon(_pts(cx, cy, r, [(0.95, 0), (0.55, -0.34), (0.55, 0.34)]), fill=ink)
    p.circle(cx, cy, 0.16 * r, fill=acc)


def kite(p, cx, cy, r, ink, acc):
    body = [(0, -0.9), (0.5, -0.3), (0, 0.45), (-0.5, -0.3)]
    p.polygon(_pts(cx, cy, r, body), fill=ink)
    p.polygon(_pts(cx, cy, r, [(0, -0.9), (0.5, -0.3), (0, -0.3)]), fill=acc)
    p.polygon(_pts(cx, cy, r, [(0, 0.45), (-0.5, -0.3), (0, -0.3)]), fill=acc)
    tail = [(0, 0.45), (0.2, 0.6), (-0.05, 0.72), (0.2, 0.86), (0.05, 0.96)]
    p.line(_pts(cx, cy, r, tail), ink, width=0.06 * r)


def chevrons(p, cx, cy, r, ink, acc):
    for i, x in enumerate([-0.55, -0.1, 0.35]):
        c = acc if i == 2 else ink
        p.polygon(_pts(cx, cy, r, [(x, -0.6), (x + 0.24, -0.6), (x + 0.6, 0), (x + 0.24, 0.6),
                                   (x, 0.6), (x + 0.36, 0)]), fill=c)


def blade(p, cx, cy, r, ink, acc):
    p.polygon(_pts(cx, cy, r, [(0.78, -0.78), (0.62, -0.46), (-0.34, 0.5), (-0.5, 0.34),
                               (0.46, -0.62)]), fill=ink)
    p.line(_pts(cx, cy, r, [(-0.62, 0.22), (-0.22, 0.62)]), ink, width=0.12 * r)
    p.line(_pts(cx, cy, r, [(-0.42, 0.42), (-0.72, 0.72)]), ink, width=0.12 * r)
    star(p, cx - 0.42 * r, cy - 0.42 * r, 0.32 * r, acc, acc, points=4)


def eye(p, cx, cy, r, ink, acc, rays=True):
    if rays:
        for k in range(8):
            a = k * math.pi / 4
            p.line([(cx + 0.72 * r * math.cos(a), cy + 0.72 * r * math.sin(a)),
                    (cx + 0.95 * r * math.cos(a), cy + 0.95 * r * math.sin(a))], acc,
                   width=0.08 * r)
    top = [(-0.7, 0)] + [(x / 10.0, -0.42 * math.cos(x / 10.0 * math.pi / 1.4)) for x in range(-6, 7)] + [(0.7, 0)]
    bottom = [(x / 10.0, 0.42 * math.cos(x / 10.0 * math.pi / 1.4)) for x in range(6, -7, -1)]
    p.polygon(_pts(cx, cy, r, top + bottom), fill=ink)
    p.circle(cx, cy, 0.26 * r, fill=acc)
    p.circle(cx, cy, 0.11 * r, fill=ink)


def closed_eye(p, cx, cy, r, ink, acc):
    p.arc(cx, cy - 0.45 * r, 0.7 * r, 40, 140, ink, width=0.12 * r)
    for x in (-0.4, 0, 0.4):
        p.line([(cx + x * r, cy + 0.1 * r), (cx + x * 1.3 * r, cy + 0.42 * r)], ink,
               width=0.08 * r)
    for (x, y) in [(-0.5, -0.5), (0.1, -0.75), (0.55, -0.45)]:
        p.circle(cx + x * r, cy + y * r, 0.08 * r, fill=acc)


def star(p, cx, cy, r, ink, acc, points=8):
    pts = []
    for k in range(points * 2):
        a = -math.pi / 2 + k * math.pi / points
        rr = r if k % 2 == 0 else r * (0.42 if points > 4 else 0.3)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    p.polygon(pts, fill=ink)
    if acc != ink:
        p.circle(cx, cy, r * 0.2, fill=acc)


def shield_oar(p, cx, cy, r, ink, acc):
    p.line(_pts(cx, cy, r, [(-0.85, 0.85), (0.7, -0.7)]), ink, width=0.1 * r)
    p.ellipse(cx + 0.72 * r, cy - 0.72 * r, 0.16 * r, 0.26 * r, fill=ink)
    p.circle(cx, cy, 0.6 * r, fill=ink)
    p.circle(cx, cy, 0.46 * r, fill=acc)
    p.circle(cx, cy, 0.16 * r, fill=ink)


def eel(p, cx, cy, r, ink, acc):
    pts = [(cx + (x / 10.0) * r, cy + 0.32 * r * math.sin(x / 10.0 * 5.2)) for x in range(-8, 7)]
    p.line(pts, ink, width=0.2 * r)
    p.ellipse(cx + 0.72 * r, cy + 0.32 * r * math.sin(0.7 * 5.2) - 0.02 * r, 0.2 * r, 0.14 * r,
              fill=ink)
    p.circle(cx + 0.78 * r, cy + 0.32 * r * math.sin(0.7 * 5.2) - 0.05 * r, 0.05 * r, fill=acc)


def snare(p, cx, cy, r, ink, acc):
    p.circle(cx - 0.12 * r, cy - 0.12 * r, 0.56 * r, outline=ink, width=0.12 * r)
    p.line(_pts(cx, cy, r, [(0.28, 0.28), (0.85, 0.85)]), ink, width=0.12 * r)
    p.line(_pts(cx, cy, r, [(0.55, 0.85), (0.95, 0.85)]), ink, width=0.1 * r)
    p.circle(cx + 0.28 * r, cy + 0.28 * r, 0.13 * r, fill=acc)


def net(p, cx, cy, r, ink, acc):
    n = 5
    for i in range(n):
        t = -0.7 + 1.4 * i / (n - 1)
        h = math.sqrt(max(0.0, 0.8 ** 2 - t * t))
        p.line([(cx + t * r, cy - h * r), (cx + t * r, cy + h * r)], ink, width=0.06 * r,
               round_ends=False)
        p.line([(cx - h * r, cy + t * r), (cx + h * r, cy + t * r)], ink, width=0.06 * r,
               round_ends=False)
    p.circle(cx, cy, 0.8 * r, outline=ink, width=0.1 * r)
    for (x, y) in [(-0.35, -0.35), (0.35, 0.35), (0.35, -0.35), (-0.35, 0.35)]:
        p.circle(cx + x * r, cy + y * r, 0.08 * r, fill=acc)


def crossed_blades(p, cx, cy, r, ink, acc):
    for s in (1, -1):
        p.polygon([(cx + s * 0.8 * r, cy - 0.8 * r), (cx + s * 0.62 * r, cy - 0.5 * r),
                   (cx - s * 0.42 * r, cy + 0.56 * r), (cx - s * 0.56 * r, cy + 0.42 * r),
                   (cx + s * 0.5 * r, cy - 0.62 * r)], fill=ink)
        p.line([(cx - s * 0.66 * r, cy + 0.3 * r), (cx - s * 0.3 * r, cy + 0.66 * r)], ink,
               width=0.1 * r)
    p.circle(cx, cy, 0.14 * r, fill=acc)


def flame(p, cx, cy, r, ink, acc):
    outer = [(0, -0.95), (0.3, -0.45), (0.55, -0.05), (0.5, 0.4), (0.2, 0.72), (-0.2, 0.72),
             (-0.5, 0.4), (-0.55, 0.0), (-0.32, -0.3), (-0.15, -0.05), (-0.05, -0.5)]
    p.polygon(_pts(cx, cy, r, outer), fill=ink)
    inner = [(0.02, -0.3), (0.25, 0.05), (0.26, 0.4), (0.0, 0.6), (-0.26, 0.4), (-0.22, 0.1)]
    p.polygon(_pts(cx, cy, r, inner), fill=acc)


def raft_flame(p, cx, cy, r, ink, acc):
    for i in range(5):
        x = -0.8 + i * 0.34
        p.rrect(cx + x * r, cy + 0.35 * r, cx + (x + 0.3) * r, cy + 0.75 * r, 0.05 * r, fill=ink)
    flame(p, cx, cy - 0.15 * r, 0.55 * r, acc, (255, 236, 150))


def lens(p, cx, cy, r, ink, acc):
    for k in range(2):
        y = 0.55 + 0.22 * k
        pts = [(cx + (x / 10.0) * r, cy + y * r + 0.07 * r * math.sin(x / 10.0 * 9))
               for x in range(-9, 10)]
        p.line(pts, acc, width=0.07 * r)
    p.line(_pts(cx, cy, r, [(0.2, 0.0), (0.75, 0.45)]), ink, width=0.14 * r)
    p.circle(cx - 0.15 * r, cy - 0.3 * r, 0.5 * r, outline=ink, width=0.12 * r)
    p.circle(cx - 0.15 * r, cy - 0.3 * r, 0.38 * r, fill=acc)
    p.arc(cx - 0.15 * r, cy - 0.3 * r, 0.26 * r, 200, 260, (255, 255, 255), width=0.06 * r)


def crab(p, cx, cy, r, ink, acc):
    for s in (1, -1):
        for k in range(3):
            y = 0.05 + 0.2 * k
            p.line([(cx + s * 0.4 * r, cy + y * r), (cx + s * 0.85 * r, cy + (y + 0.25) * r)], ink,
                   width=0.07 * r)
        p.line([(cx + s * 0.3 * r, cy - 0.15 * r), (cx + s * 0.6 * r, cy - 0.5 * r)], ink,
               width=0.09 * r)
        p.circle(cx + s * 0.62 * r, cy - 0.62 * r, 0.22 * r, fill=ink)
        p.polygon([(cx + s * 0.62 * r, cy - 0.62 * r), (cx + s * 0.9 * r, cy - 0.95 * r),
                   (cx + s * 0.45 * r, cy - 0.95 * r)], fill=(0, 0, 0) if acc is None else acc)
    p.ellipse(cx, cy + 0.15 * r, 0.5 * r, 0.36 * r, fill=ink)
    p.circle(cx - 0.15 * r, cy - 0.12 * r, 0.06 * r, fill=acc)
    p.circle(cx + 0.15 * r, cy - 0.12 * r, 0.06 * r, fill=acc)


def pole(p, cx, cy, r, ink, acc):
    p.line(_pts(cx, cy, r, [(-0.6, 0.85), (0.5, -0.6)]), ink, width=0.13 * r)
    p.polygon(_pts(cx, cy, r, [(0.5, -0.6), (0.82, -0.92), (0.62, -0.48)]), fill=ink)
    p.line(_pts(cx, cy, r, [(-0.25, 0.38), (-0.05, 0.55)]), acc, width=0.16 * r)


def shield(p, cx, cy, r, ink, acc):
    outline = [(-0.62, -0.72), (0.62, -0.72), (0.62, -0.05), (0.35, 0.5), (0, 0.85), (-0.35, 0.5),
               (-0.62, -0.05)]
    p.polygon(_pts(cx, cy, r, outline), fill=ink)
    inner = [(-0.46, -0.58), (0.46, -0.58), (0.46, -0.08), (0.25, 0.38), (0, 0.66), (-0.25, 0.38),
             (-0.46, -0.08)]
    p.polygon(_pts(cx, cy, r, inner), fill=acc)
    p.line(_pts(cx, cy, r, [(0, -0.58), (0, 0.66)]), ink, width=0.1 * r, round_ends=False)


def sun(p, cx, cy, r, ink, acc):
    for k in range(12):
        a = k * math.pi / 6
        p.line([(cx + 0.5 * r * math.cos(a), cy + 0.5 * r * math.sin(a)),
                (cx + 0.92 * r * math.cos(a), cy + 0.92 * r * math.sin(a))], ink, width=0.1 * r)
    p.circle(cx, cy, 0.42 * r, fill=ink)
    p.circle(cx, cy, 0.3 * r, fill=acc)


def cycle(p, cx, cy, r, ink, acc):
    p.arc(cx, cy, 0.62 * r, 200, 500, ink, width=0.16 * r)
    a = math.radians(140)
    tx, ty = cx + 0.62 * r * math.cos(a), cy + 0.62 * r * math.sin(a)
    p.polygon([(tx - 0.3 * r, ty - 0.05 * r), (tx + 0.25 * r, ty - 0.1 * r),
               (tx - 0.05 * r, ty + 0.36 * r)], fill=ink)
    p.circle(cx, cy, 0.18 * r, fill=acc)


def horn(p, cx, cy, r, ink, acc):
    pts = []
    for k in range(13):
        t = k / 12.0
        x = -0.75 + 1.4 * t
        y = 0.35 - 0.5 * math.sin(t * math.pi * 0.9)
        pts.append((x, y))
    upper = [(x, y - 0.06 - 0.32 * ((x + 0.75) / 1.4) ** 2) for (x, y) in pts]
    lower = [(x, y + 0.06 + 0.32 * ((x + 0.75) / 1.4) ** 2) for (x, y) in reversed(pts)]
    p.polygon(_pts(cx, cy, r, upper + lower), fill=ink)
    p.ellipse(cx + 0.66 * r, cy + 0.02 * r, 0.12 * r, 0.36 * r, fill=acc)
    for k in range(3):
        p.arc(cx + 0.7 * r, cy, (0.3 + 0.14 * k) * r, -40, 40, acc, width=0.05 * r)


def oar(p, cx, cy, r, ink, acc):
    p.line(_pts(cx, cy, r, [(-0.7, -0.75), (0.3, 0.25)]), ink, width=0.12 * r)
    p.polygon(_pts(cx, cy, r, [(0.2, 0.2), (0.55, 0.3), (0.9, 0.75), (0.75, 0.9), (0.3, 0.55)]),
              fill=ink)
    p.line(_pts(cx, cy, r, [(-0.76, -0.5), (-0.46, -0.8)]), acc, width=0.12 * r)


def wave(p, cx, cy, r, ink, acc, big=False):
    h = 0.5 if big else 0.35
    pts = [(-0.9, 0.7), (-0.9, 0.2)]
    for k in range(19):
        t = k / 18.0
        x = -0.9 + 1.8 * t
        y = 0.2 - h * math.sin(t * math.pi) - 0.12 * math.sin(t * math.pi * 4)
        pts.append((x, y))
    pts += [(0.9, 0.7)]
    p.polygon(_pts(cx, cy, r, pts), fill=ink)
    p.arc(cx + 0.1 * r, cy - (0.05 + h * 0.4) * r, 0.34 * r, 180, 330, acc, width=0.1 * r)
    for k in range(2):
        y = 0.42 + 0.16 * k
        p.line([(cx - 0.7 * r, cy + y * r), (cx + 0.7 * r, cy + y * r)], acc, width=0.05 * r)


def reeds(p, cx, cy, r, ink, acc):
    for i, x in enumerate([-0.55, -0.25, 0.05, 0.35, 0.6]):
        top = -0.75 + 0.15 * (i % 2)
        p.line([(cx + x * r, cy + 0.8 * r), (cx + (x + 0.08) * r, cy + top * r)], ink,
               width=0.07 * r)
        p.ellipse(cx + (x + 0.08) * r, cy + (top + 0.18) * r, 0.07 * r, 0.18 * r, fill=acc)


def blaze(p, cx, cy, r, ink, acc):
    reeds(p, cx, cy + 0.15 * r, 0.8 * r, ink, ink)
    flame(p, cx, cy - 0.1 * r, 0.6 * r, acc, (255, 230, 140))


def back_arrow(p, cx, cy, r, ink, acc):
    p.line([(cx, cy - 0.7 * r), (cx, cy + 0.25 * r)], ink, width=0.2 * r)
    p.polygon(_pts(cx, cy, r, [(0, 0.85), (-0.45, 0.25), (0.45, 0.25)]), fill=ink)
    for s in (-1, 1):
        p.arc(cx + s * 0.55 * r, cy - 0.1 * r, 0.25 * r, 60, 300 if s < 0 else 420, acc,
              width=0.06 * r)


def wind(p, cx, cy, r, ink, acc):
    for k, (y, length) in enumerate([(-0.45, 1.2), (0.0, 1.5), (0.45, 1.0)]):
        x0 = -0.8
        x1 = x0 + length
        c = acc if k == 1 else ink
        p.line([(cx + x0 * r, cy + y * r), (cx + (x1 - 0.2) * r, cy + y * r)], c, width=0.1 * r)
        p.arc(cx + (x1 - 0.2) * r, cy + (y - 0.17) * r, 0.17 * r, -90, 90, c, width=0.1 * r)


def return_tide(p, cx, cy, r, ink, acc):
    wave(p, cx, cy + 0.25 * r, 0.75 * r, ink, acc)
    p.arc(cx, cy - 0.15 * r, 0.55 * r, 190, 350, acc, width=0.12 * r)
    a = math.radians(190)
    tx, ty = cx + 0.55 * r * math.cos(a), cy - 0.15 * r + 0.55 * r * math.sin(a)
    p.polygon([(tx - 0.22 * r, ty - 0.05 * r), (tx + 0.2 * r, ty - 0.02 * r),
               (tx - 0.02 * r, ty + 0.3 * r)], fill=acc)


def boat(p, cx, cy, r, ink, acc):
    """Symmetric sail boat: the Tidefolk's sign on their backs."""
    hull = [(-0.85, 0.35)] + [(x / 10.0, 0.35 + 0.35 * math.cos(x / 10.0 * math.pi / 1.7))
                              for x in range(-8, 9)] + [(0.85, 0.35)]
    p.polygon(_pts(cx, cy, r, hull), fill=ink)
    p.line([(cx, cy + 0.35 * r), (cx, cy - 0.9 * r)], ink, width=0.08 * r)
    p.polygon(_pts(cx, cy, r, [(-0.08, -0.82), (-0.08, 0.22), (-0.7, 0.22)]), fill=acc)
    p.polygon(_pts(cx, cy, r, [(0.08, -0.82), (0.08, 0.22), (0.7, 0.22)]), fill=acc)


PIECE_ICONS = [hand, lantern, paw, boulder, side_arrows, kite, chevrons, blade, eye,
               star, shield_oar, eel, snare, net, crossed_blades, raft_flame, lens, crab]

CARD_ICONS = [pole, lantern, chevrons, shield, hand, flame, side_arrows, sun, cycle, eye, horn,
              oar, net, wave, reeds, lambda *a: wave(*a, big=True), blaze, back_arrow, closed_eye,
              cycle, wind, return_tide]
