#!/usr/bin/env python3
"""Draws the program's cursors, icon and toolbar pictures and writes them as
.cur, .ico and .bmp files.

Run from this folder: python3 draw_artwork.py. The files it writes are kept
in the repository, so the build needs no Python.
"""
import struct

ARROW = [
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..X",
    "      XX",
]

# A 3 x 5 pixel alphabet for the word on the drag cursor.
LETTERS = {
    "D": ["XX.", "X.X", "X.X", "X.X", "XX."],
    "R": ["XX.", "X.X", "XX.", "X.X", "X.X"],
    "A": [".X.", "X.X", "XXX", "X.X", "X.X"],
    "G": [".XX", "X..", "X.X", "X.X", ".XX"],
}

SIZE = 32
# Pixel values of the cursor canvases: None is transparent, otherwise an
# index into the palette of the file.
BLACK, WHITE = 0, 15
VGA_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
RED, GREEN, BLUE = 9, 10, 12


def blank():
    return [[None] * SIZE for _ in range(SIZE)]


def draw_arrow(canvas, left, top):
    for y, row in enumerate(ARROW):
        for x, c in enumerate(row):
            if c == "X":
                canvas[top + y][left + x] = BLACK
            elif c == ".":
                canvas[top + y][left + x] = WHITE


def draw_frame(canvas, left, top, right, bottom, colour, fill=None):
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            edge = y in (top, bottom) or x in (left, right)
            if edge:
                canvas[y][x] = colour
            elif fill is not None:
                canvas[y][x] = fill


def draw_word(canvas, word, left, top):
    for i, letter in enumerate(word):
        for y, row in enumerate(LETTERS[letter]):
            for x, c in enumerate(row):
                if c == "X":
                    canvas[top + y][left + i * 4 + x] = BLACK


def drag_cursor():
    canvas = blank()
    draw_arrow(canvas, 0, 0)
    # The sign beside the arrow: a small sheet with a folded corner.
    draw_frame(canvas, 11, 9, 18, 17, BLACK, WHITE)
    for x in range(13, 17):
        canvas[12][x] = BLACK
        canvas[14][x] = BLACK
    # The framed word below.
    draw_frame(canvas, 3, 20, 21, 28, BLACK, WHITE)
    draw_word(canvas, "DRAG", 5, 22)
    return canvas


def open_cursor():
    canvas = blank()
    # Three stacked frames with white faces, the red one at the back.
    for i, colour in enumerate((RED, GREEN, BLUE)):
        left, top = 12 + i * 3, 4 + i * 6
        draw_frame(canvas, left, top, left + 9, top + 8, colour)
        draw_frame(canvas, left + 1, top + 1, left + 8, top + 7, colour, WHITE)
    draw_arrow(canvas, 0, 0)
    return canvas


def mask_rows(canvas):
    """The AND mask, bottom row first: 1 where the canvas is transparent."""
    rows = []
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (1 if canvas[y][x] is None else 0)
        rows.append(struct.pack(">I", bits))
    return b"".join(rows)


