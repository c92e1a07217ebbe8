#!/usr/bin/env python3
"""Writes src/codegen/MathGlyphFontData.cpp, the glyph table and outlines of
the built-in formula font, from the SVG TeX-font data of Debian's
libjs-mathjax package.

Usage: generate_math_glyph_font.py [FONT_DIR] [OUTPUT]
  FONT_DIR  default /usr/share/javascript/mathjax/jax/output/SVG/fonts/TeX
  OUTPUT    default src/codegen/MathGlyphFontData.cpp beside this script

Run once when the font changes; the build uses the committed output only.

Outlines are rewritten to absolute integer M, L, C and Z commands: H and V
become L, quadratic segments are raised to cubics (control points rounded to
integers), subpaths are not closed in between and the outline ends with one
Z. Identical outlines are stored once. A few metrics are pinned below and
win over the font data, since the stretchy delimiter assembly depends on
them.
"""

import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_FONT_DIR = "/usr/share/javascript/mathjax/jax/output/SVG/fonts/TeX"
DEFAULT_OUTPUT = os.path.join(HERE, "..", "src", "codegen", "MathGlyphFontData.cpp")

REGULAR, ITALIC, LARGE1, LARGE2, LARGE3, LARGE4 = range(6)
VARIANT_NAMES = ["Regular", "Italic", "Large1", "Large2", "Large3", "Large4"]

ENTRY = re.compile(r'(\d+):\[(-?[\d.]+),(-?[\d.]+),(-?[\d.]+),(-?[\d.]+),(-?[\d.]+),"([^"]*)"\]')

# Capital Greek letters drawn like a Latin capital.
GREEK_AS_LATIN = {
    0x0391: "A", 0x0392: "B", 0x0395: "E", 0x0396: "Z", 0x0397: "H", 0x0399: "I", 0x039A: "K",
    0x039C: "M", 0x039D: "N", 0x039F: "O", 0x03A1: "P", 0x03A4: "T", 0x03A7: "X",
}

# (code point, variant) -> (advance, ascent, descent) that win over the data.
PINNED = {}


def pin(codes, variant, advance, ascents, descents):
    for code, ascent, descent in zip(codes, ascents, descents):
        PINNED[(code, variant)] = (advance, ascent, descent)


def pin_all():
    for code in (0x28, 0x29):
        PINNED[(code, REGULAR)] = (389, 750, 250)
        for v, adv, asc, desc in zip(range(LARGE1, LARGE4 + 1), (458, 597, 736, 792), (850, 1150, 1450, 1750),
                                     (349, 649, 949, 1249)):
            PINNED[(code, v)] = (adv, asc, desc)
    for code in (0x7B, 0x7D):
        PINNED[(code, REGULAR)] = (500, 750, 250)
        for v, adv, asc, desc in zip(range(LARGE1, LARGE4 + 1), (583, 667, 750, 806), (850, 1150, 1450, 1750),
                                     (349, 649, 949, 1249)):
            PINNED[(code, v)] = (adv, asc, desc)
    PINNED[(0x20, REGULAR)] = (250, 0, 0)
    PINNED[(0x58, REGULAR)] = (750, 683, 0)
    PINNED[(0x7C, REGULAR)] = (278, 750, 249)
    PINNED[(0x2211, REGULAR)] = (1056, 750, 250)
    PINNED[(0x2211, LARGE2)] = (1444, 950, 450)
    PINNED[(0x222B, REGULAR)] = (417, 716, 216)
    PINNED[(0x222B, LARGE2)] = (556, 1360, 862)
    PINNED[(0x221A, REGULAR)] = (833, 800, 200)
    for v, asc, desc in zip(range(LARGE1, LARGE4 + 1), (850, 1150, 1450, 1750), (350, 650, 950, 1250)):
        PINNED[(0x221A, v)] = (1000, asc, desc)
    pin((0x239B, 0x239C, 0x239D), LARGE4, 875, (1154, 610, 1165), (655, 22, 644))
    pin((0x239E, 0x239F, 0x23A0), LARGE4, 875, (1154, 610, 1165), (655, 22, 644))
    pin((0x23A7, 0x23A8, 0x23A9, 0x23AA), LARGE4, 889, (899, 1175, 10, 317), (25, 675, 899, 17))
    # The right brace's pieces mirror the left brace's.
    pin((0x23AB, 0x23AC, 0x23AD), LARGE4, 889, (899, 1175, 10), (25, 675, 899))
    pin((0x23B7, 0xE000, 0xE001), LARGE4, 1056, (935, 625, 605), (885, 14, 14))
    PINNED[(0x2223, LARGE2)] = (333, 627, 15)


