#!/usr/bin/env python3
"""levelkit: writes the runner templates and the first two levels as JSON templates.

    python3 tools/levelkit/levelkit.py            # writes into assets/
    python3 tools/levelkit/levelkit.py --check    # fails when a committed file differs from what it makes

Outputs (resource paths): Prefab/Roles/Role, Prefab/Roles/Ai, Maps/0 (tutorial), Maps/1 (race level 1, hand-made:
the race AI's tests measure its layout); the course kit's pieces
Prefab/Course/* and the race levels Maps/<id> made from tools/levelkit/recipes/<id>.json (coursekit.py).

World conventions of the race courses: they run towards world -z, centred near x = -28; floor tops are the
walkable "Floor" layer; the start rows "cAndR/0".."cAndR/3" sit 278.47 m above the start line so that a
runner's start slot offset (x, -278.47, 0) stands on it; "win" is the goal trigger; checkpoints
(GameRelifePoint) and respawn volumes (GameRelifeWall) line the course; a "Fall" zone lies under
everything. Everything is deterministic: same script, same bytes.
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

CENTRE_X = -28.0
START_ROW_LIFT = 278.47
ROLE_IDS = [1000, 1001, 1002, 2000, 3000, 4000, 5000, 6000, 7000, 8000]
# A computer runner jumps as it leaves an exit-jump volume. The exit is seen once its whole capsule (0.45 m
# radius) is out, a physics step and a frame late (up to 0.35 m at 10 m/s and 30 frames per second), and
# it can jump only while its middle is over the floor: the volume ends this far before the edge.
JUMP_TAKEOFF = 1.0
# Before a step up, the runner's forward probe stops it about a metre from the face: the volume ends
# further out, so the runner is out of it (and jumps) before it stops.
STEP_TAKEOFF = 1.8

# Colours of the course, bright and by kind: floors light, conveyors blue with yellow arrows, slow zones
# pink goo, platforms with an orange rim, rails in alternating candy colours.
# Floor tiles come in pairs (a colour and its lighter tint); the sun brightens top faces a lot, so the
# colours are stronger than they look here.
FLOOR_A = ("#ffbe4d", "#ffd88a")
FLOOR_B = ("#5cbcff", "#93d6ff")
FLOOR_C = ("#72d65e", "#a0e78f")
FLOOR_SIDE = "#ff9f43"
CONVEYOR = "#3b7fe0"
ARROW = "#ffd23f"
GOO = "#ff5fa8"
PLATFORM = "#ffe7f3"
PLATFORM_RIM = "#ff8a3d"
RAILS = ["#ff5d5d", "#ffffff", "#4fc3f7", "#ffffff"]
GOAL_POST = "#ff4d6d"
GOAL_BANNER = "#ffd23f"
CHECK_FLAG = "#39d98a"


def r(x):
    """Numbers with a fixed precision so the output never depends on float noise."""
    v = round(float(x), 4)
    return int(v) if v == int(v) else v


def vec(*xs):
    return [r(x) for x in xs]


def node(name, pos=None, scale=None, rot=None, layer=None, tag=None, active=None, components=None, children=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if layer:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    t = {}
    if pos is not None:
        t["position"] = vec(*pos)
    if rot is not None:
        t["rotation"] = vec(*rot)
    if scale is not None:
        t["scale"] = vec(*scale) if isinstance(scale, (list, tuple)) else r(scale)
    if t:
        n["transform"] = t
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def renderer(color, mesh="box", **extra):
    c = {"type": "MeshRenderer", "Mesh": mesh, "Color": color}
    c.update(extra)
    return c


def box_collider(trigger=False, size=None, center=None):
    c = {"type": "BoxCollider"}
    if trigger:
        c["isTrigger"] = True
    if size is not None:
        c["size"] = vec(*size)
    if center is not None:
        c["center"] = vec(*center)
    return c


def slab(name, x0, x1, z0, z1, top, thickness, color, layer="Floor", mesh="box", extra=None):
    """A solid box whose top face is at `top`, covering x0..x1 and z0..z1 (world metres)."""
    comps = [renderer(color, mesh), box_collider()]
    if extra:
        comps.extend(extra)
    return node(name, pos=((x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2),
                scale=(abs(x1 - x0), thickness, abs(z1 - z0)), layer=layer, components=comps)


def deco(name, pos, scale, color, mesh="box", rot=None, **extra):
    return node(name, pos=pos, scale=scale, rot=rot, components=[renderer(color, mesh, **extra)])


def runner_template(name, tag, layer, random_look):
    models = []
    for rid in ROLE_IDS:
        # The look component turns its node to 190 degrees (the display stages face the camera that way);
        # the models turn back by 170 so that a runner faces where it runs. The player's look is chosen at
        # creation; a computer runner shows the plain family-1 model until its controller gives it a look.
        shown = random_look and rid == 1000
        models.append(node(str(rid), rot=(0, 170, 0), active=None if shown else False,
                           components=[{"type": "RunnerModel", "RoleId": rid}]))
    look = {"type": "GameRoleShowCamera", "GameAnimation": "..", "Random": random_look}
    model = node("model", rot=(0, 190, 0) if random_look else None, components=[look], children=models)
    extra = []
    if tag == "Main":
        # The player's own runner wears a glowing gem over its head for the whole round, so it is found at a
        # glance among rivals of the same look. No shadow: a shadow on the floor would read as a second runner.
        gem = deco("gem", (0, 0, 0), (0.8, 0.8, 0.8), "#fff23d", "box", rot=(45, 0, 45), Emission=0.7,
                   CastShadow=False)
        # A flat ring under the gem points it down at the runner's head.
        ring = deco("ring", (0, -0.75, 0), (1.1, 0.1, 1.1), "#ff3d6e", "cylinder", Emission=0.5, CastShadow=False)
        extra.append(node("YouMarker", pos=(0, 2.9, 0), children=[gem, ring]))
    return node(name, tag=tag, layer=layer, rot=(0, 180, 0), components=[
        {"type": "RigidBody", "mass": 1, "drag": 0.5, "angularDrag": 0.05, "useGravity": True, "isKinematic": True,
         "constraints": 112},
        {"type": "CapsuleCollider", "radius": 0.45, "height": 1.7, "center": vec(0, 0.85, 0), "friction": 0.2},
        {"type": "GameRoleAnimation"},
    ], children=[model] + extra)


# ---------------------------------------------------------------------------------------------- course


class Course:
    def __init__(self, name, half_width=15.0, centre_x=CENTRE_X):
        self.name = name
        self.hw = half_width
        self.cx = centre_x
        self.x0 = centre_x - half_width
        self.x1 = centre_x + half_width
        self.children = []
        self.counter = {}

    def uid(self, base):
        self.counter[base] = self.counter.get(base, 0) + 1
        return "%s%d" % (base, self.counter[base])

    def add(self, n):
        self.children.append(n)
        return n

    def floor(self, z0, z1, top, color, rails=True, thickness=1.0):
        name = self.uid("Floor")
        # The block itself is orange; a light tile inset on its top leaves an orange rim, so the floor reads
        # as a thick cartoon block from the camera.
        self.add(slab(name, self.x0, self.x1, z1, z0, top, thickness, FLOOR_SIDE, mesh="roundedbox"))
        self.tiles(name, z0, z1, top, color)
        if rails:
            self.rails(z0, z1, top)

    def tiles(self, name, z0, z1, top, color):
        length = abs(z1 - z0)
        rows = max(1, int(length // 6))
        step = (length - 0.6) / rows
        tiles = []
        for i in range(rows):
            zc = z0 - 0.3 - step * (i + 0.5)
            shade = color[i % 2]
            tiles.append(deco("Tile%d" % i, (self.cx, top + 0.01, zc), (2 * self.hw - 0.8, 0.04, step - 0.08),
                              shade))
        self.add(node(name + "Tiles", children=tiles))

    def rails(self, z0, z1, top):
        length = abs(z1 - z0)
        pieces = max(1, int(length // 4))
        step = length / pieces
        for side, x in (("L", self.x0 + 0.4), ("R", self.x1 - 0.4)):
            group = []
            for i in range(pieces):
                zc = z0 - step * (i + 0.5)
                group.append(deco("Rail%d" % i, (x, top + 0.5, zc), (0.8, 1.0, step - 0.1),
                                  RAILS[i % len(RAILS)], "roundedbox"))
            wall = node(self.uid("Wall" + side), pos=(x, top + 0.6, z0 - length / 2), scale=(0.8, 1.2, length),
                        layer="Default", components=[box_collider()])
            self.add(wall)
            self.add(node(self.uid("Rails" + side), children=group))

    def start_rows(self, z_first, spacing, top):
        rows = [node(str(i), pos=(0, 0, z_first + i * spacing)) for i in range(4)]
        self.add(node("cAndR", pos=(self.cx - 0.5, START_ROW_LIFT + top + 0.02, 0), children=rows))
        # Painted start line and slot marks.
        self.add(deco("StartLine", (self.cx, top + 0.05, z_first - 1.6), (2 * self.hw - 1.6, 0.02, 0.5), "#ffffff"))
        for i in range(4):
            for c in range(6):
                x = self.cx - 0.5 + c * 5 - 12
                z = z_first + i * spacing
                self.add(deco("Slot%d_%d" % (i, c), (x, top + 0.05, z), (1.6, 0.02, 1.6),
                              "#ffd9a8" if (i + c) % 2 == 0 else "#c8ecff", "cylinder"))

    def conveyor(self, z0, z1, top, dx, dy, speed):
        name = self.uid("Conveyor")
        length = abs(z1 - z0)
        effect = {"type": "GameMoveFloorEffect", "Speed": speed, "Dir": vec(dx, dy), "ChangeMat": True}
        # The trigger lives in a child on the ignore-ray-cast layer: the side and depth probes of the runner
        # must not take the volume for a wall.
        trigger = node("Trigger", layer="Ignore Raycast", components=[
            box_collider(trigger=True, size=(1, 2.2, 1), center=(0, 1.6, 0)),
            {"type": "GameAddEffect", "EffectScript": ".."},
        ])
        floor = slab(name, self.x0, self.x1, z1, z0, top, 1.0, CONVEYOR, extra=[effect])
        floor["children"] = [trigger]
        self.add(floor)
        # Yellow arrows along the push direction.
        arrows = []
        rows = int(length // 4)
        for i in range(rows):
            zc = z0 - 2 - i * 4
            for j in range(5):
                xc = self.x0 + 3 + j * (2 * self.hw - 6) / 4
                yaw = 90 if dx > 0 else -90 if dx < 0 else (180 if dy < 0 else 0)
                arrows.append(deco("Arrow%d_%d" % (i, j), (xc, top + 0.03, zc), (1.6, 0.05, 0.5), ARROW,
                                   rot=(0, yaw + 35, 0)))
                arrows.append(deco("ArrowB%d_%d" % (i, j), (xc, top + 0.03, zc), (1.6, 0.05, 0.5), ARROW,
                                   rot=(0, yaw - 35, 0)))
        self.add(node(name + "Arrows", children=arrows))
        self.rails(z0, z1, top)

    def slow_zone(self, z0, z1, top, scale):
        name = self.uid("SlowZone")
        self.add(node(name, pos=(self.cx, top + 1.1, (z0 + z1) / 2), scale=(2 * self.hw - 2, 2.2, abs(z1 - z0)),
                      layer="Ignore Raycast", components=[
                          box_collider(trigger=True),
                          {"type": "GameReduceSpeedEffect", "SpeedScale": scale},
                          {"type": "GameAddEffect", "EffectScript": "."},
                      ]))
        goo = [deco("Goo", (self.cx, top + 0.02, (z0 + z1) / 2), (2 * self.hw - 2, 0.04, abs(z1 - z0)), GOO)]
        for i in range(10):
            zc = z0 - (i + 0.5) * abs(z1 - z0) / 10
            xc = self.x0 + 2.5 + ((i * 7) % 10) * (2 * self.hw - 5) / 9
            goo.append(deco("Bubble%d" % i, (xc, top + 0.15, zc), (1.2, 0.5, 1.2), "#ff8cc6", "sphere"))
        self.add(node(name + "Look", children=goo))

    def platform(self, z0, z1, top):
        """A carried platform: the runner rides along while it stands on it (GameJoin)."""
        name = self.uid("Platform")
        length = abs(z1 - z0)
        width = 2 * self.hw - 8
        s = length  # the platform's x scale moves into its children and its trigger at creation
        deck = node("Deck", pos=(0, -0.5, 0), scale=(width / s, 1 / s, 1), layer="Floor",
                    components=[renderer(PLATFORM, "roundedbox"), box_collider()])
        rim = node("Rim", pos=(0, -1.1, 0), scale=((width + 0.8) / s, 0.4 / s, (length + 0.8) / s),
                   components=[renderer(PLATFORM_RIM, "roundedbox")])
        self.add(node(name, pos=(self.cx, top, (z0 + z1) / 2), scale=(s, 1, 1), layer="Ignore Raycast",
                      components=[box_collider(trigger=True, size=(width / s, 2.5 / s, 1), center=(0, 1.3, 0)),
                                  {"type": "GameJoin", "Parent": "/"}],
                      children=[deck, rim]))

    def exit_jump(self, z_from, z_to, top, name="ExitJump"):
        """Computer runners crossing this volume run straight and jump as they leave it (course coordinates)."""
        self.add(node(self.uid(name), pos=(self.cx, top + 1.5, (z_from + z_to) / 2),
                      scale=(2 * self.hw - 1.6, 3, abs(z_from - z_to)), layer="Ignore Raycast",
                      components=[box_collider(trigger=True), {"type": "AiTriggerExitJump"}]))

    def checkpoint(self, z, top, force=False):
        name = self.uid("Relife")
        # Computer runners respawn anywhere within half the volume's width of the point: a volume as wide as
        # the course would put some of them on the rails or beside the course.
        width = 2 * self.hw - 3
        volume = node("Volume", pos=(self.cx, top + 2, z), scale=(width, 4, 1), layer="Ignore Raycast",
                      components=[box_collider(trigger=True), {"type": "GameRelifePoint", "Point": "../Point",
                                                                "Force": force}])
        point = node("Point", pos=(self.cx, top, z - 1.5))
        flags = [deco("Pole" + s, (x, top + 1.5, z), (0.3, 3, 0.3), "#ffffff", "cylinder")
                 for s, x in (("L", self.x0 + 1), ("R", self.x1 - 1))]
        flags += [deco("Flag" + s, (x + d, top + 2.6, z), (1.4, 0.8, 0.1), CHECK_FLAG)
                  for s, x, d in (("L", self.x0 + 1, 0.7), ("R", self.x1 - 1, -0.7))]
        self.add(node(name, children=[volume, point] + flags))

    def goal(self, z, top):
        posts = [deco("Post" + s, (x, top + 3, z), (1.2, 6, 1.2), GOAL_POST, "cylinder")
                 for s, x in (("L", self.x0 + 1), ("R", self.x1 - 1))]
        banner = [deco("Banner", (self.cx, top + 6.2, z), (2 * self.hw, 1.6, 0.6), GOAL_BANNER, "roundedbox")]
        checks = []
        for i in range(12):
            checks.append(deco("Check%d" % i, (self.x0 + 1.25 + i * 2.5, top + 0.06, z), (2.5, 0.03, 2.0),
                               "#222222" if i % 2 == 0 else "#ffffff"))
        self.add(node("Goal", children=posts + banner + checks))
        self.add(node("win", pos=(self.cx, top + 2, z), layer="Ignore Raycast", components=[
            box_collider(trigger=True, size=(2 * self.hw, 4, 2)),
            {"type": "GameWinItem"},
        ]))

    def catchers(self, z_front, z_back):
        """Respawn volume under the whole course, and the fall zone further down as the last catch."""
        zc = (z_front + z_back) / 2
        length = abs(z_front - z_back) + 60
        self.add(node("RelifeWall", pos=(self.cx, -9, zc), scale=(160, 2, length), layer="Ignore Raycast",
                      components=[box_collider(trigger=True), {"type": "GameRelifeWall"}]))
        self.add(node("FallZone", pos=(self.cx, -40, zc), scale=(600, 4, length + 400), layer="Fall",
                      components=[box_collider(trigger=True)]))

    def scenery(self, z_front, z_back):
        """Floating islands and balloons far to the sides: colour, no colliders."""
        items = []
        zs = [z_front - i * (z_front - z_back) / 6 for i in range(7)]
        colours = ["#7ed957", "#5ec8f2", "#ffb347", "#c89bff"]
        for i, z in enumerate(zs):
            for side in (-1, 1):
                x = self.cx + side * (self.hw + 18 + (i % 3) * 6)
                items.append(deco("Isle%d%s" % (i, "L" if side < 0 else "R"), (x, -6 - (i % 2) * 3, z),
                                  (10 + (i % 2) * 4, 3, 10), colours[(i + (side > 0)) % 4], "cylinder"))
                items.append(deco("Balloon%d%s" % (i, "L" if side < 0 else "R"),
                                  (self.cx + side * (self.hw + 6), 6 + (i % 3) * 2, z - 3), (2, 2.4, 2),
                                  ["#ff5d5d", "#ffd23f", "#4fc3f7", "#b388ff"][(i + (side < 0)) % 4], "sphere"))
        self.add(node("Scenery", children=items))

    def template(self):
        return node(self.name, children=self.children)


def race_level_1():
    c = Course("1")
    c.floor(96, 52, 0, FLOOR_A)
    c.start_rows(78, 3, 0)
    c.checkpoint(60, 0)
    c.conveyor(52, 34, 0, 1, 0, 3)
    # gap 34 .. 29: the computer runners jump it from the conveyor's end
    c.exit_jump(34 + JUMP_TAKEOFF + 5, 34 + JUMP_TAKEOFF, 0)
    c.floor(29, 8, 0, FLOOR_B)
    c.checkpoint(27, 0, force=True)
    c.slow_zone(24, 12, 0, 0.5)
    # a 1 m step up
    c.exit_jump(8 + STEP_TAKEOFF + 3, 8 + STEP_TAKEOFF, 0, "JumpUp")
    c.floor(8, -16, 1, FLOOR_C, thickness=2.0)
    # gap -16 .. -19, carried platform -19 .. -29, gap -29 .. -32
    c.exit_jump(-16 + JUMP_TAKEOFF + 5, -16 + JUMP_TAKEOFF, 1)
    c.platform(-19, -29, 1)
    c.exit_jump(-29 + JUMP_TAKEOFF + 4, -29 + JUMP_TAKEOFF, 1)
    c.floor(-32, -76, 1, FLOOR_A, thickness=2.0)
    c.checkpoint(-35, 1, force=True)
    c.goal(-68, 1)
    c.catchers(96, -76)
    c.scenery(96, -76)
    import chapters
    return node(c.name, components=[chapters.look_component(1)], children=c.children)


def tutorial_level_0():
    c = Course("0")
    c.floor(96, 62, 0, FLOOR_A)
    c.start_rows(78, 3, 0)
    c.conveyor(62, 50, 0, 0, 1, 2)
    # gap 50 .. 46
    c.floor(46, 10, 0, FLOOR_B)
    c.checkpoint(44, 0, force=True)
    c.slow_zone(38, 28, 0, 0.6)
    c.platform(6, -2, 0)
    c.floor(-6, -40, 0, FLOOR_C)
    c.checkpoint(-8, 0, force=True)
    c.goal(-32, 0)
    c.catchers(96, -40)
    c.scenery(96, -40)
    return c.template()


OUTPUTS = {
    "Prefab/Roles/Role.json": lambda: runner_template("Role", "Main", "Default", False),
    "Prefab/Roles/Ai.json": lambda: runner_template("Ai", "Ai", "Ai", True),
    "Maps/0.json": tutorial_level_0,
    "Maps/1.json": race_level_1,
}


def render(value):
    return json.dumps(value, ensure_ascii=False, indent=1, sort_keys=False) + "\n"


def all_outputs():
    """The hand-made templates, then the course kit's pieces and recipe levels (a recipe replaces a hand-made
    level of the same id)."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import coursekit
    made = {rel: make() for rel, make in OUTPUTS.items()}
    made.update(coursekit.outputs())
    return made


def write_or_check(outputs, check):
    """Writes each output (a resource path under assets/ -> its template tree), or with `check` compares them
    with the committed files. Returns the paths that are stale or missing (empty when writing)."""
    bad = []
    for rel, tree in sorted(outputs.items()):
        text = render(tree)
        path = os.path.join(ASSETS, rel)
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        bad.append(rel)
            except FileNotFoundError:
                bad.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote assets/" + rel)
    return bad


def main(argv):
    check = "--check" in argv
    outputs = all_outputs()
    bad = write_or_check(outputs, check)
    # The kit owns Prefab/Course/ entirely: a piece no recipe or default makes any more is stale.
    made = set(outputs)
    course_dir = os.path.join(ASSETS, "Prefab", "Course")
    for fn in sorted(os.listdir(course_dir)) if os.path.isdir(course_dir) else []:
        rel = "Prefab/Course/" + fn
        if rel not in made:
            if check:
                bad.append(rel + " (no longer made)")
            else:
                os.remove(os.path.join(course_dir, fn))
                print("removed stale assets/" + rel)
    if bad:
        print("levelkit: out of date: " + ", ".join(bad) + " (run tools/levelkit/levelkit.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