def cursor_file(canvas, bits_per_pixel, hot_x=0, hot_y=0):
    if bits_per_pixel == 1:
        palette = [(0, 0, 0), (255, 255, 255)]
        def value(p):
            return 1 if p == WHITE else 0
    else:
        palette = VGA_PALETTE
        def value(p):
            return 0 if p is None else p
    colour_rows = []
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            bits = (bits << bits_per_pixel) | value(canvas[y][x])
        colour_rows.append(bits.to_bytes(SIZE * bits_per_pixel // 8, "big"))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, bits_per_pixel, 0, 0, 0, 0, len(palette), 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    image = header + colours + b"".join(colour_rows) + mask_rows(canvas)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, len(palette) if bits_per_pixel < 8 else 0, 0, hot_x, hot_y,
                        len(image), 6 + 16)
    return directory + entry + image


def icon_pixels(size):
    """The program's icon: two overlapping landscape pictures, RGBA rows top first."""
    scale = size / 32.0
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def picture(left, top, width, height):
        l, t = int(left * scale), int(top * scale)
        w, h = max(4, int(width * scale)), max(4, int(height * scale))
        for y in range(t, t + h):
            for x in range(l, l + w):
                if y in (t, t + h - 1) or x in (l, l + w - 1):
                    colour = (40, 40, 60, 255)
                elif y - t < h * 0.6:
                    colour = (120, 180, 240, 255)
                else:
                    colour = (70, 160, 70, 255)
                pixels[y][x] = colour
        sun_x, sun_y, radius = l + w * 0.7, t + h * 0.3, max(1.0, w * 0.12)
        for y in range(t + 1, t + h - 1):
            for x in range(l + 1, l + w - 1):
                if (x - sun_x) ** 2 + (y - sun_y) ** 2 <= radius ** 2:
                    pixels[y][x] = (250, 210, 40, 255)

    picture(1, 3, 19, 17)
    picture(12, 12, 19, 17)
    return pixels


def icon_image(size):
    pixels = icon_pixels(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(struct.pack("<BBBB", b, g, r, a) for row in reversed(pixels) for (r, g, b, a) in row)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = 0
        for (_, _, _, a) in row:
            bits = (bits << 1) | (1 if a == 0 else 0)
        bits <<= stride * 8 - size
        mask += bits.to_bytes(stride, "big")
    return header + colour + bytes(mask)


def icon_file(sizes):
    images = [icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


# ---- Toolbar pictures: 24 x 24 palette bitmaps on face grey ----

BUTTON = 24
# Greys with a meaning when a button is drawn: 191 is the face grey that
# becomes the button-face colour; 223 and 127 become the highlight and the
# shadow colour, so the pictures do not use them.
FACE = (191, 191, 191)
TOOL_PALETTE = [
    (0, 0, 0), (255, 255, 255), FACE, (220, 0, 0), (0, 170, 0), (0, 0, 230), (255, 200, 0), (96, 96, 96),
]
T_BLACK, T_WHITE, T_FACE, T_RED, T_GREEN, T_BLUE, T_YELLOW, T_DARK = range(8)

# A 5 x 7 pixel alphabet for the labels of the selection and source buttons.
GLYPHS = {
    "A": [".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "l": [".XX..", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."],
    "R": ["XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"],
    "v": [".....", ".....", "X...X", "X...X", "X...X", ".X.X.", "..X.."],
    "s": [".....", ".....", ".XXXX", "X....", ".XXX.", "....X", "XXXX."],
    "C": [".XXX.", "X...X", "X....", "X....", "X....", "X...X", ".XXX."],
    "r": [".....", ".....", "X.XX.", "XX..X", "X....", "X....", "X...."],
    "S": [".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."],
    "c": [".....", ".....", ".XXX.", "X....", "X....", "X...X", ".XXX."],
}


def tool_canvas():
    return [[T_FACE] * BUTTON for _ in range(BUTTON)]


def put(canvas, x, y, value):
    if 0 <= x < BUTTON and 0 <= y < BUTTON:
        canvas[y][x] = value


def glyph_width(letter):
    return max(len(row.rstrip(".")) for row in GLYPHS[letter])


def label_picture(word):
    """The word in black with a white shadow one pixel down and right."""
    canvas = tool_canvas()
    widths = [glyph_width(letter) for letter in word]
    total = sum(widths) + len(widths) - 1
    left, top = (BUTTON - total) // 2, 8
    for colour, shift in ((T_WHITE, 1), (T_BLACK, 0)):
        x = left
        for letter, width in zip(word, widths):
            for dy, row in enumerate(GLYPHS[letter]):
                for dx, c in enumerate(row):
                    if c == "X":
                        put(canvas, x + dx + shift, top + dy + shift, colour)
            x += width + 1
    return canvas


def line(canvas, x0, y0, x1, y1, value):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        put(canvas, round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), value)


def redraw_picture():
    """A red starburst: rays of two lengths around a round centre."""
    import math
    canvas = tool_canvas()
    cx, cy = 11.5, 11.5
    for ray in range(16):
        angle = ray * math.pi / 8
        length = 10.5 if ray % 2 == 0 else 7
        line(canvas, round(cx + 2 * math.cos(angle)), round(cy + 2 * math.sin(angle)),
             round(cx + length * math.cos(angle)), round(cy + length * math.sin(angle)), T_RED)
    for y in range(BUTTON):
        for x in range(BUTTON):
            if (x - cx) ** 2 + (y - cy) ** 2 <= 3.6 ** 2:
                canvas[y][x] = T_RED
    return canvas


def delete_picture():
    """A skull and crossbones, white with black outlines."""
    canvas = tool_canvas()
    # The crossbones behind the skull, with knobbed ends.
    for (x0, y0, x1, y1) in ((3, 13, 20, 21), (20, 13, 3, 21)):
        for d in (-1, 0, 1):
            line(canvas, x0, y0 + d, x1, y1 + d, T_BLACK)
        line(canvas, x0, y0, x1, y1, T_WHITE)
    for (x, y) in ((3, 13), (20, 13), (3, 21), (20, 21)):
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                put(canvas, x + dx, y + dy, T_WHITE if (dx, dy) == (0, 0) else T_BLACK)
    # The cranium and the jaw.
    cx, cy, r = 11.5, 8.5, 6.6
    skull = set()
    for y in range(BUTTON):
        for x in range(BUTTON):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and y <= 12:
                skull.add((x, y))
    for y in range(12, 17):
        for x in range(8, 16):
            skull.add((x, y))
    for (x, y) in skull:
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            if (x + dx, y + dy) not in skull:
                put(canvas, x + dx, y + dy, T_BLACK)
    for (x, y) in skull:
        canvas[y][x] = T_WHITE
    # Eyes, nose and teeth.
    for (x0, y0) in ((7, 7), (13, 7)):
        for dy in range(3):
            for dx in range(3):
                put(canvas, x0 + dx, y0 + dy, T_BLACK)
    put(canvas, 11, 11, T_BLACK)
    put(canvas, 12, 11, T_BLACK)
    for x in (9, 11, 13):
        line(canvas, x, 14, x, 16, T_BLACK)
    return canvas


def view_picture():
    """Three stacked frames, red at the back, green and blue before it."""
    canvas = tool_canvas()
    for i, colour in enumerate((T_RED, T_GREEN, T_BLUE)):
        left, top = 2 + i * 4, 2 + i * 5
        right, bottom = left + 11, top + 9
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                edge = y in (top, top + 1, bottom - 1, bottom) or x in (left, left + 1, right - 1, right)
                canvas[y][x] = colour if edge else T_WHITE
    return canvas


def bitmap_file(canvas, palette, bits_per_pixel):
    """A Windows .bmp of the canvas (palette indices, rows top first)."""
    stride = ((BUTTON * bits_per_pixel + 31) // 32) * 4
    rows = []
    for row in reversed(canvas):
        bits = 0
        for value in row:
            bits = (bits << bits_per_pixel) | value
        data = bits.to_bytes(BUTTON * bits_per_pixel // 8, "big")
        rows.append(data + b"\0" * (stride - len(data)))
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    pixels = b"".join(rows)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, BUTTON, BUTTON, 1, bits_per_pixel, 0, len(pixels), 2835, 2835,
                       len(palette), len(palette))
    return header + info + colours + pixels


def padded_palette(colours, count):
    return colours + [(0, 0, 0)] * (count - len(colours))


def toolbar_pictures():
    """The seven button pictures by file name; Redraw's has 1 bit per pixel."""
    four_bit = padded_palette(TOOL_PALETTE, 16)
    pictures = {
        "selall.bmp": bitmap_file(label_picture("All"), four_bit, 4),
        "selrvs.bmp": bitmap_file(label_picture("Rvs"), four_bit, 4),
        "selclear.bmp": bitmap_file(label_picture("Clr"), four_bit, 4),
        "delete.bmp": bitmap_file(delete_picture(), four_bit, 4),
        "view.bmp": bitmap_file(view_picture(), four_bit, 4),
        "srcchg.bmp": bitmap_file(label_picture("Src"), four_bit, 4),
    }
    # Two colours: index 0 the face grey, 1 red.
    two = [[0 if v == T_FACE else 1 for v in row] for row in redraw_picture()]
    pictures["redraw.bmp"] = bitmap_file(two, [FACE, TOOL_PALETTE[T_RED]], 1)
    return pictures


def main():
    for name, data in toolbar_pictures().items():
        with open(name, "wb") as f:
            f.write(data)
    with open("dodrag.cur", "wb") as f:
        f.write(cursor_file(drag_cursor(), 1))
    with open("doopen.cur", "wb") as f:
        f.write(cursor_file(open_cursor(), 4))
    with open("quenby.ico", "wb") as f:
        f.write(icon_file([32, 16]))


if __name__ == "__main__":
    main()
