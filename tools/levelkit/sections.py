"""sections: the course sections of the moving-floor and sweeping obstacle kinds (imported by coursekit).

Each section is a course piece in coursekit's frame (x centred on the course axis, entrance at z = 0, running
towards -z, floor top at y = 0 at the entrance) built around one obstacle template of Prefab/Obstacles/, with
the trigger volumes the computer runners need there. A section takes parameters so that one kind can be easy
or hard; which ones depends on the kind (SECTIONS lists them with their defaults and ranges):

    speed   how fast the obstacle moves (degrees or metres per second, by kind)
    period  the length of one swing, or the rest at each end of a shuttle (seconds)
    phase   how far neighbouring obstacles are out of step (a fraction, or 0/1: in step / alternating)
    count   how many rows of obstacles the runners cross
    offset  a sideways shift of the obstacles (metres)
    open    a text of 0 and 1 across the course, one per lane: 1 where the obstacle stands, 0 where not
    rise    how much higher the course goes on after the section (metres)
    angle   the slope of the tilted floors (degrees)

A chasm crossed on moving floors has, in every lane without one, an exit-jump volume before its edge: the
computer runners there jump the chasm (it is never longer than a running jump), while those in front of a
moving floor walk on to it. The player sees the same choice: ride it, or jump.
"""
import math

import levelkit as lk

HW = 15.0
JUMP_RUN_UP = 5.0
WIDTH = 2 * HW
EDGE = "#ffffff"
EDGE_B = "#ff4d6d"


class Param:
    def __init__(self, default, lo=None, hi=None, integer=False, lanes=None):
        self.default, self.lo, self.hi, self.integer, self.lanes = default, lo, hi, integer, lanes

    def check(self, value):
        """None when `value` is acceptable, else what is wrong with it."""
        if self.lanes:
            if not isinstance(value, str) or len(value) != self.lanes or set(value) - {"0", "1"}:
                return "must be a text of %d digits 0 or 1 (one per lane across the course)" % self.lanes
            if "1" not in value:
                return "must open at least one lane (a 1)"
            return None
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            return "must be a number"
        if self.integer and value != int(value):
            return "must be a whole number"
        if not self.lo <= value <= self.hi:
            return "must be between %s and %s" % (self.lo, self.hi)
        return None


# Letters of the parameters in a piece's file name (Prefab/Course/DrumSection_n2_o101).
LETTERS = {"speed": "s", "period": "p", "phase": "f", "count": "n", "offset": "x", "open": "o", "rise": "r",
           "angle": "a"}


def colour_of(index):
    # Read when a piece is made: the chapter's palette (chapters.enter) sets the kit's colours per level.
    floors = (lk.FLOOR_A, lk.FLOOR_B, lk.FLOOR_C)
    return floors[int(index) % len(floors)]


def course(name):
    return lk.Course(name, HW, centre_x=0.0)


def instance(kind, pos, rot=None, scale=None, overrides=None):
    """An obstacle template placed with an explicit pose (its root's own pose replaced)."""
    t = {"position": lk.vec(*pos)}
    if rot is not None:
        t["rotation"] = lk.vec(*rot)
    if scale is not None:
        t["scale"] = lk.vec(*scale)
    inst = {"template": "Prefab/Obstacles/" + kind, "transform": t}
    if overrides:
        inst["overrides"] = overrides
    return inst


def slot(name, kind, pos, rot=None, scale=None, overrides=None):
    return lk.node(name, children=[instance(kind, pos, rot, scale, overrides)])


def fields(component, **values):
    return {"path": ".", "type": component, "fields": values}


def volume(name, component, x0, x1, z0, z1, top):
    return lk.node(name, pos=((x0 + x1) / 2, top + 1.5, (z0 + z1) / 2), scale=(abs(x1 - x0), 3, abs(z1 - z0)),
                   layer="Ignore Raycast", components=[lk.box_collider(trigger=True), component])


def edge_stripes(z, top, name, x0=-HW + 0.8, x1=HW - 0.8):
    n = max(1, int(round((x1 - x0) / 2.8)))
    w = (x1 - x0) / n
    return lk.node(name, children=[lk.deco("E%d" % i, (x0 + w * (i + 0.5), top + 0.04, z), (w - 0.05, 0.03, 0.8),
                                           EDGE if i % 2 else EDGE_B) for i in range(n)])


