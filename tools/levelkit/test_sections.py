#!/usr/bin/env python3
"""The moving-obstacle sections of the course kit: recipe errors name the file, the piece and the parameter;
every section builds at the ends of its parameter ranges; the exit-jump volumes of a chasm cover exactly the
lanes without a moving floor to walk on to."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import coursekit  # noqa: E402
import sections  # noqa: E402


def recipe(*pieces, **extra):
    r = {"difficulty": 3, "pieces": [["start"]] + [list(p) for p in pieces] + [["finish"]]}
    r.update(extra)
    return r


def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def volumes(tree, component):
    """(x0, x1) of every trigger volume carrying `component`."""
    out = []
    for n in walk(tree):
        if any(c.get("type") == component for c in n.get("components", [])):
            x, sx = n["transform"]["position"][0], n["transform"]["scale"][0]
            out.append((x - sx / 2, x + sx / 2))
    return sorted(out)


def templates(tree, kind):
    return [n for n in walk(tree) if n.get("template") == "Prefab/Obstacles/" + kind]


class RecipeErrors(unittest.TestCase):
    CASES = [
        ({"kind": "Drum", "count": 9}, '12.json: piece 1 (Drum section): "count" must be between 1 and 4, got 9'),
        ({"kind": "Drum", "count": 1.5}, '"count" must be a whole number, got 1.5'),
        ({"kind": "Drum", "open": "1021"}, '"open" must be a text of 3 digits 0 or 1'),
        ({"kind": "Drum", "open": "000"}, '"open" must open at least one lane'),
        ({"kind": "PianoKeys", "speed": "fast"}, '"speed" must be a number, got "fast"'),
        ({"kind": "ShuttleRing", "offset": 1}, 'piece 1 (ShuttleRing section): unknown parameter "offset" (takes:'),
        ({"kind": "TiltFloor", "count": 2, "open": "101"}, "a closed lane needs a chasm a runner can jump (12.8 m"),
        ({"kind": "Swingbridge", "open": "011"}, "(Swingbridge section): a closed lane needs a chasm a runner can jump"),
    ]

    def test_bad_parameters_name_recipe_piece_and_parameter(self):
        for params, message in self.CASES:
            with self.subTest(params=params):
                with self.assertRaises(SystemExit) as e:
                    coursekit.validate(12, recipe(["obstacles", params]))
                self.assertIn("tools/levelkit/recipes/12.json", str(e.exception))
                self.assertIn(message, str(e.exception))

    def test_idea_must_be_text(self):
        with self.assertRaises(SystemExit) as e:
            coursekit.validate(5, recipe(idea=""))
        self.assertIn('5.json: "idea" must be a one-line text', str(e.exception))
        coursekit.validate(5, recipe(["obstacles", {"kind": "Drum", "open": "010", "speed": 120}], idea="drums"))


class Building(unittest.TestCase):
    def test_every_section_builds_at_its_range_ends(self):
        for kind, (_, spec) in sections.SECTIONS.items():
            for end in ("lo", "hi"):
                params = {"kind": kind}
                for k, p in spec.items():
                    if not p.lanes:
                        params[k] = getattr(p, end)
                with self.subTest(kind=kind, end=end):
                    coursekit.validate(1, recipe(["obstacles", params]))
                    root, length, rise, _shape = coursekit.make_piece("obstacles", params)
                    self.assertGreater(length, 10)
                    self.assertGreaterEqual(rise, 0)
                    self.assertTrue(any("template" in n for n in walk(root)), "no obstacle placed")

    def test_parameters_are_part_of_the_piece_path(self):
        a = coursekit.piece_path("obstacles", {"kind": "Drum", "count": 3, "open": "010"})
        b = coursekit.piece_path("obstacles", {"kind": "Drum", "count": 3, "open": "011"})
        self.assertEqual(a, "Prefab/Course/DrumSection_n3_o010")
        self.assertNotEqual(a, b)
        self.assertEqual(coursekit.piece_path("obstacles", {"kind": "Drum"}), "Prefab/Course/DrumSection")

    def test_chasm_jumps_only_where_no_moving_floor(self):
        # Three discs across: jump volumes only in the slits between their rims (a disc spans 8 m of the
        # chasm's edge); the middle one missing: one volume over the whole middle lane.
        full, _, _, _shape = coursekit.make_piece("obstacles", {"kind": "RotatingCircle"})
        slits = volumes(full, "AiTriggerExitJump")
        self.assertEqual(len(slits), 4)
        for x0, x1 in slits:
            for centre in (-10, 0, 10):
                self.assertTrue(x1 <= centre - 3.4 + 1e-6 or x0 >= centre + 3.4 - 1e-6, (x0, x1, centre))
        holed, _, _, _shape = coursekit.make_piece("obstacles", {"kind": "RotatingCircle", "open": "101"})
        middle = [v for v in volumes(holed, "AiTriggerExitJump") if v[0] < 0 < v[1]]
        self.assertEqual(len(middle), 1)
        x0, x1 = middle[0]
        self.assertLess(x0, -5 + 1e-6)
        self.assertGreater(x1, 5 - 1e-6)
        self.assertLess(x1 - x0, 14)
        # Piano keys with the outer lanes closed: a volume on each side, none in front of the keys.
        keys, _, _, _shape = coursekit.make_piece("obstacles", {"kind": "PianoKeys", "open": "0110"})
        sides = volumes(keys, "AiTriggerExitJump")
        self.assertEqual(len(sides), 2)
        self.assertTrue(sides[0][1] <= -6.8 + 1e-6 and sides[1][0] >= 6.8 - 1e-6, sides)

    def test_lane_pattern_moves_over_by_phase_per_row(self):
        tree, _, _, _shape = coursekit.make_piece("obstacles", {"kind": "Drum", "count": 3, "open": "100", "phase": 1})
        xs = [round(n["transform"]["position"][0]) for n in templates(tree, "Drum")]
        self.assertEqual(xs, [-10, 0, 10])

    def test_lifting_ring_climbs_by_its_rise(self):
        tree, _, rise, _shape = coursekit.make_piece("obstacles", {"kind": "LiftingRing", "rise": 1.2, "count": 4})
        lifts = templates(tree, "LiftingRing")
        self.assertEqual(len(lifts), 4)
        self.assertEqual(rise, 1.2)
        for lift in lifts:
            self.assertAlmostEqual(lift["transform"]["position"][1], 1.2 - 0.3)
            self.assertEqual(lift["overrides"][0]["fields"]["hight"], 1.2)


if __name__ == "__main__":
    unittest.main()
