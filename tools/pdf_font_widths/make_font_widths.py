#!/usr/bin/env python3
"""Writes the width tables of the PDF writer's fonts, run by hand (not by the
build): src/printing/pdf/font_widths/font_widths.h and the LICENSE beside it.

    make_font_widths.py [--jar pdfbox2.jar] [--urw folder] [--out folder]

The widths come from the Adobe Core 14 AFM files in Debian's libpdfbox2-java
(org/apache/pdfbox/resources/afm/ inside its jar):
- Arial: Helvetica, Helvetica-Bold, -Oblique, -BoldOblique; Times New Roman:
  Times-Roman, -Bold, -Italic, -BoldItalic; both by the WinAnsiEncoding glyph
  name of each code 32..255, with the program's own values for 175, 177,
  181 and 247 and for the codes WinAnsiEncoding leaves empty.
- Symbol: Symbol by code 32..255 (30 and 31, 160 and the codes the AFM
  leaves empty are 600).
- Courier New is 600 throughout and needs no table.
When the URW AFMs of fonts-urw-base35 are there, they are compared as a
check and every difference is printed.
"""
import argparse
import os
import sys
import zipfile

WIN_ANSI = {
    32: "space", 33: "exclam", 34: "quotedbl", 35: "numbersign", 36: "dollar", 37: "percent",
    38: "ampersand", 39: "quotesingle", 40: "parenleft", 41: "parenright", 42: "asterisk", 43: "plus",
    44: "comma", 45: "hyphen", 46: "period", 47: "slash", 58: "colon", 59: "semicolon", 60: "less",
    61: "equal", 62: "greater", 63: "question", 64: "at", 91: "bracketleft", 92: "backslash",
    93: "bracketright", 94: "asciicircum", 95: "underscore", 96: "grave", 123: "braceleft", 124: "bar",
    125: "braceright", 126: "asciitilde", 128: "Euro", 130: "quotesinglbase", 131: "florin",
    132: "quotedblbase", 133: "ellipsis", 134: "dagger", 135: "daggerdbl", 136: "circumflex",
    137: "perthousand", 138: "Scaron", 139: "guilsinglleft", 140: "OE", 142: "Zcaron", 145: "quoteleft",
    146: "quoteright", 147: "quotedblleft", 148: "quotedblright", 149: "bullet", 150: "endash",
    151: "emdash", 152: "tilde", 153: "trademark", 154: "scaron", 155: "guilsinglright", 156: "oe",
    158: "zcaron", 159: "Ydieresis", 160: "space", 161: "exclamdown", 162: "cent", 163: "sterling",
    164: "currency", 165: "yen", 166: "brokenbar", 167: "section", 168: "dieresis", 169: "copyright",
    170: "ordfeminine", 171: "guillemotleft", 172: "logicalnot", 173: "hyphen", 174: "registered",
    175: "macron", 176: "degree", 177: "plusminus", 178: "twosuperior", 179: "threesuperior",
    180: "acute", 181: "mu", 182: "paragraph", 183: "periodcentered", 184: "cedilla", 185: "onesuperior",
    186: "ordmasculine", 187: "guillemotright", 188: "onequarter", 189: "onehalf", 190: "threequarters",
    191: "questiondown", 215: "multiply", 223: "germandbls", 247: "divide",
}
DIGITS = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
for i, name in enumerate(DIGITS):
    WIN_ANSI[48 + i] = name
for c in range(26):
    WIN_ANSI[65 + c] = chr(65 + c)
    WIN_ANSI[97 + c] = chr(97 + c)
LATIN = ["Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla", "Egrave",
         "Eacute", "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth",
         "Ntilde", "Ograve", "Oacute", "Ocircumflex", "Otilde", "Odieresis", None, "Oslash", "Ugrave",
         "Uacute", "Ucircumflex", "Udieresis", "Yacute", "Thorn", None]
for i, name in enumerate(LATIN):
    if name:
        WIN_ANSI[192 + i] = name
        lower = name.lower() if name not in ("AE", "Eth", "Thorn") else {"AE": "ae", "Eth": "eth", "Thorn": "thorn"}[name]
        WIN_ANSI[224 + i] = lower
