"""coursekit: the course pieces as nested templates, and race levels assembled from short recipes.

Imported by levelkit.py, which writes and checks everything:

    python3 tools/levelkit/levelkit.py            # writes into assets/
    python3 tools/levelkit/levelkit.py --check    # fails when a committed file differs from what it makes

A piece is a template under Prefab/Course/. Its frame: x centred on the course axis, the entrance at z = 0,
the piece running towards -z for its length, its floor top at y = 0 at the entrance. A level places each
piece at (-28, top, z) where the previous one ended, so a piece never needs to know its neighbours. A piece
with parameters is written once per parameter set that some recipe uses (e.g. Straight_24, Gap_4); the
defaults are always written so the whole kit exists even when no level uses a piece yet.

A recipe (tools/levelkit/recipes/<level>.json) is {"difficulty": d, "pieces": [[kind, {params}], ...]};
it always starts with "start" and ends with "finish". Everything is deterministic: same recipes, same bytes.
"""
import json
import math
import os

import levelkit as lk

HERE = os.path.dirname(os.path.abspath(__file__))
RECIPES = os.path.join(HERE, "recipes")
HW = 15.0                      # half width of the course (metres)
START_BACK_Z = 96.0            # the start area's back edge; the follow camera stands just behind it
JUMP_RUN_UP = 5.0              # length of the exit-jump volume before an edge (metres)

FLOORS = [lk.FLOOR_A, lk.FLOOR_B, lk.FLOOR_C]
EDGE = "#ffffff"
EDGE_B = "#ff4d6d"


def course(name):
    return lk.Course(name, HW, centre_x=0.0)


def exit_jump(z_from, z_to, top, name="ExitJump"):
    """Computer runners crossing this volume run straight and jump as they leave it at the edge."""
    return lk.node(name, pos=(0, top + 1.5, (z_from + z_to) / 2), scale=(2 * HW - 1.6, 3, abs(z_from - z_to)),
                   layer="Ignore Raycast", components=[lk.box_collider(trigger=True), {"type": "AiTriggerExitJump"}])


def lan_gan(z_from, z_to, top, name="JumpLane"):
    """Computer runners in this volume run straight ahead, hopping over bars and logs."""
    return lk.node(name, pos=(0, top + 1.5, (z_from + z_to) / 2), scale=(2 * HW - 1.6, 3, abs(z_from - z_to)),
                   layer="Ignore Raycast", components=[lk.box_collider(trigger=True), {"type": "LanGanTrigger"}])


def edge_stripes(z, top, name):
    """Red and white warning blocks painted along a floor edge."""
    n = 10
    w = (2 * HW - 1.6) / n
    return lk.node(name, children=[
        lk.deco("E%d" % i, (-HW + 0.8 + w * (i + 0.5), top + 0.04, z), (w - 0.05, 0.03, 0.8),
                EDGE if i % 2 else EDGE_B) for i in range(n)])


def colour_of(index):
    return FLOORS[index % len(FLOORS)]


# ------------------------------------------------------------------------------------------------ pieces
# Each maker returns (template root, length along -z, rise of the floor top at the exit).

def piece_start(p):
    c = course("Start")
    c.floor(0, -44, 0, lk.FLOOR_A)
    c.start_rows(-18, 3, 0)
    return c.template(), 44.0, 0.0


def piece_straight(p):
    length = float(p.get("length", 20))
    c = course("Straight")
    c.floor(0, -length, 0, colour_of(int(p.get("colour", 1))))
    return c.template(), length, 0.0


def piece_step(p):
    """A short floor one step higher (rise metres, at most 1.2 so a runner walks up it)."""
    rise = float(p.get("rise", 1))
    length = float(p.get("length", 12))
    c = course("Step")
    c.floor(0, -length, rise, colour_of(int(p.get("colour", 2))), thickness=1.0 + rise)
    c.add(edge_stripes(-0.4, rise, "StepEdge"))
    # Computer runners meeting the step face jump up it rather than turning away from a wall.
    c.add(exit_jump(3, 0.2, 0, "JumpUp"))
    return c.template(), length, rise


