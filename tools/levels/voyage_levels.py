"""Levels 21 to 60, the long voyage: every block, layer and goal of the starter levels again, two or
three at a time, on new board shapes. Bumps at 25, 35, 45 and 55, bosses at 30, 40, 50 and 60.
Written by make_starter_levels.py with the starter levels; maps as described in levelmaps.py.
"""

from levelmaps import (anchors, blocks, cells, element, forward, goldbars, jewels, score)

FIVE = ["Blue", "Green", "Red", "Yellow", "Purple"]
SIX = FIVE + ["Cyan"]
# The boosters of the bar; the first levels of the voyage keep them too: nothing here is new.
BAR = ("Lollipop", "Bomb", "ColorBomb")

PLAIN_9 = "\n".join([". . . . . . . . ."] * 9)


def voyage(starter, number, memo, board, moves, goals, colours, two_star, three_star, **options):
    options.setdefault("boosters", BAR)
    return starter(number, memo, board, moves, goals, colours, two_star, three_star, **options)


def levels(starter):
    v = lambda *a, **k: voyage(starter, *a, **k)  # noqa: E731
    return [
        v(21, "back to open water: barrels drift over thin ice", cells("""
            . .  . . . . . .  .
            . b1 . . . . . b1 .
            . .  . . b2 . . .  .
            . .  . . . . . .  .
            . b1 . . . . . b1 .
            . .  . . . . . .  .
            . .  . . . . . .  .
            . .  . . . . . .  .
            . .  . . . . . .  .
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  i1 i1 i1 i1 i1 i1 i1 .
            .  i1 i1 i1 i1 i1 i1 i1 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """), 17, [blocks("Barrel1", 6), forward("Ice1", 14)], FIVE, 9200, 11600),

        v(22, "a narrow channel, seven wide, chained at its sides", cells("""
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . . . . . . .
        """, forward="""
            c1 .  .  .  .  .  c1
            c1 .  .  .  .  .  c1
            .  .  .  .  .  .  .
            c1 .  .  .  .  .  c1
            c1 .  .  .  .  .  c1
            .  .  .  .  .  .  .
            c1 .  .  .  .  .  c1
            .  .  .  .  .  .  .
            .  .  .  .  .  .  .
        """), 19, [forward("Chain1", 10), jewels("Red", 30)], FIVE, 8700, 11400),

        v(23, "diagonal notches: syrup pooled in the corners", cells("""
            # # . . . . . # #
            # . . . . . . . #
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            # . . . . . . . #
            # # . . . . . # #
        """, element="""
            .  .  s1 .  .  .  s1 .  .
            .  s1 s2 .  .  .  s2 s1 .
            s1 s2 .  .  .  .  .  s2 s1
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            s1 s1 .  .  .  .  .  s1 s1
            .  s1 .  .  .  .  .  s1 .
            .  .  .  .  .  .  .  .  .
        """), 22, [element("Syrup1", 20), score(6000)], FIVE, 11400, 14300),

        v(24, "anchors past the wooden boxes", cells("""
            . . . . a1 . . . .
            . . . . .  . . . .
            . . . . .  . . . .
            w1 w1 . . . . . w1 w1
            . . . . .  . . . .
            . . . w1 . w1 . . .
            . . . . .  . . . .
            . . . . .  . . . .
            . . . . .  . . . .
        """), 17, [anchors("Anchor1", 2), blocks("WoodenBox1", 6)], FIVE, 9300, 11900,
            collectable_chance=15),

        v(25, "bump: gold bars under dust, chains across the deck", cells(PLAIN_9, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            c1 c1 .  .  .  .  .  c1 c1
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """, element="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  d1 d1 .  .  .  d1 d1 .
            .  d2 d1 .  .  .  d1 d2 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """, gold="""
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   g22 .   .   .   .   g22 .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
        """), 14, [goldbars(2), forward("Chain1", 4)], FIVE, 8800, 12000),

        v(26, "two islands joined by a bridge; honey on both", cells("""
            . . . . # . . . .
            . . . . # . . . .
            . . . . # . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . # . . . .
            . . . . # . . . .
            . . . . # . . . .
            . . . . # . . . .
        """, element="""
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . H . . . . . H .
            . . . . . . . . .
            . . . . . . . . .
        """), 18, [element("Honey", 20), jewels("Green", 25)], FIVE, 9300, 11700),

        v(27, "crystals frozen in the ice", cells("""
            . . . .  . .  . . .
            . . . .  . .  . . .
            . . c- . . . c- . .
            . . . .  . .  . . .
            . . . . c+ .  . . .
            . . . .  . .  . . .
            . . c- . . . c- . .
            . . . .  . .  . . .
            . . . .  . .  . . .
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  i1 .  i1 .  i1 .  i1 .
            .  .  .  .  .  .  .  .  .
            .  i1 .  i1 .  i1 .  i1 .
            .  .  .  .  .  .  .  .  .
            .  i1 .  i1 .  i1 .  i1 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """), 19, [blocks("CrystalOn", 5), forward("Ice1", 12)], FIVE, 10300, 12900),

        v(28, "coin boxes in the hold; barrels roll above them", cells("""
            . . . .  . . . . .
            . b1 . . . . . b1 .
            . . . .  . . . . .
            . . . b1 . b1 . . .
            . . . .  . . . . .
            . . . .  . . . . .
            . . $ .  . . $ . .
            . . . .  . . . . .
            . . . .  . . . . .
        """), 16, [blocks("SilverCoinBox", 6), blocks("Barrel1", 4), jewels("Blue", 30)], FIVE, 8700, 11400),

        v(29, "a slim hull, eight wide, with sea shells along it", cells("""
            . .  . . . . .  .
            . s+ . . . . s- .
            . .  . . . . .  .
            . .  . . . . .  .
            . s- . . . . s+ .
            . .  . . . . .  .
            . .  . . . . .  .
            . .  . . . . .  .
            . .  . . . . .  .
        """), 16, [blocks("SeaShellOn", 4), jewels("Yellow", 30)], FIVE, 7300, 9900),

        v(30, "boss: the reef; an anchor to free through ice and chains", cells("""
            . . . . a2 . . . .
            . . . . .  . . . .
            . . . . .  . . . .
            # . . . .  . . . #
            # # . . .  . . # #
            # . . . .  . . . #
            . . . . .  . . . .
            . . . . .  . . . .
            . . . . .  . . . .
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  i1 .  .  .  .  .  i1 .
            .  i1 i1 .  .  .  i1 i1 .
            .  .  .  c1 .  c1 .  .  .
            .  .  .  c1 .  c1 .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  i1 .  .  .  .  .  i1 .
            .  .  .  .  .  .  .  .  .
        """), 15, [anchors("Anchor2", 1), forward("Ice1", 8), forward("Chain1", 4)], SIX, 5900, 8200,
            award="Crash", collectable_chance=10),

        v(31, "lamps in the honey", cells("""
            . . .  . . .  . . .
            . . .  . . .  . . .
            . . l- . . . l- . .
            . . .  . . .  . . .
            . . .  . l+ . . . .
            . . .  . . .  . . .
            . . l- . . . l- . .
            . . .  . . .  . . .
            . . .  . . .  . . .
        """, element="""
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            H . . . . . . . H
            . . . . . . . . .
        """), 19, [blocks("LampOn", 4), element("Honey", 15)], FIVE, 11100, 13400),

        v(32, "oranges under double ice", cells("""
            . . . . . . . . .
            . . . . . . . . .
            . . o . . . o . .
            . . . . . . . . .
            . . . . o . . . .
            . . . . . . . . .
            . . o . . . o . .
            . . . . . . . . .
            . . . . . . . . .
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  i2 .  .  .  i2 .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  i1 .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  i1 .  .  .  i1 .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """), 17, [blocks("Orange", 5), jewels("Green", 35)], FIVE, 9400, 13000),

        v(33, "syrup islands hide square gold bars", cells("""
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . # . . . .
            . . . # # # . . .
            . . . . # . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
        """, element="""
            .  .  .  .  .  .  .  .  .
            .  s1 s1 .  .  .  s1 s1 .
            .  s1 s1 .  .  .  s1 s1 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  s1 s2 s1 .  .  .
            .  .  .  .  .  .  .  .  .
        """, gold="""
            .   .   .   .   .   .   .   .   .
            .   g22 .   .   .   .   g22 .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
        """), 13, [goldbars(2), element("Syrup1", 12)], FIVE, 6300, 8300),

        v(34, "octopus jewels among the chains", cells("""
            . . . . . . . . .
            . . ? . . . ? . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . ? . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . ? . . . ? . .
            . . . . . . . . .
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  c1 .  c1 .  .  .
            .  .  c1 .  .  .  c1 .  .
            .  .  .  .  .  .  .  .  .
            .  .  c1 .  .  .  c1 .  .
            .  .  .  c1 .  c1 .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """), 18, [forward("Chain1", 8), score(7000)], FIVE, 12400, 14200, random_jewel_chance=6),

        v(35, "bump: dust around double barrels", cells("""
            . . .  . . .  . . .
            . . .  . . .  . . .
            . . b2 . . . b2 . .
            . . .  . . .  . . .
            . . .  . . .  . . .
            . . .  . . .  . . .
            . . b2 . . . b2 . .
            . . .  . . .  . . .
            . . .  . . .  . . .
        """, element="""
            .  .  .  .  .  .  .  .  .
            .  d1 d1 d1 .  d1 d1 d1 .
            .  d1 .  d1 .  d1 .  d1 .
            .  d1 d1 d1 .  d1 d1 d1 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """), 12, [element("Dust1", 14), blocks("Barrel1", 8), jewels("Red", 30)], FIVE, 8500, 10700),

        v(36, "a diamond of a board, ice at its heart", cells("""
            # # # . . . # # #
            # # . . . . . # #
            # . . . . . . . #
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            # . . . . . . . #
            # # . . . . . # #
            # # # . . . # # #
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  i1 .  .  .  .
            .  .  .  i1 i1 i1 .  .  .
            .  .  i1 i1 i1 i1 i1 .  .
            .  .  .  i1 i1 i1 .  .  .
            .  .  .  .  i1 .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """), 19, [forward("Ice1", 13), jewels("Blue", 25)], FIVE, 7400, 9600),

        v(37, "wooden boxes guard the anchors' road", cells("""
            . . a1 . . . a1 . .
            . . .  . . . .  . .
            . . .  . . . .  . .
            . . w2 . . . w2 . .
            . . .  . . . .  . .
            . . .  . . . .  . .
            . . .  . . . .  . .
            . . .  . . . .  . .
            . . .  . . . .  . .
        """), 17, [anchors("Anchor1", 2), blocks("WoodenBox1", 4)], FIVE, 8800, 12500),

        v(38, "crystals and lamps on a split deck", cells("""
            . . .  . . .  . . .
            . c- . . . . . c- .
            . . .  . . .  . . .
            . . . l- . l- . . .
            # # #  # . #  # # #
            . . . l- . l- . . .
            . . .  . . .  . . .
            . c- . . . . . c- .
            . . .  . . .  . . .
        """), 29, [blocks("CrystalOn", 4), blocks("LampOn", 4)], FIVE, 10900, 13900),

        v(39, "honey creeps toward the coin boxes", cells("""
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . $ . . . $ . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
        """, element="""
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . H . . . .
            . . . . . . . . .
            . . . . . . . . .
            H . . . . . . . H
        """), 11, [blocks("SilverCoinBox", 6), element("Honey", 20)], FIVE, 9300, 11000),

        v(40, "boss: the storm; a great gold bar under dust, chains at the rails", cells(PLAIN_9, forward="""
            .  .  .  .  .  .  .  .  .
            c1 .  .  .  .  .  .  .  c1
            c1 .  .  .  .  .  .  .  c1
            c2 .  .  .  .  .  .  .  c2
            c1 .  .  .  .  .  .  .  c1
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """, element="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  d1 d2 d1 .  .  .
            .  .  .  d2 d1 d2 .  .  .
            .  .  .  d1 d2 d1 .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """, gold="""
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   g33 .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
        """), 14, [goldbars(1), element("Dust1", 9), forward("Chain1", 6)], SIX, 6200, 8400,
            award="Crash"),

        v(41, "a narrow strait, seven wide; shells on the rocks", cells("""
            . . . . . . .
            . . . . . . .
            . s+ . . . s- .
            . . . . . . .
            . . . . . . .
            . . . . . . .
            . s- . . . s+ .
            . . . . . . .
            . . . . . . .
        """), 17, [blocks("SeaShellOn", 4), jewels("Purple", 30)], FIVE, 7500, 10000),

        v(42, "ice in a cross of St Andrew", cells(PLAIN_9, forward="""
            i1 .  .  .  .  .  .  .  i1
            .  i1 .  .  .  .  .  i1 .
            .  .  i1 .  .  .  i1 .  .
            .  .  .  i1 .  i1 .  .  .
            .  .  .  .  i2 .  .  .  .
            .  .  .  i1 .  i1 .  .  .
            .  .  i1 .  .  .  i1 .  .
            .  i1 .  .  .  .  .  i1 .
            i1 .  .  .  .  .  .  .  i1
        """), 21, [forward("Ice1", 18), score(7000)], FIVE, 11800, 15300),

        v(43, "barrels tumble into an empty hold", cells("""
            . b1 . . . . . b1 .
            . .  . . . . . .  .
            . .  . b1 . b1 . . .
            . .  . . . . . .  .
            . .  . . . . . .  .
            . .  . . . . . .  .
            . .  . _ _ _ . .  .
            . .  . _ _ _ . .  .
            . .  . . . . . .  .
        """), 14, [blocks("Barrel1", 4), jewels("Red", 30)], FIVE, 7800, 10600),

        v(44, "narrow gold bars under syrup", cells(PLAIN_9, element="""
            .  .  .  .  .  .  .  .  .
            .  s1 .  .  .  .  .  s1 .
            .  s1 .  .  .  .  .  s1 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  s1 s1 .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """, gold="""
            .   .   .   .   .   .   .   .   .
            .   g12 .   .   .   .   .   g12 .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   g21 .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
        """), 16, [goldbars(3), element("Syrup1", 6), jewels("Yellow", 35)], FIVE, 8700, 11300),

        v(45, "bump: chains hold the honey back", cells(PLAIN_9, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  c1 .  .  .  c1 .  .
            .  .  c1 .  .  .  c1 .  .
            .  .  c1 .  .  .  c1 .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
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
        """), 9, [forward("Chain1", 6), element("Honey", 18)], FIVE, 8700, 11300),

        v(46, "islands of dust", cells("""
            . . . # . # . . .
            . . . # . # . . .
            . . . # . # . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . # . # . . .
            . . . # . # . . .
            . . . # . # . . .
        """, element="""
            .  .  .  .  .  .  .  .  .
            .  d1 .  .  .  .  .  d1 .
            d1 d2 d1 .  .  .  d1 d2 d1
            .  d1 .  .  .  .  .  d1 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """), 23, [element("Dust1", 10), jewels("Green", 25)], FIVE, 7700, 10700),

        v(47, "an anchor in a narrow hull, ice on the floor", cells("""
            . . . a1 . . .
            . . . .  . . .
            . . . .  . . .
            . . . .  . . .
            . . . .  . . .
            . . . .  . . .
            . . . .  . . .
            . . . .  . . .
            . . . .  . . .
        """, forward="""
            .  .  .  .  .  .  .
            .  .  .  .  .  .  .
            .  .  .  .  .  .  .
            .  .  .  .  .  .  .
            .  .  .  .  .  .  .
            .  .  .  .  .  .  .
            .  .  .  .  .  .  .
            i1 i1 .  .  .  i1 i1
            i1 i1 .  .  .  i1 i1
        """), 21, [anchors("Anchor1", 2), forward("Ice1", 8)], FIVE, 9400, 11700, collectable_chance=15),

        v(48, "oranges by lamplight", cells("""
            . . .  . . .  . . .
            . o .  . . .  . o .
            . . .  . . .  . . .
            . . . l- . l- . . .
            . . .  . o .  . . .
            . . . l- . l- . . .
            . . .  . . .  . . .
            . o .  . . .  . o .
            . . .  . . .  . . .
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  i1 .  .  .  .  .  i1 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  i2 .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  i1 .  .  .  .  .  i1 .
            .  .  .  .  .  .  .  .  .
        """), 11, [blocks("Orange", 5), blocks("LampOn", 4)], FIVE, 5600, 7500),

        v(49, "octopus jewels and crystals", cells("""
            . . .  . . .  . . .
            . . ?  . . .  ? . .
            . . .  . . .  . . .
            . c- . . . . . c- .
            . . .  . c+ . . . .
            . c- . . . . . c- .
            . . .  . . .  . . .
            . . ?  . . .  ? . .
            . . .  . . .  . . .
        """), 20, [blocks("CrystalOn", 5), score(7000)], FIVE, 11900, 14800, random_jewel_chance=6),

        v(50, "boss: the kraken's deck; honey, chains and an anchor to save", cells("""
            . . . . a2 . . . .
            . . . . .  . . . .
            . . . . .  . . . .
            . . . . .  . . . .
            # # . . .  . . # #
            . . . . .  . . . .
            . . . . .  . . . .
            . . . . .  . . . .
            . . . . .  . . . .
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  c1 .  .  .  c1 .  .
            .  .  c1 .  .  .  c1 .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  c1 .  .  .  .  .  c1 .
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
            . . . . . . . . .
            H . . . . . . . H
        """), 19, [anchors("Anchor2", 1), forward("Chain1", 6), element("Honey", 10)], SIX, 8600, 11600,
            award="Crash", collectable_chance=10),

        v(51, "coin boxes behind a wall of wood", cells("""
            . .  .  .  .  .  .  .  .
            . .  .  .  .  .  .  .  .
            . .  $  .  .  .  $  .  .
            . w1 U  w1 .  w1 U  w1 .
            . .  .  .  .  .  .  .  .
            . .  .  .  .  .  .  .  .
            . .  .  .  .  .  .  .  .
            . .  .  .  .  .  .  .  .
            . .  .  .  .  .  .  .  .
        """), 17, [blocks("SilverCoinBox", 5), blocks("WoodenBox1", 4), jewels("Purple", 30)], FIVE, 9200, 11900),

        v(52, "a diagonal trail of syrup", cells(PLAIN_9, element="""
            s1 .  .  .  .  .  .  .  .
            .  s1 .  .  .  .  .  .  .
            .  .  s2 .  .  .  .  .  .
            .  .  .  s1 .  .  .  .  .
            .  .  .  .  s2 .  .  .  .
            .  .  .  .  .  s1 .  .  .
            .  .  .  .  .  .  s2 .  .
            .  .  .  .  .  .  .  s1 .
            .  .  .  .  .  .  .  .  s1
        """), 14, [element("Syrup1", 12), jewels("Red", 25)], FIVE, 8200, 10700),

        v(53, "sea shells on the ice", cells("""
            . . .  . . .  . . .
            . . .  . . .  . . .
            . . s+ . . . s- . .
            . . .  . . .  . . .
            . . .  . . .  . . .
            . . .  . . .  . . .
            . . s- . . . s+ . .
            . . .  . . .  . . .
            . . .  . . .  . . .
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  i1 .  i1 .  i1 .  i1 .
            .  .  .  .  .  .  .  .  .
            .  .  i1 i1 i1 i1 i1 .  .
            .  .  .  .  .  .  .  .  .
            .  i1 .  i1 .  i1 .  i1 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """), 14, [blocks("SeaShellOn", 4), forward("Ice1", 13)], FIVE, 8200, 10200),

        v(54, "tall and wide gold bars under dust", cells(PLAIN_9, element="""
            .  .  .  .  .  .  .  .  .
            .  d1 d1 .  .  .  .  .  .
            .  d1 d1 .  .  .  .  .  .
            .  d1 d1 .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  d1 d1 d1 .
            .  .  .  .  .  d1 d1 d1 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """, gold="""
            .   .   .   .   .   .   .   .   .
            .   g23 .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   g32 .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
        """), 11, [goldbars(2), element("Dust1", 12)], FIVE, 6700, 9300),

        v(55, "bump: double chains around the barrels", cells("""
            . . .  . . .  . . .
            . . .  . . .  . . .
            . . b1 . . . b1 . .
            . . .  . . .  . . .
            . . .  . . .  . . .
            . . .  . . .  . . .
            . . b1 . . . b1 . .
            . . .  . . .  . . .
            . . .  . . .  . . .
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  c2 .  .  .  .  .  c2 .
            .  .  .  .  .  .  .  .  .
            .  .  .  c1 .  c1 .  .  .
            .  .  .  .  .  .  .  .  .
            .  c2 .  .  .  .  .  c2 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """), 11, [forward("Chain1", 10), blocks("Barrel1", 4)], FIVE, 7800, 10400),

        v(56, "an anchor between the islands", cells("""
            . . . . a2 . . . .
            . . . . .  . . . .
            # . . . .  . . . #
            # # . . .  . . # #
            # . . . .  . . . #
            . . . . .  . . . .
            . . . . .  . . . .
            . . . . .  . . . .
            . . . . .  . . . .
        """), 17, [anchors("Anchor2", 1), jewels("Blue", 30)], FIVE, 7600, 10000, collectable_chance=10),

        v(57, "lamps in a diamond of ice", cells("""
            . . . .  . .  . . .
            . . . .  . .  . . .
            . . . . l- .  . . .
            . . . .  . .  . . .
            . . l- . . . l- . .
            . . . .  . .  . . .
            . . . . l- .  . . .
            . . . .  . .  . . .
            . . . .  . .  . . .
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  i1 .  i1 .  .  .
            .  .  i1 .  .  .  i1 .  .
            .  i1 .  .  .  .  .  i1 .
            .  .  i1 .  .  .  i1 .  .
            .  .  .  i1 .  i1 .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """), 15, [blocks("LampOn", 4), forward("Ice1", 10)], FIVE, 7500, 9400),

        v(58, "honey around the oranges", cells("""
            . . . . . . . . .
            . . . . . . . . .
            . o . . . . . o .
            . . . . . . . . .
            . . . . o . . . .
            . . . . . . . . .
            . o . . . . . o .
            . . . . . . . . .
            . . . . . . . . .
        """, element="""
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            . . . . . . . . .
            H . . . H . . . H
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  i1 .  .  .  .  .  i1 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  i2 .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  i1 .  .  .  .  .  i1 .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """), 13, [blocks("Orange", 5), element("Honey", 18)], FIVE, 10600, 13200),

        v(59, "crystals, shells and a coin box", cells("""
            . . .  . . .  . . .
            . c- . . . . . c- .
            . . .  . . .  . . .
            . . . s+ . s- . . .
            . . .  . $ .  . . .
            . . . s- . s+ . . .
            . . .  . . .  . . .
            . c- . . . . . c- .
            . . .  . . .  . . .
        """), 18, [blocks("CrystalOn", 4), blocks("SeaShellOn", 4)], FIVE, 9400, 11800),

        v(60, "boss: the treasure vault; gold bars behind ice, chains and wood", cells("""
            . .  . . . . . .  .
            . .  . . . . . .  .
            . w1 . . . . . w1 .
            . .  . . . . . .  .
            . .  . . . . . .  .
            . .  . . . . . .  .
            . .  . . . . . .  .
            . .  . . . . . .  .
            . .  . . . . . .  .
        """, forward="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  c1 .  c1 .  .  .
            .  i1 .  .  .  .  .  i1 .
            .  i1 .  .  .  .  .  i1 .
            .  .  .  c1 .  c1 .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """, element="""
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  d1 d1 .  .  .  .
            .  .  .  d1 d1 .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
            .  .  .  .  .  .  .  .  .
        """, gold="""
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   g22 .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
            .   .   .   .   .   .   .   .   .
        """), 19, [goldbars(1), forward("Chain1", 4), jewels("Cyan", 30)], SIX,
            6100, 9300, award="Crash"),
    ]
