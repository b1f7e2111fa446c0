#!/usr/bin/env python3
"""How well likeness-cli finds and groups copies of photos (figures, not a test).

Makes a set of photo families from Debian's wallpapers (gnome-backgrounds,
mate-backgrounds, ukui-wallpapers): each photo cut to 1600 x 1200 and copied
brighter, darker, grey, with more and less contrast, with another gamma,
cropped (10 %, 15 % and 25 %, from the centre, from a side and from a
corner), re-encoded, resized, turned, mirrored and saved as PNG. A second
set holds scenes: four different photographs of one scene (the view moved
by 5 % and 10 % as in a stereo pair or a panning video, and moved a little
with other light as in a burst of shots) and a crop of one of them.

Prints, per kind of copy, the search recall at rate 70 (each original
searched for over the whole set; a hit of another family is a false hit)
and the pair recall of groups (how often the copy shares a group with its
original), with and without each option; then the pairwise precision,
recall and F1 of the groups against the families, with time and peak
memory; then how often different photographs of one scene are joined.

usage: likeness/bench/grouping_quality.py [--cli PATH]
"""

import argparse
import glob
import itertools
import os
import shutil
import subprocess
import sys
import time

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
    "grey": ["-colorspace", "Gray"],
    "contrast": ["-sigmoidal-contrast", "4,50%"],
    "flatter": ["+sigmoidal-contrast", "3,50%"],
    "gamma07": ["-gamma", "0.7"],
    "gamma14": ["-gamma", "1.4"],
    "crop10c": ["-gravity", "center", "-crop", "90%x90%+0+0", "+repage"],
    "crop15c": ["-gravity", "center", "-crop", "85%x85%+0+0", "+repage"],
    "crop25c": ["-gravity", "center", "-crop", "75%x75%+0+0", "+repage"],
    "crop15s": ["-gravity", "west", "-crop", "85%x100%+0+0", "+repage"],
    "crop25s": ["-gravity", "south", "-crop", "100%x75%+0+0", "+repage"],
    "crop15n": ["-gravity", "northwest", "-crop", "85%x85%+0+0", "+repage"],
    "quality50": ["-quality", "50"],
    "half": ["-resize", "50%"],
    "small": ["-resize", "400x300"],
    "turned": ["-rotate", "90"],
    "mirrored": ["-flop"],
}
KINDS = ["lossless"] + list(COPIES)

# Four photographs of one scene from a view of 1760 x 1320: where each is
# taken (x, y) and the light it has; then a crop of the second.
SCENE_VIEWS = {"view-a": (0, 0, []), "view-b": (80, 0, []), "view-c": (40, 50, ["-modulate", "104"]),
               "view-d": (160, 0, [])}


def sources():
    found = [s for s in SOURCES if os.path.exists(s)]
    if not found:
        sys.exit("no wallpapers: apt-get install gnome-backgrounds mate-backgrounds ukui-wallpapers")
    return found


def fresh_set(name):
    """The folder of a set, and whether it must be made."""
    folder = os.path.join(SETS, name)
    if os.path.exists(os.path.join(folder, ".complete")):
        return folder, False
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder, True


def make_copies():
    folder, needed = fresh_set("copies-2")
    if not needed:
        return folder
    jobs = []
    for i, source in enumerate(sources()):
        family = os.path.join(folder, "p%02d" % i)
        os.makedirs(family)
        jobs.append(["convert", source + "[0]", "-resize", "1600x1200^", "-gravity", "center", "-extent", "1600x1200",
                     "-quality", "92", os.path.join(family, "original.jpg")])
    bench_tools.run_parallel(jobs, width=8, check=False)
    jobs = []
    for family in sorted(glob.glob(os.path.join(folder, "p*"))):
        base = os.path.join(family, "original.jpg")
        for copy, args in COPIES.items():
            quality = [] if copy == "quality50" else ["-quality", "90"]
            jobs.append(["convert", base] + args + quality + [os.path.join(family, copy + ".jpg")])
        jobs.append(["convert", base, os.path.join(family, "lossless.png")])
    bench_tools.run_parallel(jobs, width=8, check=False)
    open(os.path.join(folder, ".complete"), "w").close()
    return folder


