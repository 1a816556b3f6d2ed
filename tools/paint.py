"""Drawing helpers for the picture generator: a pen that paints on a
supersampled canvas (coordinates are given in final pixels), fitted and
turned text, soft noise, and the colours of the two sides."""

import os
import random

from PIL import Image, ImageDraw, ImageFont

SS = 3  # supersampling factor of every canvas

FONT_DIRS = [
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/liberation",
]
FONT_FILES = {
    "sans": "LiberationSans-Regular.ttf",
    "bold": "LiberationSans-Bold.ttf",
    "serif": "LiberationSerif-Bold.ttf",
}

# Wardens (side 0): lamp-lit blue and silver. Tidefolk (side 1): copper
# and sail red. Both are light on the front (own pieces) and deep on the
# back (the opponent's hidden pieces), so the two never look alike.
SIDE = [
    {
        "deep": (28, 52, 112),
        "mid": (62, 100, 178),
        "light": (214, 226, 246),
        "pale": (236, 242, 252),
        "accent": (246, 200, 84),
        "ink": (20, 34, 74),
    },
    {
        "deep": (122, 38, 22),
        "mid": (186, 82, 40),
        "light": (246, 220, 186),
        "pale": (252, 238, 220),
        "accent": (40, 150, 146),
        "ink": (78, 24, 12),
    },
]

_font_cache = {}


def font_path(kind):
    name = FONT_FILES[kind]
    for d in FONT_DIRS:
        p = os.path.join(d, name)
        if os.path.exists(p):
            return p
    raise SystemExit("font %s not found (Debian package fonts-liberation2)" % name)


def font(kind, size):
    key = (kind, int(round(size)))
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(font_path(kind), max(1, key[1]))
    return _font_cache[key]


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c)


class Pen:
    """Paints on an SS-times larger RGB canvas; all coordinates and sizes
    are in pixels of the final picture."""

    def __init__(self, width, height, background=(0, 0, 0)):
        self.width = width
        self.height = height
        self.img = Image.new("RGB", (width * SS, height * SS), background)
        self.draw = ImageDraw.Draw(self.img)

    def _p(self, pts):
        return [(x * SS, y * SS) for (x, y) in pts]

    def _w(self, w):
        return max(1, int(round(w * SS)))

    def rect(self, x0, y0, x1, y1, fill=None, outline=None, width=1):
        self.draw.rectangle([x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], fill=fill,
                            outline=outline, width=self._w(width) if outline else 0)

    def rrect(self, x0, y0, x1, y1, r, fill=None, outline=None, width=1):
        self.draw.rounded_rectangle([x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], radius=r * SS,
                                    fill=fill, outline=outline,
                                    width=self._w(width) if outline else 0)

    def ellipse(self, cx, cy, rx, ry, fill=None, outline=None, width=1):
        self.draw.ellipse([(cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS, (cy + ry) * SS],
                          fill=fill, outline=outline, width=self._w(width) if outline else 0)

    def circle(self, cx, cy, r, **kw):
        self.ellipse(cx, cy, r, r, **kw)

    def line(self, pts, fill, width=1, round_ends=True):
        self.draw.line(self._p(pts), fill=fill, width=self._w(width), joint="curve")
        if round_ends and width > 2:
            for (x, y) in (pts[0], pts[-1]):
                self.circle(x, y, width / 2.0, fill=fill)

    def polygon(self, pts, fill=None, outline=None, width=1):
        self.draw.polygon(self._p(pts), fill=fill)
        if outline:
            self.line(list(pts) + [pts[0]], outline, width, round_ends=False)

    def arc(self, cx, cy, r, start, end, fill, width=1):
        self.draw.arc([(cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS], start, end,
                      fill=fill, width=self._w(width))

    def text(self, cx, cy, text, kind, size, fill, max_width=None, turn=False, outline=None):
        """Centred text at (cx, cy); squeezed sideways when wider than
        max_width; turned half round (for the player across the board)
        when turn is set."""
        f = font(kind, size * SS)
        box = self.draw.textbbox((0, 0), text, font=f, anchor="ls")
        pad = 4 * SS
        w = box[2] - box[0] + 2 * pad
        h = box[3] - box[1] + 2 * pad
        layer = Image.new("L", (w, h), 0)
        d = ImageDraw.Draw(layer)
        d.text((pad - box[0], pad - box[1]), text, font=f, fill=255, anchor="ls")
        stroke = None
        if outline:
            stroke = Image.new("L", (w, h), 0)
            ImageDraw.Draw(stroke).text((pad - box[0], pad - box[1]), text, font=f, fill=255,
                                        anchor="ls", stroke_width=max(1, SS * outline[1]),
                                        stroke_fill=255)
        if max_width is not None and w - 2 * pad > max_width * SS:
            nw = int(max_width * SS) + 2 * pad
            layer = layer.resize((nw, h), Image.LANCZOS)
            if stroke:
                stroke = stroke.resize((nw, h), Image.LANCZOS)
            w = nw
        if turn:
            layer = layer.rotate(180)
            if stroke:
                stroke = stroke.rotate(180)
        # The visual centre of capital letters sits at about a third of the
        # font size above the baseline.
        x = int(round(cx * SS - w / 2.0))
        y = int(round(cy * SS - h / 2.0))
        if stroke:
            self.img.paste(Image.new("RGB", (w, h), outline[0]), (x, y), stroke)
        self.img.paste(Image.new("RGB", (w, h), fill), (x, y), layer)

    def text_width(self, text, kind, size):
        f = font(kind, size * SS)
        box = self.draw.textbbox((0, 0), text, font=f)
        return (box[2] - box[0]) / float(SS)

    def finish(self):
        return self.img.resize((self.width, self.height), Image.LANCZOS)


def noise(width, height, cell, seed):
    """Soft random mottling as an 'L' image of the given size (values
    0-255), the same for the same seed."""
    rnd = random.Random(seed)
    sw = width // cell + 3
    sh = height // cell + 3
    small = Image.new("L", (sw, sh))
    small.putdata([rnd.randrange(256) for _ in range(sw * sh)])
    big = small.resize((sw * cell, sh * cell), Image.BICUBIC)
    return big.crop((cell, cell, cell + width, cell + height))
