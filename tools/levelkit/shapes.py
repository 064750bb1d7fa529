"""shapes: course pieces that change the course's shape: bends, narrow beams and lanes, wide fields,
slopes up and down, ledges to drop from, and forks with a short risky route beside a long safe one.

Same frame as every piece (coursekit.py): x across the course, the entrance at z = 0, the piece running
towards -z, its floor top at y = 0 at the entrance. A shape piece also says where it ends and which way the
course goes on (a bend turns it; a fork's exit is on the axis again), and gives the course's centre line
through it with the floor's half width along it. coursekit.build_level places each piece at the running
position and heading and writes the centre line of the whole level into its "CoursePath" node: the race
AI reads it to follow bends and narrow floors and to pick a route at forks.

Yaw: a positive angle turns the course towards world -x when it ran towards -z (to the runner's right as the
follow camera shows it: the camera looks along -z with world -x on the screen's right).
"""
import math

import levelkit as lk

HW = 15.0
RAIL_W = 0.8
RAIL_H = 1.2
BEND_SEGMENT_DEG = 15.0
CHEVRON = "#ffd23f"
BEAM_TOP = "#fff1c9"
BEAM_SIDE = "#8b5a2b"
FIELD = ("#5fcf4a", "#7fdc6a")   # strong greens: the sun washes a wide top face out
SLOPE_STRIPE = lk.ARROW


def coursekit():
    # coursekit imports this module at its end; importing it back here at call time avoids the cycle.
    import coursekit as ck
    return ck


# ----------------------------------------------------------------------------------------- geometry

def yaw_of(dx, dz):
    """Yaw (degrees) that turns a piece's -z onto the direction (dx, dz)."""
    return math.degrees(math.atan2(-dx, -dz))


def block(name, x, z, top, width, length, yaw, colour, layer="Floor", mesh="roundedbox", thickness=1.0,
          collider=True, children=None):
    """A box whose top face is at `top`, `width` across and `length` along its yaw."""
    comps = [lk.renderer(colour, mesh)]
    if collider:
        comps.append(lk.box_collider())
    return lk.node(name, pos=(x, top - thickness / 2, z), rot=(0, yaw, 0) if yaw else None,
                   scale=(width, thickness, length), layer=layer if collider else None, components=comps,
                   children=children)


