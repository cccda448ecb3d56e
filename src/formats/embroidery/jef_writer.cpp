/*
 * Builds a JEF file in one string: a header with thread numbers matched to the Janome chart, the
 * two-byte moves and escapes of the walk, then an end mark. While records are appended, a local
 * pen follows the moves and a counter adds up two-byte units; both results then overwrite
 * placeholders in the header, whose byte layout must therefore stay exact.
 */
#include "formats/embroidery/jef_writer.h"

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "base/byte_writer.h"
#include "formats/embroidery/machine_thread_charts.h"
#include "formats/embroidery/relative_move_walk.h"
#include "formats/embroidery/sewn_threads.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/nearest_color.h"

namespace {

constexpr int kChartThreads = 78;
constexpr std::int32_t kFormatMark = 10;  // offset 4
constexpr std::size_t kUnitCountOffset = 28;
constexpr std::size_t kExtentsOffset = 36;
constexpr int kUnusedFields = 16;  // offsets 52..115
constexpr std::int32_t kThreadType = 13;
constexpr std::int32_t kExtentsStart = 1 << 24;
constexpr std::string_view kJefThreadChange("\x80\x01\x00\x00", 4);
constexpr std::string_view kJefJumpEscape("\x80\x02", 2);
constexpr std::string_view kJefEnd("\x80\x10", 2);

// Overwrites four existing bytes, lowest first, and never grows the string: 132 becomes 84 00 00
// 00 in hex.
void PutI32At(std::string& out, std::size_t offset, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (std::size_t b = 0; b < 4; ++b) out[offset + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
}

// Chart positions 1..78 of the threads, nearest in YCbCr.
std::vector<std::int32_t> ChartPositions(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks) {
  FillJanomeChart();
  std::array<Color, kChartThreads> chart{};
  // Entry 0 is left out, so chart[0] holds thread 1; the reader looks the stored number up in this
  // same chart.
  for (std::size_t j = 1; j <= chart.size(); ++j) chart[j - 1] = MachineThreadChart()[j].Rgb;
  std::vector<std::int32_t> positions;
  for (int k = 1; k <= blocks.Count(); ++k) {
    const std::int16_t index = blocks[k];
    if (index < 1 || index > PatternModel::kMaxColors) throw std::out_of_range("thread block outside the palette");
    positions.push_back(NearestColorPosition(pattern.Palette[static_cast<std::size_t>(index)].Rgb[0], chart));
  }
  return positions;
}

}  // namespace

std::string EncodeJef(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks) {
  RelativeMoveWalk walk(pattern, kJefMaxStep);
  const std::vector<std::int32_t> positions = ChartPositions(pattern, SewnThreads(pattern, blocks));
  const auto threads = static_cast<std::int32_t>(positions.size());

  std::string out;
  out.reserve(116 + positions.size() * 8 + static_cast<std::size_t>(pattern.EmbroideryStitchCount()) * 2 + 64);
  // The data offset, the unit count and the extents are set at the end.
  ByteWriter head(out);
  // These fields fill 36 bytes, which puts the thread count at offset 24 and the unit count at 28,
  // where the JEF reader expects them.
  head.I32(0).I32(kFormatMark).Bytes(std::string(16, '\0')).I32(threads).I32(0).I32(-1);
  head.Bytes(std::string(16, '\0'));
  for (int i = 0; i < kUnusedFields; ++i) head.I32(-1);
  for (const std::int32_t position : positions) head.I32(position);
  for (std::int32_t k = 0; k < threads; ++k) head.I32(kThreadType);
  // With 2 threads this is 116 + 2 * 8 = 132.
  const auto data_offset = static_cast<std::int32_t>(out.size());

  // Pen and extents of this file alone, in 0.1 mm from the first record.
  StitchReadState pen;
  pen.Start(kExtentsStart, 0);
  std::int64_t units = 0;
  while (walk.Next()) {
    // Changes must precede the jump escape: the JEF reader takes their two zero bytes as a move,
    // which would use up a pending jump.
    for (int c = 0; c < walk.ThreadChanges(); ++c) out += kJefThreadChange;
    // A change is four bytes, hence two units. One change and a jump of two steps add 2 + 2 * 2 =
    // 6.
    units += 2 * static_cast<std::int64_t>(walk.ThreadChanges());
    MoveStitchPosition(pen, walk.Dx(), walk.Dy());
    for (const MoveStep& step : walk.Steps()) {
      // Repeated for every step, because the reader drops the jump flag after each move.
      if (walk.Jump()) {
        out += kJefJumpEscape;
        ++units;
      }
      out.push_back(static_cast<char>(step.dx));
      out.push_back(static_cast<char>(step.dy));
      ++units;
    }
  }
  out += kJefEnd;
  ++units;

  PutI32At(out, 0, data_offset);
  PutI32At(out, kUnitCountOffset, static_cast<std::int32_t>(units));
  const StitchExtents& e = pen.DesignExtents;
  // The header holds distances without sign, so a MinX of -120 is stored as 120.
  PutI32At(out, kExtentsOffset, std::abs(e.MinX));
  PutI32At(out, kExtentsOffset + 4, std::abs(e.MinY));
  PutI32At(out, kExtentsOffset + 8, std::abs(e.MaxX));
  PutI32At(out, kExtentsOffset + 12, std::abs(e.MaxY));
  return out;
}

std::int16_t WriteJEFFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy) {
  // No companions are made, whatever the policy; the header carries the thread numbers.
  return WriteWithCompanions(
      path, [&] { return EncodeJef(pattern, blocks); }, [] { return std::vector<CompanionFile>{}; });
}
