#!/usr/bin/env python3
"""quorvale-balance: plays race levels headless over many seeds and judges them against the playability gate.

    balance.py run    --exe QUORVALE [--levels 1-10,20] [--seeds N] [--first-seed S] [--frame-times 1/60,1/30]
                      [--modes idle,autopilot] [-j JOBS] [--csv runs.csv]
    balance.py gate   --exe QUORVALE [--levels ...] [-j JOBS] [--csv runs.csv]
    balance.py check  runs.csv [--levels ...]
    balance.py report runs.csv [--out docs/balance]

Every run is its own `quorvale --headless` process with its own fresh data folder (nothing shared), started
from a pool as wide as the machine (-j, default: every core). A run starts the level as a level card would,
records the round with the game's race recorder (`race-stats`), leaves the player standing at the start
("idle") or hands it to the autopilot ("autopilot"), and ends when the round ends or the wait runs out.

`run` writes one CSV row per run; `gate` plays the seeds and frame times of tools/balance/gate.json and
fails (exit 1) on a level outside the known-failing set that breaks a threshold; `check` judges an existing
CSV the same way; `report` draws the PNG plots and a summary table from a CSV (matplotlib).
"""
import argparse
import concurrent.futures
import csv
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
GATE_FILE = os.path.join(HERE, "gate.json")
# Headless the game needs a few seconds of frames from the level command to "go": loading screen, opening
# camera move, 3-2-1 countdown. The autopilot is switched on then, as the scenario scripts always did.
LEAD_IN_S = 6

COLUMNS = ["level", "seed", "frame_time", "dt", "mode", "outcome", "placing", "player_time", "tenth_time",
           "qualified", "rivals", "rival_falls", "falls_per_piece", "worst_fall_piece",
           "worst_falls_per_rival", "longest_stall", "stall_piece", "stall_runner", "stalls_per_piece",
           "player_falls", "player_stall", "player_stall_piece", "round_end", "cpu_s", "error"]

FIELD = re.compile(r"(\w+)=(\S*)")


# ---------------------------------------------------------------------------------------------- parsing

def frame_time(label):
    """Seconds of one frame from "1/60" or "0.016666"."""
    try:
        value = float(Fraction(label))
    except (ValueError, ZeroDivisionError):
        raise ValueError("a frame time is \"1/60\" or seconds like \"0.016666\", got \"%s\"" % label)
    if not 0 < value <= 0.2:
        raise ValueError("frame time %s is outside (0, 0.2] s" % label)
    return value


def parse_levels(text):
    """"1-10,20" -> [1, ..., 10, 20]."""
    out = []
    for part in text.split(","):
        part = part.strip()
        if not part:
            continue
        if "-" in part:
            a, b = part.split("-", 1)
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    return out


def parse_race_stats(text):
    """The `race-stats` lines of a run's output: {"race": {...}, "pieces": [...], "runners": [...],
    "falls": [...]}; None when there is no "race" line."""
    record = {"race": None, "pieces": [], "runners": [], "falls": []}
    for line in text.splitlines():
        kind, _, rest = line.partition(" ")
        if kind not in ("race", "piece", "runner", "fall"):
            continue
        fields = dict(FIELD.findall(rest))
        if kind == "race":
            record["race"] = fields
        else:
            record[kind + "s"].append(fields)
    return record if record["race"] is not None else None


def number(text):
    return None if text in (None, "", "-") else float(text)


