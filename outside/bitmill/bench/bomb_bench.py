#!/usr/bin/env python3
"""Time and peak memory of a search over small files that claim huge pictures (not a test).

Makes each of these in a folder of its own: a progressive JPEG declaring
16384 x 16384 (a few KB), the same with 2,000 empty scans, an interlaced RGBA
PNG of 16384 x 16384 whose data is a deflate bomb (about 1 MB), 16-bit RGBA
PNGs of 16384 x 16383 (about 2 MB, plain and interlaced) and of 8192 x 8192
(as much work as a small file may ask for), a PNG of 2^28 x 1 (782 KB), a
16-bit deflate TIFF of 16384 x 16383 (1.5 MB), a GIF whose screen is 16384 x
16384, GIFs of one 16384 x 16384 and one 8192 x 8192 frame of LZW data at its
best, a GIF of 5,000 frames of 1000 x 1000 (8.6 MB), a lossy WebP and a
JPEG of 11000 x 11000 of one colour (as large as ImageMagick's limits let it
write them), RLE8 BMPs of 16384 x 16384
(64 bytes, and in runs of 255 pixels) and a 1 GB file that is no picture; then
times `likeness-cli search` over each folder and prints its peak memory, for
the native build and, with --win32, the Windows build under Wine (beside a
search over an empty folder, the program's own share).

usage: outside/bitmill/bench/bomb_bench.py [--win32]
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
import bench_tools  # noqa: E402

ROOT = bench_tools.ROOT
WORK = os.path.join(ROOT, "build", "bomb-bench")
FIXTURES = os.path.join(ROOT, "outside", "bitmill", "tests", "fixtures")
SIDE = 16384


def progressive_jpeg(side, extra_scans=0):
    jpeg = bytearray(open(os.path.join(FIXTURES, "jpeg-progressive.jpg"), "rb").read())
    frame = jpeg.find(b"\xff\xc2")
    jpeg[frame + 5:frame + 9] = struct.pack(">HH", side, side)
    if extra_scans:
        last, end = jpeg.rfind(b"\xff\xda"), jpeg.rfind(b"\xff\xd9")
        jpeg = jpeg[:end] + jpeg[last:end] * extra_scans + b"\xff\xd9"
    return bytes(jpeg)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def interlaced_png_bomb(side):
    packer = zlib.compressobj(9)
    compressed = []
    for shift_x, shift_y, start_x, start_y in [(3, 3, 0, 0), (3, 3, 4, 0), (2, 3, 0, 4), (2, 2, 2, 0),
                                               (1, 2, 0, 2), (1, 1, 1, 0), (0, 1, 0, 1)]:
        columns = (side - start_x + (1 << shift_x) - 1) >> shift_x
        rows = (side - start_y + (1 << shift_y) - 1) >> shift_y
        row = bytes(1 + columns * 4)
        for _ in range(rows):
            compressed.append(packer.compress(row))
    compressed.append(packer.flush())
    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 1)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", b"".join(compressed)) + chunk(b"IEND", b"")


def zero_zlib(total):
    """A zlib stream of total zero bytes, made fast: one megabyte compressed
    and flushed to a byte boundary (its dictionary reset) is repeated."""
    chunk_size = 1 << 20

    def compressed(size):
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        return packer.compress(bytes(size)) + packer.flush(zlib.Z_FULL_FLUSH)

    whole, rest = divmod(total, chunk_size)
    body = compressed(chunk_size) * whole + (compressed(rest) if rest else b"")
    adler = (total % 65521) << 16 | 1  # the sum of zeros: a stays 1, b counts them
    return b"\x78\xda" + body + b"\x03\x00" + struct.pack(">I", adler)


def zero_png(width, height, color_type, depth, interlace=0):
    """A PNG whose pixels are all zero (and so its filter bytes)."""
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[color_type]

    def data_bytes(columns, rows):
        return 0 if columns == 0 or rows == 0 else rows * (1 + (columns * channels * depth + 7) // 8)

    if interlace:
        total = sum(data_bytes((width - x0 + (1 << sx) - 1) >> sx, (height - y0 + (1 << sy) - 1) >> sy)
                    for sx, sy, x0, y0 in [(3, 3, 0, 0), (3, 3, 4, 0), (2, 3, 0, 4), (2, 2, 2, 0), (1, 2, 0, 2),
                                           (1, 1, 1, 0), (0, 1, 0, 1)])
    else:
        total = data_bytes(width, height)
    header = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zero_zlib(total)) +
            chunk(b"IEND", b""))


def zero_tiff(width, height, bits, rows_per_strip):
    """An RGB TIFF of zero pixels, Deflate-compressed strip by strip."""
    strip_bytes = width * 3 * bits // 8 * rows_per_strip
    strips = (height + rows_per_strip - 1) // rows_per_strip
    last_bytes = width * 3 * bits // 8 * (height - (strips - 1) * rows_per_strip)
    full, last = zero_zlib(strip_bytes), zero_zlib(last_bytes)
    tags = 11
    ifd_at = 8
    bits_at = ifd_at + 2 + 12 * tags + 4
    offsets_at = bits_at + 6
    counts_at = offsets_at + 4 * strips
    data_at = counts_at + 4 * strips
    offsets = [data_at + i * len(full) for i in range(strips)]
    counts = [len(full)] * (strips - 1) + [len(last)]
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 3, bits_at), (259, 3, 1, 8), (262, 3, 1, 2),
               (273, 4, strips, offsets_at), (277, 3, 1, 3), (278, 4, 1, rows_per_strip),
               (279, 4, strips, counts_at), (284, 3, 1, 1), (317, 3, 1, 1)]
    ifd = struct.pack("<H", tags)
    for tag, kind, count, value in entries:
        ifd += struct.pack("<HHI", tag, kind, count) + (struct.pack("<HH", value, 0) if kind == 3 and count == 1
                                                        else struct.pack("<I", value))
    ifd += struct.pack("<I", 0)
    return (b"II*\x00" + struct.pack("<I", ifd_at) + ifd + struct.pack("<HHH", bits, bits, bits) +
            struct.pack("<%dI" % strips, *offsets) + struct.pack("<%dI" % strips, *counts) +
            full * (strips - 1) + last)


def gif_lzw(pixels, min_code_size):
    """The LZW data of a GIF image (the minimum code size byte and the
    sub-blocks) for a list of pixel indices."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    codes = []
    table = {}
    next_code, size = end + 1, min_code_size + 1
    out_bits = []
    codes.append((clear, size))
    prefix = pixels[0]
    for pixel in pixels[1:]:
        key = (prefix, pixel)
        if key in table:
            prefix = table[key]
            continue
        codes.append((prefix, size))
        if next_code < 4096:
            table[key] = next_code
            if next_code == (1 << size) and size < 12:
                size += 1
            next_code += 1
        prefix = pixel
    codes.append((prefix, size))
    codes.append((end, size))
    accumulator, count, data = 0, 0, bytearray()
    for code, width in codes:
        accumulator |= code << count
        count += width
        while count >= 8:
            data.append(accumulator & 255)
            accumulator >>= 8
            count -= 8
    if count:
        data.append(accumulator & 255)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255]) for i in range(0, len(data), 255))
    return bytes([min_code_size]) + blocks + b"\x00"


