#!/usr/bin/env python3
"""How much a picture's signature depends on how the picture was stored (not a test).

Makes JPEG originals (at most 1600 px) from Debian's photo wallpapers
(mate-backgrounds, ukui-wallpapers), and from each with ImageMagick a lossless
PNG of the same pixels, a quality-70 re-encode, a half-size copy, a copy
turned by 90 degrees and a lossy WebP copy. Every original is then the source of a power-mode search
(`likeness-cli search --rate 0 --mode power --rotations`) over all the
pictures, and the figures are printed per kind of copy: the scores of the
copies against their original, the recall at rate 70, and the scores of
different photos against each other.

Each build given is measured on a copy of the corpus of its own (so that no
build reads another's cache): the native build (build/native-release) and,
with --win32, the Windows build under Wine, whose scores are compared file by
file with the native ones. --baseline-native and --baseline-win32 name the
likeness-cli of an earlier build to compare with.

usage: outside/bitmill/bench/signature_bench.py [--win32] [--baseline-native CLI] [--baseline-win32 CLI.exe]
"""

import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
import bench_tools  # noqa: E402

ROOT = bench_tools.ROOT
WORK = os.path.join(ROOT, "build", "signature-bench")
COPIES = {
    "lossless": ("png", []),
    "q70": ("jpg", ["-quality", "70"]),
    "half": ("jpg", ["-resize", "50%", "-quality", "90"]),
    "turned": ("jpg", ["-rotate", "90", "-quality", "90"]),
    "webp": ("webp", ["-quality", "80"]),
}


def make_corpus():
    corpus = os.path.join(WORK, "corpus")
    if glob.glob(os.path.join(corpus, "*.jpg")):
        return corpus
    jobs = []
    for original in bench_tools.photo_originals(corpus):
        stem = original[:-4]
        for kind, (extension, options) in COPIES.items():
            jobs.append(["convert", original] + options + ["%s-%s.%s" % (stem, kind, extension)])
    bench_tools.run_parallel(jobs, width=4)
    return corpus


def scores_of(cli, wine, source, folder):
    """{file name: score} of a power-mode search with every score reported."""
    command = ([] if not wine else ["wine"]) + [cli, "search", "--rate", "0", "--mode", "power", "--rotations",
                                                source, folder]
    out = subprocess.run(command, capture_output=True, text=True, check=True, env=wine).stdout
    scores = {}
    for line in out.splitlines():
        score, _, path = line.partition("\t")
        scores[path.replace("\\", "/").rsplit("/", 1)[-1]] = float(score)
    return scores


def measure(name, cli, wine):
    folder = os.path.join(WORK, "run-" + name)
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(os.path.join(WORK, "corpus"), folder)
    folder_arg = bench_tools.windows_path(folder) if wine else folder
    results = {}
    for original in sorted(glob.glob(os.path.join(folder, "p??.jpg"))):
        base = os.path.basename(original)
        source = folder_arg + ("\\" if wine else "/") + base
        results[base] = scores_of(cli, wine, source, folder_arg)
    shutil.rmtree(folder, ignore_errors=True)
    return results


def sizes_of_corpus():
    """{file name: (width, height)} of the corpus."""
    corpus = os.path.join(WORK, "corpus")
    names = sorted(n for n in os.listdir(corpus) if n.endswith((".jpg", ".png", ".webp")))
    out = subprocess.run(["identify", "-format", "%f %w %h\n"] + [os.path.join(corpus, n) for n in names],
                         capture_output=True, text=True, check=True).stdout
    sizes = {}
    for line in out.splitlines():
        name, width, height = line.split()
        sizes[name] = (int(width), int(height))
    return sizes


def ceiling_of(original, copy, turned):
    """The most the measure gives a copy of these sizes: the shape factor of
    the sizes (0.975 for the same shape at another size), lowered by the
    rotation factor for a turned copy."""
    (rw, rh), (cw, ch) = original, copy
    if turned:
        rw, rh = rh, rw
    t, u = cw * rh, ch * rw
    factor = (1.0 if cw == rw else 0.975) if t == u else max(0.8, min(t, u) / max(t, u))
    return 100.0 * factor * (0.98 if turned else 1.0)