def load_font(font_dir, *relpaths):
    glyphs = {}
    for rel in relpaths:
        path = os.path.join(font_dir, rel)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for m in ENTRY.finditer(text):
            code = int(m.group(1))
            ascent, descent, advance = (int(round(float(m.group(i)))) for i in (2, 3, 4))
            glyphs[code] = (advance, ascent, descent, m.group(7))
    return glyphs


def load_fonts(font_dir):
    main_dir = os.path.join(font_dir, "Main", "Regular")
    main_files = sorted(os.path.join("Main", "Regular", name) for name in os.listdir(main_dir) if name.endswith(".js"))
    return {
        "Main": load_font(font_dir, *main_files),
        "Italic": load_font(font_dir, os.path.join("Math", "Italic", "Main.js")),
        "Size1": load_font(font_dir, os.path.join("Size1", "Regular", "Main.js")),
        "Size2": load_font(font_dir, os.path.join("Size2", "Regular", "Main.js")),
        "Size3": load_font(font_dir, os.path.join("Size3", "Regular", "Main.js")),
        "Size4": load_font(font_dir, os.path.join("Size4", "Regular", "Main.js")),
    }


def coverage():
    """(code point, variant, font, code point in that font), in any order."""
    rows = []
    for c in range(0x20, 0x7F):
        rows.append((c, REGULAR, "Main", c))
    for c in list(range(ord("A"), ord("Z") + 1)) + list(range(ord("a"), ord("z") + 1)):
        rows.append((c, ITALIC, "Italic", c))
    for c in (0x28, 0x29, 0x7B, 0x7D):
        for i in range(4):
            rows.append((c, LARGE1 + i, "Size%d" % (i + 1), c))
    for c in (0xB0, 0xB1, 0xD7, 0xF7):
        rows.append((c, REGULAR, "Main", c))
    rows.append((0xB7, REGULAR, "Main", 0x22C5))
    for c in range(0x391, 0x3AA):
        if c == 0x3A2:
            continue
        if c in GREEK_AS_LATIN:
            rows.append((c, REGULAR, "Main", ord(GREEK_AS_LATIN[c])))
        else:
            rows.append((c, REGULAR, "Main", c))
    for c in range(0x3B1, 0x3CA):
        rows.append((c, ITALIC, "Italic", c))
    for c in (0x2032, 0x2202, 0x2207, 0x2212, 0x221E, 0x2248, 0x2260, 0x2264, 0x2265, 0x22C5):
        rows.append((c, REGULAR, "Main", c))
    rows.append((0x2211, REGULAR, "Size1", 0x2211))
    rows.append((0x2211, LARGE2, "Size2", 0x2211))
    rows.append((0x222B, REGULAR, "Main", 0x222B))
    rows.append((0x222B, LARGE2, "Size2", 0x222B))
    rows.append((0x221A, REGULAR, "Main", 0x221A))
    for i in range(4):
        rows.append((0x221A, LARGE1 + i, "Size%d" % (i + 1), 0x221A))
    rows.append((0x2223, LARGE2, "Size1", 0x2223))
    for c in list(range(0x239B, 0x23A1)) + list(range(0x23A7, 0x23AE)) + [0x23B7, 0xE000, 0xE001]:
        rows.append((c, LARGE4, "Size4", c))
    return rows


# ------------------------------------------------------------------ outlines

TOKEN = re.compile(r"[A-Za-z]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
ARITY = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "Z": 0}


def round_half_up(v):
    return int(v + 0.5) if v >= 0 else -int(-v + 0.5)