def strip(name, x0, x1, z0, z1, top, colour):
    """A floor block under part of the course width (no rails), with its light top tile."""
    block = lk.slab(name, x0, x1, z1, z0, top, 1.0, lk.FLOOR_SIDE, mesh="roundedbox")
    tile = lk.deco(name + "Tile", ((x0 + x1) / 2, top + 0.01, (z0 + z1) / 2),
                   (max(0.2, abs(x1 - x0) - 0.6), 0.04, max(0.2, abs(z1 - z0) - 0.6)), colour[0])
    return lk.node(name + "Group", children=[block, tile])


def lanes(n, offset=0.0):
    """(x0, x1, centre) of n equal lanes across the course, shifted by `offset`."""
    w = WIDTH / n
    return [(-HW + w * i + offset, -HW + w * (i + 1) + offset, -HW + w * (i + 0.5) + offset) for i in range(n)]


def bands_outside(covered, margin):
    """The x bands of the course (inside the rails) that none of the covered bands, each narrowed by
    `margin` (neighbours that nearly touch count as one), reaches."""
    lo, hi = -HW + 0.8, HW - 0.8
    merged = []
    for a, b in sorted(covered):
        # A slit narrower than a runner between two moving floors is no hole.
        if merged and a - merged[-1][1] < 0.5:
            merged[-1] = (merged[-1][0], max(b, merged[-1][1]))
        else:
            merged.append((a, b))
    spans = [(a + margin, b - margin) for a, b in merged if b - a > 2 * margin]
    out, x = [], lo
    for a, b in spans:
        if a > x:
            out.append((x, min(a, hi)))
        x = max(x, b)
    if x < hi:
        out.append((x, hi))
    return [(a, b) for a, b in out if b - a > 0.3]


def hole_jumps(c, covered, z_edge, top, name, margin=0.6):
    """Exit-jump volumes before a chasm's edge in every band without a moving floor to walk on to."""
    for i, (a, b) in enumerate(bands_outside(covered, margin)):
        c.add(volume("%s%d" % (name, i), {"type": "AiTriggerExitJump"}, a, b,
                     z_edge + lk.JUMP_TAKEOFF + JUMP_RUN_UP, z_edge + lk.JUMP_TAKEOFF, top))


def chasm(c, near, far, length, colour, top=0.0):
    """Floor before `near` and after `far` (to `length`), with warning stripes on both edges."""
    c.floor(0, near, top, colour)
    c.floor(far, -length, top, colour)
    c.add(edge_stripes(near - 0.4, top, "EdgeNear"))
    c.add(edge_stripes(far + 0.4, top, "EdgeFar"))


def lane_mask(p, n):
    return [ch == "1" for ch in p["open"]] if "open" in p else [True] * n


# ----------------------------------------------------------------------------------------------- sections

DISC_R = 5.0
DISC_CHASM = 6.0
DISC_LAND = 12.0               # floor between two rows: room to land from one jump and run up to the next


def section_rotating_circle(p):
    """Rows of spinning discs bridging short chasms, one disc per open lane, neighbours turning opposite
    ways. A disc carries whoever stands on it round with it; its rim overhangs the chasm."""
    rows, speed = int(p["count"]), float(p["speed"])
    c = course("RotatingCircleSection")
    colour = colour_of(p.get("colour", 2))
    near = -6.0
    z = near
    chord = math.sqrt(DISC_R ** 2 - (DISC_CHASM / 2) ** 2)
    for r in range(rows):
        c.floor(0 if r == 0 else z + DISC_LAND, z, 0, colour)
        c.add(edge_stripes(z - 0.4, 0, "EdgeNear%d" % r))
        zc = z - DISC_CHASM / 2
        covered = []
        for i, ((x0, x1, xc), on) in enumerate(zip(lanes(3, p["offset"]), lane_mask(p, 3))):
            if not on:
                continue
            spin = speed if (i + r) % 2 == 0 else -speed
            c.add(slot("Disc%d_%d" % (r, i), "RotatingCircle", (xc, -0.19, zc),
                       overrides=[fields("Rotatingcircle", speed=spin)]))
            covered.append((xc - chord, xc + chord))
        hole_jumps(c, covered, z, 0, "JumpHole%d_" % r)
        z -= DISC_CHASM
        c.add(edge_stripes(z + 0.4, 0, "EdgeFar%d" % r))
        z -= DISC_LAND
    length = -z + 2.0
    c.floor(z + DISC_LAND, -length, 0, colour)
    return c.template(), length, 0.0


