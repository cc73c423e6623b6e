#!/usr/bin/env python3
'''Sets the move limits (and, with --stars, the star thresholds) of the voyage's levels in
tools/levels/voyage_levels.py from the tuner's --suggest table read on standard input:

    python3 tools/levels/tune.py --levels 21-60 --suggest --no-write | python3 tools/levels/set_tuning.py
    ... | python3 tools/levels/set_tuning.py --stars

Each level's call reads `"""), MOVES, [goals], COLOURS, TWO, THREE`; only those numbers change.
'''

import re
import sys

PATH = "tools/levels/voyage_levels.py"


def main():
    stars = "--stars" in sys.argv[1:]
    # --skip 28,32: levels whose maps changed since the table was made
    skip = set()
    if "--skip" in sys.argv[1:]:
        skip = {int(x) for x in sys.argv[sys.argv.index("--skip") + 1].split(",")}
    rows = {}
    for line in sys.stdin:
        f = line.split()
        if len(f) >= 10 and f[0].isdigit() and f[1].isdigit():
            n, moves, aim_moves, s2, s3 = int(f[0]), int(f[1]), f[4], int(f[-2]), int(f[-1])
            if skip and n in skip:
                continue
            rows[n] = (int(aim_moves) if aim_moves.isdigit() else moves, s2, s3)
    text = open(PATH).read()
    for n, (moves, s2, s3) in rows.items():
        start = text.find("v(%d, " % n)
        if start < 0:
            continue
        pattern = re.compile(r'("""\), )(\d+)(, \[.*?\], (?:FIVE|SIX),\s*)(\d+)(, )(\d+)', re.S)
        m = pattern.search(text, start)
        if not m:
            sys.exit("level %d: no moves and thresholds found" % n)
        new = m.group(1) + str(moves if not stars else int(m.group(2))) + m.group(3)
        if stars and s3 > 0:
            new += "%d%s%d" % (s2, m.group(5), max(s3, s2 + 100))
        else:
            new += m.group(4) + m.group(5) + m.group(6)
        text = text[:m.start()] + new + text[m.end():]
    open(PATH, "w").write(text)
    print("set %s of %d levels" % ("star thresholds" if stars else "moves", len(rows)))


if __name__ == "__main__":
    main()
