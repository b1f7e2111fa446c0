#!/usr/bin/env python3
"""Time and peak memory of a cold `likeness-cli groups --jobs 1` on one core (not a test).

Makes a photo set with the format mix of a real collection, about one file
in five not a JPEG: from Debian's photo wallpapers (mate-backgrounds,
ukui-wallpapers), JPEG originals of at most 1600 px with quality-70,
half-size and turned JPEG copies, and PNG, TIFF (LZW), GIF and WebP copies of
some of them. Then runs `likeness-cli groups` over it several times, each
after deleting the signature cache, pinned to one core, and prints the best
and median time and the peak memory of each build given, and the ratio of
their times. With --win32 the Windows build (build/win32) takes its turns
under Wine, in its own prefix, beside the native one; --baseline-win32 names
the likeness-cli.exe of an earlier Windows build to compare with.

usage: outside/bitmill/bench/cold_groups_bench.py [--runs N] [--baseline CLI] [--win32] [--baseline-win32 CLI.exe]
                                                   [CLI]
(CLI defaults to build/native-release/bin/likeness-cli)
"""

import argparse
import glob
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
import bench_tools  # noqa: E402

WORK = os.path.join(bench_tools.ROOT, "build", "cold-groups-bench")


def make_corpus():
    corpus = os.path.join(WORK, "corpus")
    if glob.glob(os.path.join(corpus, "*.jpg")):
        return corpus
    jobs = []
    for i, original in enumerate(bench_tools.photo_originals(corpus)):
        stem = original[:-4]
        jobs.append(["convert", original, "-quality", "70", stem + "-q70.jpg"])
        jobs.append(["convert", original, "-resize", "50%", "-quality", "90", stem + "-half.jpg"])
        jobs.append(["convert", original, "-rotate", "90", "-quality", "90", stem + "-turned.jpg"])
        # About one file in six another format, as in a real collection.
        if i % 5 in (0, 3):
            jobs.append(["convert", original, "png24:" + stem + ".png"])
        if i % 5 == 1:
            jobs.append(["convert", original, "-compress", "LZW", stem + ".tif"])
        if i % 5 == 2:
            jobs.append(["convert", original, stem + ".gif"])
        if i % 5 == 4:
            jobs.append(["convert", original, "-quality", "80", stem + ".webp"])
    bench_tools.run_parallel(jobs, width=4)
    return corpus


def bench(cli, corpus, wine=None):
    """One cold run (under Wine in the environment wine, if given): the cache
    is deleted first. Wall seconds, processor seconds and peak memory (MB)."""
    cache = os.path.join(corpus, "ZR.ZRLK")
    if os.path.exists(cache):
        os.remove(cache)
    folder = bench_tools.windows_path(corpus) if wine else corpus
    command = ["taskset", "-c", "2"] + (["wine"] if wine else []) + [cli, "groups", "--jobs", "1", "--rotations",
                                                                     folder]
    run = bench_tools.measured(command, env=wine)
    if run.code != 0:
        sys.exit("failed: %s" % " ".join(command))
    return run.seconds, run.processor, run.peak_mb


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--baseline")
    parser.add_argument("--win32", action="store_true")
    parser.add_argument("--baseline-win32")
    parser.add_argument("cli", nargs="?", default=bench_tools.NATIVE_CLI)
    args = parser.parse_args()
    corpus = make_corpus()
    files = [f for f in os.listdir(corpus) if f != "ZR.ZRLK"]
    kinds = {}
    for f in files:
        kinds[f.rsplit(".", 1)[-1]] = kinds.get(f.rsplit(".", 1)[-1], 0) + 1
    print("corpus: %d files (%s)" % (len(files), ", ".join("%d %s" % (n, k) for k, n in sorted(kinds.items()))))
    builds = ([("before", args.baseline)] if args.baseline else []) + [("now", args.cli)]
    if args.baseline_win32:
        builds.append(("win32 before", args.baseline_win32))
    if args.win32:
        builds.append(("win32", bench_tools.WIN32_CLI))
    wine = bench_tools.wine_environment() if args.win32 or args.baseline_win32 else None
    runs = {name: [] for name, _ in builds}
    # The builds take turns, so that a change of the machine's load falls on
    # both alike.
    for _ in range(args.runs):
        for name, cli in builds:
            runs[name].append(bench(cli, corpus, wine if name.startswith("win32") else None))
    print("  %-12s %8s %10s %12s %10s %9s" % ("build", "best s", "median s", "processor s", "files/s", "peak MB"))
    best = {}
    for name, _ in builds:
        walls = [r[0] for r in runs[name]]
        processor = min(r[1] for r in runs[name])
        best[name] = (min(walls), processor)
        print("  %-12s %8.3f %10.3f %12.3f %10.1f %9.1f" % (name, min(walls), statistics.median(walls), processor,
                                                          len(files) / min(walls), max(r[2] for r in runs[name])))
    if args.baseline:
        print("  now is %.2f times as fast as before (best wall time of %d cold runs each), %.2f by processor time"
              % (best["before"][0] / best["now"][0], args.runs, best["before"][1] / best["now"][1]))
    for name in ("win32 before", "win32"):
        if name in best:
            print("  %s under Wine takes %.2f times as long as native now (best wall time of %d cold runs each), "
                  "%.2f by processor time" % (name, best[name][0] / best["now"][0], args.runs,
                                              best[name][1] / best["now"][1]))
    if wine:
        subprocess.run(["wineserver", "-k"], env=wine)


if __name__ == "__main__":
    main()
