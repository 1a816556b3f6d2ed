"""Reads assets/drav.dat the way the game does, for the picture generator.

The generator paints every object at the texture cell that drav.dat gives
it, so the pictures and the data file can never disagree about where a face
lies. Only what the pictures need is read: names, descriptions, values,
front and back cells (as pixel rectangles) and the texts.
"""

PIECES, CARDS, REGIONS, BUTTONS = 18, 22, 16, 6
NAMED_TEXTS, STATUS_TEXTS = 21, 24
TEXTURE_SIZE = 1024


class Record:
    def __init__(self, kind, index):
        self.kind = kind
        self.index = index
        self.name = ""
        self.description = ""
        self.value = 0
        self.front = None  # (x, y, w, h) in pixels, or None
        self.back = None


class _Stream:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def getc(self):
        if self.pos >= len(self.data):
            return None
        ch = self.data[self.pos]
        self.pos += 1
        return ch

    def scan(self, literal):
        """Matches literal text; stops where the text differs (like fscanf)."""
        for ch in literal:
            if self.pos < len(self.data) and self.data[self.pos] == ch:
                self.pos += 1
            else:
                return False
        return True

    def skip_space(self):
        while self.pos < len(self.data) and self.data[self.pos] in " \t\r\n":
            self.pos += 1

    def number(self):
        self.skip_space()
        start = self.pos
        if self.pos < len(self.data) and self.data[self.pos] in "+-":
            self.pos += 1
        while self.pos < len(self.data) and self.data[self.pos].isdigit():
            self.pos += 1
        text = self.data[start:self.pos]
        if text in ("", "+", "-"):
            self.pos = start
            return None
        return int(text)


class _Grid:
    def __init__(self):
        self.x0 = self.y0 = self.dx = self.dy = self.w = self.h = 0
        self.back = None

    def cell(self, column, row):
        return (self.x0 + column * self.dx, self.y0 + row * self.dy, self.w, self.h)


def _numbers(stream, count, separators):
    """Reads count numbers separated as in the directive formats; returns
    the numbers read before the first mismatch."""
    values = []
    for i in range(count):
        n = stream.number()
        if n is None:
            return values
        values.append(n)
        if not stream.scan(separators[i]):
            return values
    stream.skip_space()
    return values


def _directive(stream, grid):
    selector = stream.getc()
    if selector == "t":
        if not stream.scan("ext:"):
            return
        v = _numbers(stream, 6, ",,,,,;")
        fields = ["x0", "y0", "dx", "dy", "w", "h"]
        for name, value in zip(fields, v):
            setattr(grid, name, value)
        if grid.x0 < 0:
            grid.x0 += TEXTURE_SIZE
        if grid.y0 < 0:
            grid.y0 += TEXTURE_SIZE
    elif selector == "b":
        if not stream.scan("ack:"):
            return
        v = _numbers(stream, 2, ",;")
        if len(v) >= 1:
            column = v[0]
            row = v[1] if len(v) > 1 else 0
            grid.back = None if column == -1 else grid.cell(column, row)
    elif selector == "T":
        if stream.scan("EXT:"):
            _numbers(stream, 1, ";")


def _record(stream, grid, rec):
    field = 0
    while True:
        ch = stream.getc()
        if ch is None:
            raise ValueError("end of file inside %s record %d" % (rec.kind, rec.index))
        if ch == "\\":
            _directive(stream, grid)
            continue
        if ch in "\r\n":
            continue
        if ch == " ":
            started = (field == 0 and rec.name) or (field == 1 and rec.description)
            if not started:
                continue
        if ch == "|":
            if field == 3:
                raise ValueError("fourth '|' in %s record %d" % (rec.kind, rec.index))
            field += 1
            if field == 3:
                column = stream.number()
                row = None
                if column is not None and stream.scan(","):
                    row = stream.number()
                rec.front = grid.cell(column or 0, row or 0)
                rec.back = grid.back
            continue
        if ch == ";":
            return
        if field == 0:
            rec.name += ch
        elif field == 1:
            rec.description += ch
        elif field == 2:
            rec.value = ord(ch) - ord("0")


def _text(stream, number):
    out = ""
    while True:
        ch = stream.getc()
        if ch is None:
            raise ValueError("end of file inside text %d" % number)
        if ch == ";":
            return out
        if ch in "\r\n":
            continue
        out += ch


class GameData:
    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read().decode("latin-1")
        stream = _Stream(data)
        grid = _Grid()
        self.pieces = [Record("piece", i) for i in range(PIECES)]
        self.cards = [Record("card", i) for i in range(CARDS)]
        self.regions = [Record("region", i) for i in range(REGIONS)]
        self.buttons = [Record("button", i) for i in range(BUTTONS)]
        for group in (self.pieces, self.cards, self.regions, self.buttons):
            for rec in group:
                _record(stream, grid, rec)
        self.named_texts = [_text(stream, i + 1) for i in range(NAMED_TEXTS)]
        self.status_texts = [_text(stream, NAMED_TEXTS + i + 1) for i in range(STATUS_TEXTS)]
