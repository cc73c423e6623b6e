"""Level files from readable maps.

A level is written as grids, one token per cell, separated by spaces, row 0 on top:

pieces:  .  a jewel of a random level colour, chosen so no match is ready-made
         _  an empty cell (gravity fills it)      #  a hole (not part of the board)
         R G B C P Y   a plain jewel of that colour (Red Green Blue Cyan Purple Yellow)
         ?  a random jewel (changes colour every turn)   ?R  a random jewel starting red
         hR vR xR   horizontal line, vertical line, crash jewel of a colour;  @  colour bomb
         b1 b2  barrels   o  orange   w1 w2  wooden boxes   c+ c-  crystal lit / dark
         U  unbreakable   l+ l-  lamp lit / dark   s+ s-  sea shell open / shut   $  silver coin box
         a1 a2  anchors
         a block may carry a colour after a slash: b1/R, w1/G
forward: .  none    i1 i2  ice    c1 c2  chains
element: .  none    H  honey    s1 s2  syrup    d1 d2  dust
gold:    .  none    g12 g21 g22 g23 g32 g33  a gold bar (columns x rows) marked on this cell
"""

import json

NS = "Veldane.Game.Common."
COLOURS = {"R": "Red", "G": "Green", "B": "Blue", "C": "Cyan", "P": "Purple", "Y": "Yellow"}
COLOUR_INDEX = {"Blue": 0, "Green": 1, "Cyan": 2, "Purple": 3, "Red": 4, "Yellow": 5}
BLOCKS = {
    "b1": "Barrel1", "b2": "Barrel2", "o": "Orange", "w1": "WoodenBox1", "w2": "WoodenBox2",
    "c+": "CrystalOn", "c-": "CrystalOff", "U": "Unbreakable", "l+": "LampOn", "l-": "LampOff",
    "s+": "SeaShellOn", "s-": "SeaShellOff", "$": "SilverCoinBox",
}
FORWARD = {".": None, "i1": "Ice1", "i2": "Ice2", "c1": "Chain1", "c2": "Chain2"}
ELEMENT = {".": None, "H": "Honey", "s1": "Syrup1", "s2": "Syrup2", "d1": "Dust1", "d2": "Dust2"}
GOLD = {".": None, "g12": "Goldbar1x2", "g21": "Goldbar2x1", "g22": "Goldbar2x2",
        "g23": "Goldbar2x3", "g32": "Goldbar3x2", "g33": "Goldbar3x3"}


def grid(text):
    rows = [line.split() for line in text.strip("\n").splitlines() if line.strip()]
    if len({len(r) for r in rows}) != 1:
        raise ValueError("ragged grid:\n" + text)
    return rows


def piece(token):
    if token == ".":
        return {"$type": NS + "JewelTile", "type": "RandomLevelJewel"}
    if token == "_":
        return {"$type": NS + "EmptyTile"}
    if token == "#":
        return {"$type": NS + "HoleTile"}
    if token in COLOURS:
        return {"$type": NS + "JewelTile", "type": COLOURS[token] + "Jewel"}
    if token.startswith("?"):
        colour = COLOURS[token[1:]] if len(token) > 1 else "Random"
        return {"$type": NS + "JewelTile", "type": "RandomJewel", "jewelColor": colour}
    if token == "@":
        return {"$type": NS + "SpecialJewelTile", "type": "ColorBomb"}
    if len(token) == 2 and token[0] in "hvx" and token[1] in COLOURS:
        kind = {"h": "Horizontal", "v": "Vertical", "x": "Crash"}[token[0]]
        return {"$type": NS + "SpecialJewelTile", "type": COLOURS[token[1]] + kind}
    name, _, colour = token.partition("/")
    if name in BLOCKS:
        cell = {"$type": NS + "SpecialBlockTile", "type": BLOCKS[name]}
        if colour:
            cell["jewelColor"] = COLOURS[colour]
        return cell
    if token in ("a1", "a2"):
        return {"$type": NS + "CollectableTile", "type": "Anchor" + token[1]}
    raise ValueError("unknown piece token " + token)


def cells(pieces, forward=None, element=None, gold=None):
    p = grid(pieces)
    h, w = len(p), len(p[0])
    layers = []
    for text, table, key in ((forward, FORWARD, "fwdElementType"), (element, ELEMENT, "elementType"),
                             (gold, GOLD, "goldBarType")):
        if text is None:
            continue
        g = grid(text)
        if len(g) != h or len(g[0]) != w:
            raise ValueError(key + " grid does not match the pieces grid")
        layers.append((g, table, key))
    out = []
    for y in range(h):
        for x in range(w):
            cell = piece(p[y][x])
            for g, table, key in layers:
                value = table[g[y][x]]
                if value:
                    cell[key] = value
            out.append(cell)
    return w, h, out


def goal(kind, **fields):
    return dict({"$type": NS + kind}, **fields)


def score(points):
    return goal("ReachScoreGoal", score=points)


def jewels(colour, amount):
    return goal("CollectCandyGoal", jewelType=colour, amount=amount)


def element(kind, amount):
    return goal("CollectElementGoal", elementType=kind, amount=amount)


def forward(kind, amount):
    return goal("CollectForwardElementGoal", fwdElementType=kind, amount=amount)


def blocks(kind, amount):
    return goal("CollectSpecialBlockGoal", specialBlockType=kind, amount=amount)


def goldbars(amount):
    return goal("CollectGoldBarGoal", amount=amount)


def anchors(kind, amount):
    return goal("CollectCollectableGoal", collectableType=kind, amount=amount)


def level(number, memo, board, moves, goals, colours, stars, max_score=None, award="Line",
          collectable_chance=0, random_jewel_chance=0, boosters=("Lollipop", "Bomb", "Switch", "ColorBomb")):
    w, h, tiles = board
    s1, s2, s3 = stars
    return {
        "id": number,
        "memo": memo,
        "width": w,
        "height": h,
        "limitType": "Moves",
        "limit": moves,
        "goals": goals,
        "availableColors": colours,
        "score1": s1,
        "score2": s2,
        "score3": s3,
        "maxScore": max_score or (s3 * 6 // 5),
        "awardSpecialCandies": True,
        "awardedSpecialCandyType": award,
        "collectableChance": collectable_chance,
        "randomJewelChance": random_jewel_chance,
        "availableBoosters": {b: (b in boosters) for b in ("Lollipop", "Bomb", "Switch", "ColorBomb")},
        "tiles": tiles,
    }


def dumps(level_record):
    """JSON with one field, goal or cell per line, so a diff shows what changed."""
    lines = []
    for key, value in level_record.items():
        if isinstance(value, list) and value and isinstance(value[0], dict):
            items = ",\n".join("    " + json.dumps(v) for v in value)
            lines.append("  " + json.dumps(key) + ": [\n" + items + "\n  ]")
        else:
            lines.append("  " + json.dumps(key) + ": " + json.dumps(value))
    return "{\n" + ",\n".join(lines) + "\n}\n"
