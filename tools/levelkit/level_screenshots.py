#!/usr/bin/env python3
"""level_screenshots: the start and the middle of every race level through the real window, and one contact
sheet of all the middles.

    tools/levelkit/level_screenshots.py [--levels 1-65] [-j 4] [--out docs/screenshots/levels]

Run from anywhere after a release build; it needs xvfb-run. Each level is one game process under its own
virtual X server: it loads the level, shoots the start grid during the countdown, lets the autopilot run
about half the course and shoots again (level_NN_start.png, level_NN_middle.png). The sheet
(contact_sheet.png) sets the middles side by side, labelled, so that the levels can be told apart at a
glance; it always shows every level that has a middle shot. Shots are small (640x360) to keep the committed
pictures light.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import levels_table  # noqa: E402

EXE = os.path.join(ROOT, "build", "release", "src", "app", "quorvale")
START_S = 6.0        # after "level N": loading screen and opening shot done, the countdown runs
RUN_SPEED = 8.0      # metres per second the autopilot makes good on average, to find the middle


def parse_levels(text):
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out.extend(range(int(a), int(b or a) + 1))
    return out


def existing_levels(levels):
    return [n for n in levels if os.path.exists(os.path.join(ROOT, "assets", "Maps", "%d.json" % n))]


def lengths():
    return {row[0]: row[4] for row in levels_table.rows()}


def shoot(level, length, out, width, height):
    start = os.path.join(out, "level_%02d_start.png" % level)
    middle = os.path.join(out, "level_%02d_middle.png" % level)
    # Half the course from the start line (about 50 m in front of the start area's back edge).
    run = max(6.0, (length / 2 - 50) / RUN_SPEED)
    script = ("level %d; wait %.1f; screenshot %s; wait 1.2; autoplay on; wait %.1f; screenshot %s; wait 0.2; quit"
              % (level, START_S, start, run, middle))
    with tempfile.TemporaryDirectory(prefix="qv-shots-") as data:
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", EXE, "--fixed-dt", "0.033333", "--seed", "3",
               "--width", str(width), "--height", str(height), "--data-dir", data, "--fresh-data", "--exec", script]
        res = subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True,
                             env=dict(os.environ, SDL_AUDIODRIVER="dummy"), timeout=900)
    ok = res.returncode == 0 and os.path.exists(start) and os.path.exists(middle)
    return level, ok, res.stderr[-400:] if not ok else ""


def contact_sheet(levels, out, cols=8):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.image as mpimg
    import matplotlib.pyplot as plt
    rows = (len(levels) + cols - 1) // cols
    fig, axes = plt.subplots(rows, cols, figsize=(cols * 2.4, rows * 1.55), squeeze=False)
    for ax in axes.flat:
        ax.axis("off")
    for ax, level in zip(axes.flat, levels):
        ax.imshow(mpimg.imread(os.path.join(out, "level_%02d_middle.png" % level)))
        ax.set_title("level %d" % level, fontsize=9, pad=2)
    fig.subplots_adjust(left=0.005, right=0.995, top=0.97, bottom=0.005, wspace=0.03, hspace=0.2)
    path = os.path.join(out, "contact_sheet.png")
    fig.savefig(path, dpi=80)
    plt.close(fig)
    return path


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--levels", default="1-65")
    ap.add_argument("-j", "--jobs", type=int, default=4)
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots", "levels"))
    ap.add_argument("--width", type=int, default=640)
    ap.add_argument("--height", type=int, default=360)
    ap.add_argument("--sheet-only", action="store_true", help="only remake the contact sheet from the shots")
    args = ap.parse_args(argv)
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    levels = existing_levels(parse_levels(args.levels))
    failed = []
    if not args.sheet_only:
        if not os.access(EXE, os.X_OK):
            print("level_screenshots: no executable at %s (cmake --build --preset release)" % EXE, file=sys.stderr)
            return 2
        known = lengths()
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for level, ok, err in pool.map(lambda n: shoot(n, known.get(n, 200), out, args.width, args.height),
                                           levels):
                print("level %d: %s" % (level, "ok" if ok else "FAILED " + err))
                if not ok:
                    failed.append(level)
    # The sheet shows every level that has a middle shot, not only the ones taken now.
    shown = [n for n in existing_levels(range(1, 66))
             if n not in failed and os.path.exists(os.path.join(out, "level_%02d_middle.png" % n))]
    print("wrote", os.path.relpath(contact_sheet(shown, out), ROOT))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
