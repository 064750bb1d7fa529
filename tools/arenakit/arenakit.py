#!/usr/bin/env python3
"""arenakit: writes the ghost-chase arenas (levels 3000, 3001, 3002) and the ghost template as JSON templates.

    python3 tools/arenakit/arenakit.py            # writes into assets/
    python3 tools/arenakit/arenakit.py --check    # fails when a committed file differs from what it makes

Outputs (resource paths): Prefab/Ghost/Ghost (the ghost: navigation agent, hunter, translucent sheet look,
aura and puff), Maps/3000, Maps/3001, Maps/3002.

An arena is a fenced square floor on the "Floor" layer with obstacles on "Default" (solid; the navigation
mesh is carved around them), built from ARENAS below. Its root (named "<id>(Clone)", the name the ghost
reveal looks the level up by) carries Ghostslevel and the NavMeshSurface. Children: the start rows
"cAndR/0".."cAndR/3" (lifted 278.47 m, as every level's), the runner points under the node tagged "Point",
the ghost points under the node tagged "GhostPoint", the first ghost "Ghost" (inactive), the labels
"Canvas/Text" and "Canvas/QT", the reveal points of the first arena (CenterPoint, GhostCamraPoint, point),
floating decorations (GhostFXDo family) and a "Fall" zone far below. Deterministic: same script, same bytes.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "levelkit"))
import levelkit as lk  # noqa: E402  (the shared node helpers)

CX, CZ = -28.0, 30.0   # arena centre (world metres)
HALF = 50.0            # half the side of the square floor
START_Z = 44.0         # first start row: the runners start in the thick of the arena, facing -z
FENCE_H = 2.6          # taller than the runner's 2 m forward probe, so the runner stops before it

GHOST_COLOR = [0.94, 0.96, 1.0, 0.82]

# Per arena: floor colours, hunter values, obstacle layout seed and counts, ghost points.
ARENAS = {
    3000: {"tiles": ("#b9a6ff", "#a592f2"), "rim": "#7a5cd6", "seed": 3000, "stones": 10, "hedges": 4,
           "crates": 4, "pumpkins": 8,
           "hunter": {"Speed": 5, "Detectionrange": 25, "Graspdistance": 2.5, "_Time": 1.0, "_time": 3.0}},
    3001: {"tiles": ("#9fe3c8", "#86d4b6"), "rim": "#3f9f86", "seed": 3001, "stones": 12, "hedges": 6,
           "crates": 6, "pumpkins": 10,
           "hunter": {"Speed": 4, "Detectionrange": 35, "Graspdistance": 2.5, "_Time": 0.8, "_time": 2.5}},
    3002: {"tiles": ("#ffc2a8", "#f7ab8e"), "rim": "#d9684a", "seed": 3002, "stones": 14, "hedges": 8,
           "crates": 6, "pumpkins": 10,
           "hunter": {"Speed": 3.5, "Detectionrange": 40, "Graspdistance": 2.8, "_Time": 0.6, "_time": 2.0}},
}

node = lk.node
deco = lk.deco
renderer = lk.renderer
box_collider = lk.box_collider


def ghost_look(name, aura_active=False):
    """The ghost's look: child 0 the sheet, child 1 its aura, child 2 its puff of smoke."""
    look = node("model", components=[{"type": "GhostModel", "Color": GHOST_COLOR, "Height": 6.5, "Hover": 0.7},
                                     {"type": "GhostFXDo2"}])
    aura = node("aura", pos=(0, 4.0, 0), scale=(7.4, 7.4, 7.4), active=aura_active, components=[
        renderer([0.75, 0.8, 1.0, 0.18], "sphere", Transparent=True, Unlit=True)])
    puff = node("fx", pos=(0, 1.0, 0), active=False, components=[
        {"type": "ParticleBurst", "Count": 40, "Speed": 5, "Spread": 80, "Lifetime": 1.2, "Size": 0.45,
         "Gravity": -1.0, "Color": [0.8, 0.75, 1.0, 0.9], "EmitOnEnable": True, "Seed": 7}])
    return [look, aura, puff]


