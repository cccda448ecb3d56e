/*
 * Translates a thread's brand byte into brand name, code, line and StitchCraft numbers, and writes
 * them into a palette entry. The 256-entry table is put together at compile time by laying two
 * sparse lists, names by range and lines by single byte, over a default, so each byte value has an
 * answer. MapPatternMakerBrand looks up one thread of an entry and then normalises its floss
 * number and the entry's symbol code. The brand id and floss number must therefore be in the entry
 * before the call.
 */
#include "formats/patternmaker/pattern_maker_brands.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "base/value_helpers.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

// Both ends are included, so a single byte has First equal to Last. The ranges do not overlap; if
// two did, the later one would win, as the table is filled in list order.
struct NameRange {
  std::uint8_t First;
  std::uint8_t Last;
  std::string_view Name;
};

// Brand names by ranges of bytes; the bytes listed nowhere are "Unknown".
constexpr NameRange kNames[] = {
    {0, 0, "DMC"},
    {1, 1, "Anchor"},
    {2, 2, "Madeira"},
    {3, 3, "J&P Coats"},
    {4, 4, "Caron Collection"},
    {6, 6, "Robison-Anton"},
    {7, 7, "Sulky"},
    {8, 8, "Brother"},
    {10, 10, "Janome"},
    {12, 12, "DMC"},
    {13, 15, "Mettler"},
    {16, 17, "Madeira"},
    {18, 21, "Kreinik"},
    {22, 22, "Eterna"},
    {23, 23, "Weeks Dye Works"},
    {24, 24, "The Gentle Art"},
    {25, 30, "Caron Collection"},
    {31, 31, "Au ver \xC3\xA0 soie"},
    {32, 42, "Needle Necessities"},
    {43, 43, "The Gentle Art"},
    {44, 44, "Ginnie Thompson"},
    {45, 58, "Kreinik"},
    {59, 60, "Eterna"},
    {61, 61, "Robison-Anton"},
    {62, 62, "Isacord"},
    {63, 63, "DMC"},
    {64, 65, "Caron Collection"},
    {66, 69, "ARC"},
    {70, 70, "Danish Flower"},
    {71, 73, "Marathon"},
    {74, 75, "FUFU"},
    {76, 78, "Kingstar"},
    {79, 79, "Olde Willow"},
    {80, 80, "Brother"},
    {81, 81, "Rainbow Gallery"},
    {82, 82, "PixelHobby"},
    {83, 83, "Needlepoint"},
    {85, 85, "Coats Puppets"},
    {86, 86, "DMC"},
    {87, 87, "Thread Gatherer"},
    {88, 88, "Crescent Colours"},
    {89, 89, "Anchor"},
    {200, 206, "Mill Hill"},
};

// Product and Brand end up in CraftProductId and CraftBrandId. Rows are placed by Byte and not by
// position, so their order does not matter as long as no byte is listed twice. Codes are not
// unique: "MAD" stands for bytes 2, 16 and 17, so a code cannot be turned back into a byte.
struct LineRow {
  std::uint8_t Byte;
  std::string_view Code;
  std::uint8_t Product;
  std::uint8_t Brand;
  std::string_view Line;
};

