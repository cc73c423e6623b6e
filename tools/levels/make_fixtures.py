#!/usr/bin/env python3
"""Writes the small test levels of tests/fixtures/levels from the maps below.

Run from the repository root: python3 tools/levels/make_fixtures.py
"""

import os

from levelmaps import (anchors, blocks, cells, dumps, element, forward, goal, goldbars, jewels, level, score)

FOUR = ["Blue", "Green", "Red", "Yellow"]
FIVE = ["Blue", "Green", "Red", "Yellow", "Purple"]
OUT = os.path.join("tests", "fixtures", "levels")


def plain(w, h):
    return "\n".join(" ".join("." for _ in range(w)) for _ in range(h))


FIXTURES = {
    # Ready to play.
    "plain_5x5": level(1, "5 x 5, all random jewels", cells(plain(5, 5)), 20, [score(500)], FOUR,
                       (500, 1000, 1500)),
    "plain_9x9": level(1, "9 x 9, all random jewels", cells(plain(9, 9)), 30, [score(2000)], FIVE,
                       (2000, 4000, 6000)),
    "fixed_5x5": level(1, "fixed colours, no match at the start; swapping (2,2) with (3,2) makes a red row",
                       cells("""
                           B G Y B G
                           Y B G Y B
                           R R G R Y
                           G Y B G B
                           B G Y B Y
                       """), 10, [jewels("Red", 3)], FOUR, (30, 60, 90)),
    "holes_5x5": level(1, "holes in the middle of columns 0, 2 and 4: tiles fall through them",
                       cells("""
                           . . . . .
                           . . # . .
                           # . . . #
                           . . # . .
                           . . . . .
                       """), 20, [score(500)], FOUR, (500, 1000, 1500)),
    "layers_6x6": level(1, "one of each layer", cells(plain(6, 6), forward="""
                            i1 i2 c1 c2 . .
                            .  .  .  .  . .
                            .  .  .  .  . .
                            .  .  .  .  . .
                            .  .  .  .  . .
                            .  .  .  .  . .
                        """, element="""
                            . . . .  .  .
                            H . . .  .  .
                            . . . s1 s2 .
                            . . . d1 d2 .
                            . . . .  .  .
                            . . . .  .  .
                        """), 25, [forward("Ice1", 3), element("Dust1", 2)], FOUR, (300, 1500, 3000)),
    "goldbar_5x5": level(1, "a 2 x 2 gold bar under syrup, marked on its top-left cell only",
                         cells(plain(5, 5), element="""
                             . .  .  . .
                             . s1 s2 . .
                             . s1 s1 . .
                             . .  .  . .
                             . .  .  . .
                         """, gold="""
                             . .   . . .
                             . g22 . . .
                             . .   . . .
                             . .   . . .
                             . .   . . .
                         """), 20, [goldbars(1)], FOUR, (100, 800, 1600)),
    # Pairs of special pieces side by side on a board with no plain move, one combo per pair:
    # swap 0,0,1,0 (two lines), 3,0,4,0 (two crash jewels), 7,0,8,0 (crash and line),
    # 0,4,1,4 (two colour bombs), 4,4,5,4 (colour bomb and crash), 0,8,1,8 (colour bomb and
    # line), 4,8,5,8 (colour bomb and a green jewel).
    "combos_9x9": level(1, "one pair of special pieces for each combo; no plain swap matches", cells("""
                            hR vG B  xY xR G  B  xY hR
                            B  Y  R  G  B  Y  R  G  B
                            R  G  B  Y  R  G  B  Y  R
                            B  Y  R  G  B  Y  R  G  B
                            @  @  B  Y  @  xG B  Y  R
                            B  Y  R  G  B  Y  R  G  B
                            R  G  B  Y  R  G  B  Y  R
                            B  Y  R  G  B  Y  R  G  B
                            @  vG B  Y  @  G  B  Y  R
                        """), 20, [score(5000)], FOUR, (5000, 10000, 15000)),
    # Swap 3,2,2,2 makes a red square, which leaves a fish bomb at (2,2) on a blue line jewel;
    # then 2,2,2,3 fires the fish with the line.
    "fish_5x5": level(1, "a square makes a fish bomb beside a line jewel", cells("""
                          B G Y  B G
                          Y R R  G B
                          G R G  R Y
                          B Y vB Y G
                          Y B G  B Y
                      """), 20, [score(500)], FOUR, (500, 1000, 1500)),

    # Each broken in one way, for the level checker.
    "broken_unknown_type": level(1, "one cell names a class the game does not have",
                                 cells(plain(3, 3)), 20, [score(500)], FOUR, (500, 1000, 1500)),
    "broken_cell_count": level(1, "eight cell entries for a 3 x 3 board", cells(plain(3, 3)), 20,
                               [score(500)], FOUR, (500, 1000, 1500)),
    "broken_enums": level(1, "names and numbers that are no members",
                          cells(plain(3, 3)), 20, [score(500)], FOUR, (500, 1000, 1500)),
    "broken_values": level(7, "values outside what the game accepts", cells(plain(10, 3)), 0,
                           [score(500)], ["Red", "None", "Random"], (500, 400, 400), max_score=300,
                           collectable_chance=120),
    "broken_goals": level(1, "goals the board cannot supply",
                          cells("""
                              . . . . .
                              . b1 . . .
                              . . . . .
                              . . . . .
                              . . . . .
                          """, forward="""
                              i1 . . . .
                              . . . . .
                              . . . . .
                              . . . . .
                              . . . . .
                          """),
                          20, [blocks("WoodenBox1", 2), blocks("Barrel1", 4), blocks("Barrel2", 1),
                               anchors("Anchor1", 1), goldbars(1), forward("Ice1", 0),
                               jewels("Purple", 10), jewels("Red", 5), jewels("Red", 8), element("Honey", 3)],
                          FOUR, (500, 1000, 1500)),
    "broken_gold_bars": level(1, "gold bars that cannot be freed or leave the board",
                              cells("""
                                  . . . . .
                                  . . # . .
                                  . . . . .
                                  . . . . .
                                  . . . . .
                              """, element="""
                                  d1 d1 . . .
                                  d1 d1 . . .
                                  .  .  . . .
                                  .  .  . . .
                                  .  .  . . .
                              """, gold="""
                                  g22 g21 g12 . .
                                  g22 g22 .   . .
                                  .   .   .   . .
                                  .   .   .   . g33
                                  g21 .   .   . .
                              """), 20, [goldbars(2)], FOUR, (500, 1000, 1500)),
    "broken_refill": level(1, "(0,1) sits under an unbreakable block beside a hole",
                           cells("""
                               U # . . .
                               . . . . .
                               . . . . .
                               . . . . .
                               . . . . .
                           """), 20, [score(500)], FOUR, (500, 1000, 1500)),
    "broken_start_match": level(1, "fixed jewels that match before the first move",
                                cells("""
                                    R R R . .
                                    . . . . .
                                    . . G . .
                                    . . G . .
                                    . . vG . .
                                """), 20, [score(500)], FOUR, (500, 1000, 1500)),
}

# Faults the map notation cannot express are put into the records directly.
FIXTURES["broken_unknown_type"]["tiles"][7] = {"$type": "Veldane.Game.Common.GlassTile"}
del FIXTURES["broken_cell_count"]["tiles"][4]
FIXTURES["broken_enums"]["tiles"][1]["type"] = "PinkJewel"
FIXTURES["broken_enums"]["tiles"][5]["goldBarType"] = 9
FIXTURES["broken_enums"]["limitType"] = "Turns"


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, record in FIXTURES.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(dumps(record))


if __name__ == "__main__":
    main()