def piece_ramp(p):
    """A slope climbing `rise` metres over `length`, with flat landings of 2 m at both ends."""
    rise = float(p.get("rise", 3))
    length = float(p.get("length", 16))
    slope = length - 4
    angle = math.degrees(math.atan2(rise, slope))
    along = math.hypot(slope, rise) + 0.6
    t = 1.0
    c = course("Ramp")
    c.floor(0, -2, 0, lk.FLOOR_B, rails=False)
    c.floor(-2 - slope, -length, rise, lk.FLOOR_B, rails=False, thickness=1.0 + rise)
    mid_z = -2 - slope / 2
    cx, sx = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    # The slab is turned about x so that its far (-z) end rises; its top face passes through the slope's mid.
    c.add(lk.node("Slope", pos=(0, rise / 2 - t / 2 * cx, mid_z - t / 2 * sx), rot=(angle, 0, 0),
                  scale=(2 * HW, t, along), layer="Floor",
                  components=[lk.renderer(lk.FLOOR_SIDE, "box"), lk.box_collider()],
                  children=[lk.deco("Stripe%d" % i, (0, 0.51, -0.5 + (i + 0.5) / 6), (0.96, 0.02, 0.08),
                                    lk.ARROW) for i in range(6)]))
    for side, x in (("L", -HW + 0.4), ("R", HW - 0.4)):
        c.add(lk.node("Wall" + side, pos=(x, rise / 2 + 0.6, -length / 2), scale=(0.8, rise + 1.2, length),
                      components=[lk.renderer(lk.RAILS[0 if side == "L" else 2], "roundedbox"), lk.box_collider()]))
    return c.template(), length, rise


def piece_gap(p):
    """A hole in the course: the exit-jump volume sits on the floor before it (positive local z)."""
    length = float(p.get("length", 4))
    c = course("Gap")
    c.add(exit_jump(JUMP_RUN_UP, 0, 0))
    c.add(edge_stripes(0.5, 0, "EdgeNear"))
    c.add(edge_stripes(-length - 0.5, 0, "EdgeFar"))
    return c.template(), length, 0.0


def piece_conveyor(p):
    length = float(p.get("length", 16))
    dx, dy = p.get("dir", [1, 0])
    c = course("Conveyor")
    c.conveyor(0, -length, 0, dx, dy, float(p.get("speed", 3)))
    return c.template(), length, 0.0


def piece_slow(p):
    length = float(p.get("length", 16))
    c = course("SlowZone")
    c.floor(0, -length, 0, lk.FLOOR_C)
    c.slow_zone(-2, -length + 2, 0, float(p.get("scale", 0.5)))
    return c.template(), length, 0.0


def carried_platform(c, z0, z1, width):
    """The platform carries whoever stands on it (GameJoin); nearly as wide as the course, so that a runner
    jumping on anywhere across the course lands on it."""
    length = abs(z1 - z0)
    s = length  # the platform's x scale moves into its children and its trigger at creation
    deck = lk.node("Deck", pos=(0, -0.5, 0), scale=(width / s, 1 / s, 1), layer="Floor",
                   components=[lk.renderer(lk.PLATFORM, "roundedbox"), lk.box_collider()])
    rim = lk.node("Rim", pos=(0, -1.1, 0), scale=((width + 0.8) / s, 0.4 / s, (length + 0.8) / s),
                  components=[lk.renderer(lk.PLATFORM_RIM, "roundedbox")])
    c.add(lk.node("Platform", pos=(0, 0, (z0 + z1) / 2), scale=(s, 1, 1), layer="Ignore Raycast",
                  components=[lk.box_collider(trigger=True, size=(width / s, 2.5 / s, 1), center=(0, 1.3, 0)),
                              {"type": "GameJoin", "Parent": "/"}],
                  children=[deck, rim]))


def piece_platform(p):
    """A carried platform between two gaps; runners jump on at the near edge and off at the far one."""
    gap = float(p.get("gap", 2.5))
    deck = float(p.get("deck", 10))
    c = course("CarriedPlatform")
    c.add(exit_jump(JUMP_RUN_UP, 0, 0, "ExitJumpOn"))
    c.add(edge_stripes(0.5, 0, "EdgeNear"))
    carried_platform(c, -gap, -gap - deck, 2 * HW - 2)
    c.add(exit_jump(-gap - deck + 4, -gap - deck, 0, "ExitJumpOff"))
    c.add(edge_stripes(-2 * gap - deck - 0.5, 0, "EdgeFar"))
    return c.template(), 2 * gap + deck, 0.0


