#!/usr/bin/env python3
"""Plays every shipped level with the greedy bot on both clocks and compares the win rates.

The instant clock (`veldane sim --clock instant`) ends every wait, tween, fall and flight at once;
it must not change how hard a level is. For each level this plays the same seeds on the game's own
clock and on the instant one and prints a table: both win rates, their difference, its standard
error, and whether the difference stays within 3 standard errors. The mean signed difference over
all levels must stay within 2 points. Exit 1 when a level or the mean is outside those bounds.

Run from the repository root, after a release build:

    python3 tools/levels/compare_clocks.py                    # 1,000 seeds a level, 6 processes
    python3 tools/levels/compare_clocks.py --plays 200 --levels 1-5 --jobs 4

The two clocks diverge within a few moves of a play (timing decides where a fish lands), so the
plays of one seed on the two clocks are treated as independent samples:
SE = sqrt(p1 (1 - p1) / n + p2 (1 - p2) / n).
"""

import argparse
import concurrent.futures
import json
import math
import os
import subprocess
import sys

from levelsets import level_numbers, shipped_levels


def play(binary, level, clock, first_seed, plays):
    """Wins over `plays` seeds from `first_seed`; one sim process."""
    cmd = [binary, "sim", "--level", str(level), "--bot", "greedy", "--seed", str(first_seed),
           "--plays", str(plays), "--clock", clock]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s: exit %d: %s" % (" ".join(cmd), done.returncode, done.stderr.strip()))
    wins = 0
    for line in done.stdout.splitlines():
        row = json.loads(line)
        if "summary" not in row:
            wins += row["state"] == "won"
    return wins


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join("build", "release", "veldane"))
    parser.add_argument("--levels", help="e.g. 1-5,8 (default: every shipped level)")
    parser.add_argument("--plays", type=int, default=1000, help="seeds per level and clock")
    parser.add_argument("--seed", type=int, default=1, help="first seed")
    parser.add_argument("--jobs", type=int, default=6, help="sim processes at once")
    parser.add_argument("--chunk", type=int, default=100, help="seeds per process")
    args = parser.parse_args()
    if args.plays < 1 or args.jobs < 1 or args.chunk < 1:
        parser.error("--plays, --jobs and --chunk must be 1 or more")
    if not os.access(args.binary, os.X_OK):
        sys.exit("compare_clocks: %s is not built (scripts/bootstrap release)" % args.binary)
    levels = level_numbers(args.levels) if args.levels else shipped_levels()

    wins = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        jobs = {}
        for level in levels:
            for clock in ("frames", "instant"):
                for start in range(0, args.plays, args.chunk):
                    n = min(args.chunk, args.plays - start)
                    job = pool.submit(play, args.binary, level, clock, args.seed + start, n)
                    jobs[job] = (level, clock)
        for job in concurrent.futures.as_completed(jobs):
            key = jobs[job]
            wins[key] = wins.get(key, 0) + job.result()

    n = args.plays
    print("| level | win rate, frames | win rate, instant | difference | SE of the difference | within 3 SE |")
    print("|---|---|---|---|---|---|")
    differences = []
    failed = False
    for level in levels:
        p1 = wins[(level, "frames")] / n
        p2 = wins[(level, "instant")] / n
        d = p2 - p1
        se = math.sqrt(p1 * (1 - p1) / n + p2 * (1 - p2) / n)
        ok = abs(d) <= 3 * se if se > 0 else d == 0
        failed |= not ok
        differences.append(d)
        print("| %d | %.1f %% | %.1f %% | %+.1f | %.1f | %s |" %
              (level, 100 * p1, 100 * p2, 100 * d, 100 * se, "yes" if ok else "NO"))
    mean = sum(differences) / len(differences)
    mean_ok = abs(mean) <= 0.02
    failed |= not mean_ok
    print()
    print("%d levels, %d seeds each (from %d), greedy bot. Mean signed difference (instant - frames): "
          "%+.2f points (%s)." % (len(levels), n, args.seed, 100 * mean, "within 2" if mean_ok else "OUTSIDE 2"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
