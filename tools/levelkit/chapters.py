"""chapters: the four chapters of the race levels and the look of each, chosen by the level id.

Every colour name the piece makers read (levelkit's FLOOR_A/B/C, FLOOR_SIDE, RAILS, the goal's colours) is
read when a piece is made, so `enter(level)` sets them to the level's chapter and every piece of that level,
whoever wrote its maker, comes out in the chapter's palette; `leave()` puts the first chapter's colours back.
A piece made for another chapter than the first is written under its own name (suffix "_k<chapter>"), so the
chapters never share a coloured template. The level's root carries a LevelLook component (sky, fog, sun and
opening shot, read by the game at load) and the chapter's distant scenery.
"""

import levelkit as lk

# The look of each chapter. Floors are tile pairs (colour, lighter tint); rails repeat along the edges; sky is
# (top, horizon and fog, bottom); sun is (colour, strength, ambient); shot is the opening shot's start over
# the goal: (height, metres to the side, degrees looking down), zeros for the camera's own.
CHAPTERS = [
    {"number": 1, "levels": (1, 30), "name": "Candy Meadows",
     "floors": [("#ffbe4d", "#ffd88a"), ("#5cbcff", "#93d6ff"), ("#72d65e", "#a0e78f")],
     "side": "#ff9f43", "rails": ["#ff5d5d", "#ffffff", "#4fc3f7", "#ffffff"],
     "goal": ("#ff4d6d", "#ffd23f"),
     "sky": ("#4aa8ff", "#bfe8ff", "#fff4d6"), "sun": ("#fff7e6", 1.0, 0.45), "shot": (0, 0, 0),
     "scenery": "meadow"},
    {"number": 2, "levels": (31, 40), "name": "Sunset Canyon",
     "floors": [("#e8793a", "#f4a66a"), ("#d9b36c", "#ecd39a"), ("#c4553f", "#e08a6e")],
     "side": "#8a4a2f", "rails": ["#ffd23f", "#7a2e1f", "#ffd23f", "#fff1d6"],
     "goal": ("#7a2e1f", "#ffd23f"),
     "sky": ("#c2508a", "#ffb36b", "#ffe2b0"), "sun": ("#ffc48a", 1.1, 0.4), "shot": (34, -22, 34),
     "scenery": "canyon"},
    {"number": 3, "levels": (41, 60), "name": "Frost Peaks",
     "floors": [("#9fd6fb", "#c9eafd"), ("#74c0ea", "#a3d8f3"), ("#a99fe9", "#cbc4f6")],
     "side": "#2f5d96", "rails": ["#1f3c78", "#ffffff", "#5fc6e8", "#ffffff"],
     "goal": ("#1f3c78", "#5fc6e8"),
     "sky": ("#4f74c8", "#d2e6ff", "#f4f8ff"), "sun": ("#eef6ff", 0.9, 0.5), "shot": (52, 26, 42),
     "scenery": "frost"},
    {"number": 4, "levels": (61, 65), "name": "Neon Night",
     "floors": [("#3a2a6e", "#5a3fa0"), ("#1f5a7a", "#2e86a8"), ("#7a1f6a", "#a83090")],
     "side": "#160f33", "rails": ["#ff3df2", "#3dfcff", "#fff23d", "#3dfcff"],
     "goal": ("#ff3df2", "#3dfcff"),
     "sky": ("#0b0a2a", "#3a2a78", "#7a3aa0"), "sun": ("#b8c4ff", 0.75, 0.7), "shot": (60, 0, 52),
     "scenery": "neon"},
]

_FIRST = CHAPTERS[0]


def chapter_of(level):
    """The chapter of a race level; an id outside the race levels (a test course) looks like the first."""
    for ch in CHAPTERS:
        if ch["levels"][0] <= level <= ch["levels"][1]:
            return ch
    return _FIRST


def _apply(ch):
    lk.FLOOR_A, lk.FLOOR_B, lk.FLOOR_C = ch["floors"]
    lk.FLOOR_SIDE = ch["side"]
    lk.RAILS = list(ch["rails"])
    lk.GOAL_POST, lk.GOAL_BANNER = ch["goal"]


def enter(level):
    """Sets the palette of the level's chapter for the pieces made next; returns the chapter."""
    ch = chapter_of(level)
    _apply(ch)
    return ch


def leave():
    _apply(_FIRST)


def piece_path(level, path):
    """The template path of a piece as made for this level's chapter."""
    n = chapter_of(level)["number"]
    return path if n == 1 else "%s_k%d" % (path, n)


def look_component(level):
    ch = chapter_of(level)
    top, horizon, bottom = ch["sky"]
    sun, intensity, ambient = ch["sun"]
    height, side, pitch = ch["shot"]
    return {"type": "LevelLook", "SkyTop": top, "SkyHorizon": horizon, "SkyBottom": bottom, "SunColor": sun,
            "SunIntensity": intensity, "Ambient": ambient, "StartShotHeight": height, "StartShotSide": side,
            "StartShotPitch": pitch}


# ------------------------------------------------------------------------------------------ scenery
# Far off the course on both sides: colour only, no colliders. `c` is a levelkit.Course of the level.

