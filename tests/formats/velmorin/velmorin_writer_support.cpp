/*
 * Predicts, without calling the chart writer, the model that a written chart should read back as,
 * so tests can hold writer and reader against a second calculation. Palette entries are worked out
 * first, because they fill the map from source colour numbers to written ones that cells, back
 * stitches, knots and beads then pass through. Usage flags follow from the projected stitches,
 * cells before records. Nearest threads are searched in the shared floss table, so a table has to
 * be installed before a pattern with other brands is projected.
 */
#include "velmorin_writer_support.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "base/text_codec.h"
#include "base/text_fields.h"
#include "formats/notes_preamble.h"
#include "formats/velmorin/velmorin_chart_reader.h"
#include "formats/velmorin/velmorin_colour_records.h"
#include "formats/velmorin/velmorin_floss.h"
#include "kit/dmc_table_builder.h"
#include "model/color_arithmetic.h"
#include "model/floss_tables.h"
#include "velmorin_reader_support.h"
#include "velmorin_test_encoder.h"

namespace {

// Stitches per inch to the count code, and the count code back.
int CountCodeOf(int count) {
  // Counts missing from the table, such as 20 or 0, take code 8. The way back is coarser: 12 gives
  // code 5, which reads back as 13.
  static const std::map<int, int> codes{{1, 3},  {2, 3},  {3, 3},  {4, 3},  {5, 3},  {6, 3},  {7, 3},
                                        {8, 3},  {9, 4},  {10, 4}, {11, 9}, {12, 5}, {13, 5}, {14, 11},
                                        {15, 6}, {16, 6}, {17, 7}, {18, 7}, {19, 7}};
  const auto it = codes.find(count);
  return it == codes.end() ? 8 : it->second;
}
int CountOfCode(int k) {
  static const std::map<int, int> counts{{3, 8}, {4, 10}, {9, 11}, {5, 13}, {11, 14}, {6, 15}, {7, 18}, {8, 20}};
  // The codes CountCodeOf returns all have an entry here; another code makes at() throw.
  return counts.at(k);
}

std::int16_t CodeOfNumber(const std::string& n) {
  // The fixed names are tested before the E branch because some of them start with E: "Ecru" would
  // otherwise become 0 + 8192.
  if (n == "Erased" || n == "Unused") return -1;
  if (n == "Blanc") return 2;
  if (n == "B5200") return 3;
  if (n == "Ecru") return 4;
  // E3821 gives 3821 + 8192 = 12013, which keeps it apart from a plain 3821.
  if (!n.empty() && n[0] == 'E') return static_cast<std::int16_t>(std::atoi(n.c_str() + 1) + 8192);
  return static_cast<std::int16_t>(std::atoi(n.c_str()));
}

// The DMC thread nearest in Y, Cb, Cr, by a plain search of the table.
std::int16_t NearestCode(Color rgb) {
  const auto r = static_cast<std::int16_t>(RedOf(rgb));
  const auto g = static_cast<std::int16_t>(GreenOf(rgb));
  const auto b = static_cast<std::int16_t>(BlueOf(rgb));
  const int y = ColorChannel(kChannelY, r, g, b);
  const int cb = ColorChannel(kChannelCb, r, g, b);
  const int cr = ColorChannel(kChannelCr, r, g, b);
  const FlossTableState& t = FlossTables();
  // -1 means no thread has been measured yet. The strict comparison below keeps the first of
  // equally near threads, so table order decides ties. With the writer tests' table, (30, 80, 130)
  // finds 798; an empty table leaves the text empty and gives code 0.
  long best = -1;
  std::string number;
  for (int i = 1; i <= t.DmcSearchCount; ++i) {
    const DmcFlossRecord& rec = t.DmcFlossTable[static_cast<std::size_t>(i)];
    const long d = (y - rec.LumaY) * (y - rec.LumaY) + (cb - rec.ChromaCb) * (cb - rec.ChromaCb) +
                   (cr - rec.ChromaCr) * (cr - rec.ChromaCr);
    if (best < 0 || d < best) {
      best = d;
      number = rec.NumberText;
    }
  }
  return CodeOfNumber(number);
}

bool IsDmcBrand(const std::string& brand) { return brand == "DMC" || brand == "DCV" || brand == "DLE"; }

// Half cells of the grid line nearest to a point, halves to even.
std::int16_t CornerOf(std::int16_t half_cells) {
  const double line = half_cells * 0.5 + 1;
  double whole = std::floor(line);
  if (line - whole > 0.5 || (line - whole == 0.5 && std::fmod(whole, 2) != 0)) whole += 1;
  return static_cast<std::int16_t>((static_cast<int>(whole) - 1) * 2);
}

}  // namespace

