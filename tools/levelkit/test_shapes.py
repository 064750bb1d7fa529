#!/usr/bin/env python3
"""Checks the shape pieces and the running place of a level laid out with them: a bend's exit and turn,
pieces after a bend turned with the course, the centre line continuous and connected, a fork's two routes
leaving one point and rejoining at one, climbs adding up, checkpoints after a turn spreading respawns only
as far as the floor goes, and a straight recipe left as it was."""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import coursekit  # noqa: E402
import levelkit as lk  # noqa: E402


def level(pieces):
    out = {}
    return coursekit.build_level(99, {"difficulty": 1, "pieces": [["start"]] + pieces + [["finish"]]}, out), out


def path_of(tree):
    node = next(c for c in tree["children"] if c["name"] == "CoursePath")
    return node["components"][0]


def placed(tree, index):
    return next(c for c in tree["children"] if c["name"].startswith("%02d_" % index))["transform"]


class Shapes(unittest.TestCase):
    def test_bends_turn_the_pieces_after_them(self):
        for angle, radius in ((90, 24), (-90, 24), (45, 30), (-30, 20)):
            with self.subTest(angle=angle):
                tree, _ = level([["bend", {"angle": angle, "radius": radius}], ["straight", {"length": 20}],
                                 ["bend", {"angle": -angle}]])
                after = placed(tree, 2)
                a = math.radians(angle)
                # the arc's centre is `radius` to the side the course turns to
                s = 1 if angle > 0 else -1
                ex = -s * radius + s * radius * math.cos(abs(a))
                ez = -radius * math.sin(abs(a))
                want_x = lk.CENTRE_X + ex
                want_z = coursekit.START_BACK_Z - 44 + ez
                self.assertAlmostEqual(after["position"][0], want_x, places=3)
                self.assertAlmostEqual(after["position"][2], want_z, places=3)
                self.assertEqual(after["rotation"], lk.vec(0, angle, 0))
                # the centre line leaves the bend along the new heading
                p = path_of(tree)
                pts = p["Points"]
                # the straight's edge ends where the bend back is placed
                end = placed(tree, 3)["position"]
                straight = next(i for i, t in enumerate(p["To"]) if pts[t] == end)
                last = pts[p["To"][straight]]
                before = pts[p["From"][straight]]
                heading = math.degrees(math.atan2(-(last[0] - before[0]), -(last[2] - before[2])))
                self.assertAlmostEqual(heading, angle, places=2)

    def test_the_centre_line_is_one_connected_route_and_a_fork_splits_and_rejoins(self):
        tree, _ = level([["checkpoint"], ["bend", {"angle": 60}], ["beam", {"width": 4}], ["fork", {"gap": 3}],
                         ["slope", {"rise": 5}], ["drop", {"height": 2}], ["field"], ["bend", {"angle": -60}]])
        p = path_of(tree)
        n = len(p["Points"])
        self.assertEqual(len(p["HalfWidths"]), n)
        self.assertEqual(len(p["From"]), len(p["To"]))
        outs = {}
        ins = {}
        for a, b in zip(p["From"], p["To"]):
            outs.setdefault(a, []).append(b)
            ins.setdefault(b, []).append(a)
        forks = [a for a, bs in outs.items() if len(bs) == 2]
        joins = [b for b, as_ in ins.items() if len(as_) == 2]
        self.assertEqual(len(forks), 1)
        self.assertEqual(len(joins), 1)
        risky = {(a, b) for a, b, r in zip(p["From"], p["To"], p["Risky"]) if r}
        first_steps = [(forks[0], b) in risky for b in outs[forks[0]]]
        self.assertEqual(sorted(first_steps), [False, True], "one route risky, the other safe")
        # every point is reached from the first and leads to the last
        seen, todo = set(), [0]
        while todo:
            a = todo.pop()
            if a not in seen:
                seen.add(a)
                todo += outs.get(a, [])
        self.assertEqual(seen, set(range(n)))
        ends = [i for i in range(n) if i not in outs]
        self.assertEqual(len(ends), 1)
        # heights: +5 up the slope, -2 down the drop
        self.assertAlmostEqual(p["Points"][ends[0]][1], 3.0, places=3)
        self.assertAlmostEqual(min(w for w in p["HalfWidths"]), 1.3, places=3)

    def test_a_checkpoint_after_a_turn_spreads_respawns_only_within_its_floor(self):
        for angle, spread in ((90, 3.0), (45, 4.2426), (180, None)):
            with self.subTest(angle=angle):
                bend = [["bend", {"angle": 90}], ["bend", {"angle": 90}]] if angle == 180 else [
                    ["bend", {"angle": angle}]]
                back = [["bend", {"angle": -b[1]["angle"]}] for b in bend]
                tree, made = level(bend + [["checkpoint"]] + back)
                inst = next(c for c in tree["children"] if "_Checkpoint" in c["name"])
                root = made[inst["template"]]
                volume = next(n for n in root["children"] if n["name"].startswith("Relife"))["children"][0]
                half = volume["transform"]["scale"][0] / 2
                self.assertAlmostEqual(half, spread if spread else 13.5, places=3)
                width = volume["transform"]["scale"][0] * volume["components"][0].get("size", [1])[0]
                self.assertAlmostEqual(width, 27, places=2, msg="the volume still spans the course")

    def test_a_straight_recipe_gets_no_path_and_keeps_its_catchers(self):
        tree, _ = level([["straight", {"length": 20}], ["ramp", {"rise": 2}]])
        names = [c["name"] for c in tree["children"]]
        self.assertNotIn("CoursePath", names)
        wall = next(c for c in tree["children"] if c["name"] == "RelifeWall")
        self.assertEqual(wall["transform"]["scale"][0], 160)

    def test_shapes_refuse_what_runners_cannot_take(self):
        for kind, params in (("bend", {"angle": 0}), ("bend", {"angle": 90, "radius": 10}),
                             ("slope", {"rise": 10, "length": 20}), ("drop", {"height": 5})):
            with self.subTest(kind=kind, params=params):
                with self.assertRaises(SystemExit):
                    coursekit.make_piece(kind, params)
        # obstacles push along world axes and the goal stands across -z: not on a turned course
        for piece in (["obstacles", {"kind": "Pendulum"}], ["conveyor"], []):
            with self.subTest(piece=piece):
                with self.assertRaises(SystemExit):
                    level([["bend", {"angle": 30}]] + ([piece] if piece else []))


if __name__ == "__main__":
    unittest.main()