def gif_frames(side, frames):
    """A GIF of frames frames of side x side, each of one colour."""
    image = (b"!\xf9\x04\x00\x0a\x00\x00\x00" + b"," + struct.pack("<HHHH", 0, 0, side, side) + b"\x00" +
             gif_lzw([0] * (side * side), 2))
    return (b"GIF89a" + struct.pack("<HH", side, side) + b"\x81\x00\x00" + b"\x20\x40\x60\xff\xff\xff" +
            b"\x00" * 6 + image * frames + b";")


def gif_constant_lzw(pixels):
    """The LZW data (minimum code size 2) of pixels pixels of index 0, as an
    encoder writes them: each code one longer run of zeros than the last,
    the table cleared when full."""
    clear, end = 4, 5
    codes = []
    left = pixels
    size = 3
    while left:
        codes.append((clear, size))
        size, next_code, run = 3, end + 1, 1
        while left:
            take = min(run, left)
            # A run shorter than the table's longest, at the end: its own code.
            codes.append((0 if take == 1 else end + take - 1, size))
            left -= take
            if next_code == 4096:
                break
            if next_code == (1 << size) and size < 12:
                size += 1
            next_code += 1
            run += 1
    codes.append((end, size))
    accumulator, count, data = 0, 0, bytearray()
    for code, width in codes:
        accumulator |= code << count
        count += width
        while count >= 8:
            data.append(accumulator & 255)
            accumulator >>= 8
            count -= 8
    if count:
        data.append(accumulator & 255)
    return b"\x02" + b"".join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255])
                             for i in range(0, len(data), 255)) + b"\x00"


def gif_frame_bomb(side):
    """A GIF of one side x side frame of one colour: LZW at its best."""
    return (b"GIF89a" + struct.pack("<HH", side, side) + b"\x81\x00\x00" + b"\x20\x40\x60\xff\xff\xff" +
            b"\x00" * 6 + b"," + struct.pack("<HHHH", 0, 0, side, side) + b"\x00" + gif_constant_lzw(side * side) +
            b";")


def rle8_runs_bmp(side):
    """An RLE8 BMP of side x side written in runs of 255 pixels."""
    row = b"\xff\x01" * (side // 255) + (bytes([side % 255, 1]) if side % 255 else b"") + b"\x00\x00"
    pixels = row * side + b"\x00\x01"
    palette = b"\x60\x40\x20\x00\xff\xff\xff\x00"
    info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 8, 1, len(pixels), 0, 0, 2, 0)
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def made_by_imagemagick(side, extension):
    """A picture of one colour of side x side, as ImageMagick writes it."""
    path = os.path.join(WORK, "flat." + extension)
    subprocess.run(["convert", "-size", "%dx%d" % (side, side), "xc:#203040", "-quality", "50", path], check=True)
    with open(path, "rb") as made:
        data = made.read()
    os.remove(path)
    return data


