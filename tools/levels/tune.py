#!/usr/bin/env python3
"""Plays every shipped level with the greedy bot and writes the tuning table.

Run from the repository root, after a release build:

    python3 tools/levels/tune.py --clock instant # the table as committed: assets/Levels/README.md
    python3 tools/levels/tune.py                 # the same plays on the game's own timing
    python3 tools/levels/tune.py --suggest       # also prints moves and star thresholds to aim for
    python3 tools/levels/tune.py --levels 8-10 --plays 400 --no-write
    python3 tools/levels/tune.py --lookahead-plays 0   # the greedy bot only

Plays are seeded (seeds S, S+1, ...), so the same build and levels give the same table; a change
to the rules or the levels shows in the diff of the table. Plays run in parallel (--jobs). The
lookahead bot's floor binds on the hard levels (every fifth), so they get more of its plays
(--hard-lookahead-plays) and a rate near the floor is not noise.

--suggest also plays each level with a limit far above its own, which tells how many moves the bot
needed to win each seed (the bot does not look at the moves left); from that it reads the limit
that gives the level's target win rate, and what the lookahead bot wins at limits around it. Star
thresholds are read from the winning scores at the level's current limit (left-over moves are
scored by the end-of-level award), so change the moves first, regenerate, and then take the
thresholds.
"""

import argparse
import concurrent.futures
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile

from levelsets import LEVELS, level_numbers, shipped_levels

TABLE = os.path.join(LEVELS, "README.md")
MISSION_SCORE = 100
JEWEL_SCORE = 10


def target(n):
    """The win-rate band a level is tuned to, in percent, and its name (see the level design guide)."""
    if n <= 5:
        return 90, 100, "first steps"
    if n % 10 == 0:
        return 25, 45, "boss"
    if n % 5 == 0:
        return 40, 60, "hard"
    return 70, 90, "ordinary"


def aim(n):
    lo, hi, _ = target(n)
    return 95 if n <= 5 else (lo + hi) / 2


def short_goal(g):
    kind = g["$type"].rsplit(".", 1)[1]
    if kind == "ReachScoreGoal":
        return "score %d" % g["score"]
    what = {
        "CollectCandyGoal": lambda: g["jewelType"].lower() + " jewels",
        "CollectElementGoal": lambda: g["elementType"],
        "CollectForwardElementGoal": lambda: g["fwdElementType"],
        "CollectSpecialBlockGoal": lambda: g["specialBlockType"],
        "CollectGoldBarGoal": lambda: "gold bar" + ("" if g["amount"] == 1 else "s"),
        "CollectCollectableGoal": lambda: g["collectableType"],
    }[kind]()
    return "%d %s" % (g["amount"], what)


def floor_score(goals):
    """The least score any win of these goals makes: each goal object scores as it is collected."""
    least = 0
    collected = 0
    for g in goals:
        kind = g["$type"].rsplit(".", 1)[1]
        if kind == "ReachScoreGoal":
            least = max(least, g["score"])
        else:
            collected += g["amount"] * (JEWEL_SCORE if kind == "CollectCandyGoal" else MISSION_SCORE)
    return max(least, collected)


def run_chunk(binary, args, seed, plays, bot="greedy"):
    cmd = [binary, "sim"] + args + ["--bot", bot, "--plays", str(plays), "--seed", str(seed)]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s: exit %d\n%s" % (" ".join(cmd), done.returncode, done.stderr))
    lines = [json.loads(line) for line in done.stdout.splitlines() if line.strip()]
    return [p for p in lines if not p.get("summary")]


def play(pool, binary, args, seed, plays, jobs, bot="greedy"):
    """All plays of one level, split over the workers; results in seed order."""
    per = max(1, math.ceil(plays / jobs))
    futures = []
    start = 0
    while start < plays:
        k = min(per, plays - start)
        futures.append(pool.submit(run_chunk, binary, args, seed + start, k, bot))
        start += k
    return futures


