"""coursekit: the course pieces as nested templates, and race levels assembled from short recipes.

Imported by levelkit.py, which writes and checks everything:

    python3 tools/levelkit/levelkit.py            # writes into assets/
    python3 tools/levelkit/levelkit.py --check    # fails when a committed file differs from what it makes

A piece is a template under Prefab/Course/. Its frame: x centred on the course axis, the entrance at z = 0,
the piece running towards -z for its length, its floor top at y = 0 at the entrance. A level places each
piece at (-28, top, z) where the previous one ended, so a piece never needs to know its neighbours. A piece
with parameters is written once per parameter set that some recipe uses (e.g. Straight_24, Gap_4); the
defaults are always written so the whole kit exists even when no level uses a piece yet.

Obstacle sections ("obstacles" pieces) place the obstacle templates of Prefab/Obstacles/ in their standard
arrangement with the trigger volumes the computer runners need there; the seesaw bridge, the vanishing-tile
bridge, the rising platforms and the wall of bursting doors are built by their own makers (SPECIAL_SECTIONS).
Running this file works like levelkit.py (same --check).

A recipe (tools/levelkit/recipes/<level>.json) is {"difficulty": d, "title": t, "idea": one line, "pieces":
[[kind, {params}], ...]} (the sections of sections.py take their own parameters as obstacles pieces);
it always starts with "start" and ends with "finish". Everything is deterministic: same recipes, same bytes.
"""
import json
import math
import os
import sys

import chapters
import levelkit as lk
import sections

HERE = os.path.dirname(os.path.abspath(__file__))
RECIPES = os.path.join(HERE, "recipes")
HW = 15.0                      # half width of the course (metres)
START_BACK_Z = 96.0            # the start area's back edge; the follow camera stands just behind it
JUMP_RUN_UP = 5.0              # length of the exit-jump volume before an edge (metres)
JUMP_TAKEOFF = lk.JUMP_TAKEOFF  # the volume ends this far before the edge, so that the runner leaving it still stands

EDGE = "#ffffff"
EDGE_B = "#ff4d6d"


def course(name):
    return lk.Course(name, HW, centre_x=0.0)


def exit_jump(z_from, z_to, top, name="ExitJump"):
    """Computer runners crossing this volume run straight and jump as they leave it, just before the edge."""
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
    # Read at make time: the level's chapter sets the floor colours (chapters.enter).
    floors = [lk.FLOOR_A, lk.FLOOR_B, lk.FLOOR_C]
    return floors[index % len(floors)]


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
    # It ends before the runners' forward probe sees the face (about a metre out) and stops them.
    c.add(exit_jump(3 + lk.STEP_TAKEOFF, lk.STEP_TAKEOFF, 0, "JumpUp"))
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
    c.add(exit_jump(JUMP_TAKEOFF + JUMP_RUN_UP, JUMP_TAKEOFF, 0))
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
    # The deck is longer than a running jump (about 13 m at a rival's pace), so a runner jumping on at the
    # near edge comes down on it and not in the far gap.
    deck = float(p.get("deck", 15))
    c = course("CarriedPlatform")
    c.add(exit_jump(JUMP_TAKEOFF + JUMP_RUN_UP, JUMP_TAKEOFF, 0, "ExitJumpOn"))
    c.add(edge_stripes(0.5, 0, "EdgeNear"))
    carried_platform(c, -gap, -gap - deck, 2 * HW - 2)
    c.add(exit_jump(-gap - deck + JUMP_TAKEOFF + 4, -gap - deck + JUMP_TAKEOFF, 0, "ExitJumpOff"))
    c.add(edge_stripes(-2 * gap - deck - 0.5, 0, "EdgeFar"))
    return c.template(), 2 * gap + deck, 0.0


def piece_checkpoint(p):
    length = float(p.get("length", 8))
    c = course("Checkpoint")
    c.floor(0, -length, 0, lk.FLOOR_A)
    c.checkpoint(-2, 0, force=True)
    root = c.template()
    spread = p.get("spread")
    if spread is not None:
        # Computer runners respawn spread along world x by half the volume's x scale. On a course turned
        # away from -z that spread runs partly along the course, so a turned checkpoint narrows it (the
        # volume keeps its width through its collider).
        width = 2 * HW - 3
        for n in root["children"]:
            if n["name"].startswith("Relife"):
                volume = n["children"][0]
                volume["transform"]["scale"][0] = lk.r(2 * float(spread))
                volume["components"][0]["size"] = lk.vec(width / (2 * float(spread)), 1, 1)
    return root, length, 0.0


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
    # Two rows, the second pushing runners back towards the middle lane the first leaves open.
    "Turnstile": (24, [("Turnstile", -6.5, -8, 0), ("Turnstile", 6.5, -8, 0), ("Turnstile", -9.5, -17, 0),
                       ("Turnstile", 9.5, -17, 0)], None),
}


