#!/usr/bin/env python3
"""Time and peak memory of a search over small files that claim huge pictures (not a test).

Makes each of these in a folder of its own: a progressive JPEG declaring
16384 x 16384 (a few KB), the same with 2,000 empty scans, an interlaced RGBA
PNG of 16384 x 16384 whose data is a deflate bomb (about 1 MB), a GIF whose
screen is 16384 x 16384, an RLE8 BMP of 16384 x 16384 (64 bytes) and a 1 GB
file that is no picture; then times `likeness-cli search` over each folder and
prints its peak memory, for the native build and, with --win32, the Windows
build under Wine (beside a search over an empty folder, the program's own
share).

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
        "GIF screen 16384^2": ("screen.gif", lambda: gif_screen(SIDE)),
        "RLE8 BMP 16384^2": ("rle.bmp", lambda: rle8_bmp(SIDE)),
    }
    folders = {}
    for name, (file_name, make) in bombs.items():
        folder = os.path.join(WORK, file_name.replace(".", "-"))
        path = os.path.join(folder, file_name)
        if not os.path.exists(path):
            os.makedirs(folder, exist_ok=True)
            with open(path, "wb") as out:
                out.write(make())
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
        print("  %-26s %12d bytes  %6.2f s  peak %7.1f MB  exit %d" % (what, size, run.seconds, run.peak_mb, run.code))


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
