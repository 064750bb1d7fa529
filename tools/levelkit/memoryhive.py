#!/usr/bin/env python3
"""memoryhive: writes the memory rounds (Maps/1000-1002), the hive-fall rounds (Maps/2000-2002) and the hive's
three random floor shapes (Map1/shape1-3) as JSON templates.

    python3 tools/levelkit/memoryhive.py            # writes into assets/
    python3 tools/levelkit/memoryhive.py --check    # fails when a committed file differs from what it makes

Memory rounds: a grid of 6 x 4 tiles (SpecialLevelChild, picture child "val") centred on (-28.14, 0, 56.56),
one tile under each of the 24 start slots, the screen (SpecialLevelTv) behind the grid, the sub-round
sequencer GameRootTest on the root, and a "Fall" zone far below.

Hive-fall rounds: three layers of hexagonal tiles (BeeLevelCold, looks "0"-"4", solid child on "Floor"), 10 m
apart, centred on the fallback point (-28.382, 0, 72.044); the runners start on a glass platform (the
BeeLevelRoot's StartObj) above the top layer, which goes when the round opens, so nobody crumbles a tile
before "go". Level 2000 nests the shapes in its layers as they are; 2001 and 2002 leave the layers empty for
BeeLevelRoot to fill at random.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levelkit as lk  # noqa: E402

node, deco, vec, r = lk.node, lk.deco, lk.vec, lk.r

GRID_X, GRID_Z = -28.14, 56.56
HIVE_X, HIVE_Z = -28.382, 72.044
PITCH = 5.0  # start slots and memory tiles: 5 m apart both ways
HEX_R = 1.7  # circumradius of a hive tile (m); pointy ends along z
LAYER_DROP = 10.0
START_LIFT = 1.2  # the start platform's top above the top layer

TILE_COLOURS = {1000: ("#fff3c4", "#d6f1ff"), 1001: ("#ffe0ef", "#e4f7d2"), 1002: ("#e8e0ff", "#ffe6cc")}


def start_rows(cx, top, z_front):
    """cAndR: slot (s mod 6) * 5 - 12 along x, row s div 6 at z_front - 5 * row; runners stand at `top`."""
    rows = [node(str(i), pos=(0, 0, z_front - PITCH * i)) for i in range(4)]
    return node("cAndR", pos=(cx - 0.5, lk.START_ROW_LIFT + top + 0.02, 0), children=rows)


def fall_zone(x, z, y):
    return node("FallZone", pos=(x, y, z), scale=(400, 4, 400), layer="Fall", components=[lk.box_collider(trigger=True)])


def scenery(x, z, spread):
    """Islands and balloons round the far half of the level: the camera looks at the round from +z."""
    items = []
    colours = ["#7ed957", "#5ec8f2", "#ffb347", "#c89bff"]
    for i in range(8):
        a = math.pi + math.pi * i / 7
        px, pz = x + math.cos(a) * spread, z + math.sin(a) * spread * 0.8
        items.append(deco("Isle%d" % i, (px, -14 - (i % 3) * 4, pz), (12 + (i % 2) * 5, 3, 12), colours[i % 4],
                          "cylinder"))
        items.append(deco("Balloon%d" % i, (px, 4 + (i % 3) * 3, pz), (2.4, 2.9, 2.4),
                          ["#ff5d5d", "#ffd23f", "#4fc3f7", "#b388ff"][(i + 1) % 4], "sphere"))
    return node("Scenery", children=items)


# ---------------------------------------------------------------------------------------------- memory


def memory_tile(name, x, z, colour):
    block = node("block", pos=(0, -0.6, 0), scale=(PITCH - 0.5, 1.2, PITCH - 0.5), layer="Floor",
                 components=[lk.renderer(colour, "roundedbox"), lk.box_collider()])
    rim = deco("rim", (0, -1.45, 0), (PITCH - 0.3, 0.5, PITCH - 0.3), "#7e6bd6", "roundedbox")
    picture = node("val", pos=(0, 0.03, 0), scale=(3.7, 1, 3.7),
                   components=[lk.renderer("#ffffff", "quad", Texture="Texture/SpecialTex/GuessLevel/0", Unlit=True)])
    return node(name, pos=(x, 0, z), components=[{"type": "SpecialLevelChild"}], children=[block, rim, picture])


def memory_level(level):
    cx = GRID_X
    z_front = GRID_Z + 1.5 * PITCH
    tiles = []
    for row in range(4):
        for col in range(6):
            x = cx - 0.5 + col * PITCH - 12 + 0.5  # the slots' x, shifted so the grid is centred on GRID_X
            z = z_front - PITCH * row
            tiles.append(memory_tile("Tile%d_%d" % (row, col), x - 0.5, z, TILE_COLOURS[level][(row + col) % 2]))
    screen_z = GRID_Z - 2 * PITCH - 9
    screen = node("Screen", pos=(cx, 8.5, screen_z + 0.45), rot=(90, 0, 0), scale=(9.5, 1, 9.5),
                  components=[lk.renderer("#ffffff", "quad", Texture="Texture/SpecialTex/GuessLevel/0", Unlit=True),
                              {"type": "SpecialLevelTv"}])
    tv = node("Tv", children=[
        deco("Frame", (cx, 8.5, screen_z), (11.2, 11.2, 0.8), "#2b2d5c", "roundedbox"),
        deco("Glass", (cx, 8.5, screen_z + 0.42), (9.9, 9.9, 0.02), "#11142e", Unlit=True),
        deco("Stand", (cx, 1.5, screen_z - 0.4), (1.2, 6, 1.2), "#2b2d5c", "cylinder"),
        deco("Base", (cx, -1, screen_z - 0.4), (6, 1, 3), "#4a4e8a", "roundedbox"),
        screen,
    ])
    # Low walls round the grid on "Ignore2": the wandering computer runners turn back at them (their way
    # probes look for that layer) and nobody is pushed off an edge; a fall is through a vanished tile only.
    hx, hz = 3 * PITCH, 2 * PITCH
    walls = []
    for name, (px, pz, sx, sz) in (("N", (cx, GRID_Z - hz - 0.4, 2 * hx + 1.6, 0.8)),
                                   ("S", (cx, GRID_Z + hz + 0.4, 2 * hx + 1.6, 0.8)),
                                   ("W", (cx - hx - 0.4, GRID_Z, 0.8, 2 * hz)),
                                   ("E", (cx + hx + 0.4, GRID_Z, 0.8, 2 * hz))):
        walls.append(node("Wall" + name, pos=(px, 0.6, pz), scale=(sx, 1.2, sz), layer="Ignore2",
                          components=[lk.renderer("#ff8a3d", "roundedbox"), lk.box_collider()]))
    children = [start_rows(cx, 0, z_front), node("Tiles", children=tiles), node("Walls", children=walls), tv,
                fall_zone(cx, GRID_Z, -30), scenery(cx, GRID_Z, 45)]
    return node(str(level), components=[{"type": "GameRootTest", "Texts": []}], children=children)


# ---------------------------------------------------------------------------------------------- hive


def hex_tile(index, x, z, bee_type):
    w = math.sqrt(3) * HEX_R
    looks = []
    for k in range(5):
        looks.append(node(str(k), pos=(0, -0.25, 0), scale=(2 * HEX_R * 0.97, 0.5, 2 * HEX_R * 0.97),
                          active=None if k == 0 else False,
                          components=[lk.renderer("#ffffff", "hexprism", Texture="Texture/SpecialTex/Hive/tile%d" % k)]))
    solid = node("solid", pos=(0, -0.25, 0), layer="Floor",
                 components=[lk.box_collider(size=(w - 0.04, 0.5, 1.5 * HEX_R - 0.03))])
    return node("t%d" % index, pos=(x, 0, z), layer="Ignore Raycast", components=[
        lk.box_collider(trigger=True, size=(w - 0.3, 0.8, 1.5 * HEX_R - 0.3), center=(0, 0.4, 0)),
        {"type": "BeeLevelCold", "BeeType": bee_type, "TriggerCollider": "."},
    ], children=looks + [solid])


def hex_cells(kind):
    """Axial cells (q, r) of a shape, in a fixed order."""
    cells = []
    if kind == 1:  # a big hexagon
        n = 7
        for rr in range(-n, n + 1):
            for q in range(-n, n + 1):
                if abs(q + rr) <= n:
                    cells.append((q, rr))
    elif kind == 2:  # a wide rectangle of offset rows
        for rr in range(-7, 8):
            for col in range(-7, 8):
                cells.append((col - (rr - (rr & 1)) // 2, rr))
    else:  # a flower: a hexagon with six bays bitten out of its rim
        n = 8
        for rr in range(-n, n + 1):
            for q in range(-n, n + 1):
                s = -q - rr
                if max(abs(q), abs(rr), abs(s)) > n:
                    continue
                ring = max(abs(q), abs(rr), abs(s))
                if ring >= 7 and (q == 0 or rr == 0 or s == 0):
                    continue
                cells.append((q, rr))
    return cells


def hive_shape(kind):
    tiles = []
    for i, (q, rr) in enumerate(hex_cells(kind)):
        x = math.sqrt(3) * HEX_R * (q + rr / 2.0)
        z = 1.5 * HEX_R * rr
        ring = max(abs(q), abs(rr), abs(q + rr))
        tiles.append(hex_tile(i, x, z, ring % 5))
    return node("shape%d" % kind, children=tiles)


def hive_level(level):
    layers = []
    for i in range(3):
        kids = [{"template": "Map1/shape%d" % (i + 1)}] if level == 2000 else None
        layers.append(node("L%d" % i, pos=(HIVE_X, -LAYER_DROP * i, HIVE_Z), children=kids))
    z_front = HIVE_Z + 1.5 * PITCH
    start = node("Start", children=[
        node("Glass", pos=(HIVE_X, START_LIFT - 0.15, HIVE_Z), scale=(31, 0.3, 21), layer="Floor",
             components=[lk.renderer("#bfe9ff", "roundedbox", Transparent=True), lk.box_collider()]),
    ] + [deco("Post%d" % i, (HIVE_X + sx * 15.5, START_LIFT + 0.6, HIVE_Z + sz * 10.5), (0.6, 1.2, 0.6), "#ff8a3d",
              "cylinder") for i, (sx, sz) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1)))])
    # The glass is see-through: its colour's alpha.
    start["children"][0]["components"][0]["Color"] = "#bfe9ff80"
    children = [start_rows(HIVE_X, START_LIFT, z_front), node("Layers", children=layers), start,
                fall_zone(HIVE_X, HIVE_Z, -40), scenery(HIVE_X, HIVE_Z, 55)]
    root = {"type": "BeeLevelRoot", "StartObj": "Start", "Llist": ["Layers/L0", "Layers/L1", "Layers/L2"]}
    return node(str(level), components=[root], children=children)


def outputs():
    out = {}
    for level in (1000, 1001, 1002):
        out["Maps/%d.json" % level] = memory_level(level)
    for level in (2000, 2001, 2002):
        out["Maps/%d.json" % level] = hive_level(level)
    for kind in (1, 2, 3):
        out["Map1/shape%d.json" % kind] = hive_shape(kind)
    return out


def main(argv):
    bad = lk.write_or_check(outputs(), "--check" in argv)
    if bad:
        print("memoryhive: out of date: " + ", ".join(bad) + " (run tools/levelkit/memoryhive.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
