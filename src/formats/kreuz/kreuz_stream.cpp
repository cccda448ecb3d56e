// The body of Kreuz versions 2.0 and 2.1: header fields, colours and the
// run-length cell stream.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "formats/kreuz/kreuz_body.h"
#include "formats/kreuz/kreuz_cells.h"

namespace {

// Tags that may stand where the colour count is expected.
constexpr std::int32_t kEightBytesFollow = 0xB1B0;
constexpr std::int32_t kBlockFollows = 0xBAC1;

// The stream addresses cells 1..999 in each direction at most.
constexpr int kLastStreamCell = 999;

// A cell whose quarters the stream set, kept until the pattern's final
// size is known (lines in the extra column or row can widen it).
struct StagedCell {
  std::uint16_t X = 0;
  std::uint16_t Y = 0;
  std::array<std::uint8_t, 4> Quarters{};
};

void ReadColours(PatternModel& pattern, ByteReader& in) {
  std::int32_t count = in.I32();
  if (count == kEightBytesFollow) {
    SkipKreuzBytes(in, 8);
    count = in.I32();
  }
  if (count == kBlockFollows) {
    SkipKreuzBytes(in, in.I32());
    count = in.I32();
  }
  if (count < 0 || count > PatternModel::kMaxColors) throw std::out_of_range("colour count outside 0..255");
  pattern.ColorCount = static_cast<std::int16_t>(count);
  for (int i = 1; i <= count; ++i) {
    pattern.Palette[static_cast<std::size_t>(i)].Rgb[0] = in.I32();
    SkipKreuzBytes(in, 4);
  }
}

// Decodes the stream into lines and staged cells; returns the largest
// column and row that a quarter or line was set in (0 when none).
std::pair<int, int> DecodeStream(PatternModel& pattern, PatternFile& file, int width, int height, bool wraps_runs,
                                 std::vector<StagedCell>& staged) {
  ByteReader& in = file.Reader();
  KreuzStreamPosition at;
  int used_column = 0;
  int used_row = 0;
  KreuzQuarterUsage usage;
  while (at.Y <= height) {
    const int count = in.I16();
    if (count < 0) {
      if (count == -32768) throw std::out_of_range("skip of -32768");
      at = AfterKreuzSkip(at, -count, width);
    } else {
      const std::uint16_t flags = in.U16();
      std::array<std::uint8_t, 4> parts{};
      std::array<std::uint8_t, 4> lines{};
      for (std::uint8_t& c : parts) c = in.U8();
      for (std::uint8_t& c : lines) c = in.U8();
      const KreuzCellParts cell = count > 0 ? DecodeKreuzRecord(flags, parts, lines) : KreuzCellParts{};
      if (!cell.SetsAnything()) {
        // Nothing to place: pass over the run at once.
        at = AfterKreuzRun(at, count, width, wraps_runs);
      } else {
        for (int k = 0; k < count; ++k) {
          const std::int64_t x = at.X + 1;
          const std::int64_t y = at.Y + 1;
          if (x > kLastStreamCell || y > kLastStreamCell) throw std::out_of_range("cell beyond 999");
          AddKreuzCellLines(pattern, cell, static_cast<int>(2 * at.X), static_cast<int>(2 * at.Y));
          usage.Mark(cell.Quarters);
          used_column = std::max(used_column, static_cast<int>(x));
          used_row = std::max(used_row, static_cast<int>(y));
          if (cell.SetsQuarters())
            staged.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), cell.Quarters});
          at = AfterKreuzCell(at, width, wraps_runs);
        }
      }
    }
    file.UpdateReadProgress();
  }
  usage.ApplyTo(pattern);
  return {used_column, used_row};
}

}  // namespace

bool ReadKreuzStream(PatternModel& pattern, PatternFile& file, bool wraps_runs, KreuzBody& body) {
  ByteReader& in = file.Reader();
  const int width = KreuzSide(in.I32());
  const int height = KreuzSide(in.I32());
  pattern.PatternWidth = static_cast<std::int16_t>(width);
  pattern.PatternHeight = static_cast<std::int16_t>(height);
  if (file.SizeOnly()) return false;

  const std::int32_t cell_size = in.I32();
  body.CrossStrandCode = in.I32();
  body.LineStrandCode = in.I32();
  SkipKreuzBytes(in, 5);
  ReadColours(pattern, in);
  SkipKreuzBytes(in, 4);
  SetKreuzFabricCount(pattern, cell_size);
  if (width < 1) return true;  // no cells: the size check refuses the file

  std::vector<StagedCell> staged;
  const auto [used_column, used_row] = DecodeStream(pattern, file, width, height, wraps_runs, staged);
  // A line in the extra column or row widens the pattern by it.
  pattern.PatternWidth = static_cast<std::int16_t>(std::max(width, used_column));
  pattern.PatternHeight = static_cast<std::int16_t>(std::max(height, used_row));
  // Every staged cell lies within the final size; a size no grid can hold
  // is refused by the size check.
  if (!pattern.Grid.Allocate(pattern.PatternWidth, pattern.PatternHeight)) return true;
  for (const StagedCell& cell : staged) {
    StitchCell& target = pattern.Grid.At(cell.X, cell.Y);
    target.TopLeft = cell.Quarters[0];
    target.TopRight = cell.Quarters[1];
    target.BottomLeft = cell.Quarters[2];
    target.BottomRight = cell.Quarters[3];
  }
  if (!in.AtEnd()) pattern.PatternNotes = in.Text(in.I32());
  return true;
}
