"""The shipped levels, and lists of levels as the level tools take them ("1-5,8")."""

import os

LEVELS = os.path.join("assets", "Levels")


def level_numbers(text):
    """The numbers a list such as "1-5,8" names, in its order."""
    out = []
    for part in text.split(","):
        a, _, b = part.partition("-")
        out.extend(range(int(a), int(b or a) + 1))
    return out


def shipped_levels():
    """The number of every level file in the assets, in order."""
    numbers = []
    for name in os.listdir(LEVELS):
        stem, ext = os.path.splitext(name)
        if ext == ".json" and stem.isdigit():
            numbers.append(int(stem))
    return sorted(numbers)