WIN_ANSI[255] = "ydieresis"
EMPTY_CODES = (127, 129, 141, 143, 144, 157)
assert sorted(set(range(32, 256)) - set(WIN_ANSI)) == list(EMPTY_CODES)

STYLES = ["regular", "bold", "italic", "bold italic"]
ADOBE = {
    "Arial": ["Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"],
    "TimesNewRoman": ["Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"],
}
URW = {
    "Arial": ["NimbusSans-Regular", "NimbusSans-Bold", "NimbusSans-Italic", "NimbusSans-BoldItalic"],
    "TimesNewRoman": ["NimbusRoman-Regular", "NimbusRoman-Bold", "NimbusRoman-Italic", "NimbusRoman-BoldItalic"],
    "Symbol": ["StandardSymbolsPS"],
}
# The program's own values where its fonts differ from the Adobe metrics.
OWN = {"Arial": {175: 552, 177: 549, 181: 576, 247: 549, "empty": 750},
       "TimesNewRoman": {175: 500, 177: 549, 181: 576, 247: 549, "empty": 778}}


def parse_afm(text):
    """Widths by glyph name and by code, and the copyright lines."""
    by_name, by_code, notices = {}, {}, []
    for line in text.splitlines():
        if line.startswith("Comment Copyright") or line.startswith("Notice"):
            notices.append(line)
        if not line.startswith("C "):
            continue
        fields = dict(part.strip().split(" ", 1) for part in line.split(";") if part.strip())
        code, width, name = int(fields["C"]), int(fields["WX"]), fields.get("N")
        if name:
            by_name[name] = width
        if code >= 0:
            by_code[code] = width
    return by_name, by_code, notices


def text_widths(afm, own):
    by_name, _, _ = afm
    widths = []
    for c in range(32, 256):
        if c in EMPTY_CODES:
            widths.append(own["empty"])
        elif c in own:
            widths.append(own[c])
        else:
            widths.append(by_name[WIN_ANSI[c]])
    return widths


def symbol_widths(afm):
    _, by_code, _ = afm
    return [600, 600] + [600 if c == 160 else by_code.get(c, 600) for c in range(32, 256)]


