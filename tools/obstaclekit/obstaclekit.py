"""Writes the obstacle templates assets/Prefab/Obstacles/*.json (one per obstacle kind in a standard setting).

    python3 tools/obstaclekit/obstaclekit.py           # rewrite them
    python3 tools/obstaclekit/obstaclekit.py --check   # exit 1 when a committed file differs
"""
import json, os, sys
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Prefab", "Obstacles")
CHECK = "--check" in sys.argv[1:]
DIFFERENT = []
RED, ORANGE, LIGHT, LIGHT2, WOOD, WOOD2, YELLOW, BLUE, ROCK, DARK, WHITE, DOOR = (
    "#ef3e36", "#ff7a1a", "#fff4dc", "#ffe3a3", "#a0622d", "#c7843f", "#ffd23f", "#3a86ff", "#8a7866", "#37415a",
    "#fbfbff", "#4fb3ff")

def mesh(name, m, color, pos=(0, 0, 0), scale=(1, 1, 1), rot=None):
    t = {"position": list(pos), "scale": list(scale)}
    if rot: t["rotation"] = list(rot)
    return {"name": name, "transform": t, "components": [{"type": "MeshRenderer", "Mesh": m, "Color": color}]}

def kin(mass=1):
    return {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": mass}

def box(size, center=(0, 0, 0), trigger=False):
    c = {"type": "BoxCollider", "size": list(size)}
    if any(center): c["center"] = list(center)
    if trigger: c["isTrigger"] = True
    return c

def node(name, comps=(), children=(), layer=None, pos=None, rot=None, scale=None, tag=None, active=None):
    n = {"name": name}
    if tag: n["tag"] = tag
    if layer: n["layer"] = layer
    if active is not None: n["active"] = active
    t = {}
    if pos: t["position"] = list(pos)
    if rot: t["rotation"] = list(rot)
    if scale: t["scale"] = list(scale)
    if t: n["transform"] = t
    if comps: n["components"] = list(comps)
    if children: n["children"] = list(children)
    return n

def stripes(n, size, colors, axis=0, y=0.0):
    out = []
    for i in range(n):
        s = list(size); s[axis] = size[axis] / n * 0.999
        p = [0, y, 0]; p[axis] = -size[axis] / 2 + size[axis] / n * (i + 0.5)
        out.append(mesh("stripe%d" % i, "box", colors[i % len(colors)], p, s))
    return out

T = {}
T["MoveLog"] = node("MoveLog", [kin(), box((6, 1, 1)),
    {"type": "GameMoveItem", "StartPos": [9, 0.5, 0], "EndPos": [-9, 0.5, 0], "Time": 4, "Delay": 0, "Interval": 1}],
    [mesh("log", "cylinder", WOOD, scale=(1, 6, 1), rot=(0, 0, 90)),
     mesh("ringL", "cylinder", WOOD2, (-2.2, 0, 0), (1.08, 0.3, 1.08), (0, 0, 90)),
     mesh("ringR", "cylinder", WOOD2, (2.2, 0, 0), (1.08, 0.3, 1.08), (0, 0, 90))], layer="Wood", pos=(9, 0.5, 0))
T["Protuberance"] = node("Protuberance", [kin(), box((3, 2, 2)),
    {"type": "GameProtuberanceItem", "Time": 0.6, "Interval": 1.2, "Dir": [1, 0, 0], "Distance": 4, "Delay": 0.5}],
    [mesh("block", "roundedbox", RED, scale=(3, 2, 2)), mesh("face", "box", YELLOW, (1.52, 0, 0), (0.05, 1.2, 1.2))],
    layer="Gear", pos=(-6, 1, 0))
T["UpDownPlatform"] = node("UpDownPlatform", [kin(), box((6, 0.6, 6)),
    {"type": "UpAndDownAnima", "YMoveSize": 2.5, "Time": 1.6, "Interval": 0.6, "Loop": True, "EaseType": 4}],
    [mesh("top", "roundedbox", LIGHT, scale=(6, 0.6, 6)), mesh("rim", "box", BLUE, (0, -0.35, 0), (6.1, 0.12, 6.1))],
    layer="Floor", pos=(0, -0.3, 0))
T["RotateViewer"] = node("RotateViewer", [{"type": "GameRotateViewr", "Time": 2, "Interval": 0.5, "RotateZ": False,
    "RotateX": False, "RotateY": False, "Direction": 1}],
    [mesh("star", "hexprism", RED, scale=(3, 0.6, 3)), mesh("hub", "cylinder", YELLOW, (0, 0.35, 0), (1, 0.2, 1))],
    pos=(0, 4, 0))
# A stop-and-go sweeper: the tweened turner sweeps its arms round once, then rests (the arms are the obstacle).
T["RotateSweeper"] = node("RotateSweeper", [kin(5), {"type": "GameRotateViewr", "Time": 2, "Interval": 1,
    "RotateZ": False, "RotateX": False, "RotateY": False, "Direction": 1}],
    [node("arm", [box((6.6, 0.8, 0.8))], [mesh("m", "roundedbox", RED, scale=(6.6, 0.8, 0.8)),
        mesh("band", "box", WHITE, (1.2, 0, 0), (0.8, 0.85, 0.85))], layer="Gear", pos=(3.9, 0, 0)),
     node("hub", [box((1.4, 2.2, 1.4), (0, -0.4, 0))], [mesh("m", "cylinder", DARK, (0, -0.4, 0), (1.4, 2.2, 1.4)),
        mesh("cap", "hexprism", YELLOW, (0, 0.8, 0), (2, 0.4, 2))], layer="Default")], pos=(0, 0.9, 0))
T["RotateBar"] = node("RotateBar", [kin(5), box((14, 0.8, 0.8)), {"type": "GameRotateItem", "Time": 4, "RotateZ": False, "Direction": 1}],
    [mesh("bar", "roundedbox", RED, scale=(14, 0.8, 0.8)),
     mesh("capL", "sphere", YELLOW, (-7, 0, 0), (1.1, 1.1, 1.1)), mesh("capR", "sphere", YELLOW, (7, 0, 0), (1.1, 1.1, 1.1))],
    layer="Gear", pos=(0, 0.9, 0))
T["RotateBarPost"] = node("RotateBarPost", [box((1, 0.9, 1), (0, 0.45, 0))],
    [mesh("post", "cylinder", DARK, (0, 0.45, 0), (1, 0.9, 1))], layer="Default")
T["Pendulum"] = node("Pendulum", [kin(5), {"type": "GamePendulum", "Angle": 50, "Dir": 1}],
    [node("rod", [box((0.4, 5, 0.4))], [mesh("m", "cylinder", DARK, scale=(0.4, 5, 0.4))], layer="Gear", pos=(0, -2.5, 0)),
     node("hammer", [box((1.6, 1.6, 3))], [mesh("m", "roundedbox", RED, scale=(1.6, 1.6, 3)),
        mesh("band", "box", YELLOW, scale=(1.65, 0.4, 3.05))], layer="Gear", pos=(0, -5.6, 0)),
     mesh("pivot", "sphere", YELLOW, scale=(0.8, 0.8, 0.8))], layer="Gear", pos=(0, 7, 0))
T["Swingbridge"] = node("Swingbridge", [kin(10), box((10, 0.5, 4)),
    {"type": "Swingbridge", "RotateX": False, "End": 12, "Dir": 1, "Speed": 10, "Reset": True, "Stay": False}],
    stripes(5, (10, 0.5, 4), [WOOD, WOOD2]) + [mesh("axle", "cylinder", DARK, (0, -0.35, 0), (0.4, 4.4, 0.4), (90, 0, 0))],
    layer="Floor", pos=(0, -0.25, 0))
T["CeilingFan"] = node("CeilingFan", [kin(10), box((12, 0.6, 1.2)), box((1.2, 0.6, 12)), {"type": "ceilingfan", "speed": 60}],
    [mesh("bladeA", "roundedbox", RED, scale=(12, 0.6, 1.2)), mesh("bladeB", "roundedbox", RED, scale=(1.2, 0.6, 12)),
     mesh("hub", "cylinder", YELLOW, scale=(2, 0.8, 2))], layer="Gear", pos=(0, 1.2, 0))
T["RotatingCircle"] = node("RotatingCircle", [kin(10), box((10, 0.5, 10)), {"type": "Rotatingcircle", "speed": 30}],
    [mesh("disc", "cylinder", LIGHT, scale=(10, 0.5, 10)), mesh("stripeA", "box", RED, (0, 0.26, 0), (9.6, 0.02, 0.8)),
     mesh("stripeB", "box", RED, (0, 0.26, 0), (0.8, 0.02, 9.6))], layer="Floor", pos=(0, -0.25, 0))
T["Disciples"] = node("Disciples", [{"type": "disciplesofConfucius", "speed": 120}],
    [mesh("postL", "cylinder", DARK, (-5, 1, 0), (0.6, 2, 0.6)), mesh("postR", "cylinder", DARK, (5, 1, 0), (0.6, 2, 0.6)),
     node("c", [kin(5), {"type": "CapsuleCollider", "radius": 0.5, "height": 10, "direction": 0},
        box((9.6, 0.3, 3))],
        [mesh("roller", "cylinder", RED, scale=(1, 10, 1), rot=(0, 0, 90)), mesh("paddle", "box", YELLOW, scale=(9.6, 0.3, 3))],
        layer="Gear", pos=(0, 1.5, 0))])
T["PianoKey"] = node("PianoKey", [kin(5), box((8, 0.5, 3)), {"type": "Pianokeys", "angle": 12, "speed": 16, "start": 0}],
    [mesh("key", "roundedbox", WHITE, scale=(8, 0.5, 3)), mesh("tip", "box", DARK, (0, 0.26, 1.2), (8, 0.02, 0.5))],
    layer="Floor", pos=(0, -0.25, 0))
T["SwingRing"] = node("SwingRing", [kin(5), {"type": "rings", "Choice": 1, "swingspeed": 35, "initialposition": 0, "angle": 35}],
    [node("frame", [], [
        node("top", [box((6, 0.6, 0.6))], [mesh("m", "roundedbox", RED, scale=(6, 0.6, 0.6))], layer="Gear", pos=(0, -4, 0)),
        node("bottom", [box((6, 0.6, 0.6))], [mesh("m", "roundedbox", RED, scale=(6, 0.6, 0.6))], layer="Gear", pos=(0, -9.4, 0)),
        node("left", [box((0.6, 6, 0.6))], [mesh("m", "roundedbox", YELLOW, scale=(0.6, 6, 0.6))], layer="Gear", pos=(-2.7, -6.7, 0)),
        node("right", [box((0.6, 6, 0.6))], [mesh("m", "roundedbox", YELLOW, scale=(0.6, 6, 0.6))], layer="Gear", pos=(2.7, -6.7, 0)),
        mesh("rope", "cylinder", DARK, (0, -2, 0), (0.2, 4, 0.2))])], pos=(0, 10, 0))
T["ShuttleRing"] = node("ShuttleRing", [kin(5), box((6, 0.6, 2)),
    {"type": "rings", "Choice": 4, "movedistance": 10, "movespeed": 3, "delaytime": 1}],
    [mesh("slab", "roundedbox", LIGHT2, scale=(6, 0.6, 2)), mesh("edge", "box", BLUE, (0, -0.32, 0), (6.1, 0.1, 2.1))],
    layer="Floor", pos=(5, -0.3, 0))
T["LiftingRing"] = node("LiftingRing", [kin(5), box((5, 0.6, 5)), {"type": "Liftingring", "hight": 3, "speed": 1.5, "_time": 1}],
    [mesh("slab", "cylinder", LIGHT, scale=(5, 0.6, 5)), mesh("ring", "cylinder", BLUE, (0, -0.1, 0), (5.3, 0.3, 5.3))],
    layer="Floor", pos=(0, 2.7, 0))
T["TiltFloor"] = node("TiltFloor", [box((8, 0.5, 10)), {"type": "Floor", "RX": 8, "RY": 0, "RZ": 0}],
    [mesh("slab", "roundedbox", LIGHT2, scale=(8, 0.5, 10))], layer="Floor", pos=(0, 0.5, 0))
T["Seesaw"] = node("Seesaw", [box((12, 0.5, 4)), box((12, 3, 4), (0, 1.75, 0), True), kin(10),
    {"type": "GameSeesawItem", "AngleChange": 3, "AngleRecover": 5, "MiddleScale": 0.2, "UpdateTime": 0.1}],
    stripes(6, (12, 0.5, 4), [YELLOW, BLUE]) + [mesh("fulcrum", "hexprism", DARK, (0, -0.9, 0), (1.2, 4.2, 1.2), (90, 0, 0))],
    layer="Ladder", pos=(0, 0, 0))
T["Rock"] = node("Rock", [{"type": "RigidBody", "mass": 3}, {"type": "SphereCollider", "radius": 0.06},
    {"type": "GameDestroyBall", "Time": 5}], [mesh("m", "sphere", ROCK, scale=(0.12, 0.11, 0.12))], layer="Gear")
T["Ball"] = node("Ball", [{"type": "RigidBody", "mass": 2}, {"type": "SphereCollider", "radius": 0.05},
    {"type": "GameDestroyBall", "Time": 3}], [mesh("m", "sphere", ORANGE, scale=(0.1, 0.1, 0.1)),
    mesh("band", "cylinder", YELLOW, scale=(0.102, 0.02, 0.102))], layer="BallGear")
T["RockDropper"] = node("RockDropper", [{"type": "FalldownRock", "Balls": ["Prefab/Obstacles/Rock"], "Invite": 2.5, "Delay": 1,
    "DestroyTime": 6, "Parent": "spawn", "Power": 0}],
    [mesh("chute", "cylinder", DARK, (0, 0.5, 0), (2.4, 1, 2.4)), mesh("lip", "cylinder", RED, (0, 0, 0), (2.8, 0.3, 2.8)),
     node("spawn", pos=(0, -1.2, 0))], pos=(0, 12, 0))
T["Cannon"] = node("Cannon", [{"type": "GameCreateBall", "Balls": ["Prefab/Obstacles/Ball"], "Invite": 3, "Delay": 1,
    "DestroyTime": 3, "Power": 14, "BigSize": 12}],
    [mesh("barrel", "cylinder", DARK, (0, 0, -0.6), (1.4, 2.4, 1.4), (90, 0, 0)),
     mesh("muzzle", "cylinder", RED, (0, 0, 0.6), (1.7, 0.4, 1.7), (90, 0, 0)),
     node("base", [box((2, 1, 2.4))], [mesh("m", "roundedbox", RED, scale=(2, 1, 2.4))], pos=(0, -1.1, -0.6))],
    pos=(0, 1.8, 0))
T["VanishTile"] = node("VanishTile", [box((4, 0.5, 4))],
    [mesh("top", "roundedbox", "#9fe3ff", scale=(4, 0.5, 4)), mesh("cross", "box", WHITE, (0, 0.26, 0), (3, 0.02, 0.4)),
     node("sensor", [box((3.6, 0.6, 3.6), (0, 0.55, 0), True), {"type": "GameGridHide", "Second": 0.6}], layer="Ignore Raycast")],
    layer="Floor", pos=(0, -0.25, 0))
def panel(name, x):
    return node(name, [{"type": "RigidBody", "mass": 0.4, "useGravity": False}, box((2.4, 3.2, 0.3)),
        {"type": "AddForceToDoor", "ForceScale": 0.2}],
        [mesh("m", "roundedbox", DOOR, scale=(2.4, 3.2, 0.3)), mesh("knob", "sphere", YELLOW, (0, 0, 0.2), (0.3, 0.3, 0.3))],
        layer="StaticDoor", pos=(x, 1.6, 0))
T["BurstDoor"] = node("BurstDoor", [], [
    node("door", [], [node("panels", [], [panel("对象001", -1.2), panel("对象003", 1.2)])]),
    node("frame", [], [mesh("top", "roundedbox", RED, (0, 3.4, 0), (5.4, 0.4, 0.5)),
        node("postL", [box((0.3, 3.6, 0.5))], [mesh("m", "box", RED, scale=(0.3, 3.6, 0.5))], pos=(-2.55, 1.8, 0)),
        node("postR", [box((0.3, 3.6, 0.5))], [mesh("m", "box", RED, scale=(0.3, 3.6, 0.5))], pos=(2.55, 1.8, 0))], layer="Default")])
def arm(name, pos, size):
    return node(name, [box(size)], [mesh("m", "roundedbox", YELLOW if name.startswith("-") else RED, scale=size)], layer="Default", pos=pos)
T["Turnstile"] = node("Turnstile", [{"type": "RigidBody", "mass": 20, "useGravity": False, "angularDrag": 1.5,
    "constraints": 94}, {"type": "AddForceToItem"}],
    [arm("3", (2.5, 0, 0), (4.4, 1, 0.4)), arm("-3", (-2.5, 0, 0), (4.4, 1, 0.4)),
     arm("2", (0, 0, 2.5), (0.4, 1, 4.4)), arm("-2", (0, 0, -2.5), (0.4, 1, 4.4)),
     mesh("post", "cylinder", DARK, (0, 0, 0), (0.8, 2.4, 0.8))], pos=(0, 1, 0))
T["RollingBar"] = node("RollingBar", [kin(5), {"type": "CapsuleCollider", "radius": 0.6, "height": 12, "direction": 0},
    {"type": "FengsIteam", "Rotatespeed": 180}],
    [mesh("bar", "cylinder", RED, scale=(1.2, 12, 1.2), rot=(0, 0, 90)),
     mesh("spikeA", "box", YELLOW, scale=(11, 1.8, 0.3)), mesh("spikeB", "box", YELLOW, scale=(11, 0.3, 1.8))],
    layer="Gear", pos=(0, 1, 0))
T["Drum"] = node("Drum", [kin(10), {"type": "CapsuleCollider", "radius": 1.5, "height": 10, "direction": 0},
    {"type": "ROtate", "speed": -90, "power": 60}],
    [mesh("drum", "cylinder", RED, scale=(3, 10, 3), rot=(0, 0, 90)),
     mesh("bandL", "cylinder", WHITE, (-3, 0, 0), (3.05, 0.8, 3.05), (0, 0, 90)),
     mesh("bandR", "cylinder", WHITE, (3, 0, 0), (3.05, 0.8, 3.05), (0, 0, 90))],
    layer="Gear", pos=(0, 0.3, 0))

os.makedirs(OUT, exist_ok=True)
for name, tree in T.items():
    path = os.path.join(OUT, name + ".json")
    text = json.dumps(tree, ensure_ascii=False, indent=1) + "\n"
    if CHECK:
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            DIFFERENT.append(path)
        continue
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
if CHECK:
    for p in DIFFERENT:
        print("differs from the generator:", p)
    sys.exit(1 if DIFFERENT else 0)
print(len(T), "templates")