def floor_strip(name, p0, p1, top, width, colour, extend=0.0):
    """A floor from p0 to p1 ((x, z) pairs) `width` wide, overlapping its neighbours by `extend` at both
    ends; a lighter tile on top leaves a rim, as on the straight floors."""
    dx, dz = p1[0] - p0[0], p1[1] - p0[1]
    length = math.hypot(dx, dz) + 2 * extend
    yaw = yaw_of(dx, dz)
    cx, cz = (p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2
    tile = lk.deco("Tile", (0, 0.51, 0), (1 - 0.8 / width, 0.02, 1 - 0.6 / length), colour)
    return block(name, cx, cz, top, width, length, yaw, lk.FLOOR_SIDE, children=[tile])


def rail(name, p0, p1, top, colour, tall=RAIL_H):
    """A rail standing on the floor from p0 to p1 ((x, z) pairs, its middle line)."""
    dx, dz = p1[0] - p0[0], p1[1] - p0[1]
    length = math.hypot(dx, dz)
    return lk.node(name, pos=((p0[0] + p1[0]) / 2, top + tall / 2, (p0[1] + p1[1]) / 2),
                   rot=(0, yaw_of(dx, dz), 0), scale=(RAIL_W, tall, length), layer="Default",
                   components=[lk.renderer(colour, "roundedbox"), lk.box_collider()])


def rail_line(prefix, points, top, tall=RAIL_H):
    """Rails along a polyline, one block per stretch, in the candy colours of the straight rails."""
    return [rail("%s%d" % (prefix, i), points[i], points[i + 1], top, lk.RAILS[i % len(lk.RAILS)], tall)
            for i in range(len(points) - 1)]


def frame(line, exit_xz, turn, forks=()):
    """What a shape piece tells the level: its centre line [(x, y, z, half width[, heading])...] from the
    entrance to
    the exit, where the exit lies and how much the course turns; `forks` are (split index, join index,
    branch points, branch is risky) with the line between split and join being the other route."""
    return {"line": line, "exit": exit_xz, "turn": turn, "forks": list(forks)}


# ------------------------------------------------------------------------------------------- pieces

BEND_DEFAULTS = {"angle": 45, "radius": 24, "width": 30}


def piece_bend(p):
    """A flat bend of `angle` degrees (positive: towards -x, the runner's right on screen) around a centre-line radius `radius`,
    `width` wide, railed on both edges, with chevrons on the outer rail pointing the way."""
    angle = float(p.get("angle", BEND_DEFAULTS["angle"]))
    radius = float(p.get("radius", BEND_DEFAULTS["radius"]))
    width = float(p.get("width", BEND_DEFAULTS["width"]))
    hw = width / 2
    if abs(angle) < 1 or abs(angle) > 180:
        raise SystemExit("shapes: a bend turns by 1..180 degrees, not %g" % angle)
    if radius < hw + 3:
        raise SystemExit("shapes: a bend's radius %g leaves no inner edge for width %g" % (radius, width))
    s = 1.0 if angle > 0 else -1.0
    a = math.radians(abs(angle))
    n = max(1, int(math.ceil(abs(angle) / BEND_SEGMENT_DEG - 1e-9)))
    da = a / n

    def at(phi, r=radius):
        # centre of the arc at (-s R, 0); phi = 0 is the entrance
        return (-s * radius + s * r * math.cos(phi), -r * math.sin(phi))

    colour = coursekit().colour_of(int(p.get("colour", 1)))[0]
    children = []
    outer_len = 2 * (radius + hw) * math.tan(da / 2) + 0.1
    for i in range(n):
        phi = da * (i + 0.5)
        cx, cz = at(phi)
        yaw = math.degrees(s * phi)
        tile = lk.deco("Tile", (0, 0.51, 0), (1 - 0.8 / width, 0.02, 1.0), colour)
        children.append(block("Floor%d" % i, cx, cz, 0, width, outer_len, yaw, lk.FLOOR_SIDE, children=[tile]))
    outer = [at(da * i, radius + hw - RAIL_W / 2) for i in range(n + 1)]
    inner = [at(da * i, radius - hw + RAIL_W / 2) for i in range(n + 1)]
    children += rail_line("RailOut", outer, 0)
    children += rail_line("RailIn", inner, 0)
    # Chevron boards on the outer rail, pointing along the turn.
    for i in range(n):
        phi = da * (i + 0.5)
        x, z = at(phi, radius + hw - RAIL_W / 2)
        yaw = math.degrees(s * phi)
        # Two strokes meeting ahead: an arrow head pointing along the course.
        children.append(lk.node("Chevron%d" % i, pos=(x, 2.0, z), rot=(0, yaw, 0), children=[
            lk.deco("Up", (0, 0.25, 0.15), (0.25, 0.3, 1.3), CHEVRON, rot=(-35, 0, 0)),
            lk.deco("Down", (0, -0.25, 0.15), (0.25, 0.3, 1.3), CHEVRON, rot=(35, 0, 0))]))
    steps = max(n, 2)
    line = [(at(a * i / steps)[0], 0, at(a * i / steps)[1], hw, math.degrees(s * a * i / steps))
            for i in range(steps + 1)]
    length = radius * a
    return lk.node("Bend", children=children), length, 0.0, frame(line, at(a), math.degrees(s * a))


def taper(prefix, z0, z1, w0, w1, top, rails, colour):
    """A floor narrowing (or widening) from w0 at z0 to w1 at z1 in slices, railed along straight slanted
    lines that guide runners in. Slices take the larger width of their ends so a rail always stands on
    floor."""
    out = []
    slices = 4
    for i in range(slices):
        za = z0 + (z1 - z0) * i / slices
        zb = z0 + (z1 - z0) * (i + 1) / slices
        wa = w0 + (w1 - w0) * i / slices
        wb = w0 + (w1 - w0) * (i + 1) / slices
        out.append(floor_strip("%sSlice%d" % (prefix, i), (0, za), (0, zb), top, max(wa, wb), colour,
                               extend=0.02))
    if rails:
        for side, sgn in (("L", -1), ("R", 1)):
            out += rail_line(prefix + "Rail" + side, [(sgn * (w0 / 2 - RAIL_W / 2), z0),
                                                       (sgn * (w1 / 2 - RAIL_W / 2), z1)], top)
    return out


BEAM_DEFAULTS = {"length": 24, "width": 4, "rails": False, "funnel": 10}


def piece_beam(p):
    """A narrow floor: railed slanted funnels lead from the full width onto a beam `width` wide and `length`
    long, with or without low rails, and back out to the full width. A narrow beam without rails is where
    runners push each other off; a wide one with rails (`width` 10-14) is a lane that bunches the field."""
    length = float(p.get("length", BEAM_DEFAULTS["length"]))
    width = float(p.get("width", BEAM_DEFAULTS["width"]))
    railed = bool(p.get("rails", BEAM_DEFAULTS["rails"]))
    funnel = float(p.get("funnel", BEAM_DEFAULTS["funnel"]))
    colour = coursekit().colour_of(int(p.get("colour", 0)))
    children = taper("In", 0, -funnel, 2 * HW, width, 0, True, colour[0])
    z0, z1 = -funnel, -funnel - length
    top = [lk.deco("Top", (0, 0.51, 0), (1 - 0.3 / width, 0.02, 1 - 0.2 / length), BEAM_TOP)]
    children.append(block("Beam", 0, (z0 + z1) / 2, 0, width, length, 0, BEAM_SIDE, children=top))
    if railed:
        for side, sgn in (("L", -1), ("R", 1)):
            x = sgn * (width / 2 - 0.25)
            children += [rail("Rail%s%d" % (side, i), (x, z0 - i * length / 3), (x, z0 - (i + 1) * length / 3), 0,
                              lk.RAILS[(i + (sgn > 0)) % len(lk.RAILS)], 0.9) for i in range(3)]
    else:
        ck = coursekit()
        children.append(ck.edge_stripes(z1 + 0.4, 0, "EdgeFar"))
    children += taper("Out", z1, z1 - funnel, width, 2 * HW, 0, True, colour[1])
    total = length + 2 * funnel
    room = width / 2 if not railed else width / 2 - 0.3
    line = [(0, 0, 0, HW), (0, 0, z0, room), (0, 0, z1, room), (0, 0, -total, HW)]
    return lk.node("Beam", children=children), total, 0.0, frame(line, (0, -total), 0)


FIELD_DEFAULTS = {"length": 40, "width": 54}


def piece_field(p):
    """A wide field: the course opens out to `width` for `length` metres and narrows again, so the field
    spreads out before what comes next. Flower beds mark it; they are paint, not obstacles."""
    length = float(p.get("length", FIELD_DEFAULTS["length"]))
    width = float(p.get("width", FIELD_DEFAULTS["width"]))
    flare = 8.0
    children = taper("In", 0, -flare, 2 * HW, width, 0, True, FIELD[0])
    z0, z1 = -flare, -flare - length
    children.append(floor_strip("Field", (0, z0), (0, z1), 0, width, FIELD[1], extend=0.02))
    for side, sgn in (("L", -1), ("R", 1)):
        children += rail_line("Rail" + side, [(sgn * (width / 2 - RAIL_W / 2), z0 - i * length / 4)
                                              for i in range(5)], 0)
    beds = []
    for i in range(6):
        x = (-1 if i % 2 else 1) * (width / 2 - 5 - (i % 3) * 4)
        z = z0 - length * (i + 0.5) / 6
        beds.append(lk.deco("Bed%d" % i, (x, 0.05, z), (3.2, 0.06, 3.2), ["#ff7ab8", "#ffd23f", "#b388ff"][i % 3],
                            "cylinder"))
    children.append(lk.node("Beds", children=beds))
    children += taper("Out", z1, z1 - flare, width, 2 * HW, 0, True, FIELD[0])
    total = length + 2 * flare
    line = [(0, 0, 0, HW), (0, 0, z0, width / 2 - 1), (0, 0, z1, width / 2 - 1), (0, 0, -total, HW)]
    return lk.node("Field", children=children), total, 0.0, frame(line, (0, -total), 0)


SLOPE_DEFAULTS = {"rise": 4, "length": 28, "width": 30}


def piece_slope(p):
    """A long slope climbing (or with a negative rise, descending) `rise` metres over `length`, with 2 m
    landings at both ends and walls along both sides."""
    rise = float(p.get("rise", SLOPE_DEFAULTS["rise"]))
    length = float(p.get("length", SLOPE_DEFAULTS["length"]))
    width = float(p.get("width", SLOPE_DEFAULTS["width"]))
    hw = width / 2
    run = length - 4
    if abs(rise) > run * 0.3:
        raise SystemExit("shapes: a slope of %g m over %g m is steeper than runners climb" % (rise, run))
    angle = math.degrees(math.atan2(rise, run))
    along = math.hypot(run, rise) + 0.6
    t = 1.0
    low, high = min(0, rise), max(0, rise)
    children = [floor_strip("Near", (0, 0), (0, -2.2), 0, width, lk.FLOOR_B[0]),
                floor_strip("Far", (0, -length + 2.2), (0, -length), rise, width, lk.FLOOR_B[0])]
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    stripes = [lk.deco("Stripe%d" % i, (0, 0.51, -0.5 + (i + 0.5) / 8), (0.96, 0.02, 0.06), SLOPE_STRIPE)
               for i in range(8)]
    children.append(lk.node("Slope", pos=(0, rise / 2 - t / 2 * ca, -2 - run / 2 - t / 2 * sa), rot=(angle, 0, 0),
                            scale=(width, t, along), layer="Floor",
                            components=[lk.renderer(lk.FLOOR_SIDE, "box"), lk.box_collider()], children=stripes))
    # Walls the height of the slope's high end, so nobody steps off the side of a climb.
    for side, sgn in (("L", -1), ("R", 1)):
        colour = lk.RAILS[0 if sgn < 0 else 2]
        children.append(lk.node("Wall" + side, pos=(sgn * (hw - RAIL_W / 2), (low + high) / 2 + 0.6, -length / 2),
                                scale=(RAIL_W, high - low + RAIL_H, length), layer="Default",
                                components=[lk.renderer(colour, "roundedbox"), lk.box_collider()]))
    # Support posts under the high end.
    for side, sgn in (("L", -1), ("R", 1)):
        z = -length + 1 if rise > 0 else -1
        children.append(lk.deco("Post" + side, (sgn * (hw - 2), high - 5, z), (1.2, 8, 1.2), "#37415a", "cylinder"))
    line = [(0, 0, 0, hw), (0, 0, -2, hw), (0, rise, -length + 2, hw), (0, rise, -length, hw)]
    return lk.node("Slope", children=children), length, rise, frame(line, (0, -length), 0)


DROP_DEFAULTS = {"height": 2.5, "length": 14}


def piece_drop(p):
    """A ledge: the floor ends and goes on `height` metres lower (at most 3 m, so a runner looking ahead
    still sees the floor below and just runs off)."""
    height = float(p.get("height", DROP_DEFAULTS["height"]))
    length = float(p.get("length", DROP_DEFAULTS["length"]))
    if not 0 < height <= 3:
        raise SystemExit("shapes: a drop is 0..3 m high, not %g" % height)
    ck = coursekit()
    c = ck.course("Drop")
    c.floor(0, -4, 0, lk.FLOOR_C)
    c.add(ck.edge_stripes(-3.6, 0, "Edge"))
    c.floor(-4, -length, -height, lk.FLOOR_A, thickness=1.0)
    # The face below the ledge, so it reads as a step down and not a hole.
    c.add(lk.deco("Face", (0, -height / 2 - 0.5, -3.8), (2 * HW, height - 1, 0.4), lk.FLOOR_SIDE))
    line = [(0, 0, 0, HW), (0, 0, -4, HW), (0, -height, -5, HW), (0, -height, -length, HW)]
    return lk.node("Drop", children=c.children), length, -height, frame(line, (0, -length), 0)


FORK_DEFAULTS = {"length": 40, "detour": 26, "beam": 3, "gap": 0}


def piece_fork(p):
    """Two routes side by side between a wide entry and a wide exit platform: straight ahead a bare beam
    `beam` m wide (with a hole of `gap` m in its middle to jump, when given), the short risky way; off to
    the +x side (the runner's left on screen) at `detour` m a railed lane 8 m wide, the long safe way round. Both end on the exit platform,
    whose middle is the piece's exit."""
    length = float(p.get("length", FORK_DEFAULTS["length"]))
    detour = float(p.get("detour", FORK_DEFAULTS["detour"]))
    beam = float(p.get("beam", FORK_DEFAULTS["beam"]))
    gap = float(p.get("gap", FORK_DEFAULTS["gap"]))
    lane = 8.0
    plat = 12.0
    right = detour + lane / 2
    ck = coursekit()
    colour = ck.colour_of(int(p.get("colour", 2)))
    children = []
    za, zb = -plat, -plat - length            # the routes run between za and zb
    zend = zb - plat
    xm = (right - HW) / 2                      # the platforms span -HW .. right
    for name, z0, z1 in (("Entry", 0, za), ("Exit", zb, zend)):
        children.append(floor_strip(name, (xm, z0), (xm, z1), 0, right + HW, colour[0]))
        children.append(rail(name + "RailL", (-HW + RAIL_W / 2, z0), (-HW + RAIL_W / 2, z1), 0, lk.RAILS[0]))
        children.append(rail(name + "RailR", (right - RAIL_W / 2, z0), (right - RAIL_W / 2, z1), 0, lk.RAILS[2]))
        # Along the edge that faces the routes: rails with openings for the beam and the lane.
        edge = za + RAIL_W / 2 if name == "Entry" else zb - RAIL_W / 2
        spans = [(-HW, -beam / 2 - 0.5), (beam / 2 + 0.5, detour - lane / 2), ]
        for i, (x0, x1) in enumerate(spans):
            children.append(rail("%sEdge%d" % (name, i), (x0, edge), (x1, edge), 0, lk.RAILS[(i + 1) % 4]))
    # The short way: a bare beam, maybe with a hole to jump.
    top = lambda l: [lk.deco("Top", (0, 0.51, 0), (1 - 0.3 / beam, 0.02, 1 - 0.2 / l), BEAM_TOP)]
    if gap > 0:
        mid = (za + zb) / 2
        half = za - (mid + gap / 2)
        children.append(block("Beam0", 0, (za + mid + gap / 2) / 2, 0, beam, half, 0, BEAM_SIDE, children=top(half)))
        children.append(block("Beam1", 0, (mid - gap / 2 + zb) / 2, 0, beam, half, 0, BEAM_SIDE, children=top(half)))
        children.append(lk.node("JumpGap", pos=(0, 1.5, mid + gap / 2 + ck.JUMP_TAKEOFF + 2.5),
                                scale=(beam, 3, 5), layer="Ignore Raycast",
                                components=[lk.box_collider(trigger=True), {"type": "AiTriggerExitJump"}]))
    else:
        children.append(block("Beam", 0, (za + zb) / 2, 0, beam, length, 0, BEAM_SIDE, children=top(length)))
    # The long way: a railed lane out to the +x side.
    children.append(floor_strip("Lane", (detour, za + 0.3), (detour, zb - 0.3), 0, lane, colour[1]))
    for side, x in (("L", detour - lane / 2 + RAIL_W / 2), ("R", detour + lane / 2 - RAIL_W / 2)):
        children += rail_line("Lane" + side, [(x, za - i * length / 4) for i in range(5)], 0)
    # Signs over the two ways in, red over the beam, green over the lane; high enough that the follow
    # camera looks under them at a runner passing below.
    for name, x, w, col in (("SignRisky", 0, beam + 2, "#ff4d6d"), ("SignSafe", detour, lane, "#39d98a")):
        children.append(lk.deco(name + "Bar", (x, 7.0, za - 0.4), (w, 0.7, 0.3), col, "roundedbox"))
        for s in (-1, 1):
            children.append(lk.deco(name + "Post%d" % (s + 1), (x + s * w / 2, 3.5, za - 0.4), (0.3, 7.0, 0.3),
                                    "#ffffff", "cylinder"))
    # Centre line: the beam is the main line, the lane the branch.
    split, join = (0, 0, -plat / 2, HW), (0, 0, zend + plat / 2, HW)
    room = beam / 2 - 0.2
    line = [(0, 0, 0, HW), split, (0, 0, za, room), (0, 0, zb, room), join, (0, 0, zend, HW)]
    lane_room = lane / 2 - RAIL_W - 0.2
    # The lane's centre line starts and ends on the platforms, in front of its mouths, so that runners
    # going round turn in through the opening and not across the edge rail.
    branch = [(detour, 0, za + 3, lane_room), (detour, 0, zb - 3, lane_room)]
    total = length + 2 * plat
    return lk.node("Fork", children=children), total, 0.0, frame(line, (0, -total), 0, [(1, 4, branch, False)])


PIECES = {
    "bend": ("Bend", piece_bend, ["angle", "radius", "width"]),
    "beam": ("Beam", piece_beam, ["length", "width", "rails", "funnel"]),
    "field": ("Field", piece_field, ["length", "width"]),
    "slope": ("Slope", piece_slope, ["rise", "length", "width"]),
    "drop": ("Drop", piece_drop, ["height", "length"]),
    "fork": ("Fork", piece_fork, ["length", "detour", "beam", "gap"]),
}