def summary(name, results, sizes):
    print("%s" % name)
    print("  %-10s %7s %7s %7s %10s  %s" % ("copy", "min", "median", "mean", "recall@70", "lowest"))
    for kind, (extension, _) in COPIES.items():
        values = sorted((scores.get("%s-%s.%s" % (base[:-4], kind, extension), 0.0), base)
                        for base, scores in results.items())
        scores = [v for v, _ in values]
        print("  %-10s %7.2f %7.2f %7.2f %10.3f  %s" % (kind, scores[0], statistics.median(scores),
                                                         statistics.mean(scores),
                                                         sum(v >= 70 for v in scores) / len(scores),
                                                         " ".join("%s %.2f" % (b, v) for v, b in values[:3])))
        if kind in ("half", "turned"):
            shares = sorted(100 * scores.get("%s-%s.%s" % (base[:-4], kind, extension), 0.0) /
                            ceiling_of(sizes[base], sizes["%s-%s.%s" % (base[:-4], kind, extension)],
                                       kind == "turned") for base, scores in results.items())
            print("  %-10s %7.2f %7.2f   (as a share of the highest score the measure gives each copy, by its size)" %
                  ("", shares[0], statistics.median(shares)))
    different = [score for base, scores in results.items() for path, score in scores.items()
                 if not path.startswith(base[:-4])]
    different.sort()
    print("  different photos: mean %.2f, 95th percentile %.2f, 99th %.2f, highest %.2f, at 70 or more %d of %d" %
          (statistics.mean(different), different[int(len(different) * 0.95)], different[int(len(different) * 0.99)],
           different[-1], sum(v >= 70 for v in different), len(different)))


def compare(native, win32):
    """The gaps between the builds' scores of every pair both compute, and the
    pairs only one of them scores."""
    gaps = sorted(abs(scores[path] - win32[base][path]) for base, scores in native.items() for path in scores
                  if path in win32.get(base, {}))
    print("  native against win32, same pair: median gap %.3f, 99th percentile %.3f, largest %.3f, above 0.01: %d, "
          "above 0.5: %d of %d" % (statistics.median(gaps), gaps[int(len(gaps) * 0.99)], gaps[-1],
                                   sum(g > 0.01 for g in gaps), sum(g > 0.5 for g in gaps), len(gaps)))
    only_native = sum(path not in win32.get(base, {}) for base, scores in native.items() for path in scores)
    only_win32 = sum(path not in native.get(base, {}) for base, scores in win32.items() for path in scores)
    print("  pairs scored by the native build only: %d, by the win32 build only: %d" % (only_native, only_win32))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--win32", action="store_true")
    parser.add_argument("--baseline-native")
    parser.add_argument("--baseline-win32")
    args = parser.parse_args()
    make_corpus()
    sizes = sizes_of_corpus()
    print("corpus: %d originals, each with %s" % (len(glob.glob(os.path.join(WORK, "corpus", "p??.jpg"))),
                                                  ", ".join(COPIES)))
    if args.baseline_native:
        base_native = measure("baseline-native", args.baseline_native, None)
        summary("before, native", base_native, sizes)
    wine = bench_tools.wine_environment() if args.win32 or args.baseline_win32 else None
    if args.baseline_win32:
        base_win32 = measure("baseline-win32", args.baseline_win32, wine)
        summary("before, win32 under Wine", base_win32, sizes)
        if args.baseline_native:
            compare(base_native, base_win32)
    native = measure("native", bench_tools.NATIVE_CLI, None)
    summary("now, native", native, sizes)
    if args.win32:
        win32 = measure("win32", bench_tools.WIN32_CLI, wine)
        summary("now, win32 under Wine", win32, sizes)
        compare(native, win32)
    if wine:
        subprocess.run(["wineserver", "-k"], env=wine)


if __name__ == "__main__":
    main()
