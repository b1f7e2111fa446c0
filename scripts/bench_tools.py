"""What the benchmark scripts share: where the builds are, the photo originals
made from Debian's wallpapers, running commands side by side, and the time and
peak memory of one command.

A script beside a module (likeness/bench/x.py) imports it after
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
"""

import collections
import glob
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
NATIVE_RELEASE = os.path.join(ROOT, "build", "native-release")
NATIVE_CLI = os.path.join(NATIVE_RELEASE, "bin", "likeness-cli")
WIN32_CLI = os.path.join(ROOT, "build", "win32", "bin", "likeness-cli.exe")
WINE_PREFIX = os.path.join(ROOT, "build", "win32", "wineprefix")

# Photos among the wallpapers of mate-backgrounds and ukui-wallpapers.
PHOTOS = ["/usr/share/backgrounds/mate/nature/*.jpg", "/usr/share/backgrounds/mate/abstract/Elephants.jpg",
          "/usr/share/backgrounds/*.jpg", "/usr/share/backgrounds/*.png"]


def run_parallel(jobs, width, check=True):
    """Runs the commands, width of them at a time; with check, a command that
    fails ends the script."""
    running = []

    def finish(process):
        if process.wait() != 0 and check:
            sys.exit("failed: %s" % " ".join(process.args))

    for job in jobs:
        running.append(subprocess.Popen(job))
        if len(running) >= width:
            finish(running.pop(0))
    for process in running:
        finish(process)


def photo_originals(corpus):
    """Makes p00.jpg, p01.jpg, ... in corpus: each photo as a JPEG of at most
    1600 px at quality 90. Returns their paths."""
    sources = sorted(p for pattern in PHOTOS for p in glob.glob(pattern))
    if not sources:
        sys.exit("no photos: apt-get install mate-backgrounds ukui-wallpapers")
    os.makedirs(corpus, exist_ok=True)
    originals = [os.path.join(corpus, "p%02d.jpg" % i) for i in range(len(sources))]
    run_parallel([["convert", s, "-resize", "1600x1600>", "-quality", "90", o] for s, o in zip(sources, originals)],
                 width=4)
    return originals


def wine_environment():
    """The environment of the Windows build's own Wine prefix, with one server
    kept up for the whole run (stop it with `wineserver -k` in it)."""
    env = dict(os.environ, WINEPREFIX=WINE_PREFIX, WINEARCH="win32", WINEDEBUG="-all")
    subprocess.run([os.path.join(ROOT, "scripts", "wine-prefix.sh"), WINE_PREFIX], env=env, check=True)
    subprocess.run(["wineserver", "-p"], env=env)
    subprocess.run(["wine", "cmd", "/c", "exit"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return env


def windows_path(path):
    """The path of a Linux file as the Windows build under Wine names it."""
    return "Z:" + path.replace("/", "\\")


Measured = collections.namedtuple("Measured", "seconds processor peak_mb code output")


def measured(command, keep_output=False, env=None):
    """Wall seconds, processor seconds (user and system), peak memory (MB),
    exit status and, with keep_output, the standard output of a command (in
    the environment env, else this one's). It runs in a fresh Python child,
    so that the figures are its own."""
    probe = ("import resource,subprocess,sys,time;s=time.monotonic();"
             "r=subprocess.run(sys.argv[2:],stdout=subprocess.PIPE if sys.argv[1]=='1' else subprocess.DEVNULL,"
             "stderr=subprocess.DEVNULL,text=True);"
             "u=resource.getrusage(resource.RUSAGE_CHILDREN);"
             "print(time.monotonic()-s,u.ru_utime+u.ru_stime,u.ru_maxrss,r.returncode);"
             "sys.stdout.write(r.stdout or '')")
    out = subprocess.run([sys.executable, "-c", probe, "1" if keep_output else "0"] + command, capture_output=True,
                         text=True, check=True, env=env).stdout
    head, _, body = out.partition("\n")
    seconds, processor, peak, code = head.split()
    return Measured(float(seconds), float(processor), int(peak) / 1024.0, int(code), body)