def piece_checkpoint(p):
    length = float(p.get("length", 8))
    c = course("Checkpoint")
    c.floor(0, -length, 0, lk.FLOOR_A)
    c.checkpoint(-2, 0, force=True)
    return c.template(), length, 0.0


def piece_finish(p):
    length = 36.0
    c = course("Finish")
    c.floor(0, -length, 0, lk.FLOOR_A)
    c.goal(-20, 0)
    c.add(lk.node("BackStop", pos=(0, 2, -length + 0.4), scale=(2 * HW, 4, 0.8),
                  components=[lk.renderer(lk.GOAL_POST, "roundedbox"), lk.box_collider()]))
    return c.template(), length, 0.0


def obstacle(slot, kind, pos, rot=None):
    """A slot node placing an obstacle template in its own standard setting (its root pose kept)."""
    return lk.node(slot, pos=pos, rot=rot, children=[{"template": "Prefab/Obstacles/" + kind}])


# Obstacle sections: a floor with the obstacles in their standard arrangement, and the volumes the computer
# runners need there. (slots as (kind, x, z, yaw)), jump lane (z from, z to) or None.
OBSTACLE_SECTIONS = {
    "RotateBar": (24, [("RotateBarPost", -8.5, -12, 0), ("RotateBar", -8.5, -12, 0),
                       ("RotateBarPost", 8.5, -12, 0), ("RotateBar", 8.5, -12, 0)], (-4, -20)),
    "Pendulum": (24, [("Pendulum", -9, -8, 0), ("Pendulum", 0, -12, 0), ("Pendulum", 9, -16, 0)], None),
    "MoveLog": (24, [("MoveLog", 0, -8, 0), ("MoveLog", 0, -16, 0)], (-4, -20)),
    "Protuberance": (24, [("Protuberance", -3, -6, 0), ("Protuberance", 9, -12, 0),
                          ("Protuberance", -3, -18, 0)], None),
    "RollingBar": (24, [("RollingBar", -9, -12, 0), ("RollingBar", 9, -12, 0)], (-7, -17)),
    "CeilingFan": (24, [("CeilingFan", -7.5, -12, 0), ("CeilingFan", 7.5, -12, 0)], (-5, -19)),
    "RockDropper": (24, [("RockDropper", -8, -8, 0), ("RockDropper", 0, -14, 0), ("RockDropper", 8, -20, 0)],
                    None),
    "Cannon": (24, [("Cannon", -11, -22, 0), ("Cannon", 11, -22, 0)], None),
    "Turnstile": (24, [("Turnstile", -6.5, -8, 0), ("Turnstile", 6.5, -8, 0), ("Turnstile", 0, -17, 0)], None),
}


def piece_obstacles(p):
    kind = p["kind"]
    length, slots, lane = OBSTACLE_SECTIONS[kind]
    c = course(kind + "Section")
    c.floor(0, -length, 0, colour_of(int(p.get("colour", 1))))
    for i, (k, x, z, yaw) in enumerate(slots):
        c.add(obstacle("Slot%d" % i, k, (x, 0, z), (0, yaw, 0) if yaw else None))
    if lane:
        c.add(lan_gan(lane[0], lane[1], 0))
    return c.template(), float(length), 0.0


PIECES = {
    "start": ("Start", piece_start, []),
    "straight": ("Straight", piece_straight, ["length"]),
    "step": ("Step", piece_step, ["rise", "length"]),
    "ramp": ("Ramp", piece_ramp, ["rise", "length"]),
    "gap": ("Gap", piece_gap, ["length"]),
    "conveyor": ("Conveyor", piece_conveyor, ["length", "speed", "dir"]),
    "slow": ("SlowZone", piece_slow, ["length", "scale"]),
    "platform": ("CarriedPlatform", piece_platform, ["gap", "deck"]),
    "checkpoint": ("Checkpoint", piece_checkpoint, []),
    "finish": ("Finish", piece_finish, []),
    "obstacles": ("", piece_obstacles, ["kind"]),
}


