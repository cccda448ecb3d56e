#include "formats/embroidery/janome_reader.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "formats/embroidery/design_worksheet.h"
#include "formats/embroidery/machine_thread_charts.h"
#include "formats/embroidery/marked_points.h"
#include "formats/embroidery/stitch_normalisation.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "formats/embroidery/thread_brands.h"
#include "model/main_state.h"
#include "model/record_limits.h"

namespace {

constexpr std::int64_t kJefColourCountOffset = 24;
constexpr std::int64_t kJefThreadsOffset = 116;
constexpr std::int64_t kSewCountsOffset = 50;
constexpr std::int64_t kSewStitchesOffset = 7544;
// The SEW colour list has room for 24 threads before the counts begin.
constexpr int kSewMostColours = 24;
constexpr std::uint8_t kJanomeControlCode = 0x80;
constexpr std::uint8_t kColourChange = 0x01;
constexpr std::uint8_t kJumpNext = 0x02;

struct StitchData {
  std::int64_t Start = 0;         // 1-based position of the first record
  std::int64_t RecordCount = 0;   // two-byte records the header announces
};

int CheckedColourCount(std::int64_t count, int most) {
  if (count < 0 || count > most) throw std::out_of_range("colour count out of range");
  return static_cast<int>(count);
}

StitchData ReadJefHeader(ByteReader& in, std::int64_t start, PatternModel& pattern) {
  StitchData data;
  data.Start = start + in.I32();
  in.Seek(start + kJefColourCountOffset);
  const int colours = CheckedColourCount(in.I32(), PatternModel::kMaxColors);
  data.RecordCount = in.I32();
  in.Seek(start + kJefThreadsOffset);
  for (int i = 1; i <= colours; ++i) pattern.Palette[static_cast<std::size_t>(i)].FlossNumber[0] = std::to_string(in.I32());
  pattern.ColorCount = static_cast<std::int16_t>(colours);
  return data;
}

StitchData ReadSewHeader(ByteReader& in, std::int64_t start, PatternModel& pattern) {
  // More colours would overrun the colour list into the counts.
  const int colours = CheckedColourCount(in.I16(), kSewMostColours);
  for (int i = 1; i <= colours; ++i) pattern.Palette[static_cast<std::size_t>(i)].FlossNumber[0] = std::to_string(in.I16());
  in.Seek(start + kSewCountsOffset);
  StitchData data;
  for (int i = 1; i <= colours; ++i) data.RecordCount += in.I16();
  data.Start = start + kSewStitchesOffset;
  pattern.ColorCount = static_cast<std::int16_t>(colours);
  return data;
}

// Two-byte records, moves of signed bytes or control codes after 0x80,
// until the count is used up or the file ends (an odd last byte is
// ignored). The first point stored is a jump.
void DecodeJanomeRecords(std::string_view records, std::int64_t count, PatternModel& pattern, StitchReadState& state,
                         PatternFile& file) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(records.data());
  const std::size_t complete = records.size() - records.size() % 2;
  pattern.EmbroideryStitches.Reserve(
      static_cast<int>(std::min<std::int64_t>({count, static_cast<std::int64_t>(complete / 2), kMaxPatternRecords})));
  int color = 1;
  bool jump = true;
  for (std::size_t at = 0; count > 0 && at < complete; at += 2, --count) {
    const std::uint8_t b1 = bytes[at];
    const std::uint8_t b2 = bytes[at + 1];
    if (b1 == kJanomeControlCode) {
      // Any other code, the end code among them, does nothing.
      if (b2 == kColourChange) ++color;
      else if (b2 == kJumpNext) jump = true;
    } else {
      MoveStitchPosition(state, static_cast<std::int8_t>(b1), static_cast<std::int8_t>(b2));
      AppendMarkedPoint(pattern, state, color, jump);
      // A move onto the last point uses the jump up as well.
      jump = false;
    }
    file.UpdateReadProgress();
  }
}

// More colour changes than colours leave stitches on entries past the
// count, which nothing after the reader would show: the count covers them.
void CoverColoursUsed(PatternModel& pattern) {
  int highest = pattern.ColorCount;
  for (const PointStitch& s : pattern.EmbroideryStitches) highest = std::max<int>(highest, s.ColorIndex);
  pattern.ColorCount = static_cast<std::int16_t>(highest);
}

// Each colour's FlossNumber holds its Janome thread number until here.
void NameJanomeThreads(PatternModel& pattern) {
  FillJanomeChart();
  for (int i = 1; i <= pattern.ColorCount; ++i) {
    PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(i)];
    const std::int64_t number = RoundHalfEven(NumberAtStart(entry.FlossNumber[0]));
    if (number < 0 || number > 255) throw std::out_of_range("Janome thread number beyond the chart");
    const MachineThreadEntry& thread = MachineThreadChart()[static_cast<std::size_t>(number)];
    entry.FlossNumber[0] = std::to_string(thread.Code);
    entry.FlossName[0] = thread.Name;
    entry.Rgb[0] = thread.Rgb;
    SetThreadBrand(entry, "JAN");
    SetThreadSymbol(entry, i);
  }
}

}  // namespace

bool ReadJanomeStitches(PatternModel& pattern, PatternFile& file, JanomeVariant variant) {
  pattern.LoadedFormatVariant = static_cast<std::int16_t>(static_cast<int>(variant) + 6);
  pattern.IsEmbroideryPattern = true;
  pattern.FileVersionReal = 1;
  // The files carry no signature to check.
  if (file.ScanOnly() || file.SizeOnly()) return true;

  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumStart);
  const StitchData data =
      variant == JanomeVariant::kSew ? ReadSewHeader(in, start, pattern) : ReadJefHeader(in, start, pattern);
  in.Seek(data.Start);
  DecodeJanomeRecords(in.Rest(), data.RecordCount, pattern, state, file);
  CoverColoursUsed(pattern);

  if (!ReadDesignWorksheet(pattern, MainState().CurrentPatternPath)) NameJanomeThreads(pattern);
  NormalizeStitchDesign(pattern, state.DesignExtents, false);
  return IsPatternSizeValid(pattern);
}

bool ReadJefContent(PatternModel& pattern, PatternFile& file) {
  return ReadJanomeStitches(pattern, file, JanomeVariant::kJef);
}
bool ReadSewContent(PatternModel& pattern, PatternFile& file) {
  return ReadJanomeStitches(pattern, file, JanomeVariant::kSew);
}
bool ReadJefPlusContent(PatternModel& pattern, PatternFile& file) {
  return ReadJanomeStitches(pattern, file, JanomeVariant::kJefPlus);
}

bool ReadJEFFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadJefContent); }
bool ReadSEWFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadSewContent); }
bool ReadJEFPlusFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadJefPlusContent); }
