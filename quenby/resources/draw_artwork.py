#!/usr/bin/env python3
"""Draws the program's cursors and icon and writes them as .cur and .ico files.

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


def main():
    with open("dodrag.cur", "wb") as f:
        f.write(cursor_file(drag_cursor(), 1))
    with open("doopen.cur", "wb") as f:
        f.write(cursor_file(open_cursor(), 4))
    with open("quenby.ico", "wb") as f:
        f.write(icon_file([32, 16]))


if __name__ == "__main__":
    main()
