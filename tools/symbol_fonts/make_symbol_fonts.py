# Writes the ten symbol fonts of the Floss folder: TrueType fonts under the
# .tbl names, whose glyphs are taken from the DejaVu fonts and normalised to
# sit centred in a chart cell; and UrsaSmb.tbl, which numbers the symbols of
# the "Ursa Software" font for WinStitch files (symbol n is the n-th code of
# the font that holds a symbol). Run by the build as
#   fontforge -lang=py -script make_symbol_fonts.py <font folder> <output folder>
# The glyph of code c (33..255) lies at the character that Windows-1252 gives
# for byte c, since the chart draws "the character of code c". The codes that
# Qt's text layout never shows (the bytes 1252 leaves undefined, DEL and the
# soft hyphen) stay blank like 32.
import os
import struct
import sys

import fontforge
import psMat

SOURCE_BOOK = "DejaVuSans.ttf"
SOURCE_BOLD = "DejaVuSans-Bold.ttf"

EM = 2048
ASCENT = 1638
DESCENT = EM - ASCENT
BOX = 1400  # a symbol fits a square of this side; smaller ones keep their size
CENTRE_X = EM / 2
CENTRE_Y = (ASCENT - DESCENT) / 2  # the middle of the line the chart centres

# The bytes 1252 leaves undefined are read as the C1 controls of the same
# value, as the program's codec reads them.
BLANK_CODES = [0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0xAD]
SYMBOL_CODES = [c for c in range(33, 256) if c not in BLANK_CODES]


def character_of(code):
    try:
        return ord(bytes([code]).decode("cp1252"))
    except UnicodeDecodeError:
        return code

NOTICE = ("Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera is a trademark of "
          "Bitstream, Inc. DejaVu changes are in public domain. Symbols of Tolvarenne derived from them; "
          "see SymbolFonts-License.txt.")


def chars(text):
    return [ord(c) for c in text]


def span(first, last, leave_out=()):
    skipped = set()
    for first_left, last_left in leave_out:
        skipped.update(range(first_left, last_left + 1))
    return [cp for cp in range(first, last + 1) if cp not in skipped]