def row_of(level, seed, label, mode, record, error="", cpu=0.0):
    """One CSV row from a parsed record (or an error)."""
    row = {k: "" for k in COLUMNS}
    row.update(level=level, seed=seed, frame_time=label, dt="%.6f" % frame_time(label), mode=mode,
               cpu_s="%.2f" % cpu, error=error)
    if record is None:
        row["outcome"] = "error"
        return row
    race = record["race"]
    rivals = int(race.get("rivals", 0))
    row.update(outcome=race.get("outcome", "running") if race.get("state") == "ended" else "unfinished",
               placing=race.get("place", "0"), player_time=race.get("player_time", "-"),
               tenth_time=race.get("tenth_time", "-"), qualified=race.get("qualified", "0"), rivals=rivals,
               round_end=race.get("t", ""))
    falls = [(p["name"], int(p.get("rival_falls", 0))) for p in record["pieces"]]
    row["rival_falls"] = sum(n for _, n in falls)
    row["falls_per_piece"] = ";".join("%s:%d" % (name, n) for name, n in falls if n)
    if falls and rivals:
        name, n = max(falls, key=lambda f: f[1])
        row["worst_fall_piece"] = name if n else "-"
        row["worst_falls_per_rival"] = "%.3f" % (n / rivals)
    else:
        row["worst_fall_piece"], row["worst_falls_per_rival"] = "-", "0"
    row["player_falls"] = sum(int(p.get("player_falls", 0)) for p in record["pieces"])
    stall, where, who, per_piece = 0.0, "-", "-", {}
    for r in record["runners"]:
        s = float(r.get("stall", 0))
        if r.get("kind") == "player":
            row["player_stall"] = "%.0f" % s
            row["player_stall_piece"] = r.get("stall_piece", "-")
            continue
        piece = r.get("stall_piece", "-")
        if s >= 5:
            per_piece[piece] = max(per_piece.get(piece, 0.0), s)
        if s > stall:
            stall, where, who = s, piece, r.get("id", "-")
    row.update(longest_stall="%.0f" % stall, stall_piece=where, stall_runner=who,
               stalls_per_piece=";".join("%s:%.0f" % kv for kv in sorted(per_piece.items())))
    return row


# ---------------------------------------------------------------------------------------------- running

def script_for(level, mode, wait_s):
    steps = ["race-stats on", "level %d" % level, "wait %d" % LEAD_IN_S]
    if mode == "autopilot":
        steps.append("autoplay on")
    steps += ["race-stats wait %d" % wait_s, "race-stats", "quit"]
    return "; ".join(steps)