def template_at(slot, kind, pos, scale=None, components=None, children=None, overrides=None):
    """A slot node holding one obstacle template; extra components / children / overrides go on the instance."""
    inst = {"template": "Prefab/Obstacles/" + kind}
    if scale is not None:
        inst["transform"] = {"scale": lk.vec(*scale)}
    if components:
        inst["components"] = components
    if children:
        inst["children"] = children
    if overrides:
        inst["overrides"] = overrides
    return lk.node(slot, pos=pos, children=[inst])


def chasm_edges(c, z_near, z_far, top=0.0):
    c.add(edge_stripes(z_near - 0.4, top, "EdgeNear"))
    c.add(edge_stripes(z_far + 0.4, top, "EdgeFar"))


def pillar(name, x, z, top_y, colour="#37415a"):
    """A support post standing up out of the void under a piece (looks only)."""
    return lk.deco(name, (x, top_y - 4, z), (0.9, 8, 0.9), colour, "cylinder")


SEESAW_STRETCH = 1.25          # the planks are stretched across so that two of them span the course
SEESAW_DEPTH = 4.0             # the plank's extent along the course


def section_seesaw(p):
    """Two rows of seesaw planks bridge a gap, two planks a row, each tilting sideways under the runners on
    it. The computer runners read the planks by their layer: they wait at the edge while a plank is steep,
    and on a plank they walk to its high side, jumping off the low one."""
    near, pitch, rows = -8.0, SEESAW_DEPTH + 0.2, 2
    far = near - pitch * rows
    length = 26.0
    c = course("SeesawSection")
    colour = colour_of(int(p.get("colour", 1)))
    c.floor(0, near, 0, colour)
    c.floor(far, -length, 0, colour)
    chasm_edges(c, near, far)
    half = 6.0 * SEESAW_STRETCH
    for row in range(rows):
        z = near - pitch * (row + 0.5)
        for side, x in (("L", -half - 0.05), ("R", half + 0.05)):
            c.add(template_at("Plank%d%s" % (row, side), "Seesaw", (x, -0.25, z),
                              scale=(SEESAW_STRETCH, 1, 1)))
            c.add(pillar("Post%d%s" % (row, side), x, z, -1.4))
    return c.template(), length, 0.0


VANISH_PITCH = 4.2
VANISH_CYCLE = 7.0             # a fallen tile is back within this many seconds


def vanish_tile(slot, pos):
    """A vanishing tile that comes back. The tile's own sensor is switched off; a sensor of ours takes its
    place, and both the tile and our sensor re-show themselves at the start of every cycle (the move keeps
    them where they are), so a tile that gave way under the player is there again for the next try."""
    keep = {"type": "GameMoveItem", "StartPos": [0, -0.25, 0], "EndPos": [0, -0.25, 0], "Time": VANISH_CYCLE,
            "Interval": 0, "Delay": 0}
    sensor = lk.node("trap", layer="Ignore Raycast", components=[
        lk.box_collider(trigger=True, size=(3.6, 0.6, 3.6), center=(0, 0.55, 0)),
        {"type": "GameGridHide", "Second": 0.6},
        {"type": "GameMoveItem", "StartPos": [0, 0, 0], "EndPos": [0, 0, 0], "Time": VANISH_CYCLE, "Interval": 0,
         "Delay": 0}])
    return template_at(slot, "VanishTile", pos, components=[keep], children=[sensor],
                       overrides=[{"path": "sensor", "type": "BoxCollider", "enabled": False}])


