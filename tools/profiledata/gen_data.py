#!/usr/bin/env python3
"""Writes assets/Configs/data.txt, the computer runners' record of every level that has computer runners.

One JSON object per line, no empty line, no line feed after the last record (JsonManager reads every piece
between line feeds as a record). Keys:
  ID     level id: race levels 1-65, memory 1000-1002, hive-fall 2000-2002, ghost-chase 3000-3002
         (the tutorial, level 0, races alone)
  Speed  the foster level (-48..39) the race AI adds to its speed and (when positive) its jump: the
         difficulty knob
  Role   the role family (1-8) the level's computer runners lean to (designer's note; the game draws the
         runners' looks itself)
  skin   a skin index 1-3 of that family (designer's note)
  Mass   kept at 1.0 (designer's note; the runners' mass comes from the role table)

Difficulty: every race level carries a pace measured over many seeds (MEASURED_PACE below; negative
values hold the rivals back). A level without one would start at foster level 0 and gain one level every two race
levels (level 65: 32),
so the computer runners stay a little behind a player who fosters steadily; each chapter's first level
(31, 41, 61) keeps the curve instead of jumping. Special rounds: easy 6, normal 14, hard 22.

    python3 tools/profiledata/gen_data.py           # writes the file
    python3 tools/profiledata/gen_data.py --check   # exit 1 when the committed file differs
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "Configs", "data.txt"))

FOSTER_LEVEL_MAX = 39
SPECIAL_MODES = (1000, 2000, 3000)
SPECIAL_SPEED = (6, 14, 22)  # easy, normal, hard


# Levels whose pace is measured over many seeds (the tenth rival's time against a clean run of the player's
# autopilot, at 30 and 60 frames per second): the value holds the rivals back by the margin written after
# it, largest on the first levels and smallest on the big level 20. Below 0 it slows their run only (the
# race AI keeps their jump at the role's own).
MEASURED_PACE = {1: -48, 2: -30, 3: -32, 4: -24, 5: -17, 6: -17, 7: -9, 8: 0, 9: -17, 10: -16, 20: -48,
                 11: -34, 12: -45, 13: -28, 14: -23, 15: -24, 16: -22, 17: -24, 18: -16, 19: -3,
                 41: -17, 42: -17, 43: -19, 44: -8, 45: -13, 46: 14, 47: -23, 48: -20, 49: 0, 50: 9}
# The levels that bend, narrow, climb and fork (21-29, 31-40), measured the same way.
MEASURED_PACE.update({21: -40, 22: -43, 23: -32, 24: -36, 25: -38, 26: -31, 27: -28, 28: -34, 29: -31, 31: -27,
                      32: -35, 33: -33, 34: -29, 35: -25, 36: -27, 37: -41, 38: -34, 39: -21, 40: -17})

# The finale of the first chapter and the third and fourth chapters, measured the same way.
MEASURED_PACE.update({30: -30, 51: -25, 52: -28, 53: -23, 54: -32, 55: -16, 56: -28, 57: -28, 58: -26, 59: -26,
                      60: -29, 61: -30, 62: -20, 63: -25, 64: -26, 65: -30})


def record(level_id, speed, role, skin):
    speed = min(FOSTER_LEVEL_MAX, speed)
    return json.dumps({"ID": level_id, "Role": role, "skin": skin, "Speed": float(speed), "Mass": 1.0},
                      separators=(",", ":"), ensure_ascii=True)


def lines():
    out = []
    for level in range(1, 66):
        speed = MEASURED_PACE.get(level, (level - 1) // 2)
        out.append(record(level, speed, (level - 1) % 8 + 1, level % 3 + 1))
    for mode in SPECIAL_MODES:
        for difficulty, speed in enumerate(SPECIAL_SPEED):
            level = mode + difficulty
            out.append(record(level, speed, (mode // 1000 - 1 + difficulty * 3) % 8 + 1, difficulty + 1))
    return out


def main():
    text = "\n".join(lines())
    if "--check" in sys.argv[1:]:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                print(f"{OUT} differs from what {__file__} generates", file=sys.stderr)
                return 1
        return 0
    with open(OUT, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
