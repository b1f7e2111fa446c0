#!/usr/bin/env python3
"""How well likeness-cli groups copies of photos (figures, not a test).

Makes a set of photo families from Debian's wallpapers (gnome-backgrounds,
mate-backgrounds, ukui-wallpapers): each photo cut to 1600 x 1200 and copied
brighter, darker, with more and less contrast, with another gamma, cropped,
re-encoded, resized, turned and saved as PNG. Then prints, for `groups` and
`groups --thorough` (both with --rotations), the pairwise precision, recall
and F1 of the groups against the families, with time and peak memory. A
second set holds a left-right mirrored copy of each photo; each photo is
searched for over it and the first set at rate 70, with and without
--mirrors: how often the mirrored copy is found, and the hits of other
photos (false hits).

usage: likeness/bench/grouping_quality.py [--cli PATH]
"""

import argparse
import glob
import itertools
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import bench_tools  # noqa: E402

SETS = os.path.join(bench_tools.NATIVE_RELEASE, "bench-quality")
BACKGROUNDS = "/usr/share/backgrounds"

# Wallpapers that are photos or pictures of their own (light and dark
# versions of one design, and colour variants, would be families too; the
# transparent abstract overlays become plain white).
SOURCES = (sorted(glob.glob(os.path.join(BACKGROUNDS, "mate", "nature", "*.jpg"))) +
           [os.path.join(BACKGROUNDS, "mate", "abstract", "Elephants.jpg")] +
           [os.path.join(BACKGROUNDS, "mate", "desktop", n) for n in ("GreenTraditional.jpg", "Float-into-MATE.png")] +
           [os.path.join(BACKGROUNDS, n) for n in
            ("2004default.jpg", "calla.png", "city.png", "desert.png", "firstgeneration.jpg", "fluent-color.png",
             "focal-ubuntukylin.png", "goldfish.png", "rhythm.jpg", "rollpaper.png", "string.jpg", "the-mouse.jpg")] +
           sorted(glob.glob(os.path.join(BACKGROUNDS, "gnome", "*-l.webp"))))

COPIES = {
    "brighter": ["-modulate", "125"],
    "darker": ["-modulate", "75"],
    "contrast": ["-sigmoidal-contrast", "4,50%"],
    "flatter": ["+sigmoidal-contrast", "3,50%"],
    "gamma07": ["-gamma", "0.7"],
    "gamma14": ["-gamma", "1.4"],
    "crop90": ["-gravity", "center", "-crop", "90%x90%+0+0", "+repage"],
    "crop80": ["-gravity", "northwest", "-crop", "85%x85%+0+0", "+repage"],
    "quality50": ["-quality", "50"],
    "half": ["-resize", "50%"],
    "small": ["-resize", "400x300"],
    "turned": ["-rotate", "90"],
}


def make_set(name, mirrors):
    folder = os.path.join(SETS, name)
    sources = [s for s in SOURCES if os.path.exists(s)]
    if not sources:
        sys.exit("no wallpapers: apt-get install gnome-backgrounds mate-backgrounds ukui-wallpapers")
    marker = os.path.join(folder, ".complete")
    if os.path.exists(marker):
        return folder
    shutil.rmtree(folder, ignore_errors=True)
    bases = os.path.join(folder, "bases")
    os.makedirs(bases)
    jobs = []
    for i, source in enumerate(sources):
        jobs.append(["convert", source + "[0]", "-resize", "1600x1200^", "-gravity", "center", "-extent", "1600x1200",
                     "-quality", "92", os.path.join(bases, "p%02d.jpg" % i)])
    bench_tools.run_parallel(jobs, width=8, check=False)
    jobs = []
    for i in range(len(sources)):
        family = os.path.join(folder, "p%02d" % i)
        os.makedirs(family)
        base = os.path.join(bases, "p%02d.jpg" % i)
        shutil.copy(base, os.path.join(family, "original.jpg"))
        if mirrors:
            jobs.append(["convert", base, "-flop", "-quality", "92", os.path.join(family, "mirrored.jpg")])
            continue
        for copy, args in COPIES.items():
            quality = [] if copy == "quality50" else ["-quality", "90"]
            jobs.append(["convert", base] + args + quality + [os.path.join(family, copy + ".jpg")])
        jobs.append(["convert", base, os.path.join(family, "lossless.png")])
    bench_tools.run_parallel(jobs, width=8, check=False)
    shutil.rmtree(bases)
    open(marker, "w").close()
    return folder