def section_vanish(p):
    """A bridge of vanishing tiles over a gap, seven across and four deep. The player's tiles give way
    under them; computer runners do not set them off and simply run across."""
    rows = int(p.get("rows", 4))
    near = -6.0
    far = near - VANISH_PITCH * rows
    length = -far + 6.0
    c = course("VanishTileSection" + ("" if rows == 4 else "_%d" % rows))
    colour = colour_of(int(p.get("colour", 2)))
    c.floor(0, near, 0, colour)
    c.floor(far, -length, 0, colour)
    chasm_edges(c, near, far)
    for row in range(rows):
        z = near - VANISH_PITCH * (row + 0.5)
        for col in range(7):
            x = (col - 3) * VANISH_PITCH
            c.add(vanish_tile("Tile%d_%d" % (row, col), (x, 0, z)))
    return c.template(), length, 0.0


LIFT_RISE = 1.8               # low enough that a runner jumping from the edge still lands on a raised platform


def section_updown(p):
    """A row of platforms rising and sinking across a gap: five across, neighbours out of step. A runner
    steps on while a platform is low and rides it, or jumps on; one that mistimes the jump falls short."""
    near, size = -8.0, 6.0
    far = near - size - 0.4
    length = 24.0
    c = course("UpDownPlatformSection")
    colour = colour_of(int(p.get("colour", 0)))
    c.floor(0, near, 0, colour)
    c.floor(far, -length, 0, colour)
    chasm_edges(c, near, far)
    z = (near + far) / 2
    for col in range(5):
        x = (col - 2) * size
        # Alternate pauses put the neighbours out of step, so some platform is always low.
        pause = 0.6 if col % 2 == 0 else 1.3
        c.add(template_at("Lift%d" % col, "UpDownPlatform", (x, 0, z), overrides=[
            {"path": ".", "type": "UpAndDownAnima", "fields": {"Interval": pause, "YMoveSize": LIFT_RISE}}]))
    # Runners run straight at the row and take off 1.5 m before the edge: high in the air when they reach
    # it, they come down on a platform wherever it is in its bob, and a low one is still within reach.
    c.add(exit_jump(near + 1.5 + JUMP_RUN_UP, near + 1.5, 0, "JumpOn"))
    return c.template(), length, 0.0


DOOR_PITCH = 6.0
DOOR_WALL = "#ef3e36"
DOOR_PANEL = "#4fb3ff"


def false_door(slot, pos):
    """A door that looks like the bursting kind but does not give: its panels are fixed. Runners that bump
    into one mark the whole door as solid for every computer runner (they look for an untried door then)."""
    def panel(name, x):
        return lk.node(name, layer="StaticDoor", pos=(x, 1.6, 0), components=[lk.box_collider(size=(2.4, 3.2, 0.3))],
                       children=[lk.deco("m", (0, 0, 0), (2.4, 3.2, 0.3), DOOR_PANEL, "roundedbox"),
                                 lk.deco("knob", (0, 0, 0.2), (0.3, 0.3, 0.3), "#ffd23f", "sphere")])
    frame = lk.node("frame", children=[
        lk.deco("top", (0, 3.4, 0), (5.4, 0.4, 0.5), DOOR_WALL, "roundedbox"),
        lk.node("postL", pos=(-2.55, 1.8, 0), components=[lk.box_collider(size=(0.3, 3.6, 0.5))],
                children=[lk.deco("m", (0, 0, 0), (0.3, 3.6, 0.5), DOOR_WALL)]),
        lk.node("postR", pos=(2.55, 1.8, 0), components=[lk.box_collider(size=(0.3, 3.6, 0.5))],
                children=[lk.deco("m", (0, 0, 0), (0.3, 3.6, 0.5), DOOR_WALL)])])
    door = lk.node("door", children=[lk.node("panels", children=[panel("对象001", -1.2), panel("对象003", 1.2)])])
    # Behind the panels, the false-wall face the computer runners' probes read: a runner facing it walks
    # sideways along the wall, the way the guide beyond the wall says (see section_burst).
    backing = lk.node("back", layer="FalseWall", pos=(0, 2.5, -0.3), scale=(4.8, 5, 0.2),
                      components=[lk.box_collider(trigger=True)])
    return lk.node(slot, pos=pos, children=[lk.node("FalseDoor", children=[door, frame, backing])])


# T: bursting door, F: false door, from -x to +x. A computer runner that bumps into a door panel marks its
# door for all of them; a false door's face also tells them which way to walk along the wall.
BURST_LAYOUTS = {1: "TTFTT", 2: "FTFTT", 3: "FTFTF"}


