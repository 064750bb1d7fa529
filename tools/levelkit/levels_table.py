#!/usr/bin/env python3
"""levels_table: writes docs/levels.md, the table of the race levels made from tools/levelkit/recipes/.

    python3 tools/levelkit/levels_table.py            # writes docs/levels.md
    python3 tools/levelkit/levels_table.py --check    # fails when the committed table differs from the recipes

One row per level: its chapter, title, difficulty, course length and climb (metres, from the pieces' own
makers), the pieces in order and the idea the level brings. Level 1 is made by hand in levelkit.py; its row
says so.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import chapters  # noqa: E402
import coursekit  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "docs", "levels.md"))
# Level 1's course (levelkit.race_level_1), written out: it is not made from a recipe.
LEVEL_1 = {"title": "first race", "difficulty": 1, "length": 172, "climb": 1,
           "pieces": "start, checkpoint, conveyor 18, gap 5, checkpoint, slow 12, step 1, gap 3, platform, gap 3, "
                     "checkpoint, finish",
           "idea": "the basics: a belt, a gap, goo, one step and a carried platform"}


def piece_text(entry):
    kind = entry[0]
    p = entry[1] if len(entry) > 1 else {}
    if kind == "obstacles":
        extra = "".join(" %s %s" % (k, v) for k, v in p.items() if k not in ("kind", "colour"))
        return p["kind"] + extra
    if kind in ("start", "finish", "checkpoint", "platform"):
        return kind
    shown = [str(p[k]).replace(", ", "/") for k in ("length", "rise") if k in p]
    return " ".join([kind] + shown)


def measure(level, recipe):
    """Course length from the start area's back edge to the finish's back stop, and the total climb."""
    length = climb = 0.0
    for entry in recipe["pieces"]:
        _root, l, rise = coursekit.make_piece(entry[0], dict(entry[1]) if len(entry) > 1 else {})[:3]
        length += l
        climb += max(0.0, rise)
    return length, climb


def without_colour(pieces):
    return [[e[0], {k: v for k, v in (e[1] if len(e) > 1 else {}).items() if k != "colour"}] for e in pieces]


def check_distinct(recipes):
    """No two levels run the same sequence of pieces (a recolour is not a new level)."""
    seen = {}
    last = chapters.CHAPTERS[-1]["levels"][1]
    for level, r in sorted(recipes.items()):
        if not 1 <= level <= last:
            raise SystemExit("tools/levelkit/recipes/%d.json: race levels are 1-%d" % (level, last))
        key = repr(without_colour(r["pieces"]))
        if key in seen:
            raise SystemExit("tools/levelkit/recipes/%d.json: the same pieces in the same order as level %d"
                             % (level, seen[key]))
        seen[key] = level


def rows():
    out = []
    recipes = coursekit.load_recipes()
    check_distinct(recipes)
    for level in sorted(set(recipes) | {1}):
        ch = chapters.chapter_of(level)
        if level in recipes:
            r = recipes[level]
            coursekit.validate(level, r)
            length, climb = measure(level, r)
            pieces = ", ".join(piece_text(e) for e in r["pieces"])
            out.append((level, ch, r.get("title", ""), r["difficulty"], length, climb, pieces,
                        r.get("idea", r.get("title", ""))))
        else:
            d = LEVEL_1
            out.append((1, ch, d["title"], d["difficulty"], d["length"], d["climb"], d["pieces"], d["idea"]))
    return out


def render():
    lines = ["# Race levels", "",
             "Made by `tools/levelkit/levels_table.py` from the recipes in `tools/levelkit/recipes/` (do not edit by",
             "hand; `--check` runs in CTest). Length: metres from the start area's back edge to the finish's back",
             "stop; climb: metres the floor rises on the way. The chapters and their looks are in",
             "`tools/levelkit/chapters.py`.", "",
             "| level | chapter | title | difficulty | length (m) | climb (m) | pieces | new idea |",
             "|---|---|---|---|---|---|---|---|"]
    for level, ch, title, difficulty, length, climb, pieces, idea in rows():
        lines.append("| %d | %d %s | %s | %d | %.0f | %.0f | %s | %s |" % (
            level, ch["number"], ch["name"], title, difficulty, length, climb, pieces, idea))
    return "\n".join(lines) + "\n"


def main(argv):
    text = render()
    if "--check" in argv:
        try:
            with open(OUT, encoding="utf-8") as f:
                same = f.read() == text
        except FileNotFoundError:
            same = False
        if not same:
            print("levels_table: docs/levels.md is out of date (run tools/levelkit/levels_table.py)", file=sys.stderr)
            return 1
        return 0
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote docs/levels.md")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
