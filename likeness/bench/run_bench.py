#!/usr/bin/env python3
"""Benchmark of the engine on a corpus of real-sized photos (not a test).

Builds the native release build, makes a corpus of N pictures (N = 1000 and
10000 unless given) from Debian's GNOME wallpapers (package gnome-backgrounds),
cut, resized, turned and re-encoded into variants, and prints side by side for
every size: likeness-cli search and groups, cold (no cache files; signatures
on one thread, then with --jobs on every core) and warm (everything cached),
groups --thorough, and findimagedupes (package findimagedupes) cold and warm,
held to one thread and with its default threads; time, pictures per second
and peak memory of each, then the ratios. A warm groups figure is the
grouping of pictures whose signatures are cached, never a cold one.

usage: likeness/bench/run_bench.py [N ...]
"""

import glob
import os
import random
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import bench_tools  # noqa: E402

BUILD = bench_tools.NATIVE_RELEASE
CLI = bench_tools.NATIVE_CLI
CORPORA = os.path.join(BUILD, "bench-corpus")
WALLPAPERS = "/usr/share/backgrounds/gnome"
PER_FOLDER = 250


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def build():
    run(["cmake", "--preset", "native-release"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", BUILD, "-j", str(os.cpu_count() or 1), "--target", "likeness-cli"],
        stdout=subprocess.DEVNULL)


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
    bench_tools.run_parallel(jobs, width=8, check=False)
    return sorted(glob.glob(os.path.join(bases, "*.jpg")))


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
    bench_tools.run_parallel(jobs, width=8, check=False)
    return folder


def remove_caches(folder):
    for path in glob.glob(os.path.join(folder, "**", "ZR.ZRLK"), recursive=True):
        os.remove(path)


def likeness_rows(count, folder, source, jobs):
    """(label, seconds, peak MB) of each likeness-cli figure."""
    rows = []
    search = [CLI, "search", "--subfolders", "--rotations"]
    groups = [CLI, "groups", "--subfolders"]

    def add(label, command, cold):
        if cold:
            remove_caches(folder)
        figures = bench_tools.measured(command)
        if figures.code != 0:
            label += " (failed)"
        rows.append((label, figures.seconds, figures.peak_mb))

    add("likeness-cli search cold, --jobs 1", search + ["--jobs", "1", source, folder], True)
    add("likeness-cli search warm", search + ["--jobs", "1", source, folder], False)
    add("likeness-cli groups cold, --jobs 1", groups + ["--jobs", "1", folder], True)
    add("likeness-cli groups warm", groups + [folder], False)
    add("likeness-cli groups --rotations warm", groups + ["--rotations", folder], False)
    add("likeness-cli groups --thorough warm", groups + ["--thorough", folder], False)
    add("likeness-cli groups --thorough --rotations warm", groups + ["--thorough", "--rotations", folder], False)
    add("likeness-cli search cold, --jobs %d" % jobs, search + ["--jobs", str(jobs), source, folder], True)
    add("likeness-cli groups cold, --jobs %d" % jobs, groups + ["--jobs", str(jobs), folder], True)
    add("likeness-cli groups --thorough cold, --jobs %d" % jobs,
        groups + ["--thorough", "--jobs", str(jobs), folder], True)
    return rows


def finder_rows(count, folder):
    if not shutil.which("findimagedupes"):
        return [("findimagedupes not installed: apt-get install findimagedupes", 0.0, 0.0)]
    rows = []
    for threads, label in [("1", "one thread"), (None, "default threads")]:
        database = os.path.join(CORPORA, "findimagedupes-%d.db" % count)
        if os.path.exists(database):
            os.remove(database)
        finder = ["findimagedupes", "-q", "-R", "-f", database, folder]
        if threads:
            # GraphicsMagick, which decodes for it, runs its threads by OpenMP.
            finder = ["env", "OMP_NUM_THREADS=" + threads] + finder
        for state in ("cold", "warm"):
            figures = bench_tools.measured(finder)
            rows.append(("findimagedupes %s, %s" % (state, label), figures.seconds, figures.peak_mb))
    return rows


def print_table(counts, figures):
    labels = []
    for count in counts:
        for label, _, _ in figures[count]:
            if label not in labels:
                labels.append(label)
    width = max(len(label) for label in labels)
    head = "".join("  %28s" % ("%d pictures" % c) for c in counts)
    print("%-*s%s" % (width, "", head))
    print("%-*s%s" % (width, "", "".join("  %8s %10s %8s" % ("s", "pictures/s", "peak MB") for _ in counts)))
    for label in labels:
        line = "%-*s" % (width, label)
        for count in counts:
            found = [f for f in figures[count] if f[0] == label]
            if found and found[0][1] > 0:
                _, seconds, peak = found[0]
                line += "  %8.2f %10.1f %8.0f" % (seconds, count / seconds, peak)
            else:
                line += "  %28s" % "-"
        print(line)


def print_ratios(counts, figures):
    for count in counts:
        by_label = {label: seconds for label, seconds, _ in figures[count]}

        def ratio(finder, ours):
            if finder in by_label and ours in by_label and by_label[ours] > 0:
                return "%.2f" % (by_label[finder] / by_label[ours])
            return "-"
        jobs = [label for label in by_label if label.startswith("likeness-cli groups cold, --jobs ") and
                not label.endswith(" 1")]
        print("%d pictures, findimagedupes time / likeness-cli time: cold groups (one thread each) %s, "
              "warm groups %s, cold with all threads %s" %
              (count, ratio("findimagedupes cold, one thread", "likeness-cli groups cold, --jobs 1"),
               ratio("findimagedupes warm, one thread", "likeness-cli groups warm"),
               ratio("findimagedupes cold, default threads", jobs[0]) if jobs else "-"))
        if jobs:
            print("%d pictures, cold groups --jobs 1 / %s: %s" % (
                count, jobs[0].split(", ")[1],
                "%.2f" % (by_label["likeness-cli groups cold, --jobs 1"] / by_label[jobs[0]])))
        if "likeness-cli groups warm" in by_label:
            print("%d pictures, warm groups --thorough / warm groups: %.2f" % (
                count, by_label["likeness-cli groups --thorough warm"] / by_label["likeness-cli groups warm"]))


def main():
    counts = [int(a) for a in sys.argv[1:]] or [1000, 10000]
    build()
    bases = make_bases()
    jobs = os.cpu_count() or 1
    print("%d cores, load average %.1f at the start (the machine may be shared)" % (jobs, os.getloadavg()[0]))
    figures = {}
    for count in counts:
        folder = make_corpus(count, bases)
        source = sorted(glob.glob(os.path.join(folder, "*", "*.jpg")))[0]
        print("corpus of %d pictures in %s" % (count, folder), flush=True)
        figures[count] = likeness_rows(count, folder, source, jobs) + finder_rows(count, folder)
    print()
    print_table(counts, figures)
    print()
    print_ratios(counts, figures)
    print("load average %.1f at the end" % os.getloadavg()[0])


if __name__ == "__main__":
    main()