def section_burst(p):
    """A wall across the course with five doors. Bursting doors fly open at the first runner; false doors
    look the same but hold. The wall is too high to jump."""
    layout = BURST_LAYOUTS[int(p.get("layout", 1))]
    wall_z, length = -12.0, 24.0
    name = "BurstDoorSection" + ("" if int(p.get("layout", 1)) == 1 else "_%d" % int(p["layout"]))
    c = course(name)
    c.floor(0, -length, 0, colour_of(int(p.get("colour", 0))))
    xs = [(i - 2) * DOOR_PITCH for i in range(5)]
    for i, (x, kind) in enumerate(zip(xs, layout)):
        if kind == "T":
            # The panels stand under gravity, so a panel knocked out of its frame topples and lies on the
            # floor instead of drifting off over the course.
            c.add(template_at("Door%d" % i, "BurstDoor", (x, 0, wall_z), overrides=[
                {"path": "door/panels/" + panel, "type": "RigidBody", "fields": {"useGravity": True, "mass": 0.15}}
                for panel in ("对象001", "对象003")]))
        else:
            c.add(false_door("Door%d" % i, (x, 0, wall_z)))
    # The guide: an invisible false-wall post 5 m beyond the wall. A runner facing a false door looks along
    # x at that depth and walks towards the side where the guide stands, so it goes to the nearest bursting
    # door (ties towards -x). One post serves when every door that must send runners towards +x lies left
    # of every door that must send them towards -x; it stands behind a bursting door between them. Not
    # behind a wall piece: a runner that comes straight at the wall there has the post right behind the
    # piece it faces, and a look sideways from inside the post finds no side to go to.
    trues = [x for x, k in zip(xs, layout) if k == "T"]
    go_minus = [x for x, k in zip(xs, layout) if k == "F" and min(trues, key=lambda t: (abs(t - x), t)) < x]
    go_plus = [x for x, k in zip(xs, layout) if k == "F" and x not in go_minus]
    lo, hi = max(go_plus, default=-HW), min(go_minus, default=HW)
    between = [t for t in trues if lo < t < hi]
    if not between:
        raise SystemExit("coursekit: door layout %s cannot be guided by one post" % layout)
    guide_x = min(between, key=lambda t: (abs(t - (lo + hi) / 2), t))
    # It hangs from 3 m up: the sideways look of a runner at a false door passes at about 3.4 m, while the
    # ahead probe of a runner walking through the bursting door below it (1.35 m) passes under it. A post
    # down to the floor stopped such a runner for good: facing a false wall with nothing beside it, it jumps
    # on the spot.
    c.add(lk.node("Guide", layer="FalseWall", pos=(guide_x, 5.5, wall_z - 5.3), scale=(0.2, 5, 1.2),
                  components=[lk.box_collider(trigger=True)]))
    # Behind the solid stretch between two door openings (two frame posts and a wall piece), a false-wall
    # back as behind a false door: a runner that comes straight at it is sent along the wall the way the
    # guide says, instead of pushing into the wall for the rest of the round.
    for i in range(len(xs) - 1):
        x0, x1 = xs[i] + 2.4, xs[i + 1] - 2.4
        c.add(lk.node("WallBack%d" % i, layer="FalseWall", pos=((x0 + x1) / 2, 2.5, wall_z - 0.3),
                      scale=(x1 - x0, 5, 0.2), components=[lk.box_collider(trigger=True)]))
    # Wall pieces between the door frames and out to the rails, and a lintel over the whole row.
    edges = [-HW] + [v for x in xs for v in (x - 2.7, x + 2.7)] + [HW]
    for i in range(0, len(edges), 2):
        x0, x1 = edges[i], edges[i + 1]
        c.add(lk.node("Wall%d" % (i // 2), pos=((x0 + x1) / 2, 1.8, wall_z), scale=(x1 - x0, 3.6, 0.5),
                      components=[lk.renderer(DOOR_WALL, "box"), lk.box_collider()]))
    c.add(lk.node("Lintel", pos=(0, 4.1, wall_z), scale=(2 * HW, 1.0, 0.7),
                  components=[lk.renderer("#ffd23f", "roundedbox"), lk.box_collider()]))
    return c.template(), length, 0.0


SPECIAL_SECTIONS = {
    "Seesaw": (section_seesaw, []),
    "VanishTile": (section_vanish, ["rows"]),
    "UpDownPlatform": (section_updown, []),
    "BurstDoor": (section_burst, ["layout"]),
}


SECTION_KINDS = list(OBSTACLE_SECTIONS) + list(SPECIAL_SECTIONS) + list(sections.SECTIONS)


def piece_obstacles(p):
    kind = p["kind"]
    if kind in sections.SECTIONS:
        return sections.make(p)
    if kind in SPECIAL_SECTIONS:
        return SPECIAL_SECTIONS[kind][0](p)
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
    "checkpoint": ("Checkpoint", piece_checkpoint, ["spread"]),
    "finish": ("Finish", piece_finish, []),
    "obstacles": ("", piece_obstacles, ["kind", "rows", "layout"]),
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
    if kind == "obstacles" and params["kind"] in sections.SECTIONS:
        return sections.path(params, param_text) + ("_c%d" % params["colour"] if "colour" in params else "")
    if kind == "obstacles":
        extra = "".join("_%s" % param_text(params[k]) for k in ("rows", "layout") if k in params)
        return ("Prefab/Course/%sSection" % params["kind"] + extra
                + ("_c%d" % params["colour"] if "colour" in params else ""))
    # Shape pieces have many optional numbers: each is tagged by its key's initial (Fork_l30_g3).
    tag = (lambda k: k[0]) if kind in shapes.PIECES else (lambda k: "")
    suffix = "".join("_" + tag(k) + param_text(params[k]) for k in keys if k in params)
    if "colour" in params:
        suffix += "_c" + param_text(params["colour"])
    return "Prefab/Course/" + base + suffix


def make_piece(kind, params):
    """(template root, length, rise, shape): shape is what a shape piece says of its exit and centre line
    (shapes.frame), None for the pieces that run straight ahead."""
    made = PIECES[kind][1](params)
    root, length, rise = made[:3]
    root["name"] = piece_path(kind, params).rsplit("/", 1)[1]
    return root, length, rise, (made[3] if len(made) > 3 else None)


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
        if kind == "obstacles" and params.get("kind") in sections.SECTIONS:
            sections.validate(where, i, params)
            continue
        allowed = set(PIECES[kind][2]) | {"colour"}
        for k in params:
            if k not in allowed:
                raise SystemExit("%s: piece %d (%s): unknown parameter \"%s\"" % (where, i, kind, k))
        if kind == "obstacles" and params.get("kind") not in SECTION_KINDS:
            raise SystemExit("%s: piece %d: unknown obstacle section \"%s\" (sections: %s)"
                             % (where, i, params.get("kind"), ", ".join(SECTION_KINDS)))
        if kind == "obstacles":
            takes = SPECIAL_SECTIONS[params["kind"]][1] if params["kind"] in SPECIAL_SECTIONS else []
            for k in ("rows", "layout"):
                if k in params and k not in takes:
                    raise SystemExit("%s: piece %d (%s section): unknown parameter \"%s\""
                                     % (where, i, params["kind"], k))
    if not isinstance(recipe.get("difficulty"), int):
        raise SystemExit(where + ": \"difficulty\" must be an integer")
    if "idea" in recipe and not (isinstance(recipe["idea"], str) and recipe["idea"].strip()):
        raise SystemExit(where + ": \"idea\" must be a one-line text")


class Walker:
    """The running place of the course while a level is laid out: the entrance of the next piece (world x,
    z, floor top) and the heading (yaw in degrees, 0 towards -z, positive turned towards -x). It also gathers the
    course's centre line as a graph for the race AI (RaceCoursePath)."""

    def __init__(self):
        self.x, self.z, self.top, self.yaw = lk.CENTRE_X, START_BACK_Z, 0.0, 0.0
        self.points, self.widths, self.edges = [], [], []   # edges: (from, to, risky)
        self.headings = []                                     # the course's yaw at each point, as laid
        self.exit_id = None                                    # the point where the last piece ended

    def world(self, lx, ly, lz):
        a = math.radians(self.yaw)
        ca, sa = math.cos(a), math.sin(a)
        return (self.x + lx * ca + lz * sa, self.top + ly, self.z - lx * sa + lz * ca)

    def point(self, lx, ly, lz, hw, heading=0.0):
        """A centre-line point in the frame of the piece being laid; `heading` is the course's turn there
        within the piece (a bend's points carry the tangent's)."""
        self.points.append(self.world(lx, ly, lz))
        self.widths.append(hw)
        self.headings.append(self.yaw + heading)
        return len(self.points) - 1

    def lay(self, length, rise, shape):
        """Adds the piece just placed at the current place to the centre line, then moves past it."""
        if shape is None:
            shape = {"line": [(0, 0, 0, HW), (0, rise, -length, HW)], "exit": (0, -length), "turn": 0, "forks": []}
        line = shape["line"]
        ids = []
        for j, spot in enumerate(line):
            if j == 0 and self.exit_id is not None:
                ids.append(self.exit_id)   # the previous piece's exit
                self.widths[self.exit_id] = min(self.widths[self.exit_id], spot[3])
                continue
            ids.append(self.point(*spot))
        risky_main = set()
        for split, join, branch, branch_risky in shape["forks"]:
            if not branch_risky:
                risky_main.update(range(split, join))
            chain = [ids[split]] + [self.point(*b) for b in branch] + [ids[join]]
            for a, b in zip(chain, chain[1:]):
                self.edges.append((a, b, 1 if branch_risky else 0))
        for j in range(len(ids) - 1):
            self.edges.append((ids[j], ids[j + 1], 1 if j in risky_main else 0))
        self.exit_id = ids[-1]
        ex, ez = shape["exit"]
        self.x, _, self.z = self.world(ex, 0, ez)
        self.top += rise
        self.yaw += shape["turn"]

    def straight(self):
        """True while the course has only run straight ahead along x = CENTRE_X."""
        return self.yaw == 0 and self.x == lk.CENTRE_X

    def path_node(self):
        return lk.node("CoursePath", components=[{
            "type": "RaceCoursePath",
            "Points": [lk.vec(*p) for p in self.points],
            "HalfWidths": [lk.r(w) for w in self.widths],
            "From": [e[0] for e in self.edges], "To": [e[1] for e in self.edges],
            "Risky": [e[2] for e in self.edges],
            "Headings": [lk.r(h) for h in self.headings]}])


def turned_spread(yaw, length=8.0):
    """Half width of the computer runners' respawn spread (along world x) that keeps them on a checkpoint
    piece turned by `yaw`: within the floor across and within the piece along."""
    a = math.radians(yaw)
    across, along = abs(math.cos(a)), abs(math.sin(a))
    room_across = (HW - 3) / across if across > 1e-6 else 1e9
    room_along = (length / 2 - 1) / along if along > 1e-6 else 1e9
    return lk.r(max(1.0, min(room_across, room_along)))


def shaped_catchers(walker, children):
    """Respawn volume and fall zone under the whole of a course that turns, climbs or drops."""
    xs = [p[0] for p in walker.points]
    zs = [p[2] for p in walker.points]
    low = min(p[1] for p in walker.points)
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    sx, sz = max(xs) - min(xs), max(zs) - min(zs)
    children.append(lk.node("RelifeWall", pos=(cx, low - 9, cz), scale=(sx + 130, 2, sz + 130),
                            layer="Ignore Raycast", components=[lk.box_collider(trigger=True),
                                                                {"type": "GameRelifeWall"}]))
    children.append(lk.node("FallZone", pos=(cx, low - 40, cz), scale=(sx + 600, 4, sz + 600), layer="Fall",
                            components=[lk.box_collider(trigger=True)]))


def shaped_scenery(walker):
    """Islands and balloons beside a course that turns: along its centre line, on the sides where no other
    part of the course runs near."""
    items = []
    colours = ["#7ed957", "#5ec8f2", "#ffb347", "#c89bff"]
    balloons = ["#ff5d5d", "#ffd23f", "#4fc3f7", "#b388ff"]
    pts = walker.points

    def clear(x, z, room):
        return all(math.hypot(x - p[0], z - p[2]) > room + w for p, w in zip(pts, walker.widths))

    travelled, next_at, k = 0.0, 0.0, 0
    for a, b, risky in walker.edges:
        if risky:
            continue
        pa, pb = pts[a], pts[b]
        seg = math.hypot(pb[0] - pa[0], pb[2] - pa[2])
        dx, dz = (pb[0] - pa[0]) / seg, (pb[2] - pa[2]) / seg
        while next_at <= travelled + seg:
            t = (next_at - travelled) / seg
            x, y, z = pa[0] + (pb[0] - pa[0]) * t, pa[1] + (pb[1] - pa[1]) * t, pa[2] + (pb[2] - pa[2]) * t
            for side in (-1, 1):
                rx, rz = -dz * side, dx * side        # across the heading, to one side or the other
                off = HW + 18 + (k % 3) * 6
                ix, iz = x + rx * off, z + rz * off
                if clear(ix, iz, 14):
                    items.append(lk.deco("Isle%d%s" % (k, "LR"[side > 0]), (ix, y - 6 - (k % 2) * 3, iz),
                                         (10 + (k % 2) * 4, 3, 10), colours[(k + (side > 0)) % 4], "cylinder"))
                bx, bz = x + rx * (HW + 6), z + rz * (HW + 6)
                # balloons float low over the sides: they keep well clear of every route (a fork's safe
                # lane runs beside the course)
                if clear(bx, bz, 9):
                    items.append(lk.deco("Balloon%d%s" % (k, "LR"[side > 0]), (bx, y + 6 + (k % 3) * 2, bz),
                                         (2, 2.4, 2), balloons[(k + (side < 0)) % 4], "sphere"))
            k += 1
            next_at += 36.0
        travelled += seg
    return lk.node("Scenery", children=items)


# Pieces whose obstacles and surfaces push along world axes (conveyor drift, fans, bars), and the goal,
# which stands across the course as the start does: they are laid only where the course runs towards -z.
STRAIGHT_ONLY = {"conveyor", "obstacles", "platform", "finish"}


def build_level(level, recipe, pieces_out):
    validate(level, recipe)
    chapters.enter(level)
    children = []
    walk = Walker()
    shaped = False
    for i, entry in enumerate(recipe["pieces"]):
        kind = entry[0]
        params = dict(entry[1]) if len(entry) > 1 else {}
        if kind in STRAIGHT_ONLY and abs(walk.yaw) > 1e-6:
            raise SystemExit("tools/levelkit/recipes/%d.json: piece %d (%s) must be laid where the course runs "
                             "towards -z, but it is turned by %g degrees there (bend back first)"
                             % (level, i, kind, walk.yaw))
        if kind == "checkpoint" and walk.yaw % 180 != 0:
            params["spread"] = turned_spread(walk.yaw, float(params.get("length", 8)))
        root, length, rise, shape = make_piece(kind, params)
        shaped = shaped or shape is not None
        path = chapters.piece_path(level, piece_path(kind, params))
        pieces_out[path] = root
        transform = {"position": lk.vec(walk.x, walk.top, walk.z)}
        if walk.yaw:
            transform["rotation"] = lk.vec(0, walk.yaw, 0)
        children.append({"template": path, "name": "%02d_%s" % (i, root["name"]), "transform": transform})
        walk.lay(length, rise, shape)
    c = lk.Course(str(level), HW)
    if walk.straight() and not shaped:
        c.catchers(START_BACK_Z, walk.z)
        chapters.scenery(c, level, START_BACK_Z, walk.z)
    else:
        shaped_catchers(walk, c.children)
        c.children.append(chapters.shaped_scenery(level, shaped_scenery(walk)))
        c.children.append(walk.path_node())
    chapters.leave()
    tree = lk.node(str(level), components=[chapters.look_component(level)], children=children + c.children)
    tree["comment"] = "made by tools/levelkit from recipes/%d.json (difficulty %d)" % (level, recipe["difficulty"])
    return tree


def outputs():
    """Resource path -> JSON tree for every piece and every level made from a recipe."""
    pieces = {}
    for kind in PIECES:
        if kind == "obstacles":
            for k in SECTION_KINDS:
                pieces[piece_path(kind, {"kind": k})] = make_piece(kind, {"kind": k})[0]
        else:
            pieces[piece_path(kind, {})] = make_piece(kind, {})[0]
    levels = {}
    for level, recipe in load_recipes().items():
        levels["Maps/%d" % level] = build_level(level, recipe, pieces)
    out = {p + ".json": t for p, t in pieces.items()}
    out.update({p + ".json": t for p, t in levels.items()})
    return out


import shapes  # noqa: E402  (its pieces join the kit; it imports this module back only when called)

PIECES.update(shapes.PIECES)

if __name__ == "__main__":
    sys.exit(lk.main(sys.argv[1:]))