def convert_path(data):
    """Absolute integer segments [('M', x, y), ('L', x, y), ('C', x1, y1, x2, y2, x, y)]."""
    tokens = TOKEN.findall(data)
    segments = []
    cmd = "M"
    i = 0
    cx = cy = 0.0
    start = (0.0, 0.0)
    last_quad = None  # control point of the previous quadratic, for T
    last_cubic = None  # second control point of the previous cubic, for S
    open_subpath = False

    def line_to(x, y):
        if (round_half_up(x), round_half_up(y)) != (round_half_up(cx), round_half_up(cy)):
            segments.append(("L", x, y))

    while i < len(tokens):
        if tokens[i].isalpha():
            cmd = tokens[i]
            i += 1
            if cmd in "Zz":
                cx, cy = start
                last_quad = last_cubic = None
                open_subpath = False
                continue
        upper = cmd.upper()
        relative = cmd.islower()
        n = ARITY[upper]
        args = [float(t) for t in tokens[i:i + n]]
        if len(args) < n:
            raise ValueError("truncated path: " + data[:60])
        i += n
        if upper != "M" and not open_subpath:
            # Drawing on after a close starts again at the subpath's start.
            segments.append(("M", cx, cy))
            open_subpath = True
        ox, oy = (cx, cy) if relative else (0.0, 0.0)
        quad = cubic = None
        if upper == "M":
            x, y = args[0] + ox, args[1] + oy
            segments.append(("M", x, y))
            start = (x, y)
            open_subpath = True
            cx, cy = x, y
            cmd = "l" if relative else "L"
        elif upper == "L":
            x, y = args[0] + ox, args[1] + oy
            line_to(x, y)
            cx, cy = x, y
        elif upper == "H":
            x = args[0] + (cx if relative else 0.0)
            line_to(x, cy)
            cx = x
        elif upper == "V":
            y = args[0] + (cy if relative else 0.0)
            line_to(cx, y)
            cy = y
        elif upper in "QT":
            if upper == "Q":
                qx, qy = args[0] + ox, args[1] + oy
                x, y = args[2] + ox, args[3] + oy
            else:
                qx, qy = (2 * cx - last_quad[0], 2 * cy - last_quad[1]) if last_quad else (cx, cy)
                x, y = args[0] + ox, args[1] + oy
            segments.append(("C", cx + 2.0 / 3.0 * (qx - cx), cy + 2.0 / 3.0 * (qy - cy), x + 2.0 / 3.0 * (qx - x),
                             y + 2.0 / 3.0 * (qy - y), x, y))
            quad = (qx, qy)
            cx, cy = x, y
        elif upper in "CS":
            if upper == "C":
                x1, y1 = args[0] + ox, args[1] + oy
                x2, y2, x, y = args[2] + ox, args[3] + oy, args[4] + ox, args[5] + oy
            else:
                x1, y1 = (2 * cx - last_cubic[0], 2 * cy - last_cubic[1]) if last_cubic else (cx, cy)
                x2, y2, x, y = args[0] + ox, args[1] + oy, args[2] + ox, args[3] + oy
            segments.append(("C", x1, y1, x2, y2, x, y))
            cubic = (x2, y2)
            cx, cy = x, y
        last_quad, last_cubic = quad, cubic
    return segments


def format_path(segments):
    out = []
    for seg in segments:
        out.append(seg[0])
        first = True
        for v in seg[1:]:
            n = round_half_up(v)
            if not first and n >= 0:
                out.append(" ")
            out.append(str(n))
            first = False
    if not out:
        return ""
    out.append("Z")
    return "".join(out)


OUTLINE_FORMAT = re.compile(r"^(M-?\d+(?: |-)\d+)(?:[MLC]-?\d+(?:(?: |(?=-))-?\d+)*)*Z$")


def check_outline(path, segments):
    if not OUTLINE_FORMAT.match(path):
        raise ValueError("bad outline: " + path[:80])
    if path.count("Z") != 1:
        raise ValueError("more than one Z: " + path[:80])
    for seg in segments:
        if len(seg) != {"M": 3, "L": 3, "C": 7}[seg[0]]:
            raise ValueError("bad segment")


# -------------------------------------------------------------------- output