// Code, StitchCraft numbers and line of each listed byte; the others are
// custom threads of an unknown line.
constexpr LineRow kLines[] = {
    {0, "DMC", 1, 1, "DMC Stranded Cotton"},
    {1, "ANC", 1, 2, "Anchor"},
    {2, "MAD", 1, 6, "Madeira Classic"},
    {3, "JPC", 1, 3, "J&P Coats"},
    {4, "CAR", 254, 35, "Caron Collection"},
    {6, "ROB", 10, 254, "Robison-Anton Rayon"},
    {7, "SUL", 10, 254, "Sulky Rayon"},
    {8, "BRO", 254, 254, "Brother, Satin"},
    {10, "JAN", 254, 254, "Janome"},
    {12, "DMC", 254, 1, "DMC Machine Embroidery"},
    {13, "MET", 254, 254, "Mettler Silky Sheen"},
    {14, "MET", 254, 254, "Mettler Poly Sheen"},
    {15, "MET", 254, 254, "Mettler Embroidery"},
    {16, "MAD", 254, 6, "Madeira Poly Neon"},
    {17, "MAD", 10, 6, "Madeira Rayon"},
    {18, "KBF", 180, 27, "Kreinik Blending Filament"},
    {19, "KBR", 187, 27, "Kreinik Braid, Very Fine (#4)"},
    {20, "KRC", 186, 27, "Kreinik Cord"},
    {21, "KRC", 185, 27, "Kreinik Cable"},
    {22, "ETE", 168, 41, "Eterna Silk MiniTwist"},
    {23, "WDW", 4, 254, "Weeks Dye Works"},
    {24, "TGA", 254, 254, "The Gentle Art, Sampler Threads"},
    {25, "CAR", 254, 35, "Caron Collection, Wildflowers, HD"},
    {26, "CAR", 254, 35, "Caron Collection, Wildflowers, Solid"},
    {27, "CAR", 254, 35, "Caron Collection, Impressions, HD"},
    {28, "CAR", 254, 35, "Caron Collection, Impressions, Solid"},
    {29, "CAR", 254, 35, "Caron Collection, Watercolours"},
    {30, "CAR", 254, 35, "Caron Collection, Waterlilies"},
    {31, "AVS", 26, 29, "Au Ver A Soie, Soie d'Alger"},
    {32, "NEE", 254, 254, "Needle Necessities, Empress Silk"},
    {33, "NEE", 254, 254, "Needle Necessities, Empress Silk, OD"},
    {34, "NEE", 254, 254, "Needle Necessities, Floss, OD"},
    {35, "NEE", 254, 254, "Needle Necessities, French Wool, OD"},
    {36, "NEE", 254, 254, "Needle Necessities, Madras"},
    {37, "NEE", 254, 254, "Needle Necessities, Opalescence"},
    {38, "NEE", 254, 254, "Needle Necessities, Pearl 5, OD"},
    {39, "NEE", 254, 254, "Needle Necessities, Pearl 8, OD"},
    {40, "NEE", 254, 254, "Needle Necessities, Spring II, Solid"},
    {41, "NEE", 254, 254, "Needle Necessities, Spring II, SD"},
    {42, "NEE", 254, 254, "Needle Necessities, Velour 18, SD"},
    {43, "TGA", 254, 254, "The Gentle Art, Simply Shaker"},
    {44, "GIN", 1, 7, "Ginnie Thompson Flower Thread"},
    {45, "KBR", 188, 27, "Kreinik Braid, Fine (#8)"},
    {46, "KBR", 189, 27, "Kreinik Braid, Tapestry (#12)"},
    {47, "KBR", 190, 27, "Kreinik Braid, Fine (#16)"},
    {48, "KBR", 191, 27, "Kreinik Braid, Fine (#32)"},
    {49, "KRR", 192, 27, "Kreinik Ribbon, 1/8\""},
    {50, "KRR", 193, 27, "Kreinik Ribbon, 1/16\""},
    {51, "KRJ", 182, 27, "Kreinik Japan, #1"},
    {52, "KRJ", 183, 27, "Kreinik Japan, #5"},
    {53, "KRJ", 184, 27, "Kreinik Japan, #7"},
    {54, "KRM", 181, 27, "Kreinik Ombres"},
    {55, "KRS", 24, 27, "Kreinik Silk Mori"},
    {56, "KRS", 254, 27, "Kreinik Silk Mori, Milkpaint"},
    {57, "KRS", 25, 27, "Kreinik Silk Serica"},
    {58, "KRS", 15, 27, "Kreinik Silk Bella"},
    {59, "ETE", 254, 41, "Eterna Silk Silk Twist"},
    {60, "ETE", 169, 41, "Eterna Silk Stranded"},
    {61, "ROB", 254, 254, "Robison-Anton Polyester"},
    {62, "ISA", 254, 254, "Isacord"},
    {63, "DMR", 10, 1, "DMC Rayon"},
    {64, "CAR", 254, 35, "Caron Collection, Antica"},
    {65, "CAR", 254, 35, "Caron Collection, Rachel"},
    {66, "ARC", 254, 254, "ARC Polyester"},
    {67, "ARC", 10, 254, "ARC Rayon"},
    {68, "ARC", 13, 254, "ARC Mon-Rex Metallic"},
    {69, "ARC", 254, 254, "ARC Aurora Iridescent"},
    {70, "DAN", 3, 10, "Danish Flower Thread"},
    {71, "MAR", 13, 254, "Marathon Metallic"},
    {72, "MAR", 254, 254, "Marathon Polyester"},
    {73, "MAR", 10, 254, "Marathon Rayon"},
    {74, "FUF", 10, 254, "FUFU Rayon"},
    {75, "FUF", 254, 254, "FUFU Polyester"},
    {76, "KIN", 254, 254, "Kingstar Polyester (5K)"},
    {77, "KIN", 254, 254, "Kingstar Polyester (1K)"},
    {78, "KIN", 13, 254, "Kingstar Metallic"},
    {79, "OLW", 254, 254, "Olde Willow Stitchery"},
    {80, "BRO", 254, 254, "Brother, Country"},
    {81, "RGA", 254, 36, "Rainbow Gallery, Splendor"},
    {82, "PIX", 254, 254, "PixelHobby"},
    {83, "NEP", 254, 254, "Needlepoint, Inc."},
    {85, "COP", 254, 254, "Coats Puppets"},
    {86, "DMC", 2, 1, "DMC Tapestry Wool"},
    {87, "THG", 254, 254, "Thread Gatherer Silk'n Colors"},
    {88, "COP", 254, 254, "Crescent Colours"},
    {89, "ANC", 11, 2, "Anchor Marlitt"},
    {200, "MHG", 201, 23, "Mill Hill Beads (Glass)"},
    {201, "MHA", 202, 23, "Mill Hill Beads (Antique)"},
    {202, "MHE", 203, 23, "Mill Hill Beads (Petite)"},
    {203, "MHF", 204, 23, "Mill Hill Beads (Frosted)"},
    {204, "MHC", 213, 23, "Mill Hill Beads (Crayon)"},
    {205, "MHP", 212, 23, "Mill Hill Beads (Pebble)"},
    {206, "MHM", 254, 23, "Mill Hill Beads (Magnifica)"},
    {229, "CUS", 254, 254, "Custom Bead"},
    {251, "CUS", 251, 251, "Generic Colour"},
    {253, "CUS", 254, 254, "Custom Thread"},
};