def _canyon(c, zs):
    items = []
    rock = ["#b4532a", "#d9793f", "#9c3f26", "#e0a15a"]
    for i, z in enumerate(zs):
        for side in (-1, 1):
            s = "L" if side < 0 else "R"
            x = c.cx + side * (c.hw + 22 + (i % 3) * 7)
            h = 18 + (i * 7 % 5) * 4
            items.append(lk.deco("Mesa%d%s" % (i, s), (x, h / 2 - 14, z), (14, h, 12), rock[(i + (side > 0)) % 4],
                                 "hexprism"))
            items.append(lk.deco("Cap%d%s" % (i, s), (x, h - 14 + 0.4, z), (15, 0.8, 13), "#f2c27a", "hexprism"))
            items.append(lk.deco("Cactus%d%s" % (i, s), (c.cx + side * (c.hw + 7), -3 + (i % 2), z - 4), (1.2, 7, 1.2),
                                 "#3f9a4a", "capsule"))
    return items


def _frost(c, zs):
    items = []
    ice = ["#ffffff", "#cfeaff", "#e6e0ff", "#a9dcf5"]
    for i, z in enumerate(zs):
        for side in (-1, 1):
            s = "L" if side < 0 else "R"
            x = c.cx + side * (c.hw + 20 + (i % 3) * 8)
            h = 22 + (i * 5 % 4) * 6
            items.append(lk.deco("Peak%d%s" % (i, s), (x, h / 2 - 16, z), (10, h, 10), ice[(i + (side > 0)) % 4],
                                 "hexprism", rot=(0, 30 * i, 0)))
            items.append(lk.deco("Snowball%d%s" % (i, s), (c.cx + side * (c.hw + 7), 4 + (i % 3) * 2, z - 3),
                                 (2.6, 2.6, 2.6), "#ffffff", "sphere"))
    return items


def _neon(c, zs):
    items = []
    glow = ["#ff3df2", "#3dfcff", "#fff23d", "#8a5cff"]
    for i, z in enumerate(zs):
        for side in (-1, 1):
            s = "L" if side < 0 else "R"
            x = c.cx + side * (c.hw + 20 + (i % 3) * 7)
            items.append(lk.deco("Spire%d%s" % (i, s), (x, 2, z), (3, 30 + (i % 2) * 10, 3), "#2a1f5a", "hexprism"))
            items.append(lk.deco("Ring%d%s" % (i, s), (x, 10 + (i % 3) * 5, z), (9, 0.6, 9),
                                 glow[(i + (side > 0)) % 4], "cylinder", Emission=1.0))
            items.append(lk.deco("Lantern%d%s" % (i, s), (c.cx + side * (c.hw + 6), 6 + (i % 3) * 2, z - 3),
                                 (1.8, 2.2, 1.8), glow[(i + (side < 0)) % 4], "sphere", Emission=1.0))
    return items


_SCENERY = {"canyon": _canyon, "frost": _frost, "neon": _neon}


def scenery(c, level, z_front, z_back):
    """The chapter's distant scenery along the whole course (the first chapter: levelkit's islands)."""
    ch = chapter_of(level)
    if ch["scenery"] == "meadow":
        c.scenery(z_front, z_back)
        return
    count = max(7, int(abs(z_front - z_back) // 40) + 1)
    zs = [z_front - i * (z_front - z_back) / (count - 1) for i in range(count)]
    c.add(lk.node("Scenery", children=_SCENERY[ch["scenery"]](c, zs)))


# Restyling of the scenery laid along a course that turns (coursekit's islands and balloons, placed clear of
# the course): each island becomes the chapter's big far-off shape, each balloon its small near one.
_SHAPED = {
    "canyon": {"big": ("hexprism", (14, 22, 12), ["#b4532a", "#d9793f", "#9c3f26", "#e0a15a"], 8, {}),
               "small": ("capsule", (1.2, 7, 1.2), ["#3f9a4a"], -9, {})},
    "frost": {"big": ("hexprism", (10, 26, 10), ["#ffffff", "#cfeaff", "#e6e0ff", "#a9dcf5"], 10, {}),
              "small": ("sphere", (2.6, 2.6, 2.6), ["#ffffff"], 0, {})},
    "neon": {"big": ("hexprism", (3, 34, 3), ["#2a1f5a"], 14, {}),
             "small": ("sphere", (1.8, 2.2, 1.8), ["#ff3df2", "#3dfcff", "#fff23d", "#8a5cff"], 0, {"Emission": 1.0})},
}


def shaped_scenery(level, scenery_node):
    style = chapter_of(level)["scenery"]
    if style not in _SHAPED:
        return scenery_node
    for i, item in enumerate(scenery_node.get("children", [])):
        which = "big" if item["name"].startswith("Isle") else "small"
        mesh, scale, colours, lift, extra = _SHAPED[style][which]
        pos = item["transform"]["position"]
        item["transform"]["position"] = lk.vec(pos[0], pos[1] + lift, pos[2])
        item["transform"]["scale"] = lk.vec(*scale)
        comp = item["components"][0]
        comp["Mesh"] = mesh
        comp["Color"] = colours[i % len(colours)]
        comp.update(extra)
    return scenery_node