def gif_screen(side):
    return (b"GIF89a" + struct.pack("<HH", side, side) + b"\x80\x00\x00" + b"\x20\x40\x60\xff\xff\xff" + b"," +
            struct.pack("<HHHH", 0, 0, 1, 1) + b"\x00" + b"\x02\x02\x44\x01\x00" + b";")


def rle8_bmp(side):
    palette = b"\x60\x40\x20\x00\xff\xff\xff\x00"
    pixels = b"\x00\x01"
    info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 8, 1, len(pixels), 0, 0, 2, 0)
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def make_bombs():
    bombs = {
        "progressive JPEG 16384^2": ("huge.jpg", lambda: progressive_jpeg(SIDE)),
        "JPEG with 2000 scans": ("scans.jpg", lambda: progressive_jpeg(SIDE, 2000)),
        "interlaced RGBA PNG bomb": ("bomb.png", lambda: interlaced_png_bomb(SIDE)),
        "16-bit RGBA PNG 16384x16383": ("rgba16.png", lambda: zero_png(SIDE, SIDE - 1, 6, 16)),
        "16-bit RGBA PNG 8192^2": ("rgba16-8k.png", lambda: zero_png(SIDE // 2, SIDE // 2, 6, 16)),
        "interlaced 16-bit RGBA PNG": ("rgba16-interlaced.png", lambda: zero_png(SIDE, SIDE - 1, 6, 16, 1)),
        "PNG 2^28 x 1": ("wide.png", lambda: zero_png(1 << 28, 1, 2, 8)),
        "16-bit deflate TIFF 16384x16383": ("rgb16.tif", lambda: zero_tiff(SIDE, SIDE - 1, 16, 16)),
        "GIF screen 16384^2": ("screen.gif", lambda: gif_screen(SIDE)),
        "GIF 5000 frames 1000^2": ("frames.gif", lambda: gif_frames(1000, 5000)),
        "GIF frame 16384^2": ("frame.gif", lambda: gif_frame_bomb(SIDE)),
        "GIF frame 8192^2": ("frame-8k.gif", lambda: gif_frame_bomb(SIDE // 2)),
        "lossy WebP 11000^2, one colour": ("flat.webp", lambda: made_by_imagemagick(11000, "webp")),
        "JPEG 11000^2, one colour": ("flat.jpg", lambda: made_by_imagemagick(11000, "jpg")),
        "RLE8 BMP 16384^2": ("rle.bmp", lambda: rle8_bmp(SIDE)),
        "RLE8 BMP 16384^2 in runs": ("runs.bmp", lambda: rle8_runs_bmp(SIDE)),
    }
    folders = {}
    for name, (file_name, make) in bombs.items():
        folder = os.path.join(WORK, file_name.replace(".", "-"))
        path = os.path.join(folder, file_name)
        if not os.path.exists(path):
            os.makedirs(folder, exist_ok=True)
            data = make()
            with open(path, "wb") as out:
                out.write(data)
        folders[name] = (folder, os.path.getsize(path))
    folder = os.path.join(WORK, "not-a-picture")
    path = os.path.join(folder, "big.jpg")
    if not os.path.exists(path):
        os.makedirs(folder, exist_ok=True)
        with open(path, "wb") as out:
            out.write(b"just some words")
            out.truncate(1 << 30)
    folders["1 GB non-picture"] = (folder, os.path.getsize(path))
    empty = os.path.join(WORK, "empty")
    os.makedirs(empty, exist_ok=True)
    folders["empty folder"] = (empty, 0)
    source = os.path.join(WORK, "source")
    os.makedirs(source, exist_ok=True)
    shutil.copy(os.path.join(FIXTURES, "bmp-24bit.bmp"), os.path.join(source, "source.bmp"))
    return folders, os.path.join(source, "source.bmp")


def bench(name, cli, wine, folders, source):
    print(name)
    for what, (folder, size) in folders.items():
        for cache in ("ZR.ZRLK",):
            if os.path.exists(os.path.join(folder, cache)):
                os.remove(os.path.join(folder, cache))
        if wine:
            to_windows = lambda p: subprocess.run(["winepath", "-w", p], capture_output=True, text=True).stdout.strip()
            command = ["wine", cli, "search", "--rate", "0", to_windows(source), to_windows(folder)]
        else:
            command = [cli, "search", "--rate", "0", source, folder]
        run = bench_tools.measured(command)
        print("  %-32s %12d bytes  %6.2f s  peak %7.1f MB  exit %d" % (what, size, run.seconds, run.peak_mb, run.code))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--win32", action="store_true")
    args = parser.parse_args()
    folders, source = make_bombs()
    bench("native (build/native-release)", bench_tools.NATIVE_CLI, False, folders, source)
    if args.win32:
        bench("win32 under Wine (build/win32)", bench_tools.WIN32_CLI, True, folders, source)


if __name__ == "__main__":
    main()
