#include "formats/embroidery/stx_reader.h"

#include <cstdint>
#include <string>

#include "base/binary_fields.h"
#include "base/numbers.h"
#include "formats/embroidery/colour_companions.h"
#include "formats/embroidery/design_worksheet.h"
#include "formats/embroidery/move_reader_steps.h"
#include "formats/embroidery/stitch_normalisation.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/main_state.h"

namespace {

constexpr std::int16_t kStxVariant = 10;
constexpr std::uint8_t kStxControlCode = 0x80;
constexpr std::uint8_t kColorChangeCode = 0x01;
constexpr std::uint8_t kJumpCode = 0x02;
constexpr std::uint8_t kOtherJumpCode = 0x04;

struct StxHeader {
  std::int32_t StitchOffset = 0;
  std::int32_t ColorTableOffset = 0;  // 0: the file has no colour table
  std::int32_t MoveCount = 0;
};

// Moves until the count is used up; control codes do not count. The
// records end with the file too: files often announce a few more moves than
// they hold, and an incomplete last record is ignored. A count of 0 (files
// of version 1.00 store it with their moves following) or a negative one
// (64 bits here, so it never wraps) reads to the end.
void DecodeStxStitches(ByteReader& in, std::int64_t moves_left, PatternModel& pattern, StitchReadState& state,
                       PatternFile& file) {
  const std::string_view records = in.Rest();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
  const std::size_t complete = records.size() - records.size() % 2;
  ReserveStitches(pattern, complete / 2);
  StitchReadState pen = state;
  // The first stored point is a jump.
  bool jump = true;
  for (std::size_t at = 0; at < complete && moves_left != 0; at += 2) {
    const std::uint8_t first = bytes[at];
    const std::uint8_t second = bytes[at + 1];
    if (first == kStxControlCode) {
      if (second == kColorChangeCode) {
        BeginNextColor(pattern);
      } else if (second == kJumpCode || second == kOtherJumpCode) {
        jump = true;
      }
    } else {
      MoveStitchPosition(pen, static_cast<std::int8_t>(first), static_cast<std::int8_t>(second));
      // A move that stores nothing leaves a pending jump for the next point.
      if (StoreMovePoint(pattern, pen, pattern.ColorCount, jump)) jump = false;
      --moves_left;
    }
    file.UpdateReadProgress();
  }
  state = pen;
}

// One entry of the colour table: code and name ("NO NAME" for none), the
// colour, then fields the reader passes over.
void ReadStxColor(ByteReader& in, PaletteEntry& entry) {
  auto named = [](std::string text) { return text == "NO NAME" ? std::string() : text; };
  entry.FlossNumber[0] = named(ReadPrefixedString(kLength8, in));
  entry.FlossName[0] = named(ReadPrefixedString(kLength8, in));
  entry.Rgb[0] = static_cast<Color>(in.U32());
  SkipInFile(kLength8, in);
  in.Skip(12);
  const std::int16_t sub_records = in.I16();
  for (int i = 0; i < sub_records; ++i) {
    in.Skip(6);
    SkipInFile(kLength8, in);
    SkipInFile(kLength8, in);
    in.Skip(4);
  }
}

}  // namespace

bool ReadStxContent(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kStxVariant;
  pattern.IsEmbroideryPattern = true;

  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  const bool recognised = in.Bytes(3) == "STX";
  pattern.FileVersionReal = static_cast<float>(NumberAtStart(in.Bytes(4)));
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  StxHeader header;
  SeekOffset(in, start, 20);
  header.StitchOffset = in.I32();
  SeekOffset(in, start, 28);
  header.ColorTableOffset = in.I32();
  header.MoveCount = in.I32();

  SeekOffset(in, start, header.StitchOffset);
  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumStart);
  pattern.ColorCount = 1;
  DecodeStxStitches(in, header.MoveCount == 0 ? -1 : header.MoveCount, pattern, state, file);
  DropUnusedLastColor(pattern);

  const std::string& path = MainState().CurrentPatternPath;
  if (!ReadDesignWorksheet(pattern, path)) {
    if (header.ColorTableOffset != 0) {
      SeekOffset(in, start, static_cast<std::int64_t>(header.ColorTableOffset) + 2);
      for (int i = 1; i <= pattern.ColorCount; ++i) ReadStxColor(in, pattern.Palette.at(static_cast<std::size_t>(i)));
    } else {
      ReadColorCompanions(pattern, path);
    }
    for (int i = 1; i <= pattern.ColorCount; ++i) {
      const std::string number = pattern.Palette.at(static_cast<std::size_t>(i)).FlossNumber[0];
      SetCustomThread(pattern, i, text_key::kUnknownBrand);
      if (!number.empty()) pattern.Palette[static_cast<std::size_t>(i)].FlossNumber[0] = number;
    }
  }
  NormalizeStitchDesign(pattern, state.DesignExtents, false);
  return IsPatternSizeValid(pattern);
}

bool ReadSTXFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadStxContent); }