def ghost_template():
    """The hunting ghost: inactive until released."""
    return node("Ghost", layer="Ignore Raycast", active=False, components=[
        {"type": "RigidBody", "mass": 1, "useGravity": False, "isKinematic": True, "constraints": 126},
        {"type": "SphereCollider", "isTrigger": True, "radius": 2.2, "center": lk.vec(0, 3.3, 0)},
        {"type": "NavMeshAgent", "speed": 12, "acceleration": 40, "angularSpeed": 720, "radius": 0.6,
         "height": 2.0, "autoBraking": False},
        {"type": "GhostsAi"},
        {"type": "GhostsAi2", "enabled": False},
    ], children=ghost_look("Ghost"))


def label(name, y, size, color):
    return node(name, layer="UI", components=[
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "anchoredPosition": [0, y],
         "sizeDelta": [-200, 70], "pivot": [0.5, 0.5]},
        {"type": "Text", "text": "", "fontSize": size, "color": color, "alignment": 4, "raycastTarget": False,
         "horizontalOverflow": 1, "verticalOverflow": 1, "fontStyle": 1},
        {"type": "Outline", "effectColor": "#1c2448cc", "effectDistance": [3, -3]},
    ])


def canvas():
    return node("Canvas", layer="UI", components=[
        {"type": "RectTransform"},
        {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5, "sortingOrder": 1},
    ], children=[label("Text", -300, 44, "#ffffff"), label("QT", -235, 40, "#ffd84a")])


def floor(spec):
    children = [lk.slab("Floor", CX - HALF, CX + HALF, CZ - HALF, CZ + HALF, 0, 2.0, spec["rim"])]
    tiles = []
    n = 10
    step = 2 * HALF / n
    for i in range(n):
        for j in range(n):
            x = CX - HALF + step * (i + 0.5)
            z = CZ - HALF + step * (j + 0.5)
            tiles.append(deco("T%d_%d" % (i, j), (x, 0.01, z), (step - 0.3, 0.04, step - 0.3),
                              spec["tiles"][(i + j) % 2], "roundedbox"))
    children.append(node("Tiles", children=tiles))
    return children


