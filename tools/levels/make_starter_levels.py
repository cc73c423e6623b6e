#!/usr/bin/env python3
"""Writes assets/Levels/1.json .. 60.json from their maps: the starter levels below, the voyage's
levels 21 to 60 in voyage_levels.py.

Run from the repository root: python3 tools/levels/make_starter_levels.py
(--check only compares the shipped files with the maps). Every level must pass
`veldane check-level` (a test checks the shipped files). Moves, goals and star thresholds are
tuned with the greedy bot: python3 tools/levels/tune.py --suggest (see assets/Levels/README.md).
"""

import os
import sys

import voyage_levels
from levelmaps import (anchors, blocks, cells, dumps, element, forward, goldbars, jewels, level, score)

FOUR = ["Blue", "Green", "Red", "Yellow"]
FIVE = ["Blue", "Green", "Red", "Yellow", "Purple"]
SIX = FIVE + ["Cyan"]
OUT = os.path.join("assets", "Levels")

MISSION_SCORE = 100  # points each goal object earns as it flies to the goal panel
JEWEL_SCORE = 10


def floor_score(goals):
    """The least score any win of these goals makes, so one star never escapes a win."""
    total = 0
    for g in goals:
        kind = g["$type"].rsplit(".", 1)[1]
        if kind == "ReachScoreGoal":
            return g["score"]
        total += g["amount"] * (JEWEL_SCORE if kind == "CollectCandyGoal" else MISSION_SCORE)
    return max(total, 100)


def starter(number, memo, board, moves, goals, colours, two_star, three_star, **options):
    return level(number, memo, board, moves, goals, colours, (floor_score(goals), two_star, three_star), **options)


PLAIN_9 = "\n".join([". . . . . . . . ."] * 9)

