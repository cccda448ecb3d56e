#include "formats/embroidery/thr_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "base/numbers.h"
#include "base/text_fields.h"
#include "formats/embroidery/stitch_normalisation.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "formats/embroidery/thread_brands.h"
#include "model/color.h"
#include "model/record_limits.h"

namespace {

constexpr std::int16_t kThrVariant = 17;
constexpr std::int64_t kCountOffset = 8;
constexpr std::int64_t kFirstVersionRecordsOffset = 26;
constexpr std::int64_t kAuthorOffset = 88;
constexpr std::int64_t kAuthorBytes = 50;
constexpr std::int64_t kRecordsOffset = 170;
constexpr std::int64_t kThrRecordBytes = 12;
constexpr std::int64_t kBeforeColourTable = 16;
constexpr int kMostColours = 16;

// Colours of the entries the file's table does not hold; entry 0, the
// fabric, stays white.
constexpr std::array<Color, kMostColours + 1> kDefaultColours{
    MakeColor(255, 255, 255), MakeColor(255, 255, 255), MakeColor(0, 0, 0),     MakeColor(0, 0, 128),
    MakeColor(0, 0, 255),     MakeColor(0, 128, 128),   MakeColor(0, 255, 255), MakeColor(128, 0, 128),
    MakeColor(255, 0, 255),   MakeColor(128, 0, 0),     MakeColor(255, 0, 0),   MakeColor(0, 128, 0),
    MakeColor(0, 255, 0),     MakeColor(128, 128, 0),   MakeColor(255, 255, 0), MakeColor(128, 128, 128),
    MakeColor(192, 192, 192)};

// A coordinate in 0.1 mm, rounded halves to even (FilePosition: a design
// far from the origin is read, the extents judge its size).
std::int32_t Coordinate(float value) {
  const float tenths = value / 0.6f;
  // Checked before rounding: a float may be far beyond 64 bits.
  FilePosition(tenths);
  return FilePosition(static_cast<double>(RoundHalfEven(tenths)));
}

void WidenThr(StitchExtents& e, std::int32_t x, std::int32_t y) {
  e.MinX = std::min(e.MinX, x);
  e.MaxX = std::max(e.MaxX, x);
  e.MinY = std::min(e.MinY, y);
  e.MaxY = std::max(e.MaxY, y);
}

// Every record is a point, the first a jump, also one that repeats the
// point before it. The records stop at the count or where the file ends.
int ReadRecords(ByteReader& in, int count, PatternModel& pattern, StitchExtents& extents, PatternFile& file) {
  pattern.EmbroideryStitches.Reserve(
      static_cast<int>(std::min<std::int64_t>({count, in.Remaining() / kThrRecordBytes, kMaxPatternRecords})));
  int highest = 0;
  for (int k = 1; k <= count && in.Remaining() >= kThrRecordBytes; ++k) {
    const std::int32_t x = Coordinate(in.F32());
    const std::int32_t y = Coordinate(in.F32());
    const int colour = static_cast<int>(in.U32() & 15) + 1;
    WidenThr(extents, x, y);
    const bool jump = k == 1;
    CheckStitchRoom(pattern);
    pattern.EmbroideryStitches.Add(
        {x, y, static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(jump ? 1 : 0)});
    if (jump) ++pattern.EmbroideryJumpCount;
    pattern.Palette[static_cast<std::size_t>(colour)].UsageFlags = kUsedByMachineStitches;
    highest = std::max(highest, colour);
    file.UpdateReadProgress();
  }
  return highest;
}

// Custom threads numbered "#e", coloured from the table after the records
// while it lasts, else from the default list.
void NameThreads(ByteReader& in, PatternModel& pattern) {
  in.Skip(std::min(kBeforeColourTable, in.Remaining()));
  for (int e = 0; e <= pattern.ColorCount; ++e) {
    PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(e)];
    SetCustomThreadBrand(entry);
    entry.FlossNumber[0] = "#" + std::to_string(e);
    SetThreadSymbol(entry, e);
    if (in.Remaining() >= 4) {
      const int red = in.U8();
      const int green = in.U8();
      const int blue = in.U8();
      in.Skip(1);
      entry.Rgb[0] = red + 256 * green + 65536 * blue;
    } else {
      entry.Rgb[0] = kDefaultColours[static_cast<std::size_t>(e)];
    }
  }
}

// The colours with stitches move to the front, in their order.
void PackUsedColours(PatternModel& pattern) {
  std::array<std::uint8_t, kMostColours + 1> renumbered{};
  int used = 0;
  for (int i = 1; i <= pattern.ColorCount; ++i) {
    const PaletteEntry& entry = pattern.Palette[static_cast<std::size_t>(i)];
    if (entry.UsageFlags == 0) continue;
    ++used;
    if (used != i) pattern.Palette[static_cast<std::size_t>(used)] = entry;
    renumbered[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(used);
  }
  pattern.ColorCount = static_cast<std::int16_t>(used);
  for (PointStitch& s : pattern.EmbroideryStitches) s.ColorIndex = renumbered[s.ColorIndex];
}

}  // namespace

bool ReadThrContent(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kThrVariant;
  pattern.IsEmbroideryPattern = true;
  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  const std::int32_t head = in.I32();
  const bool recognised = (head & 0xFFFFFF) == ('r' | ('h' << 8) | ('t' << 16));
  // The high byte over 2^24, toward zero as the signed value divides.
  const int version = head / (1 << 24);
  pattern.FileVersionReal = static_cast<float>(version * 0.1 + 1);
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumOfPoints);
  in.Seek(start + kCountOffset);
  const int count = in.U16();
  if (version == 0) {
    in.Seek(start + kFirstVersionRecordsOffset);
  } else {
    in.Seek(start + kAuthorOffset);
    pattern.PatternAuthor = TrimNuls(in.Text(kAuthorBytes), true);
    in.Seek(start + kRecordsOffset);
  }
  pattern.ColorCount = static_cast<std::int16_t>(ReadRecords(in, count, pattern, state.DesignExtents, file));
  NameThreads(in, pattern);
  PackUsedColours(pattern);
  NormalizeStitchDesign(pattern, state.DesignExtents, false);
  return IsPatternSizeValid(pattern);
}

bool ReadTHRFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadThrContent); }
