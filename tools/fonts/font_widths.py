#!/usr/bin/env python3
"""Writes the advance widths of the game's font for Latin-1 as a C++ table, so that a run with no
font library measures text as the window draws it.

    tools/fonts/font_widths.py /usr/share/fonts/truetype/dejavu > src/engine/FontWidths.inc
"""
import struct
import sys


def tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    out = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i: 28 + 16 * i])
        out[tag.decode()] = data[offset: offset + length]
    return out


def char_to_glyph(cmap):
    count = struct.unpack(">H", cmap[2:4])[0]
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i: 12 + 8 * i])
        if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack(">H", cmap[offset: offset + 2])[0] == 4:
            sub = cmap[offset:]
            segs = struct.unpack(">H", sub[6:8])[0] // 2
            ends = struct.unpack(">%dH" % segs, sub[14: 14 + 2 * segs])
            base = 16 + 2 * segs
            starts = struct.unpack(">%dH" % segs, sub[base: base + 2 * segs])
            deltas = struct.unpack(">%dh" % segs, sub[base + 2 * segs: base + 4 * segs])
            ranges_at = base + 4 * segs
            ranges = struct.unpack(">%dH" % segs, sub[ranges_at: ranges_at + 2 * segs])

            def glyph(c):
                for s in range(segs):
                    if starts[s] <= c <= ends[s]:
                        if ranges[s] == 0:
                            return (c + deltas[s]) & 0xFFFF
                        at = ranges_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                        g = struct.unpack(">H", sub[at: at + 2])[0]
                        return (g + deltas[s]) & 0xFFFF if g else 0
                return 0
            return glyph
    raise SystemExit("no Unicode cmap")


def widths(path):
    data = open(path, "rb").read()
    t = tables(data)
    units = struct.unpack(">H", t["head"][18:20])[0]
    metrics = struct.unpack(">H", t["hhea"][34:36])[0]
    glyph = char_to_glyph(t["cmap"])

    def advance(g):
        return struct.unpack(">H", t["hmtx"][4 * min(g, metrics - 1): 4 * min(g, metrics - 1) + 2])[0]
    return units, [advance(glyph(c)) for c in range(256)]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/truetype/dejavu"
    print("// Written by tools/fonts/font_widths.py from DejaVuSans.ttf and DejaVuSans-Bold.ttf: the")
    print("// advance of each Latin-1 character in font units. Do not edit by hand.")
    for name, face in (("kRegular", "DejaVuSans.ttf"), ("kBold", "DejaVuSans-Bold.ttf")):
        units, table = widths(folder + "/" + face)
        print("constexpr int %sUnitsPerEm = %d;" % (name, units))
        print("constexpr unsigned short %sAdvance[256] = {" % name)
        for row in range(0, 256, 16):
            print("    " + ", ".join(str(w) for w in table[row: row + 16]) + ",")
        print("};")


if __name__ == "__main__":
    main()