BRIDGE_DEPTH = 4.0


def section_swingbridge(p):
    """A chasm bridged by rows of planks that roll from side to side, one plank per open lane."""
    rows, speed = int(p["count"]), float(p["speed"])
    end = min(speed * float(p["period"]) / 4, 14.0)   # a swing from -end to +end and back takes `period`
    pitch = BRIDGE_DEPTH + 0.1
    near = -7.0
    far = near - pitch * rows - 0.1
    length = -far + 7.0
    c = course("SwingbridgeSection")
    chasm(c, near, far, length, colour_of(p.get("colour", 1)))
    covered = []
    for i, ((x0, x1, xc), on) in enumerate(zip(lanes(3, p["offset"]), lane_mask(p, 3))):
        if not on:
            continue
        covered.append((xc - 4.6, xc + 4.6))
        for r in range(rows):
            d = -1 if int(p["phase"]) and (i + r) % 2 else 1
            z = near - 0.1 - pitch * (r + 0.5)
            c.add(slot("Bridge%d_%d" % (r, i), "Swingbridge", (xc, -0.25, z), scale=(0.98, 1, 1),
                       overrides=[fields("Swingbridge", End=round(end, 3), Speed=speed, Dir=d)]))
    hole_jumps(c, covered, near, 0, "JumpHole")
    for r in range(rows):
        for side, x in (("L", -HW + 0.5), ("R", HW - 0.5)):
            c.add(lk.deco("Post%d%s" % (r, side), (x, -4.2, near - 0.1 - pitch * (r + 0.5)), (0.8, 8, 0.8),
                          "#37415a", "cylinder"))
    return c.template(), length, 0.0


KEY_DEPTH = 3.0


def section_piano_keys(p):
    """A keyboard over a chasm: rows of keys that rock up and down, one key per open lane; each row is a
    step further along its rocking than the one before (phase)."""
    rows, speed = int(p["count"]), float(p["speed"])
    angle = min(speed * float(p["period"]) / 4, 16.0)
    pitch = KEY_DEPTH + 0.1
    near = -7.0
    far = near - pitch * rows - 0.1
    length = -far + 7.0
    c = course("PianoKeysSection")
    chasm(c, near, far, length, colour_of(p.get("colour", 0)))
    covered = []
    ln = lanes(4, p["offset"])
    for i, ((x0, x1, xc), on) in enumerate(zip(ln, lane_mask(p, 4))):
        if not on:
            continue
        covered.append((x0 + 0.1, x1 - 0.1))
        for r in range(rows):
            # Start angles walk through the rocking by `phase` per row (and half that per lane).
            t = (float(p["phase"]) * (r + 0.5 * i)) % 1.0
            start = angle * (1 - 4 * t) if t < 0.5 else angle * (4 * t - 3)
            c.add(slot("Key%d_%d" % (r, i), "PianoKey", (xc, -0.25, near - 0.1 - pitch * (r + 0.5)),
                       scale=((x1 - x0 - 0.2) / 8, 1, 1),
                       overrides=[fields("Pianokeys", angle=round(angle, 3), speed=speed, start=round(start, 3))]))
    hole_jumps(c, covered, near, 0, "JumpHole")
    return c.template(), length, 0.0