LEVELS = [
    starter(1, "first voyage: plain jewels; the fixed reds show the first swap", cells("""
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
        . R R G R . .
        . . . . . . .
        . . . . . . .
        . . . . . . .
    """), 15, [score(6000)], FOUR, 11500, 13900),

    starter(2, "line jewels: two waiting on the board, more from four in a row", cells("""
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . hR . . vB . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
    """), 16, [jewels("Red", 65)], FOUR, 14100, 18900),

    starter(3, "a ship's deck: notched corners", cells("""
        # # . . . . . # #
        # . . . . . . . #
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        # . . . . . . . #
        # # . . . . . # #
    """), 15, [score(8000), jewels("Blue", 60)], FOUR, 14800, 19900),

    starter(4, "crash jewels from T and L shapes; two wait on the board", cells("""
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . xR . . . xB . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    """), 13, [jewels("Green", 75), jewels("Yellow", 75)], FOUR, 18700, 25900),

    starter(5, "fish bombs from squares; a tighter crossing", cells("""
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    """), 17, [score(9000), jewels("Red", 65), jewels("Blue", 65)], FOUR, 16800, 21800),

    starter(6, "colour bombs from five in a row; one waits inside a ring of thin ice", cells("""
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . @ . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    """,
        forward="""
        . . . . . . . . .
        . . . . . . . . .
        . i1 i1 i1 i1 i1 i1 i1 .
        . i1 i1 i1 i1 i1 i1 i1 .
        . i1 i1 i1 .  i1 i1 i1 .
        . i1 i1 i1 i1 i1 i1 i1 .
        . i1 i1 i1 i1 i1 i1 i1 .
        . . . . . . . . .
        . . . . . . . . .
    """), 12, [forward("Ice1", 34)], FOUR, 13000, 17500),

    starter(7, "thick ice takes two hits", cells(PLAIN_9, forward="""
        .  .  .  .  .  .  .  .  .
        .  .  i1 i1 i1 i1 i1 .  .
        i1 i1 .  .  .  .  .  i1 i1
        i2 i1 .  .  .  .  .  i1 i2
        i2 i2 i1 .  .  .  i1 i2 i2
        i2 i1 .  .  .  .  .  i1 i2
        i1 i1 .  .  .  .  .  i1 i1
        .  .  i1 i1 i1 i1 i1 .  .
        .  .  .  .  .  .  .  .  .
    """), 14, [forward("Ice1", 40)], FOUR, 19000, 26500),

    starter(8, "holes in the deck: jewels fall through them; chains hold jewels in place", cells("""
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . # . . . # . .
        . . # . . . # . .
        . . # . . . # . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    """, forward="""
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  c1 c1 c1 .  .  .
        .  .  .  c1 .  c1 .  .  .
        .  .  .  c1 c1 c1 .  .  .
        .  c1 .  .  .  .  .  c1 .
        .  c1 .  .  .  .  .  c1 .
        .  .  .  .  .  .  .  .  .
    """), 24, [forward("Chain1", 12), jewels("Purple", 20)], FIVE, 9400, 12300),

    starter(9, "double chains and side notches", cells("""
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        # . . . . . . . #
        # . . . . . . . #
        # . . . . . . . #
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    """, forward="""
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  c1 .  .  .  .  .  c1 .
        .  c2 .  .  .  .  .  c2 .
        .  c2 c1 .  .  .  c1 c2 .
        .  c2 .  .  .  .  .  c2 .
        .  c1 .  .  .  .  .  c1 .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
    """), 22, [forward("Chain1", 18), jewels("Green", 25)], FIVE, 11600, 15300),

    starter(10, "first boss: ice and chains around a broken mast; few moves for all of it", cells("""
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . # . . . .
        . . . # # # . . .
        . . . . # . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    """, forward="""
        .  .  .  .  .  .  .  .  .
        .  i1 i1 .  .  .  i1 i1 .
        .  i1 i2 c1 .  c1 i2 i1 .
        .  .  .  .  .  .  .  .  .
        .  c2 .  .  .  .  .  c2 .
        .  .  .  .  .  .  .  .  .
        .  i1 i2 c1 .  c1 i2 i1 .
        .  i1 i1 .  .  .  i1 i1 .
        .  .  .  .  .  .  .  .  .
    """), 19, [forward("Ice1", 20), forward("Chain1", 8)], FIVE, 9000, 11400, award="Crash"),

    starter(11, "barrels fall like jewels; a double barrel needs two hits", cells("""
        .    .  .    .  .    .  .    .  .
        .    b1 .    b2 .    b2 .    b1 .
        b1/R .  .    .  .    .  .    .  b1/B
        .    .  b2   .  .    .  b2   .  .
        .    .  .    .  b1/G .  .    .  .
        .    .  .    .  .    .  .    .  .
        .    .  .    .  .    .  .    .  .
        .    .  .    .  .    .  .    .  .
        .    .  .    .  .    .  .    .  .
    """), 14, [blocks("Barrel1", 13)], FIVE, 7300, 9600),

    starter(12, "wooden boxes stand fast; a gap lets jewels through; the hold starts empty", cells("""
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        w1 w2 w1 . . . w1 w2 w1
        w1 w1 w2 . . . w2 w1 w1
        . . . . . . . . .
        . . . _ _ _ . . .
        . . . _ _ _ . . .
    """), 13, [blocks("WoodenBox1", 16)], FIVE, 8200, 10500),

    starter(13, "gold bars under syrup", cells(PLAIN_9, element="""
        .  .  .  .  .  .  .  .  .
        .  s1 s1 .  .  .  s2 .  .
        .  s2 s1 .  .  .  s1 .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  s1 s2 .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
    """, gold="""
        .   .   .   .   .   .   .   .   .
        .   g22 g22 .   .   .   g12 .   .
        .   g22 g22 .   .   .   g12 .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   g21 .   .   .   .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
    """), 12, [goldbars(3), element("Syrup1", 11)], FIVE, 7300, 9300),

    starter(14, "gold bars under dust, tall and wide", cells(PLAIN_9, element="""
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  d1 d2 .  .  .  .  .  .
        .  d2 d1 .  .  d1 d2 d1 .
        .  d1 d1 .  .  d1 d1 d2 .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
    """, gold="""
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
        .   g23 .   .   .   .   .   .   .
        .   .   .   .   .   g32 .   .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
    """), 15, [goldbars(2), element("Dust1", 12)], FIVE, 8800, 11300),

    starter(15, "anchors: bring them down to the bottom; more drop in as they leave", cells("""
        . . . . a1 . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        # . . . . . . . #
        # # . . . . . # #
    """, forward="""
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  c1 .  .  .  c1 .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  c1 .  .  .  c1 .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
    """), 18, [anchors("Anchor1", 3)], FIVE, 9300, 12800, collectable_chance=20),

    starter(16, "honey spreads from every match it touches; octopus jewels change colour", cells("""
        . . . . . . . . .
        . . . . . . . . .
        . . ? . . . ? . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . ?R . . . ?B . .
        . . . . . . . . .
        . . . . . . . . .
    """, element="""
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . H . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        H . . . . . . . H
    """), 15, [element("Honey", 55)], FIVE, 15200, 17900, random_jewel_chance=8),

    starter(17, "oranges frozen in ice; honey in the hold", cells("""
        . . . . . . . . .
        . . . . . . . . .
        . o . . . . . o .
        . . . . . . . . .
        . . . o . o . . .
        . . . . . . . . .
        . o . . . . . o .
        . . . . . . . . .
        . . . . . . . . .
    """, forward="""
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  i1 .  .  .  .  .  i1 .
        .  .  .  .  .  .  .  .  .
        .  .  .  i2 .  i2 .  .  .
        .  .  .  .  .  .  .  .  .
        .  i2 .  .  .  .  .  i2 .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
    """, element="""
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . H . . . .
        . . . . . . . . .
    """), 14, [blocks("Orange", 6), element("Honey", 15)], FIVE, 11200, 13800),

    starter(18, "crystals light up when hit and go dark again; lamps stay lit", cells("""
        . .  .  .  .  .  .  .  .
        . .  .  .  .  .  .  .  .
        . c- .  .  l- .  .  c- .
        . .  .  .  .  .  .  .  .
        . l- .  c+ l+ c+ .  l- .
        . .  .  .  .  .  .  .  .
        . c- .  .  l- .  .  c- .
        . .  .  .  .  .  .  .  .
        . .  .  .  .  .  .  .  .
    """), 25, [blocks("CrystalOn", 6), blocks("LampOn", 4)], FIVE, 10700, 13300),

    starter(19, "sea shells open and shut each turn; coin boxes pay on every hit", cells("""
        . .  .  .  .  .  .  .  .
        . .  .  .  .  .  .  .  .
        . s+ .  .  .  .  .  s- .
        . .  .  U  .  U  .  .  .
        . .  .  .  $  .  .  .  .
        . .  .  U  .  U  .  .  .
        . s- .  .  .  .  .  s+ .
        . .  .  s+ .  s- .  .  .
        . .  .  .  .  .  .  .  .
    """), 26, [blocks("SeaShellOn", 6), blocks("SilverCoinBox", 8)], FIVE, 11100, 13800),

    starter(20, "boss: a split hull; jewels fall through the gap into the lower deck", cells("""
        . . . _ a2 _ . . .
        . . . . . . . . .
        . . . . . . . . .
        # # . . . . . # #
        # # # # # # # # #
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    """, forward="""
        .  .  .  .  .  .  .  .  .
        .  c1 .  .  .  .  .  c1 .
        .  c2 .  .  .  .  .  c2 .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  c1 .  .  .  .  .  c1 .
        .  c1 .  .  .  .  .  c1 .
        .  .  .  .  .  .  .  .  .
    """, element="""
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  d2 d1 d2 .  .  .
        .  .  .  d1 d2 d1 .  .  .
        .  .  .  d2 d1 d2 .  .  .
        .  .  .  .  .  .  .  .  .
    """, gold="""
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   .   .   .   .   .   .
        .   .   .   g33 g33 g33 .   .   .
        .   .   .   g33 g33 g33 .   .   .
        .   .   .   g33 g33 g33 .   .   .
        .   .   .   .   .   .   .   .   .
    """), 19, [goldbars(1), forward("Chain1", 10), anchors("Anchor2", 2)], FIVE, 8700, 11000,
        award="Crash", collectable_chance=15),
] + voyage_levels.levels(starter)


def main():
    if sys.argv[1:] == ["--check"]:
        # The shipped files must be what the maps make: a hand edit of a level file is lost on
        # the next run, so it is refused here.
        stale = []
        for record in LEVELS:
            path = os.path.join(OUT, "%d.json" % record["id"])
            try:
                with open(path) as f:
                    same = f.read() == dumps(record)
            except OSError:
                same = False
            if not same:
                stale.append(path)
        for path in stale:
            print("%s differs from its map; run python3 tools/levels/make_starter_levels.py" % path)
        return 1 if stale else 0
    os.makedirs(OUT, exist_ok=True)
    for record in LEVELS:
        with open(os.path.join(OUT, "%d.json" % record["id"]), "w") as f:
            f.write(dumps(record))
    return 0


if __name__ == "__main__":
    sys.exit(main())