def make_scenes():
    folder, needed = fresh_set("scenes")
    if not needed:
        return folder
    jobs = []
    for i, source in enumerate(sources()):
        scene = os.path.join(folder, "s%02d" % i)
        os.makedirs(scene)
        for name, (x, y, light) in SCENE_VIEWS.items():
            jobs.append(["convert", source + "[0]", "-resize", "1760x1320^", "-gravity", "center", "-extent",
                         "1760x1320", "+repage", "-gravity", "northwest", "-crop", "1600x1200+%d+%d" % (x, y),
                         "+repage"] + light + ["-quality", "92", os.path.join(scene, name + ".jpg")])
    bench_tools.run_parallel(jobs, width=8, check=False)
    jobs = []
    for scene in sorted(glob.glob(os.path.join(folder, "s*"))):
        jobs.append(["convert", os.path.join(scene, "view-b.jpg")] + COPIES["crop15c"] +
                    ["-quality", "90", os.path.join(scene, "crop-of-b.jpg")])
    bench_tools.run_parallel(jobs, width=8, check=False)
    open(os.path.join(folder, ".complete"), "w").close()
    return folder


def family_of(path):
    return os.path.basename(os.path.dirname(path))


def kind_of(path):
    return os.path.splitext(os.path.basename(path))[0]


def pictures_of(folder):
    return sorted(p for p in glob.glob(os.path.join(folder, "*", "*.*")) if p.endswith((".jpg", ".png")))


def pairs_in(groups):
    found = set()
    for group in groups:
        found.update(frozenset(pair) for pair in itertools.combinations(sorted(group), 2))
    return found


def pairwise(groups, pictures):
    truth = set()
    by_family = {}
    for p in pictures:
        by_family.setdefault(family_of(p), []).append(p)
    for members in by_family.values():
        truth.update(frozenset(pair) for pair in itertools.combinations(sorted(members), 2))
    found = pairs_in(groups)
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


def run_groups(cli, folder, options):
    run = bench_tools.measured([cli, "groups", "--subfolders"] + options + [folder], keep_output=True)
    return groups_of(run.output), run


def kind_recall(groups, pictures):
    """How often each kind of copy shares a group with its original."""
    found = pairs_in(groups)
    joined = {kind: [0, 0] for kind in KINDS}
    for p in pictures:
        kind = kind_of(p)
        if kind in joined:
            original = os.path.join(os.path.dirname(p), "original.jpg")
            joined[kind][0] += frozenset((original, p)) in found
            joined[kind][1] += 1
    return {kind: hit / count if count else 0.0 for kind, (hit, count) in joined.items()}


def search_figures(cli, folder, options, rate=70):
    """Each original searched for over the whole set: the recall of each kind
    of copy, the false hits per query and the search time per query."""
    families = sorted(d for d in glob.glob(os.path.join(folder, "p*")) if os.path.isdir(d))
    found = {kind: 0 for kind in KINDS}
    false_hits = 0
    start = time.monotonic()
    for family in families:
        out = subprocess.run([cli, "search", "--subfolders", "--next", "0", "--rate", str(rate), "--jobs", "1"] +
                             options + [os.path.join(family, "original.jpg"), folder],
                             capture_output=True, text=True, check=True).stdout
        hits = [line.split("\t")[1] for line in out.splitlines()]
        for h in hits:
            if family_of(h) != os.path.basename(family):
                false_hits += 1
            elif kind_of(h) in found:
                found[kind_of(h)] += 1
    seconds = (time.monotonic() - start) / len(families)
    return {kind: n / len(families) for kind, n in found.items()}, false_hits / len(families), seconds


