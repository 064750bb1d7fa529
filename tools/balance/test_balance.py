#!/usr/bin/env python3
"""The balancing simulator's own logic: reading the race recorder's lines and judging rows against the
gate's thresholds, on synthetic records (no game runs)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance  # noqa: E402

THRESHOLDS = {"idle_clock_outs": 0, "autopilot_qualify_rate_min": 0.90, "falls_per_rival_at_a_piece_max": 2.0,
              "rival_stall_max_s": 20.0, "qualify_rate_drop_max": 0.10, "reference_frame_time": "1/60"}

RECORD = """[info] random seed 3
race-stats: recording every round from its go
race level=4 state=ended outcome=fail t=151.20 qualified=10 place=0 player_time=- tenth_time=151.20 rivals=11
piece i=0 name=00_Start zmin=52.00 zmax=96.00 rival_falls=0 player_falls=0
piece i=1 name=07_Gap_4 zmin=12.00 zmax=16.00 rival_falls=23 player_falls=0
piece i=2 name=08_Straight_8 zmin=4.00 zmax=12.00 rival_falls=2 player_falls=1
runner id=0 kind=rival qualified=40.10 falls=3 stall=4 stall_piece=07_Gap_4 stall_x=1.0 stall_z=14.0
runner id=1 kind=rival qualified=- falls=9 stall=31 stall_piece=08_Straight_8 stall_x=-3.0 stall_z=6.5
runner id=2 kind=rival qualified=- falls=1 stall=12 stall_piece=00_Start stall_x=-3.0 stall_z=6.5
runner id=1000 kind=player qualified=- falls=1 stall=151 stall_piece=00_Start stall_x=-20.5 stall_z=81.0
fall t=12.50 id=1 kind=rival piece=07_Gap_4
"""


def row(level=1, seed=1, label="1/60", mode="idle", outcome="fail", falls=0.5, stall=3, qualified=10):
    r = {k: "" for k in balance.COLUMNS}
    r.update(level=str(level), seed=str(seed), frame_time=label, dt="%.6f" % balance.frame_time(label),
             mode=mode, outcome=outcome, qualified=str(qualified), rivals="11",
             worst_falls_per_rival="%.3f" % falls, worst_fall_piece="04_Gap_3", longest_stall="%.0f" % stall,
             stall_piece="09_Turnstile")
    return r


def field(label, mode, wins, runs, **kw):
    return [row(label=label, mode=mode, seed=i + 1, outcome="win" if i < wins else "fail", **kw)
            for i in range(runs)]


def clean(rate60=20, rate30=10):
    """A level with every idle run ending by ten qualifiers and the autopilot qualifying as asked."""
    return (field("1/60", "idle", 0, 20) + field("1/30", "idle", 0, 10) + field("1/60", "autopilot", rate60, 20)
            + field("1/30", "autopilot", rate30, 10))


class Reading(unittest.TestCase):
    def test_a_record_becomes_one_row(self):
        r = balance.row_of(4, 3, "1/30", "idle", balance.parse_race_stats(RECORD))
        self.assertEqual(r["outcome"], "fail")
        self.assertEqual(r["tenth_time"], "151.20")
        self.assertEqual(r["rival_falls"], 25)
        self.assertEqual(r["player_falls"], 1)
        self.assertEqual(r["falls_per_piece"], "07_Gap_4:23;08_Straight_8:2")
        self.assertEqual((r["worst_fall_piece"], r["worst_falls_per_rival"]), ("07_Gap_4", "2.091"))
        # The player standing at the start is no rival's stall.
        self.assertEqual((r["longest_stall"], r["stall_piece"], r["stall_runner"]), ("31", "08_Straight_8", "1"))
        self.assertEqual(r["stalls_per_piece"], "00_Start:12;08_Straight_8:31")
        self.assertEqual(r["player_stall"], "151")

    def test_a_round_that_did_not_end_or_a_run_without_a_record(self):
        running = RECORD.replace("state=ended", "state=running")
        self.assertEqual(balance.row_of(4, 3, "1/60", "idle", balance.parse_race_stats(running))["outcome"],
                         "unfinished")
        self.assertIsNone(balance.parse_race_stats("[info] random seed 3\nerror: no level\n"))
        self.assertEqual(balance.row_of(4, 3, "1/60", "idle", None, "exit 2")["outcome"], "error")

    def test_frame_times_and_level_lists(self):
        self.assertAlmostEqual(balance.frame_time("1/60"), 1 / 60)
        self.assertAlmostEqual(balance.frame_time("0.033333"), 0.033333)
        for bad in ("abc", "0", "1/0", "2"):
            with self.assertRaises(ValueError):
                balance.frame_time(bad)
        self.assertEqual(balance.parse_levels("1-3,20"), [1, 2, 3, 20])


class GateFile(unittest.TestCase):
    CHAPTERS = [(1, 30), (31, 40), (41, 60), (61, 65)]

    def test_the_test_sample_keeps_each_chapters_finale_and_more_of_it(self):
        gate = balance.load_gate()
        sample = gate["test_sample"]
        self.assertIn(20, sample)
        for first, last in self.CHAPTERS:
            mine = [level for level in gate["levels"] if first <= level <= last]
            if not mine:
                continue
            self.assertIn(max(mine), sample, "the finale of chapter %d-%d" % (first, last))
            if len(mine) > 2:
                self.assertGreaterEqual(len([level for level in sample if first <= level <= last]), 2,
                                        "chapter %d-%d is sampled beyond its finale" % (first, last))

    def test_a_sample_level_outside_the_gate_or_unsorted_levels_are_refused(self):
        import json
        import tempfile
        gate = balance.load_gate()
        for change in ({"test_sample": gate["levels"][:1] + [999]}, {"levels": list(reversed(gate["levels"]))}):
            bad = dict(gate, **change)
            with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
                json.dump(bad, f)
            try:
                with self.assertRaises(SystemExit):
                    balance.load_gate(f.name)
            finally:
                os.remove(f.name)


class Judging(unittest.TestCase):
    def checks(self, rows):
        return sorted({c for c, _ in balance.judge_level(rows, THRESHOLDS)})

    def test_each_threshold_at_and_over_its_edge(self):
        cases = [
            ("a clean level", clean(), []),
            ("18 of 20 is 90 %", clean(rate60=18, rate30=9), []),
            ("17 of 20 is below 90 %", clean(rate60=17, rate30=10), ["qualify_rate"]),
            ("1/30 exactly 10 points down", clean(rate60=20, rate30=9), []),
            ("1/30 20 points down", clean(rate60=20, rate30=8), ["qualify_rate", "qualify_rate_drop"]),
            ("one idle clock-out", [row(outcome="timeout", qualified=9)] + clean()[1:], ["clock_out"]),
            ("2 falls per rival", [row(falls=2.0)] + clean()[1:], []),
            ("2.1 falls per rival", [row(falls=2.1)] + clean()[1:], ["falls"]),
            ("a 20 s stall", [row(stall=20)] + clean()[1:], []),
            ("a 21 s stall", [row(stall=21)] + clean()[1:], ["stall"]),
            ("a run that errored", [row(outcome="error")] + clean()[1:], ["unfinished"]),
        ]
        for name, rows, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.checks(rows), expected)

    def test_the_known_failing_set_excuses_only_its_checks(self):
        failing = [row(level=7, falls=5.0)] + [dict(r, level="7") for r in clean()[1:]]
        gate = {"thresholds": THRESHOLDS, "known_failing_fixed_by_the_race_work": {"7": ["falls"]}}
        lines, status = balance.judge(failing, gate)
        self.assertEqual(status, 0)
        self.assertIn("KNOWN FAILING", lines[0])
        gate["known_failing_fixed_by_the_race_work"] = {"7": ["stall"]}
        lines, status = balance.judge(failing, gate)
        self.assertEqual(status, 1)
        self.assertIn("now passes stall", "\n".join(lines))
        gate["known_failing_fixed_by_the_race_work"] = {"7": ["unfinished"]}
        with self.assertRaises(SystemExit):
            balance.judge(failing, gate)

    def test_a_level_without_runs_fails(self):
        gate = {"thresholds": THRESHOLDS, "known_failing_fixed_by_the_race_work": {}}
        self.assertEqual(balance.judge(clean(), gate, [1, 2])[1], 1)


if __name__ == "__main__":
    unittest.main()