def fence():
    """Candy-striped fence posts with rails; one solid collider per side."""
    parts = []
    posts = []
    for side, (x0, z0, x1, z1) in {"N": (CX - HALF, CZ - HALF, CX + HALF, CZ - HALF),
                                   "S": (CX - HALF, CZ + HALF, CX + HALF, CZ + HALF),
                                   "W": (CX - HALF, CZ - HALF, CX - HALF, CZ + HALF),
                                   "E": (CX + HALF, CZ - HALF, CX + HALF, CZ + HALF)}.items():
        horizontal = z0 == z1
        length = abs(x1 - x0) if horizontal else abs(z1 - z0)
        mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
        size = (length + 1.0, FENCE_H, 1.0) if horizontal else (1.0, FENCE_H, length + 1.0)
        parts.append(node("Wall" + side, pos=(mx, FENCE_H / 2, mz), scale=size, components=[box_collider()]))
        parts.append(deco("Rail" + side, (mx, FENCE_H - 0.5, mz),
                          (length, 0.35, 0.4) if horizontal else (0.4, 0.35, length), "#ffe3f1", "roundedbox"))
        parts.append(deco("RailLow" + side, (mx, 0.9, mz),
                          (length, 0.35, 0.4) if horizontal else (0.4, 0.35, length), "#ffe3f1", "roundedbox"))
        count = int(length // 5)
        for k in range(count + 1):
            t = k / count
            x = x0 + (x1 - x0) * t
            z = z0 + (z1 - z0) * t
            posts.append(deco("Post%s%d" % (side, k), (x, FENCE_H / 2 + 0.2, z), (0.7, FENCE_H + 0.4, 0.7),
                              "#ff7eb6" if k % 2 == 0 else "#8f6bff", "cylinder"))
            posts.append(deco("Cap%s%d" % (side, k), (x, FENCE_H + 0.5, z), (0.9, 0.9, 0.9),
                              "#ffd23f", "sphere"))
    return [node("Fence", children=parts), node("FencePosts", children=posts)]


class Layout:
    """Obstacles placed at random (seeded) where they keep clear of each other, the start and the points."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.taken = [(CX, START_Z + 4.5, 16.0, 8.0)]  # the start rows stay open
        self.items = []

    def free(self, x, z, hx, hz, margin=3.0):
        if abs(x - CX) + hx > HALF - 4 or abs(z - CZ) + hz > HALF - 4:
            return False
        for (ox, oz, ohx, ohz) in self.taken:
            if abs(x - ox) < hx + ohx + margin and abs(z - oz) < hz + ohz + margin:
                return False
        return True

    def place(self, hx, hz):
        for _ in range(400):
            x = round(self.rng.uniform(CX - HALF + 6, CX + HALF - 6), 1)
            z = round(self.rng.uniform(CZ - HALF + 6, CZ + HALF - 6), 1)
            if self.free(x, z, hx, hz):
                self.taken.append((x, z, hx, hz))
                return x, z
        return None


def tombstone(name, x, z, yaw):
    body = node(name, pos=(x, 1.4, z), rot=(0, yaw, 0), scale=(2.2, 2.8, 0.9),
                components=[renderer("#d9dcea", "roundedbox"), box_collider()])
    top = deco(name + "Top", (x, 2.8, z), (2.2, 1.2, 0.9), "#e8ebf6", "cylinder", rot=(90, yaw, 0))
    cross = deco(name + "Mark", (x, 1.6, z), (0.9, 0.25, 0.95), "#9aa0b8", "box", rot=(0, yaw, 0))
    return [body, top, cross]


def hedge(name, x, z, along_x, length):
    size = (length, 2.8, 2.0) if along_x else (2.0, 2.8, length)
    body = node(name, pos=(x, 1.4, z), scale=size, components=[renderer("#4fbf6a", "roundedbox"), box_collider()])
    bumps = []
    for k in range(int(length // 2)):
        off = -length / 2 + 1 + 2 * k
        bx, bz = (x + off, z) if along_x else (x, z + off)
        bumps.append(deco(name + "B%d" % k, (bx, 2.9, bz), (1.9, 1.3, 1.9), "#62d27d", "sphere"))
    return [body] + bumps


def crate(name, x, z):
    body = node(name, pos=(x, 1.5, z), rot=(0, 15, 0), scale=(3, 3, 3),
                components=[renderer("#c8894d", "roundedbox"), box_collider()])
    band = deco(name + "Band", (x, 1.5, z), (3.1, 0.5, 3.1), "#8b5a2b", "box", rot=(0, 15, 0))
    return [body, band]


def pumpkin(name, x, z):
    body = node(name, pos=(x, 1.0, z), scale=(2.4, 2.0, 2.4),
                components=[renderer("#ff8c2b", "sphere"), box_collider(size=(0.8, 1, 0.8))])
    stem = deco(name + "Stem", (x, 2.15, z), (0.3, 0.5, 0.3), "#3f8f3a", "cylinder")
    eyes = [deco(name + "Eye%d" % i, (x + dx, 1.3, z + 1.1), (0.35, 0.35, 0.15), "#3b1f0a", "box", rot=(0, 0, 45))
            for i, dx in enumerate((-0.45, 0.45))]
    return [body, stem] + eyes


def obstacles(spec):
    lay = Layout(spec["seed"])
    made = []
    for i in range(spec["hedges"]):
        along_x = i % 2 == 0
        length = 8 + 2 * (i % 3)
        at = lay.place(length / 2 if along_x else 1.0, 1.0 if along_x else length / 2)
        if at:
            made += hedge("Hedge%d" % i, at[0], at[1], along_x, length)
    for i in range(spec["stones"]):
        at = lay.place(1.2, 1.2)
        if at:
            made += tombstone("Stone%d" % i, at[0], at[1], lay.rng.choice([0, 15, -15, 90]))
    for i in range(spec["crates"]):
        at = lay.place(1.6, 1.6)
        if at:
            made += crate("Crate%d" % i, at[0], at[1])
    for i in range(spec["pumpkins"]):
        at = lay.place(1.2, 1.2)
        if at:
            made += pumpkin("Pumpkin%d" % i, at[0], at[1])
    return node("Obstacles", children=made), lay


def points(lay):
    """30 runner points on a loose grid that keeps clear of every obstacle."""
    pts = []
    rng = random.Random(7)
    for j in range(6):
        for i in range(6):
            x = CX - HALF + 9 + i * (2 * HALF - 18) / 5 + rng.uniform(-2, 2)
            z = CZ - HALF + 9 + j * (2 * HALF - 24) / 5 + rng.uniform(-2, 2)
            if lay.free(x, z, 0.6, 0.6, margin=1.5):
                pts.append(node("P%d" % len(pts), pos=(x, 0.05, z)))
    return node("Point", tag="Point", pos=(0, 0, 0), children=pts)


def ghost_points():
    """Where ghosts of 3001 and 3002 appear: round the arena's edge, away from the start."""
    spots = [(-40, -40), (0, -44), (40, -40), (-44, 0), (44, 0), (-40, 20), (40, 20), (0, -20)]
    pts = [node("G%d" % i, pos=(CX + x, 0.05, CZ + z)) for i, (x, z) in enumerate(spots)]
    # The tagged node stands at the arena's middle: the first arena's reveal looks along it.
    return node("GhostPoint", tag="GhostPoint", pos=(CX, 0, CZ), children=[
        node(p["name"], pos=(p["transform"]["position"][0] - CX, p["transform"]["position"][1],
                             p["transform"]["position"][2] - CZ)) for p in pts])


def start_rows():
    rows = [node(str(i), pos=(0, 0, START_Z + i * 3)) for i in range(4)]
    marks = []
    for i in range(4):
        for c in range(6):
            x = CX - 0.5 + c * 5 - 12
            marks.append(deco("Slot%d_%d" % (i, c), (x, 0.06, START_Z + i * 3), (1.6, 0.02, 1.6),
                              "#fff3c4" if (i + c) % 2 == 0 else "#c8ecff", "cylinder"))
    return [node("cAndR", pos=(CX - 0.5, lk.START_ROW_LIFT + 0.02, 0), children=rows), node("StartMarks", children=marks)]


def decorations():
    """Lanterns and wisps floating over the fence, bobbing out of step (the GhostFXDo family)."""
    kinds = ["GhostFXDo", "GhostFXDo1", "GhostFXDo2", "GhostFXDo3"]
    items = []
    k = 0
    for side in range(4):
        for i in range(4):
            t = -HALF + 12 + i * (2 * HALF - 24) / 3
            x, z = [(CX + t, CZ - HALF - 6), (CX + t, CZ + HALF + 6), (CX - HALF - 6, CZ + t),
                    (CX + HALF + 6, CZ + t)][side]
            y = 7 + (k % 3) * 1.5
            lantern = node("Lantern%d" % k, pos=(x, y, z), components=[{"type": kinds[k % 4]}], children=[
                lk.node("glass", scale=(1.8, 2.2, 1.8), components=[
                    renderer(["#ffb347", "#b388ff", "#5ec8f2", "#7ed957"][k % 4], "sphere", Emission=0.6)]),
                lk.node("cap", pos=(0, 1.2, 0), scale=(1.0, 0.4, 1.0), components=[renderer("#4a3b6b", "cylinder")]),
                lk.node("tail", pos=(0, -1.4, 0), scale=(0.15, 0.8, 0.15), components=[renderer("#4a3b6b", "cylinder")]),
            ])
            items.append(lantern)
            k += 1
    return node("Decorations", children=items)


def scenery():
    """Moonlit islands round the arena: colour at the edge of the view, no colliders."""
    items = []
    for i in range(10):
        a = 2 * math.pi * i / 10
        x = CX + math.sin(a) * (HALF + 48)
        z = CZ + math.cos(a) * (HALF + 48)
        items.append(deco("Isle%d" % i, (x, -22 - (i % 3) * 3, z), (22 + (i % 3) * 6, 4, 22),
                          ["#7ed957", "#5ec8f2", "#c89bff", "#ffb347"][i % 4], "cylinder"))
        items.append(deco("Tree%d" % i, (x, -16 - (i % 3) * 3, z), (3, 8, 3), "#6a4a8c", "cylinder"))
        items.append(deco("Crown%d" % i, (x, -11 - (i % 3) * 3, z), (9, 7, 9), "#9c6bff" if i % 2 else "#5fd0a0", "sphere"))
    return node("Scenery", children=items)


def reveal_points():
    """The first arena's opening: the camera flies to the ghost waiting behind the start, the ghost grows in
    front of it, then sweeps 120 m forward (-z) onto the arena's far side while the countdown runs."""
    ghost_z = CZ + HALF + 35        # where the ghost waits, behind the arena's +z fence
    return [
        node("point", pos=(CX + 26, 22, ghost_z + 30)),
        node("CenterPoint", pos=(CX, 5, ghost_z + 20)),
        node("GhostCamraPoint", pos=(CX, 0.05, ghost_z + 8)),
    ], (CX, 0.05, ghost_z)


def arena(level):
    spec = ARENAS[level]
    obstacle_node, lay = obstacles(spec)
    reveal, ghost_at = reveal_points()
    hunter = dict(spec["hunter"])
    ghost = {"template": "Prefab/Ghost/Ghost", "name": "Ghost", "active": False,
             "transform": {"position": lk.vec(CX, 0.05, CZ - 40), "rotation": [0, 180, 0]},
             "overrides": [{"path": ".", "type": "GhostsAi", "fields": hunter}]}
    level_ref = {"Ghost": "Ghost"}
    extra = []
    if level == 3000:
        # The opening shows a ghost that is only a look (the hunter is inactive until released, so it cannot
        # be seen); it sweeps onto the arena's far side and hands its place to the hunter.
        shown = node("Ghost", pos=ghost_at, rot=(0, 180, 0), children=ghost_look("Ghost"))
        extra = reveal + [shown, node("Hunters", children=[ghost])]
        level_ref = {"Ghost": "Hunters/Ghost", "RevealGhost": "Ghost"}
    else:
        extra = [ghost]
    children = floor(spec) + fence() + [obstacle_node] + start_rows() + [points(lay), ghost_points()] + extra + \
        [canvas(), decorations(), scenery(),
                                             node("FallZone", pos=(CX, -300, CZ), scale=(600, 4, 600),
                                                  layer="Fall", components=[box_collider(trigger=True)])]
    return node("%d(Clone)" % level, components=[
        dict({"type": "Ghostslevel", "CountDownTime": 30}, **level_ref),
        {"type": "NavMeshSurface", "agentRadius": 0.5, "agentHeight": 2.0, "cellSize": 0.35, "cellHeight": 0.2,
         "layers": ["Floor", "Default"], "areas": ["Default:-1"]},
    ], children=children)


OUTPUTS = {
    "Prefab/Ghost/Ghost.json": ghost_template,
    "Maps/3000.json": lambda: arena(3000),
    "Maps/3001.json": lambda: arena(3001),
    "Maps/3002.json": lambda: arena(3002),
}


def main(argv):
    bad = lk.write_or_check({rel: make() for rel, make in OUTPUTS.items()}, "--check" in argv)
    if bad:
        print("arenakit: out of date: " + ", ".join(bad) + " (run tools/arenakit/arenakit.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