def play(job):
    """Plays one run in its own process and data folder; returns its CSV row."""
    exe, assets, level, seed, label, mode, wait_s = job
    data = tempfile.mkdtemp(prefix="qv-balance-")
    try:
        with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
            cmd = [exe, "--headless", "--fixed-dt", repr(frame_time(label)), "--seed", str(seed), "--data-dir",
                   data, "--fresh-data", "--exec", script_for(level, mode, wait_s)]
            if assets:
                cmd[1:1] = ["--assets", assets]
            proc = subprocess.Popen(cmd, cwd=ROOT, stdout=out, stderr=err, stdin=subprocess.DEVNULL,
                                    env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
            _, status, usage = os.wait4(proc.pid, 0)
            proc.returncode = os.waitstatus_to_exitcode(status)
            cpu = usage.ru_utime + usage.ru_stime
            out.seek(0)
            err.seek(0)
            text, errors = out.read(), err.read()
    finally:
        shutil.rmtree(data, ignore_errors=True)
    record = parse_race_stats(text)
    error = ""
    if proc.returncode != 0:
        lines = [l for l in (text + errors).splitlines() if "error" in l.lower()]
        error = "exit %d: %s" % (proc.returncode, (lines[-1] if lines else "no message")[:200])
    elif record is None:
        error = "no race-stats record in the output"
    return row_of(level, seed, label, mode, record if not error else None, error, cpu)


def run_jobs(jobs, workers, progress=True):
    rows, started = [], time.time()
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        futures = [pool.submit(play, j) for j in jobs]
        for i, f in enumerate(concurrent.futures.as_completed(futures), 1):
            rows.append(f.result())
            if progress and (i % 20 == 0 or i == len(jobs)):
                print("balance: %d/%d runs, %.0f s" % (i, len(jobs), time.time() - started), file=sys.stderr)
    key = lambda r: (int(r["level"]), r["mode"], float(r["dt"]), int(r["seed"]))
    return sorted(rows, key=key)


def make_jobs(exe, assets, levels, frame_plan, modes, wait_s):
    """frame_plan: [(label, first_seed, seeds)]."""
    return [(exe, assets, level, seed, label, mode, wait_s)
            for level in levels for label, first, count in frame_plan
            for seed in range(first, first + count) for mode in modes]


def write_csv(rows, path):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.DictWriter(f, fieldnames=COLUMNS)
        w.writeheader()
        for r in rows:
            w.writerow(r)


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


# ---------------------------------------------------------------------------------------------- the gate

def load_gate(path=GATE_FILE):
    with open(path, encoding="utf-8") as f:
        gate = json.load(f)
    for label in gate["frame_times"]:
        frame_time(label)
    if gate["thresholds"]["reference_frame_time"] not in gate["frame_times"]:
        raise SystemExit("%s: reference_frame_time is not one of frame_times" % path)
    if gate["levels"] != sorted(set(gate["levels"])):
        raise SystemExit("%s: levels must be sorted, each once" % path)
    stray = [level for level in gate.get("test_sample", []) if level not in gate["levels"]]
    if stray:
        raise SystemExit("%s: test_sample levels %s are not among the gate's levels" % (path, stray))
    return gate


def qualify_rate(rows):
    runs = [r for r in rows if r["mode"] == "autopilot"]
    return (sum(r["outcome"] == "win" for r in runs) / len(runs)) if runs else None


def judge_level(rows, thresholds):
    """The failures of one level's rows (all frame times and modes) as (check, sentence) pairs; empty when it
    passes. The checks: unfinished, clock_out, qualify_rate, qualify_rate_drop, falls, stall."""
    t = thresholds
    failures = []
    broken = [r for r in rows if r["outcome"] in ("error", "unfinished")]
    if broken:
        failures.append(("unfinished", "%d runs did not finish (%s)" % (len(broken), ", ".join(
            "%s seed %s %s: %s" % (r["frame_time"], r["seed"], r["mode"], r["error"] or r["outcome"])
            for r in broken[:4]))))
    outs = [r for r in rows if r["mode"] == "idle" and r["outcome"] == "timeout"]
    if len(outs) > t["idle_clock_outs"]:
        failures.append(("clock_out", "the clock ran out with the player idle in %d of %d runs (%s)" % (
            len(outs), sum(r["mode"] == "idle" for r in rows),
            ", ".join("%s seed %s: %s qualified" % (r["frame_time"], r["seed"], r["qualified"]) for r in outs[:6]))))
    rates = {}
    for label in sorted({r["frame_time"] for r in rows}, key=frame_time):
        rate = qualify_rate([r for r in rows if r["frame_time"] == label])
        if rate is None:
            continue
        rates[label] = rate
        if rate < t["autopilot_qualify_rate_min"]:
            failures.append(("qualify_rate", "the autopilot qualifies in %.0f %% at %s s (at least %.0f %%)" % (
                100 * rate, label, 100 * t["autopilot_qualify_rate_min"])))
    ref = rates.get(t["reference_frame_time"])
    if ref is not None:
        for label, rate in rates.items():
            if label != t["reference_frame_time"] and ref - rate > t["qualify_rate_drop_max"] + 1e-9:
                failures.append(("qualify_rate_drop", "the autopilot qualifies %.0f points less often at %s s than at %s s (%.0f %% "
                                "against %.0f %%; at most %.0f points)" % (
                                    100 * (ref - rate), label, t["reference_frame_time"], 100 * rate, 100 * ref,
                                    100 * t["qualify_rate_drop_max"])))
    falls = [r for r in rows if r["worst_falls_per_rival"] not in ("", None)
             and float(r["worst_falls_per_rival"]) > t["falls_per_rival_at_a_piece_max"]]
    if falls:
        worst = max(falls, key=lambda r: float(r["worst_falls_per_rival"]))
        pieces = sorted({r["worst_fall_piece"] for r in falls})
        failures.append(("falls", "more than %g falls per rival at one piece in %d runs (worst %.1f at %s, %s seed %s %s; "
                        "pieces: %s)" % (t["falls_per_rival_at_a_piece_max"], len(falls),
                                         float(worst["worst_falls_per_rival"]), worst["worst_fall_piece"],
                                         worst["frame_time"], worst["seed"], worst["mode"], ", ".join(pieces))))
    stalls = [r for r in rows if r["longest_stall"] not in ("", None)
              and float(r["longest_stall"]) > t["rival_stall_max_s"]]
    if stalls:
        worst = max(stalls, key=lambda r: float(r["longest_stall"]))
        pieces = sorted({r["stall_piece"] for r in stalls})
        failures.append(("stall", "a rival stood still over %g s in %d runs (longest %s s at %s, %s seed %s %s; pieces: %s)" % (
            t["rival_stall_max_s"], len(stalls), worst["longest_stall"], worst["stall_piece"], worst["frame_time"],
            worst["seed"], worst["mode"], ", ".join(pieces))))
    return failures


CHECKS = ("unfinished", "clock_out", "qualify_rate", "qualify_rate_drop", "falls", "stall")


def known_failing(gate):
    """{level: set of checks} that fail until the race fixes land: reported, not counted."""
    known = {}
    for level, checks in gate.get("known_failing_fixed_by_the_race_work", {}).items():
        if level == "comment":
            continue
        for c in checks:
            if c not in CHECKS or c == "unfinished":
                raise SystemExit("gate.json: level %s: \"%s\" is not a check that may be excused (%s)"
                                 % (level, c, ", ".join(CHECKS[1:])))
        known[int(level)] = set(checks)
    return known


def judge(rows, gate, levels=None):
    """(verdict lines, exit code): 1 when a level breaks a threshold that the known-failing set does not
    excuse for it."""
    known = known_failing(gate)
    levels = levels or sorted({int(r["level"]) for r in rows})
    lines, status = [], 0
    for level in levels:
        mine = [r for r in rows if int(r["level"]) == level]
        if not mine:
            lines.append("level %d: FAIL: no runs" % level)
            status = 1
            continue
        failures = judge_level(mine, gate["thresholds"])
        excused = known.get(level, set())
        counted = [f for f in failures if f[0] not in excused]
        rates = ", ".join("%s %.0f %%" % (label, 100 * rate) for label, rate in (
            (label, qualify_rate([r for r in mine if r["frame_time"] == label]))
            for label in sorted({r["frame_time"] for r in mine}, key=frame_time)) if rate is not None)
        head = "level %d (%d runs; autopilot qualifies: %s)" % (level, len(mine), rates or "-")
        if counted:
            verdict = "FAIL"
            status = 1
        elif failures:
            verdict = "KNOWN FAILING, fixed by the race work (reported, not counted): " + ", ".join(
                sorted({f[0] for f in failures}))
        else:
            verdict = "PASS"
        lines.append("%s: %s" % (head, verdict))
        for check, sentence in failures:
            lines.append("  - %s%s" % ("(known failing) " if check in excused else "", sentence))
        healed = sorted(excused - {f[0] for f in failures})
        if healed:
            lines.append("  - now passes %s: take it off known_failing_fixed_by_the_race_work" % ", ".join(healed))
    return lines, status


def frame_plan_of(gate):
    return [(label, spec["first_seed"], spec["seeds"]) for label, spec in gate["frame_times"].items()]


# ---------------------------------------------------------------------------------------------- report

def import_pyplot():
    try:
        import matplotlib
    except ImportError:
        # A Python of its own (pyenv, venv) does not see Debian's python3-matplotlib; Debian's Python does.
        if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
        raise SystemExit("balance report: needs matplotlib (Debian: python3-matplotlib, see scripts/deps.sh)")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    return plt


def median(values):
    v = sorted(values)
    if not v:
        return None
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def summary_table(rows):
    """Markdown table: per level and frame time, the figures the plots show."""
    out = ["| level | frame time | runs | clock-outs idle | tenth rival median s | autopilot qualifies | "
           "autopilot median s | worst falls/rival at a piece | longest rival stall s |",
           "|---|---|---|---|---|---|---|---|---|"]
    for level in sorted({int(r["level"]) for r in rows}):
        for label in sorted({r["frame_time"] for r in rows}, key=frame_time):
            mine = [r for r in rows if int(r["level"]) == level and r["frame_time"] == label]
            if not mine:
                continue
            idle = [r for r in mine if r["mode"] == "idle"]
            tenth = median([float(r["tenth_time"]) for r in idle if number(r["tenth_time"]) is not None])
            auto = [r for r in mine if r["mode"] == "autopilot"]
            player = median([float(r["player_time"]) for r in auto if number(r["player_time"]) is not None])
            rate = qualify_rate(mine)
            worst = max([(float(r["worst_falls_per_rival"] or 0), r["worst_fall_piece"]) for r in mine])
            stall = max([(float(r["longest_stall"] or 0), r["stall_piece"]) for r in mine])
            out.append("| %d | %s | %d | %d | %s | %s | %s | %.1f (%s) | %.0f (%s) |" % (
                level, label, len(mine), sum(r["outcome"] == "timeout" for r in idle),
                "%.0f" % tenth if tenth is not None else "-",
                "%d/%d" % (sum(r["outcome"] == "win" for r in auto), len(auto)) if auto else "-",
                "%.0f" % player if player is not None else "-", worst[0], worst[1], stall[0], stall[1]))
    return "\n".join(out) + "\n"


def per_piece(rows, column, per_rival=False):
    """{piece: [value of each run that has one]} of a "name:value;..." column; per_rival divides by the
    run's rivals."""
    out = {}
    for r in rows:
        share = int(r["rivals"] or 1) if per_rival else 1
        for item in filter(None, (r[column] or "").split(";")):
            name, _, value = item.rpartition(":")
            out.setdefault(name, []).append(float(value) / share)
    return out


def report(rows, out_dir, gate):
    plt = import_pyplot()
    os.makedirs(out_dir, exist_ok=True)
    levels = sorted({int(r["level"]) for r in rows})
    labels = sorted({r["frame_time"] for r in rows}, key=frame_time)
    x = list(range(len(levels)))
    width = 0.8 / max(1, len(labels))
    colours = ["#3b7dd8", "#e8743b", "#19a979", "#945ecf"]
    written = []

    # The tenth qualifier's time (idle runs) and the autopilot's own time, per level.
    fig, ax = plt.subplots(figsize=(10, 5))
    for k, label in enumerate(labels):
        data, pos = [], []
        for i, level in enumerate(levels):
            vals = [float(r["tenth_time"]) for r in rows if int(r["level"]) == level and r["frame_time"] == label
                    and r["mode"] == "idle" and number(r["tenth_time"]) is not None]
            data.append(vals or [float("nan")])
            pos.append(i + (k - (len(labels) - 1) / 2) * width)
        bp = ax.boxplot(data, positions=pos, widths=width * 0.9, patch_artist=True, manage_ticks=False)
        for patch in bp["boxes"]:
            patch.set_facecolor(colours[k % len(colours)])
            patch.set_alpha(0.6)
        clean = [median([float(r["player_time"]) for r in rows if int(r["level"]) == level
                         and r["frame_time"] == label and r["mode"] == "autopilot"
                         and number(r["player_time"]) is not None]) for level in levels]
        ax.plot(pos, [c if c is not None else float("nan") for c in clean], "D", color=colours[k % len(colours)],
                markeredgecolor="black", label="autopilot's own time, median (%s s)" % label)
        ax.plot([], [], "s", color=colours[k % len(colours)], alpha=0.6, label="tenth rival, idle player (%s s)" % label)
    ax.axhline(420, color="#c0392b", linestyle="--", linewidth=1, label="round clock (420 s)")
    ax.set_xticks(x, [str(l) for l in levels])
    ax.set_xlabel("level")
    ax.set_ylabel("seconds after go")
    ax.set_title("Tenth qualifier's time against the level")
    ax.legend(fontsize=8, loc="upper left")
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    path = os.path.join(out_dir, "tenth_qualifier_time.png")
    fig.savefig(path, dpi=110)
    plt.close(fig)
    written.append(path)

    # The autopilot's qualify rate per level and frame time.
    fig, ax = plt.subplots(figsize=(10, 4.5))
    for k, label in enumerate(labels):
        rates = [qualify_rate([r for r in rows if int(r["level"]) == level and r["frame_time"] == label])
                 for level in levels]
        ax.bar([i + (k - (len(labels) - 1) / 2) * width for i in x],
               [100 * (v or 0) for v in rates], width * 0.95, color=colours[k % len(colours)],
               label="%s s" % label)
    ax.axhline(100 * gate["thresholds"]["autopilot_qualify_rate_min"], color="#c0392b", linestyle="--",
               linewidth=1, label="gate: %.0f %%" % (100 * gate["thresholds"]["autopilot_qualify_rate_min"]))
    ax.set_xticks(x, [str(l) for l in levels])
    ax.set_ylim(0, 105)
    ax.set_xlabel("level")
    ax.set_ylabel("autopilot qualifies (% of seeds)")
    ax.set_title("Autopilot's qualify rate against the level")
    ax.legend(fontsize=8, loc="lower left")
    ax.grid(axis="y", alpha=0.3)
    fig.tight_layout()
    path = os.path.join(out_dir, "autopilot_qualify_rate.png")
    fig.savefig(path, dpi=110)
    plt.close(fig)
    written.append(path)

    # Falls per rival and longest stalls, per piece, one panel per level.
    for column, title, name, limit, unit in (
            ("falls_per_piece", "Falls per rival and race at each piece (mean over runs; worst run as a dot)",
             "falls_per_piece.png", gate["thresholds"]["falls_per_rival_at_a_piece_max"], "falls per rival"),
            ("stalls_per_piece", "Longest rival stall at each piece (seconds; pieces with stalls of 5 s or more)",
             "stalls_per_piece.png", gate["thresholds"]["rival_stall_max_s"], "seconds")):
        cols = 3
        rows_n = (len(levels) + cols - 1) // cols
        fig, axes = plt.subplots(rows_n, cols, figsize=(15, 3.2 * rows_n), squeeze=False)
        for idx, level in enumerate(levels):
            ax = axes[idx // cols][idx % cols]
            mine = [r for r in rows if int(r["level"]) == level]
            falls = column == "falls_per_piece"
            values = per_piece(mine, column, per_rival=falls)
            # Falls: the mean over all runs (a run without falls there counts as 0); stalls: the longest.
            bars = {p: (sum(v) / len(mine) if falls else max(v)) for p, v in values.items()}
            pieces = sorted(bars)
            shown = "%d runs" % len(mine)
            if len(pieces) > 12:  # a long course: the twelve worst pieces, in course order
                worst = sorted(pieces, key=lambda p: max(values[p]), reverse=True)[:12]
                pieces = [p for p in pieces if p in worst]
                shown += ", the 12 worst of %d pieces" % len(bars)
            if pieces:
                ax.barh(range(len(pieces)), [bars[p] for p in pieces], color="#3b7dd8")
                if falls:
                    ax.plot([max(values[p]) for p in pieces], range(len(pieces)), "o", color="#e8743b",
                            markersize=4)
                ax.set_yticks(range(len(pieces)), pieces, fontsize=7)
                ax.invert_yaxis()
            else:
                ax.text(0.5, 0.5, "none", ha="center", va="center", transform=ax.transAxes, color="#555555")
                ax.set_yticks([])
                ax.set_xlim(0, 1.5 * limit)
            ax.axvline(limit, color="#c0392b", linestyle="--", linewidth=1)
            ax.set_title("level %d (%s)" % (level, shown), fontsize=9)
            ax.set_xlabel(unit, fontsize=8)
            ax.tick_params(axis="x", labelsize=7)
        for idx in range(len(levels), rows_n * cols):
            axes[idx // cols][idx % cols].axis("off")
        fig.suptitle(title + "; dashed: the gate's limit", fontsize=11)
        fig.tight_layout()
        path = os.path.join(out_dir, name)
        fig.savefig(path, dpi=100)
        plt.close(fig)
        written.append(path)

    table = summary_table(rows)
    with open(os.path.join(out_dir, "summary.md"), "w", encoding="utf-8") as f:
        f.write(table)
    written.append(os.path.join(out_dir, "summary.md"))
    return written


# ---------------------------------------------------------------------------------------------- commands

def default_exe():
    return os.path.join(ROOT, "build", "release", "src", "app", "quorvale")


def main(argv):
    ap = argparse.ArgumentParser(prog="quorvale-balance", description=__doc__.split("\n")[0])
    sub = ap.add_subparsers(dest="command", required=True)
    for name in ("run", "gate"):
        p = sub.add_parser(name)
        p.add_argument("--exe", default=default_exe(), help="the quorvale executable (default: the release build)")
        p.add_argument("--assets", default="", help="resource folder (default: the game's own)")
        p.add_argument("--levels", default="", help="levels, e.g. 1-10,20 (default: the gate's)")
        p.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 2)
        p.add_argument("--csv", default="", help="write the rows here")
        p.add_argument("--gate", default=GATE_FILE, help=argparse.SUPPRESS)
        if name == "run":
            p.add_argument("--seeds", type=int, default=10)
            p.add_argument("--first-seed", type=int, default=1)
            p.add_argument("--frame-times", default="1/60,1/30")
            p.add_argument("--modes", default="idle,autopilot")
    p = sub.add_parser("check")
    p.add_argument("csv")
    p.add_argument("--levels", default="")
    p.add_argument("--gate", default=GATE_FILE, help=argparse.SUPPRESS)
    p = sub.add_parser("report")
    p.add_argument("csv")
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"))
    p.add_argument("--gate", default=GATE_FILE, help=argparse.SUPPRESS)
    args = ap.parse_args(argv)
    gate = load_gate(args.gate)
    levels = parse_levels(args.levels) if getattr(args, "levels", "") else gate["levels"]

    if args.command == "report":
        for path in report(read_csv(args.csv), args.out, gate):
            print("balance: wrote", os.path.relpath(path, ROOT))
        return 0
    if args.command == "check":
        lines, status = judge(read_csv(args.csv), gate, levels)
        print("\n".join(lines))
        return status

    exe = os.path.abspath(args.exe)
    if not os.access(exe, os.X_OK):
        print("balance: no executable at %s (build it: cmake --build --preset release)" % exe, file=sys.stderr)
        return 2
    if args.command == "run":
        modes = [m for m in args.modes.split(",") if m]
        for m in modes:
            if m not in ("idle", "autopilot"):
                print("balance: a mode is idle or autopilot, got \"%s\"" % m, file=sys.stderr)
                return 2
        plan = [(label, args.first_seed, args.seeds) for label in args.frame_times.split(",") if label]
        for label, _, _ in plan:
            frame_time(label)
    else:
        modes = gate["modes"]
        plan = frame_plan_of(gate)
    jobs = make_jobs(exe, os.path.abspath(args.assets) if args.assets else "", levels, plan, modes,
                     gate["round_wait_s"])
    started = time.time()
    rows = run_jobs(jobs, max(1, args.jobs), progress=len(jobs) > 20)
    cpu = sum(float(r["cpu_s"]) for r in rows)
    if args.csv:
        write_csv(rows, args.csv)
    print("balance: %d runs, %.0f s wall, %.1f CPU-minutes" % (len(rows), time.time() - started, cpu / 60))
    if args.command == "run":
        if not args.csv:
            w = csv.DictWriter(sys.stdout, fieldnames=COLUMNS)
            w.writeheader()
            for r in rows:
                w.writerow(r)
        return 0
    lines, status = judge(rows, gate, levels)
    print("\n".join(lines))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