def cpp_array(values, indent):
    lines = []
    for i in range(0, len(values), 16):
        lines.append(indent + ", ".join("%d" % v for v in values[i:i + 16]) + ",")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--jar", default="/usr/share/java/pdfbox2.jar")
    parser.add_argument("--urw", default="/usr/share/fonts/type1/urw-base35")
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "src", "printing", "pdf", "font_widths"))
    args = parser.parse_args()

    with zipfile.ZipFile(args.jar) as jar:
        def read(name):
            return jar.read("org/apache/pdfbox/resources/afm/%s.afm" % name).decode("latin-1")
        afms = {name: parse_afm(read(name)) for family in ADOBE.values() for name in family}
        afms["Symbol"] = parse_afm(read("Symbol"))
        readme = jar.read("org/apache/pdfbox/resources/afm/MustRead.html").decode("latin-1")

    tables = {family: [text_widths(afms[n], OWN[family]) for n in names] for family, names in ADOBE.items()}
    tables["Symbol"] = symbol_widths(afms["Symbol"])

    # The sample rows the writer must give (code: Times per style, Symbol, Arial per style).
    samples = {32: ([250] * 4, 250, [278] * 4), 48: ([500] * 4, 500, [556] * 4),
               65: ([722, 722, 611, 667], 722, [667, 722, 667, 722]),
               87: ([944, 1000, 833, 889], 768, [944] * 4), 105: ([278] * 4, 329, [222, 278, 222, 278]),
               127: ([778] * 4, 600, [750] * 4), 128: ([500] * 4, 600, [556] * 4),
               175: ([500] * 4, 603, [552] * 4), 181: ([576] * 4, 713, [576] * 4),
               255: ([500, 500, 444, 444], 600, [500, 556, 500, 556])}
    for code, (times, symbol, arial) in samples.items():
        assert [t[code - 32] for t in tables["TimesNewRoman"]] == times, code
        assert tables["Symbol"][code - 30] == symbol, code
        assert [t[code - 32] for t in tables["Arial"]] == arial, code

    if os.path.isdir(args.urw):
        for family, names in URW.items():
            for style, name in enumerate(names):
                afm = parse_afm(open(os.path.join(args.urw, name + ".afm"), encoding="latin-1").read())
                ours = tables[family] if family == "Symbol" else tables[family][style]
                theirs = symbol_widths(afm) if family == "Symbol" else text_widths(afm, OWN[family])
                first = 30 if family == "Symbol" else 32
                for i, (a, b) in enumerate(zip(ours, theirs)):
                    if a != b:
                        print("URW differs: %s code %d: Adobe %d, URW %d" % (name, first + i, a, b))
    else:
        print("no URW AFMs at %s: no cross-check" % args.urw)

    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, "font_widths.h"), "w") as out:
        out.write("#pragma once\n")
        out.write("// Generated by tools/pdf_font_widths/make_font_widths.py from the Adobe Core 14\n")
        out.write("// AFM files (see LICENSE beside this file); edit the tool, not this file.\n")
        out.write("// Advance widths in thousandths of an em: Arial and Times New Roman for the\n")
        out.write("// Windows-1252 codes 32..255 in the styles regular, bold, italic and bold\n")
        out.write("// italic; Symbol for the codes 30..255 in every style.\n")
        out.write("#include <array>\n#include <cstdint>\n\nnamespace font_widths {\n\n")
        out.write("using TextWidths = std::array<std::int16_t, 224>;\n")
        out.write("using SymbolWidths = std::array<std::int16_t, 226>;\n\n")
        for family in ("Arial", "TimesNewRoman"):
            out.write("inline constexpr std::array<TextWidths, 4> k%s = {{\n" % family)
            for style, widths in enumerate(tables[family]):
                out.write("    {{  // %s\n%s\n    }},\n" % (STYLES[style], cpp_array(widths, "        ")))
            out.write("}};\n\n")
        out.write("inline constexpr SymbolWidths kSymbol = {{\n%s\n}};\n\n" % cpp_array(tables["Symbol"], "    "))
        out.write("}  // namespace font_widths\n")

    notices = sorted({line for afm in afms.values() for line in afm[2]})
    paragraph = readme[readme.index("This file and"):readme.index("AFM files. ") + len("AFM files.")]
    with open(os.path.join(args.out, "LICENSE"), "w") as out:
        out.write("The widths in font_widths.h are taken from the Adobe Core 14 AFM files\n")
        out.write("(Helvetica, Helvetica-Bold, Helvetica-Oblique, Helvetica-BoldOblique,\n")
        out.write("Times-Roman, Times-Bold, Times-Italic, Times-BoldItalic, Symbol) as Debian's\n")
        out.write("libpdfbox2-java carries them, under this notice of their ReadMe:\n\n")
        out.write(paragraph + "\n\n")
        out.write("Their copyright lines:\n\n" + "\n".join(notices) + "\n\n")
        out.write("What was extracted and changed: only the advance widths (WX) were taken,\n")
        out.write("by the WinAnsiEncoding glyph name of each code 32..255 for Helvetica and\n")
        out.write("Times, by code for Symbol. Changed: in every style of both, code 175 is\n")
        out.write("552 (Helvetica) and 500 (Times), 177 and 247 are 549, 181 is 576, and the\n")
        out.write("codes without a WinAnsiEncoding glyph (127, 129, 141, 143, 144, 157) are\n")
        out.write("750 (Helvetica) and 778 (Times); in Symbol, codes 30, 31 and 160 and the\n")
        out.write("codes the AFM leaves undefined are 600. No AFM file is distributed here.\n")
    print("wrote", os.path.join(args.out, "font_widths.h"), "and LICENSE")


if __name__ == "__main__":
    sys.exit(main())