# The kinds of symbol, each from its source font. Left out are the
# characters that look like another of the same font in a small cell (o and
# O, 0 and O, n and eta, sum and Sigma ...), thin lines and arcs, stacks of
# bars that only differ in their gaps, brackets, and the white rectangle that
# looks like a missing character.
LETTERS = (SOURCE_BOLD, chars("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
DIGITS = (SOURCE_BOLD, chars("123456789"))
LOWER = (SOURCE_BOLD, chars("abdefghkmqrt"))
GREEK = (SOURCE_BOLD, chars("\u0393\u0398\u039B\u039E\u03A0\u03A3\u03A6\u03A8\u03A9"
                            "\u03B1\u03B2\u03B3\u03B4\u03B5\u03B6\u03B7\u03B8\u03BB\u03BC\u03BE\u03C0\u03C3\u03C6\u03C8\u03C9"))
SIGNS = (SOURCE_BOLD, chars("\u20AC\u00A3\u00A5$\u00A2\u00A7\u00B6\u2020\u2021#%&@?!*\u2030\u00A9\u00AE+="))
MATH = (SOURCE_BOOK, chars("\u00B1\u00D7\u00F7\u221E\u2248\u2260\u2264\u2265\u221A\u222B"
                           "\u2283\u2295\u2297\u2299\u2200\u2203\u2205\u00AC"))
SHAPES = (SOURCE_BOOK, span(0x25A0, 0x25FF, [(0x25AF, 0x25AF), (0x25DC, 0x25E1)]))
ARROWS = (SOURCE_BOOK, span(0x2190, 0x21FF))
MISC = (SOURCE_BOOK, span(0x2600, 0x26FF, [(0x2630, 0x2637), (0x268A, 0x268F)]))
DINGBATS = (SOURCE_BOOK, span(0x2700, 0x27BF, [(0x2758, 0x275A), (0x2768, 0x2775), (0x278A, 0x2793)]))


def reverse(kind):
    return (kind[0], list(reversed(kind[1])))


# File, face, PostScript name and the order in which each font takes its
# symbols. Three faces are the names other programs' files give their fonts.
FONTS = [
    ("PcsSmb1", "Tolvarenne Symbols 1", "TolvarenneSymbols1", [SHAPES, LETTERS, DIGITS, ARROWS, MISC]),
    ("PcsSmb2", "Tolvarenne Symbols 2", "TolvarenneSymbols2", [LETTERS, DIGITS, LOWER, SIGNS, SHAPES, MISC]),
    ("PcsSmb3", "Tolvarenne Symbols 3", "TolvarenneSymbols3", [DINGBATS, SHAPES, ARROWS]),
    ("PmkSmb1", "CrossStitch2", "TolvarennePmkSymbols", [reverse(SHAPES), MATH, GREEK, LETTERS, DINGBATS]),
    ("PmkSmb2", "Tolvarenne Symbols 4", "TolvarenneSymbols4", [MISC, ARROWS, DIGITS, SHAPES]),
    ("XspSmb1", "Cross Stitch 2", "TolvarenneXspSymbols", [LETTERS, SHAPES, DIGITS, MATH, ARROWS]),
    ("XssSmb1", "Ursa Software", "TolvarenneXssSymbols", [SHAPES, DINGBATS, LETTERS, MISC]),
    ("PcsSmb4", "Tolvarenne Symbols 5", "TolvarenneSymbols5", [GREEK, MATH, SIGNS, reverse(ARROWS), SHAPES]),
    ("SysSmb1", "Tolvarenne Symbols 6", "TolvarenneSymbols6", [DIGITS, LETTERS, LOWER, GREEK, SIGNS, MATH, SHAPES, ARROWS]),
    ("IlsSmb1", "Tolvarenne Symbols 7", "TolvarenneSymbols7", [reverse(ARROWS), reverse(DINGBATS), reverse(MISC)]),
]


def usable(font, code_point):
    if code_point not in font:
        return False
    glyph = font[code_point]
    return len(glyph.foreground) > 0 or len(glyph.references) > 0


def outline_key(glyph):
    """The outline as points, to drop a symbol that repeats another."""
    points = []
    for contour in glyph.foreground:
        points.append(tuple((round(p.x / 8), round(p.y / 8)) for p in contour))
    return tuple(sorted(points))


def place(glyph):
    """Scales the glyph to fit the symbol square and centres it in the cell."""
    x_min, y_min, x_max, y_max = glyph.boundingBox()
    width, height = x_max - x_min, y_max - y_min
    if width <= 0 or height <= 0:
        return False
    scale = min(BOX / width, BOX / height, 1.0)
    glyph.transform(psMat.translate(-(x_min + x_max) / 2, -(y_min + y_max) / 2))
    glyph.transform(psMat.scale(scale))
    glyph.transform(psMat.translate(CENTRE_X, CENTRE_Y))
    glyph.width = EM
    glyph.round()
    return True


def build(output_folder, file_name, face, postscript_name, order, sources):
    font = fontforge.font()
    font.encoding = "UnicodeBmp"
    font.em = EM
    font.ascent = ASCENT
    font.descent = DESCENT
    font.fontname = postscript_name
    font.familyname = face
    font.fullname = face
    font.weight = "Regular"
    font.version = "1.0"
    font.copyright = NOTICE
    for attribute in ("hhea_ascent", "os2_typoascent", "os2_winascent"):
        setattr(font, attribute, ASCENT)
    for attribute in ("hhea_descent", "os2_typodescent"):
        setattr(font, attribute, -DESCENT)
    font.os2_windescent = DESCENT
    for attribute in ("hhea_ascent_add", "hhea_descent_add", "os2_typoascent_add", "os2_typodescent_add",
                      "os2_winascent_add", "os2_windescent_add"):
        setattr(font, attribute, False)
    font.hhea_linegap = 0
    font.os2_typolinegap = 0
    font.os2_use_typo_metrics = True

    for code in [32] + BLANK_CODES:
        font.createChar(character_of(code), "blank%03d" % code).width = EM

    candidates = [(source, cp) for source, code_points in order for cp in code_points]
    seen = set()
    codes = iter(SYMBOL_CODES)
    code = next(codes)
    for source_name, code_point in candidates:
        source = sources[source_name]
        if not usable(source, code_point):
            continue
        target_point = character_of(code)
        source[code_point].anchorPoints = ()
        source.selection.select(("unicode",), code_point)
        source.copy()
        glyph = font.createChar(target_point)
        font.selection.select(("unicode",), target_point)
        font.paste()
        glyph = font[target_point]
        glyph.unlinkRef()
        glyph.removeOverlap()
        key = outline_key(glyph)
        if key in seen or not place(glyph):
            glyph.clear()
            continue
        seen.add(key)
        glyph.glyphname = "sym%03d" % code
        code = next(codes, None)
        if code is None:
            break
    if code is not None:
        raise SystemExit("%s: not enough symbols for code %d" % (file_name, code))

    ttf = os.path.join(output_folder, file_name + ".ttf")
    font.generate(ttf)
    os.replace(ttf, os.path.join(output_folder, file_name + ".tbl"))
    font.close()


def write_ursa_map(output_folder):
    """UrsaSmb.tbl: a 16-bit count, then (program code, file symbol number) byte pairs."""
    pairs = [(code, number) for number, code in enumerate(SYMBOL_CODES, start=1)]
    data = struct.pack("<h", len(pairs)) + b"".join(struct.pack("<BB", code, number) for code, number in pairs)
    with open(os.path.join(output_folder, "UrsaSmb.tbl"), "wb") as out:
        out.write(data)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: make_symbol_fonts.py <DejaVu font folder> <output folder>")
    font_folder, output_folder = sys.argv[1], sys.argv[2]
    os.makedirs(output_folder, exist_ok=True)
    for file_name, face, postscript_name, order in FONTS:
        # Sources are opened afresh for each font: unlinking references changes them.
        sources = {name: fontforge.open(os.path.join(font_folder, name)) for name in (SOURCE_BOOK, SOURCE_BOLD)}
        build(output_folder, file_name, face, postscript_name, order, sources)
        for source in sources.values():
            source.close()
    write_ursa_map(output_folder)


main()
