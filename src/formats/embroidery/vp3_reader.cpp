#include "formats/embroidery/vp3_reader.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "base/ascii_case.h"
#include "base/binary_fields.h"
#include "base/text_fields.h"
#include "formats/embroidery/marked_points.h"
#include "formats/embroidery/stitch_normalisation.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "formats/embroidery/thread_brands.h"

namespace {

constexpr std::int16_t kVp3Variant = 11;
constexpr std::uint8_t kEscape = 0x80;
constexpr std::uint8_t kLongMove = 0x01;

void SkipBlock(ByteReader& in) { SkipInFile(kLength16, in, true); }
std::string ReadText(ByteReader& in) { return ReadPrefixedString(kLength16, in, true); }

// The skipped fields before the number of colour blocks.
void SkipHeader(ByteReader& in) {
  SkipBlock(in);
  in.Skip(7);
  SkipBlock(in);
  in.Skip(67);
  SkipBlock(in);
  in.Skip(18 + 6);
  SkipBlock(in);
}

// The thread of colour block `index`.
void ReadThread(ByteReader& in, int index, PatternModel& pattern) {
  PaletteEntry& entry = pattern.Palette.at(static_cast<std::size_t>(index));
  in.Skip(15);
  int parts = in.U8();
  if (parts == 0) parts = 1;
  in.Skip(1);
  const int red = in.U8();
  const int green = in.U8();
  const int blue = in.U8();
  entry.Rgb[0] = red + 256 * green + 65536 * blue;
  in.Skip(6 * parts - 1);
  entry.FlossNumber[0] = ReadText(in);
  entry.FlossName[0] = ReadText(in);
  const std::string code = BrandCodeFromThreadText(ReadText(in));
  // A code the brand list lacks stays, with the custom brand's numbers.
  if (!SetThreadBrand(entry, code)) entry.BrandCode[0] = code;
  SetThreadSymbol(entry, index);
}

// The stitch records of a colour block, `length` bytes by the block's own
// count; a record may reach past it. `jump` is the kind of the last record.
// False when the file ended first.
bool DecodeBlockStitches(ByteReader& in, std::int64_t length, int colour, bool& jump, PatternModel& pattern,
                         StitchReadState& state, PatternFile& file) {
  while (length > 0) {
    if (in.Remaining() < 2) return false;
    const std::uint8_t first = in.U8();
    const std::uint8_t second = in.U8();
    length -= 2;
    int dx = 0;
    int dy = 0;
    if (first == kEscape && second == kLongMove) {
      if (in.Remaining() < 6) return false;
      dx = in.I16BE();
      dy = in.I16BE();
      in.Skip(2);
      length -= 6;
      jump = true;
    } else if (first == kEscape && (second == 0x00 || second == 0x03)) {
      file.UpdateReadProgress();
      continue;
    } else if (first == kEscape) {
      // Not a code: a stitch of +128 and the second byte, of the kind of the
      // record before.
      dx = 128;
      dy = static_cast<std::int8_t>(second);
    } else {
      dx = static_cast<std::int8_t>(first);
      dy = static_cast<std::int8_t>(second);
      jump = false;
    }
    MoveStitchPosition(state, dx, dy);
    AppendMarkedPoint(pattern, state, colour, jump);
    file.UpdateReadProgress();
  }
  return true;
}

}  // namespace

std::string BrandCodeFromThreadText(const std::string& text) {
  const std::string upper = ToUpperAscii(text);
  const std::string_view t = upper;
  if (t.empty()) return "CUS";
  if (t.starts_with("BROTHER POLY")) return "BRP";
  if (t.starts_with("JANOME")) return "JAN";
  if (t.starts_with("MADEIRA METAL")) return "MMG";
  if (t.starts_with("MADEIRA RAYON")) return "MAR";
  if (t.size() >= 13 && t.starts_with("ROBISON") && t.substr(8, 5) == "ANTON") return "RAR";
  if (t.starts_with("SULKY RAYON")) return "SUL";
  return "CUS";
}

bool ReadVp3Content(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kVp3Variant;
  pattern.IsEmbroideryPattern = true;
  ByteReader& in = file.Reader();
  const bool recognised = TrimNuls(in.Bytes(6), true) == "%vsm%";
  pattern.FileVersionReal = 1;
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumStart);
  SkipHeader(in);
  const int blocks = in.I16BE();
  if (blocks < 0 || blocks > PatternModel::kMaxColors) throw std::out_of_range("colour block count out of range");
  pattern.ColorCount = static_cast<std::int16_t>(blocks);
  bool jump = false;
  for (int c = 1; c <= blocks; ++c) {
    ReadThread(in, c, pattern);
    in.Skip(8);
    SkipBlock(in);
    const std::int64_t length = static_cast<std::int64_t>(in.I32BE()) - 3;
    in.Skip(3);
    if (!DecodeBlockStitches(in, length, c, jump, pattern, state, file)) {
      // The file ends among this block's stitches: what was read stands.
      pattern.ColorCount = static_cast<std::int16_t>(c);
      break;
    }
    in.Skip(std::min<std::int64_t>(1, in.Remaining()));
  }
  NormalizeStitchDesign(pattern, state.DesignExtents, true);
  return IsPatternSizeValid(pattern);
}

bool ReadVP3File(PatternModel& pattern) { return ReadPatternFile(pattern, ReadVp3Content); }
