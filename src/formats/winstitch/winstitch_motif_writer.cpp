/*
 * Builds the whole motif in memory as one string of CR LF lines: identification, size, cells,
 * knots and beads, back stitches, then the palette. Each list is preceded by its count, as no
 * other line marks where it ends. The version changes the first line alone. WriteWinStitchFile
 * runs the encoder and puts the result on disk, so an exception thrown here ends up as an export
 * stage there.
 */
#include "formats/winstitch/winstitch_motif_writer.h"

#include <cstdlib>

#include "base/text_codec.h"
#include "base/text_fields.h"
#include "base/value_helpers.h"
#include "formats/winstitch/winstitch_cells.h"
#include "formats/winstitch/winstitch_format.h"
#include "formats/winstitch/winstitch_output.h"

namespace {

using namespace winstitch;

constexpr WinStitchPreviewBox kPreview{1500, 1500};
constexpr std::size_t kNameLength = 50;
constexpr std::size_t kBrandLength = 20;
// A reader takes at most 256 bytes as one line, its CR LF included.
constexpr std::size_t kMostLineBytes = 254;

// Texts go into one line each: a line break inside one would split it.
std::string OneLine(const std::string& utf8) { return ReplaceAll("\n", " ", ReplaceAll("\r", " ", utf8)); }

class MotifText {
 public:
  void Line(std::string_view bytes) {
    text_.append(bytes);
    text_.append("\r\n");
  }
  void Whole(std::int64_t value) { Line(MotifWholeNumber(value)); }
  void Coordinate(std::int16_t half_cells) { Line(MotifCoordinate(half_cells)); }
  // A text between double quotes, given in Windows-1252.
  void Quoted(const std::string& bytes) { Line("\"" + bytes + "\""); }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace

std::string MotifWholeNumber(std::int64_t value) {
  return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

// Division truncates towards zero, so the sign has to come from half_cells and not from the
// quotient: -1 gives the quotient 0, whose "0" is dropped, then ".5", then "-.5". 7 gives "3" and
// then "3.5".
std::string MotifCoordinate(std::int16_t half_cells) {
  std::string text = std::to_string(std::abs(half_cells / 2));
  if (half_cells % 2 != 0) text = (text == "0" ? "" : text) + ".5";
  return (half_cells < 0 ? "-" : "") + text;
}

std::string EncodeWinStitchMotif(const PatternModel& p, int version) {
  if (version != kMotifV1 && version != kMotifV2) throw FieldError("unknown motif version");
  const std::int16_t flags = UrsaClassifyFlags();
  MotifText out;
  out.Line(QuoteText(version == kMotifV1 ? kMotifV1Identification : kMotifV2Identification, false));
  out.Whole(p.PatternWidth);
  out.Whole(p.PatternHeight);
  // Widened before the multiplication, so that the product is formed in 64 bits.
  out.Whole(std::int64_t{p.PatternWidth} * p.PatternHeight);
  // Cells go column by column, counted from 0 in the file but from 1 in the grid: a 2 x 2 pattern
  // gives 0,0 then 0,1 then 1,0 then 1,1.
  for (int x = 1; x <= p.PatternWidth; ++x) {
    for (int y = 1; y <= p.PatternHeight; ++y) {
      const UrsaCellCode code = EncodeUrsaCellCode(p.Grid.Get(x, y), flags);
      out.Whole(x - 1);
      out.Whole(y - 1);
      out.Whole(code.A);
      out.Whole(code.B);
      out.Whole(code.Type);
    }
  }
  out.Whole(std::int64_t{p.KnotCount()} + p.BeadCount());
  // Knots come before beads under the one shared count; the address of the list decides the flag
  // that tells them apart.
  for (const auto* list : {&p.FrenchKnots, &p.Beads}) {
    for (const PointStitch& point : *list) {
      out.Coordinate(point.X);
      out.Coordinate(point.Y);
      out.Whole(point.ColorIndex);
      out.Line(list == &p.Beads ? kMotifTrue : kMotifFalse);
    }
  }
  out.Whole(p.BackStitchCount());
  for (const BackStitch& b : p.BackStitches) {
    out.Coordinate(b.X1);
    out.Coordinate(b.Y1);
    out.Coordinate(b.X2);
    out.Coordinate(b.Y2);
    out.Whole(b.ColorIndex);
  }
  out.Whole(p.ColorCount);
  for (int i = 1; i <= p.ColorCount; ++i) {
    const PaletteEntry& e = p.Palette.at(static_cast<std::size_t>(i));
    // Encoded before it is cut, so that the limit counts bytes of the file and cannot split a
    // UTF-8 character.
    out.Quoted(EncodeWindows1252(OneLine(e.FlossName[0])).substr(0, kNameLength));
    std::string brand = EncodeWindows1252(OneLine(e.BrandCode[0])).substr(0, kBrandLength) + " " +
                        EncodeWindows1252(OneLine(e.FlossNumber[0]));
    // The two quotes take their share of the line: 254 - 2 leaves 252 bytes for brand and number
    // together.
    brand.resize(std::min(brand.size(), kMostLineBytes - 2));
    out.Quoted(brand);
    out.Whole(e.Rgb[0]);
    out.Line(e.UsageFlags != 0 ? kMotifTrue : kMotifFalse);
  }
  return out.Take();
}

void WriteWinStitchMotif(const PatternModel& pattern, const std::string& path, int version) {
  WriteWinStitchFile(pattern, path, [&] { return EncodeWinStitchMotif(pattern, version); }, kPreview);
}
