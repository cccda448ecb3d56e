/*
 * Holds what stitch file readers share: a pen moved by relative steps, the extents it has covered,
 * and the points stored from it. A reader moves the pen first and then appends, because
 * AppendDecodedPoint stores the position it finds in the state. Once the records are read, the
 * colours can be tidied, and CompleteStitchDesign adds thread details and normalises the design by
 * the extents gathered on the way.
 */
#include "machine/stitch_reader_helpers.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "machine/colour_companions.h"
#include "machine/design_worksheet.h"
#include "machine/stitch_normalisation.h"
#include "services/language_texts.h"
#include "services/text_keys.h"

namespace {

// Signed overflow is undefined in C++, so a damaged file's sums are checked and not left to wrap.
std::int32_t CheckedSum(std::int32_t a, std::int32_t b) {
  std::int32_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) throw std::overflow_error("pen position out of range");
  return sum;
}

}  // namespace

// The extents only widen from these values: 0 and 0 keep the origin inside them, while a minimum
// above the maximum lets the first position set both.
void StitchReadState::Start(std::int32_t minimum, std::int32_t maximum) {
  PenPosition = {};
  DesignExtents = {minimum, maximum, minimum, maximum};
}

StitchReadState& StitchRead() {
  static StitchReadState state;
  return state;
}

// Widens the extents for every position reached, even one at which no point is stored afterwards.
void MoveStitchPosition(StitchReadState& state, std::int32_t dx, std::int32_t dy) {
  StitchPosition& pen = state.PenPosition;
  pen.x = CheckedSum(pen.x, dx);
  pen.y = CheckedSum(pen.y, dy);
  StitchExtents& e = state.DesignExtents;
  e.MinX = std::min(e.MinX, pen.x);
  e.MaxX = std::max(e.MaxX, pen.x);
  e.MinY = std::min(e.MinY, pen.y);
  e.MaxY = std::max(e.MaxY, pen.y);
}

void AppendDecodedPoint(PatternModel& pattern, const StitchReadState& state, int color, bool jump) {
  const StitchPosition& pen = state.PenPosition;
  const PointStitch& last = pattern.EmbroideryStitches[pattern.EmbroideryStitchCount()];
  // A repeated position is dropped whatever its colour or kind, so it neither counts as a jump nor
  // marks its colour as used.
  if (last.X == pen.x && last.Y == pen.y) return;
  constexpr std::int32_t kLow = std::numeric_limits<std::int16_t>::min();
  constexpr std::int32_t kHigh = std::numeric_limits<std::int16_t>::max();
  // The pen has 32 bits but a stored point has 16. The pen may stray past -32768..32767 as long as
  // no point is stored there; the casts below rely on this check.
  if (pen.x < kLow || pen.x > kHigh || pen.y < kLow || pen.y > kHigh)
    throw std::out_of_range("stitch position beyond 16 bits");
  if (color < 0 || color > PatternModel::kMaxColors) throw std::out_of_range("more than 255 colours");

  PointStitch stitch;
  stitch.X = static_cast<std::int16_t>(pen.x);
  stitch.Y = static_cast<std::int16_t>(pen.y);
  stitch.ColorIndex = static_cast<std::uint8_t>(color);
  stitch.Style = jump ? 1 : 0;
  pattern.EmbroideryStitches.Add(stitch);
  // Only a real stitch marks the colour as used, so DropUnusedLastColor still sees a colour with
  // nothing but jumps as unused.
  if (jump) {
    ++pattern.EmbroideryJumpCount;
  } else {
    pattern.Palette[static_cast<std::size_t>(color)].UsageFlags = kUsedByMachineStitches;
  }
}

// Points of colours outside 1..ColorCount go first, then the rest are sorted stably, which keeps
// the sewing order within each colour: colours 2, 1, 2, 1 become 1, 1, 2, 2. What remove_if leaves
// behind `last` is unspecified, hence the sort stops there and the resize cuts it off.
void GroupStitchesByColor(PatternModel& pattern) {
  OneBasedList<PointStitch>& stitches = pattern.EmbroideryStitches;
  const int colors = pattern.ColorCount;
  auto first = stitches.begin();
  auto last = std::remove_if(first, stitches.end(), [colors](const PointStitch& s) {
    return s.ColorIndex < 1 || s.ColorIndex > colors;
  });
  std::stable_sort(first, last,
                   [](const PointStitch& a, const PointStitch& b) { return a.ColorIndex < b.ColorIndex; });
  stitches.Resize(static_cast<int>(last - first));
}

// Takes away one colour at most. With a count of 256 the first test decides alone, so the palette
// is not read past entry 255.
void DropUnusedLastColor(PatternModel& pattern) {
  const int last = pattern.ColorCount;
  if (last < 1) return;
  // A colour past the palette's last entry can have no stitch.
  if (last > PatternModel::kMaxColors || pattern.Palette[static_cast<std::size_t>(last)].UsageFlags == 0)
    --pattern.ColorCount;
}

bool CompleteStitchDesign(PatternModel& pattern, StitchReadState& state, const std::string& design_path,
                          bool y_down) {
  if (!ReadDesignWorksheet(pattern, design_path)) {
    ReadColorCompanions(pattern, design_path);
    for (int i = 1; i <= pattern.ColorCount; ++i) {
      PaletteEntry& entry = pattern.Palette.at(static_cast<std::size_t>(i));
      // A brand code already present came with the design, so that thread keeps its details; the
      // others become numbered threads of an unknown brand.
      if (!entry.BrandCode[0].empty()) continue;
      entry.BrandCode[0] = "CUS";
      entry.FlossNumber[0] = std::to_string(i);
      entry.BrandName[0] = GetText(text_key::kUnknownBrand);
      entry.MakerBrandId = 253;
      entry.CraftProductId = 254;
      entry.CraftBrandId = 254;
      entry.LineDescription[0] = entry.BrandName[0];
    }
    // A worksheet sets the symbols of the threads it names itself.
    for (int i = 1; i <= pattern.ColorCount; ++i) {
      PaletteEntry& entry = pattern.Palette.at(static_cast<std::size_t>(i));
      entry.SymbolFont = "Arial";
      // Colour 1 gets code 33, just past the blank; from colour 223 on they share code 255.
      entry.SymbolCode = static_cast<std::int16_t>(std::min(i + 32, 255));
    }
  }
  // The extents must be complete by now, and the size is judged on the normalised design.
  NormalizeStitchDesign(pattern, state.DesignExtents, y_down);
  return IsPatternSizeValid(pattern);
}
