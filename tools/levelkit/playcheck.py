#!/usr/bin/env python3
"""playcheck: plays race levels headless and says where the computer runners are left when a level fails.

    python3 tools/levelkit/playcheck.py [--assets DIR] build/<dir>/src/app/quorvale [LEVEL ...]

The game reads the resources of this work tree (assets/ here, or --assets DIR, or $QV_ASSETS), so a game
binary built elsewhere plays the levels as generated here.

For each level (default: every level made from a recipe) it runs the round twice with --seed 1: with the
player standing still (passes when the tenth computer runner qualifies within the 7-minute clock) and with
the autopilot on (passes when the player qualifies). On a failure it names the course pieces on which the
runners who did not get through are standing or fell, most first. CTest runs the same rounds as the scripts
tests/scenarios/race_level_*.qvs; this tool is for finding the piece to fix.
"""
import collections
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import coursekit  # noqa: E402

POS = re.compile(r"^\s+(\S+) \[(Ai|Default)\] .* pos \(([-\d.]+), ([-\d.]+), ([-\d.]+)\)")


def pieces_of(level):
    """(z entrance, z exit, instance name) of every piece of a recipe level, front to back."""
    with open(os.path.join(coursekit.RECIPES, "%d.json" % level), encoding="utf-8") as f:
        recipe = json.load(f)
    out, z = [], coursekit.START_BACK_Z
    for i, entry in enumerate(recipe["pieces"]):
        params = entry[1] if len(entry) > 1 else {}
        root, length = coursekit.make_piece(entry[0], params)[:2]
        out.append((z, z - length, "%02d_%s" % (i, root["name"])))
        z -= length
    return out


def piece_at(pieces, z):
    for z0, z1, name in pieces:
        if z1 <= z <= z0:
            return name
    return "beyond the course" if z < pieces[-1][1] else "behind the start"


def play(exe, level, autoplay, assets):
    """Plays the round; returns the last round fields and the bodies of the last look before the map was
    cleared (every 5 s of game time: the round's end clears the map, so the last look with runners in it
    shows where the ones who did not get through were)."""
    steps = "; ".join(["wait 5; dump-physics; round"] * 84)
    script = "level %d; wait 6; autoplay %s; %s; quit" % (level, "on" if autoplay else "off", steps)
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([exe, "--headless", "--fixed-dt", "0.016666", "--seed", "1", "--data-dir", data,
                              "--fresh-data", "--assets", assets, "--exec", script], cwd=ROOT, capture_output=True,
                             text=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"), timeout=900)
    fields, bodies, look = {}, [], []
    for line in run.stdout.splitlines():
        m = POS.match(line)
        if m:
            look.append(m.groups())
        elif line.startswith("LevelCurrent: "):
            if look:
                bodies = look
            look = []
        if re.match(r"^[A-Za-z]+: ", line):
            k, v = line.split(": ", 1)
            fields[k] = v
    return fields, bodies


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    assets = os.environ.get("QV_ASSETS") or os.path.join(ROOT, "assets")
    if argv[0] == "--assets":
        if len(argv) < 3:
            print(__doc__, file=sys.stderr)
            return 2
        assets, argv = argv[1], argv[2:]
    assets = os.path.abspath(assets)
    exe = os.path.abspath(argv[0])
    levels = [int(a) for a in argv[1:]] or sorted(coursekit.load_recipes())
    for level in levels:
        if not os.path.exists(os.path.join(coursekit.RECIPES, "%d.json" % level)):
            print("playcheck: level %d is not made from a recipe (tools/levelkit/recipes/%d.json)" % (level, level),
                  file=sys.stderr)
            return 2
    failed = 0
    for level in levels:
        pieces = pieces_of(level)
        goal_z = pieces[-1][0] - 20
        for autoplay in (False, True):
            fields, bodies = play(exe, level, autoplay, assets)
            wins = int(fields.get("CurrentWinCount", "0"))
            mine = int(fields.get("CurrentSelfWinNum", "0"))
            ok = mine > 0 if autoplay else wins >= 10
            def runner(name, layer):
                return name.endswith("/Role") if autoplay else layer == "Ai"
            left = collections.Counter(piece_at(pieces, float(z)) for name, layer, x, y, z in bodies
                                       if runner(name, layer) and float(z) > goal_z)
            what = "autopilot: player placed %d" % mine if autoplay else "rivals: %d qualified" % wins
            where = ", ".join("%s (%d)" % kv for kv in left.most_common()) or "-"
            print("level %d %s: %s%s" % (level, "PASS" if ok else "FAIL", what,
                                         "" if ok else "; left on: " + where))
            failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