def family_of(path):
    return os.path.basename(os.path.dirname(path))


def pairwise(groups, pictures):
    truth = set()
    by_family = {}
    for p in pictures:
        by_family.setdefault(family_of(p), []).append(p)
    for members in by_family.values():
        truth.update(frozenset(pair) for pair in itertools.combinations(sorted(members), 2))
    found = set()
    for group in groups:
        found.update(frozenset(pair) for pair in itertools.combinations(sorted(group), 2))
    hits = len(found & truth)
    precision = hits / len(found) if found else 1.0
    recall = hits / len(truth) if truth else 1.0
    f1 = 2 * precision * recall / (precision + recall) if precision + recall else 0.0
    return precision, recall, f1


def groups_of(output):
    groups = []
    for line in output.splitlines():
        fields = line.split("\t")
        groups.append([fields[0]] + fields[2::2])
    return groups


def grouping_figures(cli, folder):
    pictures = sorted(p for p in glob.glob(os.path.join(folder, "*", "*.*")) if p.endswith((".jpg", ".png")))
    print("grouping: %d pictures in %d families (%s)" % (len(pictures), len(set(map(family_of, pictures))),
                                                         ", ".join(["original", "lossless"] + list(COPIES))))
    subprocess.run([cli, "groups", "--subfolders", folder], stdout=subprocess.DEVNULL, check=True)  # caches
    for label, extra in [("groups", []), ("groups --thorough", ["--thorough"])]:
        for rate in (90, 85):
            run = bench_tools.measured([cli, "groups", "--subfolders", "--rotations", "--rate", str(rate)] + extra +
                                       [folder], keep_output=True)
            precision, recall, f1 = pairwise(groups_of(run.output), pictures)
            print("  %-18s --rate %d  precision %.3f  recall %.3f  F1 %.3f  (%.2f s warm, peak %.0f MB)" %
                  (label, rate, precision, recall, f1, run.seconds, run.peak_mb))


def mirror_figures(cli, folder, others):
    """Searches with each photo over its mirrored copy and all the copies of
    the first set: a hit of another photo is a false hit."""
    families = sorted(d for d in glob.glob(os.path.join(folder, "p*")) if os.path.isdir(d))
    print("mirrors: %d photos with a mirrored copy among %d other copies, search at rate 70" %
          (len(families), len(glob.glob(os.path.join(others, "*", "*.jpg")))))
    subprocess.run([cli, "groups", "--subfolders", folder], stdout=subprocess.DEVNULL, check=True)  # caches
    for label, extra in [("without --mirrors", []), ("with --mirrors", ["--mirrors"])]:
        for rotations in ([], ["--rotations"]):
            found = false_hits = 0
            for family in families:
                source = os.path.join(family, "original.jpg")
                hits = []
                for where in (folder, others):
                    out = subprocess.run([cli, "search", "--subfolders", "--next", "0", "--rate", "70"] + extra +
                                         rotations + [source, where], capture_output=True, text=True,
                                         check=True).stdout
                    hits += [line.split("\t")[1] for line in out.splitlines()]
                found += os.path.join(family, "mirrored.jpg") in hits
                false_hits += sum(1 for h in hits if family_of(h) != os.path.basename(family))
            print("  %-18s %-12s mirrored copies found %.2f  false hits %d" %
                  (label, " ".join(rotations), found / len(families), false_hits))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default=bench_tools.NATIVE_CLI)
    args = parser.parse_args()
    copies = make_set("copies", mirrors=False)
    grouping_figures(args.cli, copies)
    mirror_figures(args.cli, make_set("mirrors", mirrors=True), copies)


if __name__ == "__main__":
    main()