void InstallWriterDmcTable() {
  // Keep this order in step with kWriterDmcNumbers; it also decides which of two equally near
  // threads NearestCode picks.
  DmcTableBuilder()
      .Add("310", "Black", MakeColor(0, 0, 0))
      .Add("Blanc", "White", MakeColor(252, 251, 248))
      .Add("B5200", "Snow White", MakeColor(255, 255, 255))
      .Add("Ecru", "Ecru", MakeColor(240, 234, 218))
      .Add("321", "Red", MakeColor(199, 43, 59))
      .Add("E3821", "Light Gold", MakeColor(200, 160, 60))
      .Add("4030", "Monet's Garden", MakeColor(90, 120, 200))
      .Add("798", "Dark Delft Blue", MakeColor(19, 71, 125))
      .Add("702", "Kelly Green", MakeColor(71, 167, 47))
      .Add("444", "Dark Lemon", MakeColor(255, 214, 0))
      .Install();
}

bool ReadVelmorinChartBytes(const std::string& bytes, PatternModel& pattern) {
  return ReadBytes(ReadVelmorinChartContent, bytes, pattern);
}

std::string WriterPreamble(const PatternModel& pattern) {
  return NotesPreambleProductLine() + "\r\n" + NotesPreambleSourceLine(pattern) + "\r\n";
}