def percentile(values, p):
    """Nearest rank: the smallest value with at least p percent of the values at or below it."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(p / 100 * len(ordered)) - 1)]


def round_to(value, step=100):
    return int(round(value / step) * step)


def stats(record, plays):
    wins = [p for p in plays if p["state"] == "won"]
    scores = [p["score"] for p in wins]
    s = {
        "plays": len(plays),
        "wins": len(wins),
        "rate": 100.0 * len(wins) / len(plays),
        "movesUsed": statistics.median([p["movesUsed"] for p in wins]) if wins else None,
        "low": min(scores) if scores else None,
        "median": statistics.median(scores) if scores else None,
        "p85": percentile(scores, 85) if scores else None,
    }
    t = (record["score1"], record["score2"], record["score3"])
    s["earned"] = [sum(1 for x in scores if x >= t[k] and (k == 2 or x < t[k + 1])) for k in range(3)]
    s["starless"] = sum(1 for x in scores if x < t[0])
    return s


def needed_moves(plays, open_limit):
    """Moves the bot needed to win each seed with a limit it never reaches; None when it could not."""
    return [p["movesUsed"] if p["state"] == "won" and p["movesUsed"] < open_limit else None for p in plays]


def limit_for(needed, rate):
    """The smallest limit at which at least `rate` percent of these seeds win."""
    won = sorted(m for m in needed if m is not None)
    want = math.ceil(rate / 100 * len(needed))
    return won[want - 1] if want <= len(won) else None


def rate_at(needed, limit):
    return 100.0 * sum(1 for m in needed if m is not None and m <= limit) / len(needed)


LOOKAHEAD_FLOOR = 60  # percent: a level a thoughtful player mostly loses is unfair, not hard
PLAYS = 500
LOOK_PLAYS = 50
HARD_LOOK_PLAYS = 200


def command(plays, seed, look_plays, hard_plays, clock):
    """The command line that writes the table with these settings, defaults left out."""
    words = ["python3", "tools/levels/tune.py"]
    for flag, value, default in (("--plays", plays, PLAYS), ("--seed", seed, 1),
                                 ("--lookahead-plays", look_plays, LOOK_PLAYS),
                                 ("--hard-lookahead-plays", hard_plays, HARD_LOOK_PLAYS),
                                 ("--clock", clock, "frames")):
        if value != default:
            words += [flag, str(value)]
    return " ".join(words)


def hard(n):
    return n > 5 and n % 5 == 0


def table(rows, plays, seed, look_plays, hard_plays, clock):
    look = ("; lookahead bot, %d plays a level (%d on the hard levels, every fifth), seeds from %d"
            % (look_plays, hard_plays, seed) if look_plays else "")
    out = [
        "# Level tuning table",
        "",
        "Written by `%s` (greedy bot, %d plays a level, seeds %d..%d%s; %s clock;"
        % (command(plays, seed, look_plays, hard_plays, clock), plays, seed, seed + plays - 1, look, clock),
        "from the level files as shipped). Do not edit by hand: change the maps in tools/levels,",
        "regenerate the levels, then run the tuner again. The greedy bot stands for a careless player and",
        "sets the bands; the lookahead bot stands for a thoughtful one and no level may fall under %d %% for"
        % LOOKAHEAD_FLOOR,
        "it. Scores include the end-of-level award for left-over moves. One star needs score1, which no",
        "win can miss (every goal object scores as it is collected); two stars sit near the median winning",
        "score, three near the 85th percentile (greedy bot).",
        "",
        "| level | colours | moves | goals | target | greedy wins | lookahead wins | moves used (median win) "
        "| winning score: lowest / median / 85th pct | stars 1 / 2 / 3 | wins with 1 / 2 / 3 stars |",
        "|---:|---:|---:|---|---|---:|---:|---:|---|---|---|",
    ]
    for n, record, s, ls in rows:
        lo, hi, name = target(n)
        mark = "" if lo <= s["rate"] <= hi else " **off**"
        scores = "—" if not s["wins"] else "%d / %d / %d" % (s["low"], s["median"], s["p85"])
        used = "—" if s["movesUsed"] is None else "%g" % s["movesUsed"]
        ahead = "—" if ls is None else "%.0f %%%s" % (ls["rate"], "" if ls["rate"] >= LOOKAHEAD_FLOOR else " **low**")
        out.append("| %d | %d | %d | %s | %s %d–%d %% | %.0f %%%s | %s | %s | %s | %d / %d / %d | %d / %d / %d |" % (
            n, len(record["availableColors"]), record["limit"], ", ".join(short_goal(g) for g in record["goals"]),
            name, lo, hi, s["rate"], mark, ahead, used, scores, record["score1"], record["score2"],
            record["score3"], *s["earned"]))
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=os.path.join("build", "release", "veldane"), help="the game binary")
    ap.add_argument("--plays", type=int, default=PLAYS, help="plays a level (default %d)" % PLAYS)
    ap.add_argument("--seed", type=int, default=1, help="first seed (default 1)")
    ap.add_argument("--jobs", type=int, default=4, help="sim processes at once (default 4)")
    ap.add_argument("--levels", default=None, help="levels to play, e.g. 1-5,8 (default every shipped level)")
    ap.add_argument("--lookahead-plays", type=int, default=LOOK_PLAYS,
                    help="plays a level with the lookahead bot (default %d; 0 leaves it out)" % LOOK_PLAYS)
    ap.add_argument("--hard-lookahead-plays", type=int, default=HARD_LOOK_PLAYS,
                    help="lookahead plays on the hard levels, every fifth (default %d)" % HARD_LOOK_PLAYS)
    ap.add_argument("--out", default=TABLE, help="the table to write (default %s)" % TABLE)
    ap.add_argument("--no-write", action="store_true", help="print the table instead of writing it")
    ap.add_argument("--suggest", action="store_true", help="print moves and star thresholds to aim for")
    ap.add_argument("--clock", choices=["frames", "instant"], default="frames",
                    help="the sim's clock: the game's own timing (default) or instant, many times faster "
                         "with the same win rates (tools/levels/compare_clocks.py checks that)")
    a = ap.parse_args()

    if not os.access(a.bin, os.X_OK):
        sys.exit("%s: not found; build it first: cmake --preset release && cmake --build build/release" % a.bin)
    numbers = level_numbers(a.levels) if a.levels else shipped_levels()

    def look_plays(n):
        return a.hard_lookahead_plays if a.lookahead_plays and hard(n) else a.lookahead_plays
    records = {}
    for n in numbers:
        with open(os.path.join(LEVELS, "%d.json" % n)) as f:
            records[n] = json.load(f)

    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        # The level files of this tree, whichever tree the binary was built in.
        args = {n: ["--level-file", os.path.join(LEVELS, "%d.json" % n), "--clock", a.clock] for n in numbers}
        pending = {n: play(pool, a.bin, args[n], a.seed, a.plays, a.jobs) for n in numbers}
        ahead = {}
        if a.lookahead_plays:
            ahead = {n: play(pool, a.bin, args[n], a.seed, look_plays(n), a.jobs, "lookahead") for n in numbers}
        open_limits = {}
        if a.suggest:
            for n in numbers:
                open_record = dict(records[n])
                open_limits[n] = max(3 * open_record["limit"], open_record["limit"] + 40)
                open_record["limit"] = open_limits[n]
                path = os.path.join(tmp, "%d.json" % n)
                with open(path, "w") as f:
                    json.dump(open_record, f)
                pending[-n] = play(pool, a.bin, ["--level-file", path, "--clock", a.clock], a.seed, a.plays, a.jobs)
                if a.lookahead_plays:
                    ahead[-n] = play(pool, a.bin, ["--level-file", path, "--clock", a.clock], a.seed,
                                     look_plays(n), a.jobs, "lookahead")
        results = {n: [p for fut in futs for p in fut.result()] for n, futs in pending.items()}
        looked = {n: [p for fut in futs for p in fut.result()] for n, futs in ahead.items()}

    rows = [(n, records[n], stats(records[n], results[n]),
             stats(records[n], looked[n]) if n in looked else None) for n in numbers]
    text = table(rows, a.plays, a.seed, a.lookahead_plays, a.hard_lookahead_plays, a.clock)
    if a.no_write:
        sys.stdout.write(text)
    else:
        with open(a.out, "w") as f:
            f.write(text)
        print("wrote %s" % a.out)

    for n, record, s, _ in rows:
        if s["starless"]:
            print("level %d: %d wins below score1 %d" % (n, s["starless"], record["score1"]))
        if not s["wins"]:
            print("level %d: no win in %d plays" % (n, s["plays"]))

    if a.suggest:
        print()
        print("level  moves  wins%  aim%  moves-for-aim  wins% at aim-2..aim+2  needed(p50/p85/max)"
              "  score1  score2  score3  lookahead wins% at aim-2..aim+2")
        for n, record, s, _ in rows:
            needed = needed_moves(results[-n], open_limits[n])
            won = [m for m in needed if m is not None]
            moves = limit_for(needed, aim(n))
            spread = "%d/%d/%d" % (percentile(won, 50), percentile(won, 85), max(won)) if won else "-"
            s1 = min(record["score1"], floor_score(record["goals"]))
            if s["wins"]:
                s1 = min(s1, s["low"] // 100 * 100)
                s2, s3 = round_to(s["median"]), round_to(s["p85"])
            else:
                s2 = s3 = 0
            near = ahead_near = "-"
            if moves:
                near = " ".join("%.0f" % rate_at(needed, m) for m in range(moves - 2, moves + 3))
                if -n in looked:
                    thoughtful = needed_moves(looked[-n], open_limits[n])
                    ahead_near = " ".join("%.0f" % rate_at(thoughtful, m) for m in range(moves - 2, moves + 3))
            print("%5d  %5d  %5.0f  %4.0f  %13s  %21s  %19s  %6d  %6d  %6d  %s" % (
                n, record["limit"], s["rate"], aim(n), moves if moves else "-", near, spread, s1, s2, s3,
                ahead_near))


if __name__ == "__main__":
    main()