def print_table(title, columns, rows):
    print(title)
    print("  %-10s" % "" + "".join("%12s" % c for c in columns))
    for kind in KINDS:
        print("  %-10s" % kind + "".join("%12.2f" % r[kind] for r in rows))


SEARCHES = [("plain", []), ("--mirrors", ["--mirrors"]), ("--crops", ["--crops"]),
            ("both", ["--mirrors", "--crops"])]
GROUPINGS = [("groups", []), ("before", ["--thorough", "--no-mirrors", "--no-crops", "--no-second-look"]),
             ("thorough", ["--thorough"]), ("-look", ["--thorough", "--no-second-look"]),
             ("-crops", ["--thorough", "--no-crops"]), ("-mirrors", ["--thorough", "--no-mirrors"])]


def copies_figures(cli, folder):
    pictures = pictures_of(folder)
    print("copies: %d pictures in %d families (%s)" % (len(pictures), len(set(map(family_of, pictures))),
                                                       ", ".join(["original"] + KINDS)))
    subprocess.run([cli, "groups", "--subfolders", folder], stdout=subprocess.DEVNULL, check=True)  # caches
    rows, notes = [], []
    for label, options in SEARCHES:
        recall, false_hits, seconds = search_figures(cli, folder, ["--rotations"] + options)
        rows.append(recall)
        notes.append("  %-10s false hits per query %.2f, %.3f s a search (warm)" % (label, false_hits, seconds))
    print_table("search --rotations --rate 70, recall per kind of copy", [label for label, _ in SEARCHES], rows)
    print("\n".join(notes))
    rows, notes = [], []
    for label, options in GROUPINGS:
        groups, run = run_groups(cli, folder, ["--rotations"] + options)
        rows.append(kind_recall(groups, pictures))
        precision, recall, f1 = pairwise(groups, pictures)
        notes.append("  %-10s %-45s precision %.3f  recall %.3f  F1 %.3f  (%.2f s warm, peak %.0f MB)" %
                     (label, " ".join(options), precision, recall, f1, run.seconds, run.peak_mb))
    print_table("groups --rotations, pair recall per kind of copy", [label for label, _ in GROUPINGS], rows)
    print("\n".join(notes))


def scene_figures(cli, folder):
    """How often different photographs of one scene are joined (each pair of
    views, and a crop of one view with the others), and the crop with its
    own view."""
    scenes = sorted(d for d in glob.glob(os.path.join(folder, "s*")) if os.path.isdir(d))
    print("scenes: %d scenes of %d photographs and a crop of one" % (len(scenes), len(SCENE_VIEWS)))
    subprocess.run([cli, "groups", "--subfolders", folder], stdout=subprocess.DEVNULL, check=True)  # caches
    for label, options in GROUPINGS:
        groups, _ = run_groups(cli, folder, ["--rotations"] + options)
        found = pairs_in(groups)
        views = crops = own = 0
        for scene in scenes:
            names = [os.path.join(scene, v + ".jpg") for v in SCENE_VIEWS]
            crop = os.path.join(scene, "crop-of-b.jpg")
            views += sum(frozenset(pair) in found for pair in itertools.combinations(names, 2))
            crops += sum(frozenset((crop, n)) in found for n in names if not n.endswith("view-b.jpg"))
            own += frozenset((crop, os.path.join(scene, "view-b.jpg"))) in found
        view_pairs = len(scenes) * len(SCENE_VIEWS) * (len(SCENE_VIEWS) - 1) // 2
        print("  %-10s photographs of one scene joined %.2f, a crop with another photograph %.2f, "
              "with its own %.2f" % (label, views / view_pairs, crops / (len(scenes) * (len(SCENE_VIEWS) - 1)),
                                     own / len(scenes)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default=bench_tools.NATIVE_CLI)
    args = parser.parse_args()
    copies_figures(args.cli, make_copies())
    scene_figures(args.cli, make_scenes())


if __name__ == "__main__":
    main()
