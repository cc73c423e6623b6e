#!/usr/bin/env python3
"""Writes assets/Levels/1.json .. 20.json, the starter levels, from the maps below.

Run from the repository root: python3 tools/levels/make_starter_levels.py
Every level must pass `veldane check-level` (a test checks the shipped files).
"""

import os

from levelmaps import (anchors, blocks, cells, dumps, element, forward, goldbars, jewels, level, score)

FOUR = ["Blue", "Green", "Red", "Yellow"]
FIVE = ["Blue", "Green", "Red", "Yellow", "Purple"]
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
    """), 20, [score(1200)], FOUR, 2500, 4000),

    starter(2, "line jewels: two waiting on the board, more from four in a row", cells("""
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . hR . . vB . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
        . . . . . . . .
    """), 20, [jewels("Red", 18)], FOUR, 2200, 3800),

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
    """), 22, [score(2500), jewels("Blue", 25)], FOUR, 4000, 6500),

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
    """), 24, [jewels("Green", 25), jewels("Yellow", 25)], FOUR, 3500, 6000),

    starter(5, "fish bombs from squares; a tighter crossing", cells("""
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    """), 22, [score(3500), jewels("Red", 30), jewels("Blue", 30)], FOUR, 5000, 8000),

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
        . . . . . . . . .
        . . i1 i1 i1 i1 i1 . .
        . . i1 i1 .  i1 i1 . .
        . . i1 i1 i1 i1 i1 . .
        . . . . . . . . .
        . . . . . . . . .
        . . . . . . . . .
    """), 25, [forward("Ice1", 14)], FOUR, 3500, 6000),

    starter(7, "thick ice takes two hits", cells(PLAIN_9, forward="""
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        i1 i1 .  .  .  .  .  i1 i1
        i2 i1 .  .  .  .  .  i1 i2
        i2 i2 i1 .  .  .  i1 i2 i2
        i2 i1 .  .  .  .  .  i1 i2
        i1 i1 .  .  .  .  .  i1 i1
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
    """), 26, [forward("Ice1", 30)], FOUR, 5000, 8000),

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
    """), 25, [forward("Chain1", 12), jewels("Purple", 20)], FIVE, 3500, 6000),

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
    """), 25, [forward("Chain1", 18), jewels("Green", 25)], FIVE, 4000, 6500),

    starter(10, "first boss: ice and chains around a broken mast", cells("""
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
        .  i1 i2 .  .  .  i2 i1 .
        .  .  .  c1 .  c1 .  .  .
        .  .  c2 .  .  .  c2 .  .
        .  .  .  c1 .  c1 .  .  .
        .  i1 i2 .  .  .  i2 i1 .
        .  i1 i1 .  .  .  i1 i1 .
        .  .  .  .  .  .  .  .  .
    """), 28, [forward("Ice1", 20), forward("Chain1", 8)], FIVE, 6000, 9500, award="Crash"),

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
    """), 25, [blocks("Barrel1", 13)], FIVE, 4000, 6500),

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
    """), 26, [blocks("WoodenBox1", 16)], FIVE, 4500, 7000),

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
    """), 26, [goldbars(3), element("Syrup1", 11)], FIVE, 4500, 7000),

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
    """), 26, [goldbars(2), element("Dust1", 12)], FIVE, 4500, 7000),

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
    """), 24, [anchors("Anchor1", 3)], FIVE, 3500, 6000, collectable_chance=20),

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
    """), 26, [element("Honey", 30)], FIVE, 4500, 7000, random_jewel_chance=8),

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
    """), 26, [blocks("Orange", 6), element("Honey", 15)], FIVE, 4500, 7000),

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
    """), 28, [blocks("CrystalOn", 6), blocks("LampOn", 4)], FIVE, 5000, 8000),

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
    """), 28, [blocks("SeaShellOn", 6), blocks("SilverCoinBox", 12)], FIVE, 5000, 8000),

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
        c1 .  .  .  .  .  .  .  c1
        c1 .  .  .  .  .  .  .  c1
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
    """), 32, [goldbars(1), forward("Chain1", 10), anchors("Anchor2", 2)], FIVE, 6000, 9500,
        award="Crash", collectable_chance=15),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for record in LEVELS:
        with open(os.path.join(OUT, "%d.json" % record["id"]), "w") as f:
            f.write(dumps(record))


if __name__ == "__main__":
    main()
