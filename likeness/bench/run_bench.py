#!/usr/bin/env python3
"""Benchmark of the engine on a corpus of real-sized photos (not a test).

Builds the native release build, makes a corpus of N pictures (N = 1000 and
10000 unless given) from Debian's GNOME wallpapers (package gnome-backgrounds),
cut, resized, turned and re-encoded into variants, and prints for
likeness-cli: cold search (no caches) and warm search (all cached) in pictures
per second, search-all time and peak memory; then the same corpus through
findimagedupes (package findimagedupes) and the ratios.

usage: likeness/bench/run_bench.py [N ...]
"""

import glob
import os
import random
import resource
import shutil
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.path.join(ROOT, "build", "native-release")
CLI = os.path.join(BUILD, "bin", "likeness-cli")
CORPORA = os.path.join(BUILD, "bench-corpus")
WALLPAPERS = "/usr/share/backgrounds/gnome"
PER_FOLDER = 250


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def build():
    run(["cmake", "--preset", "native-release"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", BUILD, "-j8", "--target", "likeness-cli"], stdout=subprocess.DEVNULL)


def make_bases():
    """A few 1600 x 1200 cuts of every wallpaper, as JPEG."""
    bases = os.path.join(CORPORA, "bases")
    if glob.glob(os.path.join(bases, "*.jpg")):
        return sorted(glob.glob(os.path.join(bases, "*.jpg")))
    os.makedirs(bases, exist_ok=True)
    sources = [p for p in sorted(glob.glob(os.path.join(WALLPAPERS, "*")))
               if p.endswith((".webp", ".jpg", ".png")) and os.path.getsize(p) > 10000]
    if not sources:
        sys.exit("no wallpapers in %s: apt-get install gnome-backgrounds" % WALLPAPERS)
    jobs = []
    for i, source in enumerate(sources):
        for cut, gravity in enumerate(["NorthWest", "NorthEast", "Center", "SouthWest", "SouthEast"]):
            out = os.path.join(bases, "w%02d_%d.jpg" % (i, cut))
            jobs.append(["convert", source, "-resize", "3200x3200", "-gravity", gravity, "-crop", "1600x1200+0+0",
                         "+repage", "-quality", "92", out])
    run_parallel(jobs)
    return sorted(glob.glob(os.path.join(bases, "*.jpg")))


def run_parallel(jobs, width=8):
    running = []
    for job in jobs:
        running.append(subprocess.Popen(job))
        if len(running) >= width:
            running.pop(0).wait()
    for process in running:
        process.wait()


def make_corpus(count, bases):
    folder = os.path.join(CORPORA, str(count))
    if len(glob.glob(os.path.join(folder, "*", "*.jpg"))) == count:
        return folder
    shutil.rmtree(folder, ignore_errors=True)
    random.seed(count)
    variants = [
        ["-resize", "1600x1200"], ["-resize", "1280x960"], ["-resize", "1024x768"], ["-resize", "800x600"],
        ["-rotate", "90", "-resize", "1200x1600"], ["-modulate", "110,90"], ["-crop", "1500x1125+50+40", "+repage"],
        ["-resize", "2048x1536"], ["-blur", "0x1.5"], ["-flop"], ["-colorspace", "Gray"],
    ]
    jobs = []
    for n in range(count):
        sub = os.path.join(folder, "f%03d" % (n // PER_FOLDER))
        os.makedirs(sub, exist_ok=True)
        base = bases[n % len(bases)]
        variant = variants[(n // len(bases)) % len(variants)]
        quality = str(random.choice([60, 75, 85, 95]))
        jobs.append(["convert", base] + variant + ["-quality", quality, os.path.join(sub, "p%05d.jpg" % n)])
    run_parallel(jobs)
    return folder


def measured(command):
    """As timed, in a fresh Python child so that the peak is this command's own."""
    probe = ("import resource,subprocess,sys,time;s=time.monotonic();"
             "r=subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,stderr=subprocess.DEVNULL);"
             "print(time.monotonic()-s,resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss,r.returncode)")
    out = subprocess.run([sys.executable, "-c", probe] + command, capture_output=True, text=True, check=True).stdout
    seconds, peak, code = out.split()
    return float(seconds), int(peak) / 1024.0, int(code)


def remove_caches(folder):
    for path in glob.glob(os.path.join(folder, "**", "ZR.ZRLK"), recursive=True):
        os.remove(path)


def bench(count, bases):
    folder = make_corpus(count, bases)
    source = sorted(glob.glob(os.path.join(folder, "*", "*.jpg")))[0]
    print("corpus of %d pictures in %s" % (count, folder))
    remove_caches(folder)
    search = [CLI, "search", "--subfolders", "--rotations", source, folder]
    cold, cold_peak, _ = measured(search)
    warm, warm_peak, _ = measured(search)
    groups, groups_peak, _ = measured([CLI, "groups", "--subfolders", folder])
    print("  likeness-cli cold search    %8.1f pictures/s  (%.1f s, peak %.0f MB)" % (count / cold, cold, cold_peak))
    print("  likeness-cli warm search    %8.1f pictures/s  (%.2f s, peak %.0f MB)" % (count / warm, warm, warm_peak))
    print("  likeness-cli search-all     %8.2f s  (peak %.0f MB)" % (groups, groups_peak))

    if not shutil.which("findimagedupes"):
        print("  findimagedupes not installed: apt-get install findimagedupes")
        return
    database = os.path.join(CORPORA, "findimagedupes-%d.db" % count)
    if os.path.exists(database):
        os.remove(database)
    finder = ["findimagedupes", "-q", "-R", "-f", database, folder]
    fcold, fcold_peak, _ = measured(finder)
    fwarm, fwarm_peak, _ = measured(finder)
    print("  findimagedupes cold         %8.1f pictures/s  (%.1f s, peak %.0f MB)" % (count / fcold, fcold, fcold_peak))
    print("  findimagedupes warm         %8.1f pictures/s  (%.2f s, peak %.0f MB)" % (count / fwarm, fwarm, fwarm_peak))
    print("  ratios (findimagedupes time / likeness-cli time): cold search %.2f, warm search %.2f, "
          "search-all against warm %.2f" % (fcold / cold, fwarm / warm, fwarm / groups))


def main():
    counts = [int(a) for a in sys.argv[1:]] or [1000, 10000]
    build()
    bases = make_bases()
    for count in counts:
        bench(count, bases)


if __name__ == "__main__":
    main()
