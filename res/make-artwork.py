#!/usr/bin/env python3
"""Draws the viewer's artwork and writes it next to this script:
toolbar.bmp (six 17 x 17 buttons, 16 colours), about.bmp (200 x 40, 256 colours),
kavo-16.png / kavo-32.png (main icon, 16 colours) and kavo-lzs-32.png (document icon)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 standard colours; silver (7) is the toolbar's and the icons' background.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, BLUE, \
    FUCHSIA, AQUA, WHITE = range(16)


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = [[background] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, fill, outline=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                self.put(x, y, outline if edge and outline is not None else fill)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.put(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polygon(self, points, fill, outline=None):
        """Fills a convex polygon (pixel centres inside), then outlines it."""
        n = len(points)
        for y in range(self.height):
            for x in range(self.width):
                px, py = x + 0.5, y + 0.5
                sides = [(bx - ax) * (py - ay) - (by - ay) * (px - ax)
                         for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1])]
                if all(s >= 0 for s in sides) or all(s <= 0 for s in sides):
                    self.put(x, y, fill)
        if outline is not None:
            for i in range(n):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
                self.line(round(ax), round(ay), round(bx), round(by), outline)

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                self.put(left + x, top + y, other.pixels[y][x])


# Toolbar buttons, 17 x 17 each.

def open_button():
    c = Canvas(17, 17, SILVER)
    c.rect(1, 3, 5, 4, YELLOW, BLACK)                      # tab
    c.rect(1, 4, 13, 13, YELLOW, BLACK)                    # folder body
    c.polygon([(4, 7), (16, 7), (13, 13), (1, 13)], OLIVE, BLACK)  # open front flap
    return c


def render_button():
    c = Canvas(17, 17, SILVER)
    c.rect(1, 1, 15, 15, SILVER, BLACK)
    for i in (5, 10):                                      # wireframe half: a grid
        c.line(1, i, 15, i, BLACK)
        c.line(i, 1, i, 15, BLACK)
    c.polygon([(16, 1), (16, 16), (1, 16)], BLUE)          # shaded half
    c.line(15, 1, 1, 15, BLACK)
    for i in range(1, 16):
        c.put(15, i, BLACK)
        c.put(i, 15, BLACK)
    return c


def arrow_button(pointing_left):
    c = Canvas(17, 17, SILVER)
    tip, base = (3, 13) if pointing_left else (13, 3)
    c.polygon([(tip + 0.5, 8.5), (base + 0.5, 2), (base + 0.5, 15)], BLUE, NAVY)
    return c


def inertia_button():
    c = Canvas(17, 17, SILVER)
    for y in range(17):
        for x in range(17):
            dx, dy = x - 8, y - 8
            ring = 20 <= dx * dx + dy * dy <= 44
            gap = dx > 0 and dy < 0 and -dy > dx      # opening at the top, right of centre
            if ring and not gap:
                c.put(x, y, RED)
    c.polygon([(9, -0.5), (14.5, 3.5), (9, 7.5)], RED, MAROON)  # arrow head: turning clockwise
    c.rect(7, 7, 9, 9, MAROON)                              # the axis
    return c


def about_button():
    c = Canvas(17, 17, SILVER)
    for y in range(17):
        for x in range(17):
            d = (x - 8) ** 2 + (y - 8) ** 2
            if d <= 56:
                c.put(x, y, NAVY if d > 42 else BLUE)
    c.rect(7, 3, 9, 5, WHITE)                               # "i": the dot
    c.rect(7, 7, 9, 13, WHITE)                              # and the stem
    c.rect(6, 7, 6, 7, WHITE)
    c.rect(6, 13, 10, 13, WHITE)
    return c


def toolbar():
    buttons = [open_button(), render_button(), arrow_button(True), arrow_button(False),
               inertia_button(), about_button()]
    strip = Canvas(17 * len(buttons), 17, SILVER)
    for i, button in enumerate(buttons):
        strip.paste(button, 17 * i, 0)
    return strip


# Icons.

def cube(c, left, top, size):
    """An isometric cube with a lit top, filling a size x size square."""
    s = size
    cx = left + s / 2
    top_face = [(cx, top), (left + s, top + s / 4), (cx, top + s / 2), (left, top + s / 4)]
    left_face = [(left, top + s / 4), (cx, top + s / 2), (cx, top + s), (left, top + 3 * s / 4)]
    right_face = [(cx, top + s / 2), (left + s, top + s / 4), (left + s, top + 3 * s / 4),
                  (cx, top + s)]
    c.polygon(top_face, AQUA, BLACK)
    c.polygon(left_face, BLUE, BLACK)
    c.polygon(right_face, NAVY, BLACK)


def main_icon(size):
    c = Canvas(size, size, SILVER)
    cube(c, 0, 0, size - 1)
    return c


def document_icon():
    c = Canvas(32, 32, SILVER)
    c.polygon([(4, 0), (21, 0), (28, 7), (28, 31), (4, 31)], WHITE, BLACK)
    c.polygon([(21, 0), (28, 7), (21, 7)], SILVER, BLACK)
    cube(c, 8, 11, 16)
    return c


# About picture, 200 x 40, 256 colours: a blue gradient, "KAVO" and a wireframe cube.

GLYPHS = {
    'K': ["X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"],
    'A': [".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    'V': ["X...X", "X...X", "X...X", "X...X", ".X.X.", ".X.X.", "..X.."],
    'O': [".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
}


def about_picture():
    palette = [(0, 0, 0)] * 256
    for i in range(200):                                   # the gradient: one entry per column
        t = i / 199
        palette[i] = (int(16 + 16 * t), int(24 + 120 * t), int(96 + 150 * t))
    white, yellow, shadow = 250, 251, 252
    palette[white], palette[yellow], palette[shadow] = (255, 255, 255), (255, 224, 64), (8, 16, 48)

    c = Canvas(200, 40, 0)
    for y in range(40):
        for x in range(200):
            c.put(x, y, x)
    for n, letter in enumerate("KAVO"):
        for row, bits in enumerate(GLYPHS[letter]):
            for col, bit in enumerate(bits):
                if bit == 'X':
                    x0, y0 = 12 + n * 26 + col * 4, 6 + row * 4
                    c.rect(x0 + 1, y0 + 1, x0 + 4, y0 + 4, shadow)
                    c.rect(x0, y0, x0 + 3, y0 + 3, white)
    front = [(140, 12), (168, 12), (168, 36), (140, 36)]
    back = [(x + 14, y - 9) for x, y in front]
    for a, b in zip(front + back + front, front[1:] + front[:1] + back[1:] + back[:1] + back):
        c.line(a[0], a[1], b[0], b[1], yellow)
    return c, palette


# Writers.

def write_bmp(path, canvas, palette, bits):
    row_bytes = ((canvas.width * bits + 31) // 32) * 4
    rows = []
    for y in reversed(range(canvas.height)):
        row = canvas.pixels[y]
        if bits == 4:
            data = bytes((row[x] << 4) | (row[x + 1] if x + 1 < canvas.width else 0)
                         for x in range(0, canvas.width, 2))
        else:
            data = bytes(row)
        rows.append(data.ljust(row_bytes, b'\0'))
    colours = 1 << bits
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette[:colours])
    offset = 14 + 40 + len(table)
    image = b''.join(rows)
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', offset + len(image), 0, 0, offset))
        f.write(struct.pack('<IiiHHIIiiII', 40, canvas.width, canvas.height, 1, bits, 0,
                            len(image), 2835, 2835, colours, 0))
        f.write(table)
        f.write(image)


def write_png(path, canvas, palette, transparent):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + \
            struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b''
    for row in canvas.pixels:
        packed = bytes((row[x] << 4) | (row[x + 1] if x + 1 < canvas.width else 0)
                       for x in range(0, canvas.width, 2))
        raw += b'\0' + packed
    alpha = bytes(0 if i == transparent else 255 for i in range(len(palette)))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', canvas.width, canvas.height, 4, 3, 0, 0, 0)))
        f.write(chunk(b'PLTE', b''.join(bytes(c) for c in palette)))
        f.write(chunk(b'tRNS', alpha))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


if __name__ == '__main__':
    write_bmp(os.path.join(HERE, 'toolbar.bmp'), toolbar(), VGA, 4)
    picture, palette = about_picture()
    write_bmp(os.path.join(HERE, 'about.bmp'), picture, palette, 8)
    write_png(os.path.join(HERE, 'kavo-16.png'), main_icon(16), VGA, SILVER)
    write_png(os.path.join(HERE, 'kavo-32.png'), main_icon(32), VGA, SILVER)
    write_png(os.path.join(HERE, 'kavo-lzs-32.png'), document_icon(), VGA, SILVER)