def param_text(v):
    if isinstance(v, list):
        return "x".join(param_text(e) for e in v)
    if isinstance(v, float) and v == int(v):
        v = int(v)
    return str(v).replace("-", "m").replace(".", "p")


def piece_path(kind, params):
    """Resource path of the piece template for these parameters (the defaults give the plain name)."""
    base, _, keys = PIECES[kind]
    if kind == "obstacles":
        return "Prefab/Course/%sSection" % params["kind"] + ("_c%d" % params["colour"] if "colour" in params else "")
    suffix = "".join("_" + param_text(params[k]) for k in keys if k in params)
    if "colour" in params:
        suffix += "_c" + param_text(params["colour"])
    return "Prefab/Course/" + base + suffix


def make_piece(kind, params):
    root, length, rise = PIECES[kind][1](params)
    root["name"] = piece_path(kind, params).rsplit("/", 1)[1]
    return root, length, rise


def load_recipes():
    recipes = {}
    for fn in sorted(os.listdir(RECIPES)):
        if fn.endswith(".json"):
            with open(os.path.join(RECIPES, fn), encoding="utf-8") as f:
                recipes[int(fn[:-5])] = json.load(f)
    return recipes


def validate(level, recipe):
    pieces = recipe.get("pieces")
    where = "tools/levelkit/recipes/%d.json" % level
    if not pieces or pieces[0][0] != "start" or pieces[-1][0] != "finish":
        raise SystemExit(where + ": pieces must begin with \"start\" and end with \"finish\"")
    for i, entry in enumerate(pieces):
        kind = entry[0]
        params = entry[1] if len(entry) > 1 else {}
        if kind not in PIECES:
            raise SystemExit("%s: piece %d: unknown kind \"%s\" (kinds: %s)" % (where, i, kind, ", ".join(PIECES)))
        allowed = set(PIECES[kind][2]) | {"colour"}
        for k in params:
            if k not in allowed:
                raise SystemExit("%s: piece %d (%s): unknown parameter \"%s\"" % (where, i, kind, k))
        if kind == "obstacles" and params.get("kind") not in OBSTACLE_SECTIONS:
            raise SystemExit("%s: piece %d: unknown obstacle section \"%s\" (sections: %s)"
                             % (where, i, params.get("kind"), ", ".join(OBSTACLE_SECTIONS)))
    if not isinstance(recipe.get("difficulty"), int):
        raise SystemExit(where + ": \"difficulty\" must be an integer")


def build_level(level, recipe, pieces_out):
    validate(level, recipe)
    children = []
    z, top = START_BACK_Z, 0.0
    for i, entry in enumerate(recipe["pieces"]):
        kind = entry[0]
        params = dict(entry[1]) if len(entry) > 1 else {}
        root, length, rise = make_piece(kind, params)
        path = piece_path(kind, params)
        pieces_out[path] = root
        inst = {"template": path, "name": "%02d_%s" % (i, root["name"]),
                "transform": {"position": lk.vec(lk.CENTRE_X, top, z)}}
        children.append(inst)
        z -= length
        top += rise
    c = lk.Course(str(level), HW)
    c.catchers(START_BACK_Z, z)
    c.scenery(START_BACK_Z, z)
    tree = lk.node(str(level), children=children + c.children)
    tree["comment"] = "made by tools/levelkit from recipes/%d.json (difficulty %d)" % (level, recipe["difficulty"])
    return tree


def outputs():
    """Resource path -> JSON tree for every piece and every level made from a recipe."""
    pieces = {}
    for kind in PIECES:
        if kind == "obstacles":
            for k in OBSTACLE_SECTIONS:
                pieces[piece_path(kind, {"kind": k})] = make_piece(kind, {"kind": k})[0]
        else:
            pieces[piece_path(kind, {})] = make_piece(kind, {})[0]
    levels = {}
    for level, recipe in load_recipes().items():
        levels["Maps/%d" % level] = build_level(level, recipe, pieces)
    out = {p + ".json": t for p, t in pieces.items()}
    out.update({p + ".json": t for p, t in levels.items()})
    return out