HEADER = """\
// Generated by scripts/generate_math_glyph_font.py from the SVG TeX-font data
// of Debian's libjs-mathjax package; do not edit. Regenerate instead.
//
// The glyph outlines and metrics are derived from MathJax:
//   Copyright (c) 2009-2018 The MathJax Consortium
//   Licensed under the Apache License, Version 2.0 (the "License");
//   you may not use this file except in compliance with the License.
//   You may obtain a copy of the License at
//       http://www.apache.org/licenses/LICENSE-2.0
//   Unless required by applicable law or agreed to in writing, software
//   distributed under the License is distributed on an "AS IS" BASIS,
//   WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.
//   See the License for the specific language governing permissions and
//   limitations under the License.
// Changes: outlines rewritten to absolute integer M/L/C/Z with quadratics
// raised to cubics; some delimiter metrics adjusted.
#include "codegen/MathGlyphFont.h"

// clang-format off
"""


def describe(code):
    if 0x21 <= code < 0x7F and chr(code) not in "\\":
        return "'%s'" % chr(code)
    return "U+%04X" % code


def c_string_chunks(text, width=100):
    """Pieces of at most about width characters, broken before a command."""
    chunks = [""]
    for piece in re.findall(r"[MLCZ][^MLCZ]*", text):
        if chunks[-1] and len(chunks[-1]) + len(piece) > width:
            chunks.append("")
        chunks[-1] += piece
    return chunks


def main():
    font_dir = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT_DIR
    output = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_OUTPUT
    if not os.path.isdir(font_dir):
        sys.exit("no font data in %s (install the Debian package libjs-mathjax)" % font_dir)
    pin_all()
    fonts = load_fonts(font_dir)
    rows = sorted(coverage(), key=lambda r: (r[0], r[1]))
    keys = [(r[0], r[1]) for r in rows]
    if len(set(keys)) != len(keys):
        sys.exit("duplicate glyph keys")

    paths = []
    path_index = {}
    table = []
    pinned_changes = []
    for code, variant, font, source in rows:
        glyph = fonts[font].get(source)
        if glyph is None:
            sys.exit("missing glyph U+%04X in %s" % (source, font))
        advance, ascent, descent, data = glyph
        if (code, variant) in PINNED:
            pinned = PINNED[(code, variant)]
            if pinned != (advance, ascent, descent):
                pinned_changes.append((code, variant, (advance, ascent, descent), pinned))
            advance, ascent, descent = pinned
        index = -1
        if data.strip():
            segments = convert_path(data)
            outline = format_path(segments)
            check_outline(outline, segments)
            if outline not in path_index:
                path_index[outline] = len(paths)
                paths.append(outline)
            index = path_index[outline]
        table.append((code, variant, advance, ascent, descent, index))

    with open(output, "w", encoding="ascii", newline="\n") as f:
        f.write(HEADER)
        f.write("\nconst MathGlyph g_MathGlyphTable[] = {\n")
        for code, variant, advance, ascent, descent, index in table:
            f.write("    {0x%04X, MathGlyphVariant::%s, %d, %d, %d, %d}, // %s\n" %
                    (code, VARIANT_NAMES[variant], advance, ascent, descent, index, describe(code)))
        f.write("};\n\nconst int32_t g_MathGlyphCount = %d;\n" % len(table))
        f.write("\nconst char* const g_MathPaths[] = {\n")
        for i, path in enumerate(paths):
            chunks = c_string_chunks(path)
            f.write("    // %d\n" % i)
            for j, chunk in enumerate(chunks):
                f.write('    "%s"%s\n' % (chunk, "," if j == len(chunks) - 1 else ""))
        f.write("};\n\nconst int32_t g_MathPathCount = %d;\n" % len(paths))
        f.write("// clang-format on\n")

    print("%d glyphs, %d outlines -> %s" % (len(table), len(paths), os.path.normpath(output)))
    for code, variant, data_metrics, pinned in pinned_changes:
        print("  pinned U+%04X %s: data %s, table %s" % (code, VARIANT_NAMES[variant], data_metrics, pinned))


if __name__ == "__main__":
    main()