def fence(c, z0, z1, top=0.0, height=3.4):
    """Tall fences along both rails where obstacles sweep sideways: a runner knocked towards the side stays
    on the course. An invisible wall does the holding; posts and a top rail show it."""
    length = abs(z1 - z0)
    for side, x in (("L", -HW - 0.1), ("R", HW + 0.1)):
        c.add(lk.node("Fence" + side, pos=(x, top + height / 2, (z0 + z1) / 2), scale=(0.4, height, length),
                      layer="Default", components=[lk.box_collider()]))
        posts = int(length // 4) + 1
        looks = [lk.deco("Post%d" % i, (x, top + height / 2, z0 - i * length / (posts - 1)), (0.3, height, 0.3),
                         "#ffffff", "cylinder") for i in range(posts)]
        looks.append(lk.deco("Top", (x, top + height, (z0 + z1) / 2), (0.35, 0.35, length), "#ff4d6d", "roundedbox"))
        c.add(lk.node("FenceLook" + side, children=looks))


RING_PITCH = 8.0


def section_swing_ring(p):
    """Rows of hoops hanging from a beam and swinging across the course; the runners go through them,
    hopping the bottom bar. With phase 1 neighbours swing against each other."""
    rows, speed = int(p["count"]), float(p["speed"])
    angle = min(speed * float(p["period"]) / 4, 45.0)
    length = 10 + RING_PITCH * rows
    c = course("SwingRingSection")
    c.floor(0, -length, 0, colour_of(p.get("colour", 1)))
    for r in range(rows):
        z = -6 - RING_PITCH * (r + 0.5)
        for i, ((x0, x1, xc), on) in enumerate(zip(lanes(3, p["offset"]), lane_mask(p, 3))):
            if not on:
                continue
            mirrored = int(p["phase"]) and (i + r) % 2
            c.add(slot("Ring%d_%d" % (r, i), "SwingRing", (xc, 10, z), rot=(0, 180, 0) if mirrored else None,
                       overrides=[fields("rings", swingspeed=speed, angle=round(angle, 3),
                                         initialposition=round(angle, 3))]))
        c.add(lk.deco("Beam%d" % r, (0, 10.2, z), (WIDTH + 1, 0.6, 0.6), "#37415a", "roundedbox"))
        for side, x in (("L", -HW - 0.3), ("R", HW + 0.3)):
            c.add(lk.deco("Pole%d%s" % (r, side), (x, 5, z), (0.6, 10.4, 0.6), "#37415a", "cylinder"))
    fence(c, -2, -length + 2)
    # Runners go straight through, hopping as they go: the bottom bars are knee-high.
    c.add(volume("JumpLane", {"type": "LanGanTrigger"}, -HW + 0.8, HW - 0.8, -3, -length + 4, 0))
    return c.template(), length, 0.0


FERRY_DEPTH = 3.0


def section_shuttle_ring(p):
    """Ferries shuttling from side to side across a chasm, two thirds of the course wide, resting at each
    end; with two rows the second is behind the first by `phase` of a crossing."""
    rows, speed = int(p["count"]), float(p["speed"])
    width = WIDTH * 2 / 3
    travel = WIDTH - width
    pitch = FERRY_DEPTH + 0.1
    near = -8.0
    far = near - pitch * rows - 0.1
    length = -far + 7.0
    c = course("ShuttleRingSection")
    chasm(c, near, far, length, colour_of(p.get("colour", 2)))
    for r in range(rows):
        z = near - 0.1 - pitch * (r + 0.5)
        wait = -float(p["phase"]) * r * travel / speed
        c.add(slot("Ferry%d" % r, "ShuttleRing", (HW - width / 2, -0.3, z), scale=(width / 6, 1, FERRY_DEPTH / 2),
                   overrides=[fields("rings", movedistance=travel, movespeed=speed, delaytime=float(p["period"]),
                                     time=round(wait, 3))]))
    # The computer runners cannot tell where a ferry will be: they all jump, from the lip, far enough to
    # clear the chasm (a ferry under them on the way is a soft landing).
    c.add(volume("ExitJump", {"type": "AiTriggerExitJump"}, -HW + 0.8, HW - 0.8, near + lk.JUMP_TAKEOFF + JUMP_RUN_UP,
                 near + lk.JUMP_TAKEOFF, 0))
    return c.template(), length, 0.0


LIFT_DEPTH = 6.0


def section_lifting_ring(p):
    """A climb on lifts: the course goes on `rise` metres higher behind a gap filled by lifts that shuttle
    between the two levels, resting at each end, neighbours out of step by `phase` of a cycle."""
    n, speed, rest, rise = int(p["count"]), float(p["speed"]), float(p["period"]), float(p["rise"])
    near = -8.0
    far = near - LIFT_DEPTH - 0.2
    length = -far + 10.0
    c = course("LiftingRingSection")
    colour = colour_of(p.get("colour", 0))
    c.floor(0, near, 0, colour)
    c.floor(far, -length, rise, colour, thickness=1.0 + rise)
    c.add(edge_stripes(near - 0.4, 0, "EdgeNear"))
    c.add(edge_stripes(far - 0.4, rise, "EdgeFar"))
    cycle = 2 * (rise / speed + rest)
    w = WIDTH / n
    for i, (x0, x1, xc) in enumerate(lanes(n)):
        wait = -float(p["phase"]) * i * cycle % cycle
        c.add(slot("Lift%d" % i, "LiftingRing", (xc, rise - 0.3, (near + far) / 2),
                   scale=((w - 0.1) / 5, 1, LIFT_DEPTH / 5),
                   overrides=[fields("Liftingring", hight=rise, speed=speed, _time=rest, time=round(wait, 3))]))
    # Runners take off before the edge and come down on a lift wherever it is; one that lands low waits
    # at the upper floor's face until its lift brings it up.
    c.add(volume("JumpOn", {"type": "AiTriggerExitJump"}, -HW + 0.8, HW - 0.8, near + 1.5 + JUMP_RUN_UP, near + 1.5, 0))
    return c.template(), length, rise


TILT_DEPTH = 3.2


def section_tilt_floor(p):
    """Humped bridges of tilted panels over a chasm, one per open lane: up one slope, down the other, with
    slits between the lanes to fall through."""
    humps, angle = int(p["count"]), float(p["angle"])
    near = -7.0
    run = 2 * TILT_DEPTH * humps
    far = near - run
    length = -far + 7.0
    c = course("TiltFloorSection")
    chasm(c, near, far, length, colour_of(p.get("colour", 1)))
    a = math.radians(angle)
    h = TILT_DEPTH * math.tan(a)
    t = 0.5
    covered = []
    for i, ((x0, x1, xc), on) in enumerate(zip(lanes(3, p["offset"]), lane_mask(p, 3))):
        if not on:
            continue
        covered.append((x0 + 0.3, x1 - 0.3))
        for k in range(2 * humps):
            up = k % 2 == 0
            rx = angle if up else -angle
            zc = near - TILT_DEPTH * (k + 0.5)
            # The top face's middle is half way up the slope; the block's middle lies half a thickness under it.
            yc = h / 2 - t / 2 * math.cos(a)
            zc += (t / 2 * math.sin(a)) * (1 if up else -1)
            c.add(slot("Panel%d_%d" % (k, i), "TiltFloor", (xc, yc, zc), rot=(rx, 0, 0),
                       scale=((x1 - x0 - 0.6) / 8, 1, (TILT_DEPTH / math.cos(a) + 0.05) / 10),
                       overrides=[fields("Floor", RX=rx, RY=0, RZ=0)]))
        c.add(lk.deco("Ridge%d" % i, (xc, h + 0.05, near - TILT_DEPTH), (x1 - x0 - 0.8, 0.06, 0.3), lk.ARROW))
    hole_jumps(c, covered, near, 0, "JumpHole")
    return c.template(), length, 0.0


DRUM_PITCH = 7.0
DRUM_STRAIGHT = 3.5            # half the length of the straight part of the drum's capsule


def trenched_floor(c, z0, z1, rows_z, half, row_lanes, colour, name, pit=None):
    """A floor from z0 to z1 with a trench of +-half around each row's z. A row lists its lanes as
    (x0, x1, trench): trench None keeps the lane's floor, else (tx0, tx1) is the part of the lane cut away
    (the floor stays beside it). With `pit` the trench has a bottom that deep, to climb out of."""
    cuts = sorted(rows_z, reverse=True)
    z = z0
    for r, zc in enumerate(cuts):
        c.add(strip("%sRun%d" % (name, r), -HW, HW, z, zc + half, 0, colour))
        for i, (x0, x1, trench) in enumerate(row_lanes[r]):
            parts = [(x0, x1)] if trench is None else [(x0, trench[0]), (trench[1], x1)]
            for k, (a, b) in enumerate(parts):
                if b - a > 0.05:
                    c.add(strip("%sLane%d_%d_%d" % (name, r, i, k), a, b, zc + half, zc - half, 0, colour))
            if trench is not None and pit is not None:
                c.add(strip("%sPit%d_%d" % (name, r, i), trench[0], trench[1], zc + half, zc - half, -pit,
                            ("#8a7866", "#a08c78")))
        z = zc - half
    c.add(strip("%sRunEnd" % name, -HW, HW, z, z1, 0, colour))
    c.rails(z0, z1, 0)


def row_pattern(p, r, n):
    """The open lanes of row r: the section's pattern moved `phase` lanes over per row (wrapping round)."""
    mask = lane_mask(p, n)
    s = (int(p.get("phase", 0)) * r) % n
    return mask[-s:] + mask[:-s] if s else mask


def section_drum(p):
    """Rows of spinning drums sunk in trenches across the course, hump-high; a drum knocks down whoever
    touches it and throws them forward. Open lanes are plain floor; each row moves them over by `phase`."""
    rows, speed = int(p["count"]), float(p["speed"])
    length = 12 + DRUM_PITCH * rows
    c = course("DrumSection")
    colour = colour_of(p.get("colour", 0))
    rows_z = [-6 - DRUM_PITCH * (r + 0.5) for r in range(rows)]
    row_lanes = []
    for r, z in enumerate(rows_z):
        lane_list = []
        for i, ((x0, x1, xc), on) in enumerate(zip(lanes(3), row_pattern(p, r, 3))):
            # The drum's collider is a capsule: its ends round off, so the floor stays under them and only
            # the straight middle sinks into the trench.
            lane_list.append((x0, x1, (xc - DRUM_STRAIGHT, xc + DRUM_STRAIGHT) if on else None))
            if on:
                c.add(slot("Drum%d_%d" % (r, i), "Drum", (xc, -0.4, z), overrides=[fields("ROtate", speed=-speed)]))
        row_lanes.append(lane_list)
    trenched_floor(c, 0, -length, rows_z, 1.55, row_lanes, colour, "Floor")
    return c.template(), length, 0.0


def section_disciples(p):
    """Rows of paddle rotors across the course: the roller is low enough to hop, the paddle sweeps up over
    it and down into a slot in the floor. With phase 1 neighbours turn opposite ways."""
    rows, speed = int(p["count"]), float(p["speed"])
    length = 12 + DRUM_PITCH * rows
    c = course("DisciplesSection")
    c.floor(0, -length, 0, colour_of(p.get("colour", 2)))
    for r in range(rows):
        z = -6 - DRUM_PITCH * (r + 0.5)
        for i, ((x0, x1, xc), on) in enumerate(zip(lanes(3), lane_mask(p, 3))):
            if not on:
                continue
            spin = -speed if int(p["phase"]) and (i + r) % 2 else speed
            c.add(slot("Rotor%d_%d" % (r, i), "Disciples", (xc, -0.9, z),
                       overrides=[fields("disciplesofConfucius", speed=spin)]))
            # The paddle's lower half passes through the floor (no collider meets it there): a dark slot
            # painted under it shows where it goes, and nobody can fall in.
            c.add(lk.deco("Slot%d_%d" % (r, i), (xc, 0.03, z), (x1 - x0 - 0.6, 0.03, 3.2), "#37415a"))
    return c.template(), length, 0.0


def section_rotate_sweeper(p):
    """Rows of sweepers that swing their arm round once at `speed`, rest `period` seconds, and go again;
    with phase 1 neighbours turn opposite ways."""
    rows, speed = int(p["count"]), float(p["speed"])
    length = 10 + 16.0 * rows
    c = course("RotateViewerSection")
    c.floor(0, -length, 0, colour_of(p.get("colour", 2)))
    for r in range(rows):
        z = -5 - 16.0 * (r + 0.5)
        for i, ((x0, x1, xc), on) in enumerate(zip(lanes(2, p["offset"]), lane_mask(p, 2))):
            if not on:
                continue
            d = -1 if int(p["phase"]) and (i + r) % 2 else 1
            c.add(slot("Sweeper%d_%d" % (r, i), "RotateSweeper", (xc, 0.9, z),
                       overrides=[fields("GameRotateViewr", Time=round(360.0 / speed, 3), Interval=float(p["period"]),
                                         Direction=d)]))
    fence(c, -2, -length + 2)
    return c.template(), length, 0.0


def P(default, lo, hi, integer=False):
    return Param(default, lo, hi, integer)


# kind -> (maker, {parameter: Param}); every parameter always has a value when the maker runs.
SECTIONS = {
    "RotatingCircle": (section_rotating_circle, {"speed": P(30, 5, 120), "count": P(1, 1, 3, True),
                                                 "offset": P(0, -3, 3), "open": Param("111", lanes=3)}),
    "Swingbridge": (section_swingbridge, {"speed": P(8, 2, 30), "period": P(4, 1, 10), "phase": P(0, 0, 1, True),
                                          "count": P(2, 1, 2, True), "offset": P(0, -3, 3),
                                          "open": Param("111", lanes=3)}),
    "PianoKeys": (section_piano_keys, {"speed": P(16, 4, 60), "period": P(3, 1, 8), "phase": P(0.25, 0, 1),
                                       "count": P(2, 1, 3, True), "offset": P(0, -2, 2),
                                       "open": Param("1111", lanes=4)}),
    "SwingRing": (section_swing_ring, {"speed": P(35, 10, 90), "period": P(4, 1, 8), "phase": P(0, 0, 1, True),
                                       "count": P(2, 1, 4, True), "offset": P(0, -4, 4),
                                       "open": Param("111", lanes=3)}),
    "ShuttleRing": (section_shuttle_ring, {"speed": P(3, 1, 8), "period": P(1, 0, 4), "phase": P(0.5, 0, 1),
                                           "count": P(1, 1, 2, True)}),
    "LiftingRing": (section_lifting_ring, {"speed": P(1.5, 0.5, 4), "period": P(1, 0, 4), "phase": P(0.5, 0, 1),
                                           "count": P(5, 3, 6, True), "rise": P(1.5, 0.5, 1.8)}),
    "TiltFloor": (section_tilt_floor, {"angle": P(8, 3, 14), "count": P(1, 1, 2, True), "offset": P(0, -2, 2),
                                       "open": Param("111", lanes=3)}),
    "Drum": (section_drum, {"speed": P(90, 30, 300), "count": P(2, 1, 4, True), "phase": P(0, 0, 2, True),
                            "open": Param("101", lanes=3)}),
    "Disciples": (section_disciples, {"speed": P(120, 40, 300), "count": P(2, 1, 4, True),
                                      "phase": P(0, 0, 1, True), "open": Param("111", lanes=3)}),
    "RotateViewer": (section_rotate_sweeper, {"speed": P(180, 60, 360), "period": P(1, 0, 4),
                                              "phase": P(0, 0, 1, True), "count": P(1, 1, 3, True),
                                              "offset": P(0, -1, 1), "open": Param("11", lanes=2)}),
}


def validate(where, index, params):
    """Raises SystemExit naming the recipe and piece when a section's parameters are wrong."""
    kind = params["kind"]
    spec = SECTIONS[kind][1]
    for k, v in params.items():
        if k in ("kind", "colour"):
            continue
        if k not in spec:
            raise SystemExit("%s: piece %d (%s section): unknown parameter \"%s\" (takes: %s)"
                             % (where, index, kind, k, ", ".join(spec)))
        problem = spec[k].check(v)
        if problem:
            raise SystemExit("%s: piece %d (%s section): \"%s\" %s, got %s" % (where, index, kind, k, problem,
                                                                                json_text(v)))
    full = with_defaults(params)
    if kind in CHASMS and "0" in full.get("open", "") and CHASMS[kind](full) > JUMPED_CHASM_MAX:
        raise SystemExit("%s: piece %d (%s section): a closed lane needs a chasm a runner can jump (%.1f m "
                         "with count %d; at most %.1f m)" % (where, index, kind, CHASMS[kind](full),
                                                              full["count"], JUMPED_CHASM_MAX))


# How long the chasm of a section is (metres), for the kinds whose lanes without a moving floor are jumped;
# a running jump of the player's runner from the lip carries a little further than this.
JUMPED_CHASM_MAX = 6.5
CHASMS = {
    "RotatingCircle": lambda p: DISC_CHASM,
    "Swingbridge": lambda p: (BRIDGE_DEPTH + 0.1) * p["count"] + 0.1,
    "PianoKeys": lambda p: (KEY_DEPTH + 0.1) * p["count"] + 0.1,
    "TiltFloor": lambda p: 2 * TILT_DEPTH * p["count"],
}


def json_text(v):
    return '"%s"' % v if isinstance(v, str) else str(v)


def with_defaults(params):
    spec = SECTIONS[params["kind"]][1]
    out = {k: spec[k].default for k in spec}
    out.update(params)
    return out


def make(params):
    return SECTIONS[params["kind"]][0](with_defaults(params))


def path(params, param_text):
    spec = SECTIONS[params["kind"]][1]
    suffix = "".join("_%s%s" % (LETTERS[k], param_text(params[k])) for k in spec if k in params)
    return "Prefab/Course/%sSection" % params["kind"] + suffix