PatternModel ProjectToVelmorinChart(const PatternModel& s) {
  PatternModel e;
  ResetPattern(e);
  e.FileVersionReal = 1.11f;
  e.FileVersionText = "1.11";
  e.LoadedFormatVariant = 1;
  // The count code is also the block size, and the horizontal count alone decides it. Count 11
  // gives code 9, so a chart of 12 by 7 cells grows to 18 by 9.
  const int k = CountCodeOf(s.FabricCountX);
  e.PatternWidth = static_cast<std::int16_t>((s.PatternWidth + k - 1) / k * k);
  e.PatternHeight = static_cast<std::int16_t>((s.PatternHeight + k - 1) / k * k);
  e.FabricCountX = e.FabricCountY = static_cast<std::int16_t>(CountOfCode(k));
  const VelmorinFabric& fabric = kVelmorinFabrics[VelmorinFabricByte(s.Palette[0].Rgb[0])];
  e.FabricColorName = fabric.Name;
  e.Palette[0].Rgb[0] = fabric.Rgb;

  // Texts: the header lines give the fields back trimmed; the notes keep the
  // preamble and the line after the header lines.
  const auto trimmed = [](const std::string& t) { return DecodeWindows1252(EncodeWindows1252(TrimBlanks(t))); };
  e.PatternTitle = trimmed(s.PatternTitle);
  e.PatternAuthor = trimmed(s.PatternAuthor);
  e.PatternCompany = trimmed(s.PatternCompany);
  e.PatternCopyright = trimmed(s.PatternCopyright);
  // The test for an empty name comes before trimming, so a name of blanks does not turn into
  // "Aida".
  e.FabricName = s.FabricName.empty() ? "Aida" : trimmed(s.FabricName);
  e.PatternKeywords = trimmed(s.PatternKeywords);
  e.PatternWebPage = trimmed(s.PatternWebPage);
  // Notes that already start with a line break supply the empty line after the preamble
  // themselves; others get one added.
  const bool starts_with_break = s.PatternNotes.rfind("\r\n", 0) == 0;
  e.PatternNotes = DecodeWindows1252(
      EncodeWindows1252(WriterPreamble(s) + (starts_with_break ? "" : "\r\n") + s.PatternNotes));

  // Colours: "Default", then each entry, merged into the first earlier one
  // of the same code.
  e.ColorCount = static_cast<std::int16_t>(s.ColorCount + 1);
  FillVelmorinChartEntry(e, 1, kVelmorinDefaultRecord, 2);
  std::vector<std::int16_t> codes(static_cast<std::size_t>(s.ColorCount + 1), 0);
  // Source colour number to written colour number. Slot 0 stays 0, so empty quarters remain empty
  // after the mapping.
  std::array<std::uint8_t, 256> number{};
  for (int i = 1; i <= s.ColorCount; ++i) {
    const PaletteEntry& entry = s.Palette[static_cast<std::size_t>(i)];
    std::int16_t code = IsDmcBrand(entry.BrandCode[0]) ? CodeOfNumber(entry.FlossNumber[0]) : NearestCode(entry.Rgb[0]);
    int mapped = i;
    // A repeated thread points to the first entry with its code and gets code -1 itself. It keeps
    // its place in the palette, so later entries do not shift. Entries that start out as -1 are
    // not merged with one another.
    for (int j = 1; j < i && code != -1; ++j) {
      if (codes[static_cast<std::size_t>(j)] == code) {
        mapped = j;
        code = -1;
        break;
      }
    }
    codes[static_cast<std::size_t>(i)] = code;
    // One more than the source number, since "Default" takes entry 1. If entry 4 repeats entry 1,
    // both map to written colour 2.
    number[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mapped + 1);
    // Strand counts are held to 1 to 6 and stored less one, full stitches in the upper four bits
    // of the high byte and back stitches in the lower four: 2 and 1 give (1 * 16 + 0) * 256 =
    // 4096.
    const int full = std::clamp<int>(entry.StrandsByKind[kStrandsFull], 1, 6);
    const int back = std::clamp<int>(entry.StrandsByKind[kStrandsBackStitch], 1, 6);
    const VelmorinColourRecord record{code, static_cast<std::uint16_t>(((full - 1) * 16 + (back - 1)) * 256),
                                      static_cast<std::uint8_t>(i <= 205 ? i : 0)};
    FillVelmorinChartEntry(e, i + 1, record, 2);
  }
  const auto use = [&](std::uint8_t written, std::uint8_t flag, bool assign) {
    // Written colour 0 means no colour and marks nothing. Cells assign the flag while records add
    // theirs, so cells have to be handled first or they would wipe the record flags.
    if (written == 0) return;
    std::uint8_t& flags = e.Palette[written].UsageFlags;
    flags = assign ? flag : static_cast<std::uint8_t>(flags | flag);
  };

  // Cells: the main stitch in written colour numbers.
  e.Grid.Allocate(e.PatternWidth, e.PatternHeight);
  // Bounded by the source's size and its grid; the cells added to fill up the last blocks stay
  // empty.
  for (int y = 1; y <= std::min<int>(s.PatternHeight, s.Grid.Height()); ++y) {
    for (int x = 1; x <= std::min<int>(s.PatternWidth, s.Grid.Width()); ++x) {
      StitchCell c = MainStitchOf(s.Grid.Get(x, y));
      for (std::uint8_t* q : {&c.TopLeft, &c.TopRight, &c.BottomLeft, &c.BottomRight}) *q = number[*q];
      e.Grid.At(x, y) = c;
      for (std::uint8_t q : {c.TopLeft, c.TopRight, c.BottomLeft, c.BottomRight}) use(q, kUsedByCells, true);
    }
  }

  // Records: back stitches between corners within 63 cells, then knots and
  // beads on corners; a record of length 0 reads back as a knot.
  int records = 0;
  for (const BackStitch& b : s.BackStitches) {
    // The limit of 15000 is shared by back stitches, knots and beads. Skipped back stitches do not
    // count towards it.
    if (records == 15000) break;
    // One odd coordinate sets the lowest bit of the combined value, which means an end off the
    // grid corners. 126 half cells are 63 cells.
    if (((b.X1 | b.X2 | b.Y1 | b.Y2) & 1) != 0 || std::abs(b.X2 - b.X1) > 126 || std::abs(b.Y2 - b.Y1) > 126) continue;
    ++records;
    const std::uint8_t c = number[b.ColorIndex];
    if (b.X1 == b.X2 && b.Y1 == b.Y2) {
      e.FrenchKnots.Add({b.X1, b.Y1, c, 0});
    } else {
      e.BackStitches.Add({b.X1, b.X2, b.Y1, b.Y2, c, 0});
    }
  }
  // Knots go before beads, after the knots made from back stitches of zero length; the order
  // matters when the lists are compared.
  for (const auto* list : {&s.FrenchKnots, &s.Beads}) {
    for (const PointStitch& p : *list) {
      if (records == 15000) break;
      ++records;
      e.FrenchKnots.Add({CornerOf(p.X), CornerOf(p.Y), number[p.ColorIndex], 0});
    }
  }
  // Flags come from the projected lists, so a back stitch turned into a knot marks its colour as
  // used by knots.
  for (const BackStitch& b : e.BackStitches) use(b.ColorIndex, kUsedByBackStitches, false);
  for (const PointStitch& p : e.FrenchKnots) use(p.ColorIndex, kUsedByKnots, false);
  return e;
}