// The lambda is called on the spot in a constant expression, so the table is ready before any code
// runs, and an index outside it would stop the build. The views point at string literals, which
// live as long as the program.
constexpr std::array<PatternMakerBrand, 256> kBrands = [] {
  std::array<PatternMakerBrand, 256> brands{};
  // The defaults go in first because the two loops below touch only listed bytes: byte 5, for
  // example, stays as set here. The empty Line is the mark by which MapPatternMakerBrand
  // recognises an unknown line.
  for (PatternMakerBrand& b : brands) b = {"Unknown", "CUS", 254, 254, ""};
  // The counter is an int, so that a range ending at 255 would still finish, where an 8-bit
  // counter would wrap to 0. The row {13, 15, "Mettler"} names bytes 13, 14 and 15.
  for (const NameRange& r : kNames)
    for (int byte = r.First; byte <= r.Last; ++byte) brands[static_cast<std::size_t>(byte)].Name = r.Name;
  // Leaves Name alone, so a byte with a line but no name range keeps the default name: 253 reads
  // "Unknown" with the line "Custom Thread".
  for (const LineRow& row : kLines) {
    PatternMakerBrand& b = brands[row.Byte];
    b.Code = row.Code;
    b.CraftProductId = row.Product;
    b.CraftBrandId = row.Brand;
    b.Line = row.Line;
  }
  return brands;
}();

}  // namespace

// Indexed directly by the brand byte. The reference stays valid for the whole run, as the table is
// a constant.
const std::array<PatternMakerBrand, 256>& PatternMakerBrands() { return kBrands; }

// Thread 1 is the entry's own thread and 2 its blend; each has its own slot in the name, code,
// line and floss fields. Any other number throws before the entry is changed, and inside a content
// reader that makes the whole read false.
void MapPatternMakerBrand(PaletteEntry& entry, int thread) {
  if (thread != 1 && thread != 2) throw std::out_of_range("thread 1 or 2");
  const std::size_t t = static_cast<std::size_t>(thread - 1);
  // The blend's id is asked for only when thread is 2. The subscript does no range check, so the
  // id has to lie within 0 to 255.
  const PatternMakerBrand& brand = kBrands[thread == 1 ? entry.MakerBrandId : entry.BlendMakerBrandId()];
  entry.BrandName[t] = brand.Name;
  entry.BrandCode[t] = brand.Code;
  // The text for an unknown line depends on the language in use, so it is fetched at each call and
  // cannot be part of the compile-time table.
  entry.LineDescription[t] = brand.Line.empty() ? GetText(text_key::kUnknownBrand) : std::string(brand.Line);
  // The entry has one pair of these numbers for both threads, so the last call decides them: after
  // thread 1 and then 2, they are the blend's.
  entry.CraftProductId = brand.CraftProductId;
  entry.CraftBrandId = brand.CraftBrandId;

  std::string& number = entry.FlossNumber[t];
  // Comes before the comparisons below, which are case-sensitive and expect "White" in this
  // spelling.
  number = ToTitleCase(number);
  // The code is tested and not the name: bytes 0, 12 and 86 carry "DMC", while DMC Rayon, byte 63,
  // has the name "DMC" but the code "DMR" and keeps its numbers.
  if (brand.Code == "DMC") {
    // The whole text must match, so "10" is left alone. All three spellings become "Blanc" and
    // also replace the floss name, whereas "98" below changes only the number.
    if (number == "White" || number == "0" || number == "1") {
      number = "Blanc";
      entry.FlossName[t] = "White";
    } else if (number == "98") {
      number = "Ecru";
    }
  }
  // Applies to all brands and on either thread's call: -1 and 256 become 0, while 255 is kept.
  if (entry.SymbolCode < 0 || entry.SymbolCode > 255) entry.SymbolCode = 0;
}
