#include "formats/embroidery/shv_reader.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/binary_fields.h"
#include "formats/embroidery/design_worksheet.h"
#include "formats/embroidery/machine_thread_charts.h"
#include "formats/embroidery/move_reader_steps.h"
#include "formats/embroidery/stitch_normalisation.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "formats/embroidery/thread_brands.h"
#include "model/main_state.h"

namespace {

constexpr std::int16_t kShvVariant = 20;
constexpr std::int64_t kNameOffset = 86;
constexpr std::int16_t kDesignWord = 10436;
constexpr std::uint8_t kControlCode = 0x80;
constexpr std::uint8_t kLongMoveCode = 0x01;

// The palette entry of Husqvarna thread k of the chart.
void SetHusqvarnaThread(PaletteEntry& entry, int index, const MachineThreadEntry& thread) {
  entry.BrandCode[0] = "HUS";
  entry.FlossNumber[0] = std::to_string(thread.Code);
  entry.FlossName[0] = thread.Name;
  entry.Rgb[0] = thread.Rgb;
  entry.LineDescription[0] = "Husqvarna";
  entry.MakerBrandId = 253;
  entry.CraftProductId = 254;
  entry.CraftBrandId = 254;
  SetThreadSymbol(entry, index);
}

// The stitch data holds no colour changes. Each colour entry gives the
// length of that colour's stitch data (in two-byte units, a long move
// counting three); where the lengths add up to the stitch data, a record
// belongs to the colour whose stretch it begins in. Elsewhere the next
// colour begins where a long move leaves from or arrives at that colour's
// recorded position.
class ShvDecoder {
 public:
  // `ends`: where each colour's stretch ends, in units from the start of
  // the stitch data; empty to change colours by the start positions.
  ShvDecoder(PatternModel& pattern, StitchReadState& state, std::vector<StitchPosition> starts,
             std::vector<std::int64_t> ends)
      : pattern_(pattern), pen_(state), starts_(std::move(starts)), ends_(std::move(ends)) {}

  // Before each record: where it begins, in units.
  void RecordAt(std::int64_t unit) {
    if (ends_.empty()) return;
    // A colour of no length is passed over.
    while (passed_ < ends_.size() && ends_[passed_] <= unit) ++passed_;
    color_ = static_cast<int>(passed_) + 1;
  }

  void StitchMove(std::int32_t dx, std::int32_t dy) { Store(dx, dy, false); }

  // By the start positions, at most one colour change per long move: before
  // it, or else after it.
  void LongMove(std::int32_t dx, std::int32_t dy) {
    if (!ends_.empty()) {
      Store(dx, dy, true);
      return;
    }
    const bool switched = SwitchAtStart();
    Store(dx, dy, true);
    if (!switched) SwitchAtStart();
  }

  const StitchReadState& Pen() const { return pen_; }

 private:
  bool SwitchAtStart() {
    if (color_ >= static_cast<int>(starts_.size())) return false;
    const StitchPosition& next = starts_[static_cast<std::size_t>(color_)];
    if (pen_.PenPosition.x != next.x || pen_.PenPosition.y != next.y) return false;
    ++color_;
    return true;
  }

  void Store(std::int32_t dx, std::int32_t dy, bool jump) {
    MoveStitchPosition(pen_, dx, dy);
    const StitchPosition& at = pen_.PenPosition;
    const PointStitch& last = pattern_.EmbroideryStitches[pattern_.EmbroideryStitchCount()];
    if (last.X == at.x && last.Y == at.y) return;
    // Points before the first colour's position belong to the first colour.
    if (color_ < 1) color_ = 1;
    // A file that lists no colour has none for its points.
    if (color_ > pattern_.ColorCount) throw std::out_of_range("stitch of a colour the file does not list");
    StoreMovePoint(pattern_, pen_, color_, jump);
  }

  PatternModel& pattern_;
  StitchReadState pen_;
  std::vector<StitchPosition> starts_;
  std::vector<std::int64_t> ends_;
  std::size_t passed_ = 0;  // colours whose stretch ends before the record
  int color_ = 0;
};

}  // namespace

bool ReadShvContent(PatternModel& pattern, PatternFile& file) {
  pattern.LoadedFormatVariant = kShvVariant;
  pattern.IsEmbroideryPattern = true;
  pattern.FileVersionReal = 1;

  ByteReader& in = file.Reader();
  const std::int64_t start = in.Position();
  SeekOffset(in, start, kNameOffset);
  SkipInFile(kLength8, in);
  const int picture_width = in.U8();
  const int picture_height = in.U8();
  // The picture takes half a byte per pixel over an even number of rows.
  const int stored_height = picture_height + picture_height % 2;
  in.Skip(picture_width * stored_height / 2 + 4);
  pattern.ColorCount = in.U8();
  const bool recognised = in.I16() == kDesignWord;
  if (file.ScanOnly() || file.SizeOnly() || !recognised) return recognised;

  in.Skip(16);
  FillHusqvarnaChart();
  std::vector<StitchPosition> starts;
  std::vector<std::int64_t> ends;
  std::int64_t units = 0;
  for (int i = 1; i <= pattern.ColorCount; ++i) {
    units += in.U32BE();
    ends.push_back(units);
    const std::uint8_t thread = in.U8();
    in.Skip(5);
    StitchPosition begin;
    begin.x = in.I16BE();
    begin.y = in.I16BE();
    starts.push_back(begin);
    SetHusqvarnaThread(pattern.Palette[static_cast<std::size_t>(i)], i, MachineThreadChart()[thread]);
  }

  StitchReadState& state = StitchRead();
  state.Start(kExtentsMinimumStart, kExtentsMaximumStart);
  const std::int64_t stitch_bytes = in.Remaining();
  ReserveStitches(pattern, static_cast<std::size_t>(stitch_bytes / 2));
  // Lengths of zero, or that do not add up, say nothing of the colours.
  if (units == 0 || units * 2 != stitch_bytes) ends.clear();
  ShvDecoder decoder(pattern, state, std::move(starts), std::move(ends));
  // The records run to the end of the file; an incomplete last one is
  // ignored.
  while (in.Remaining() >= 2) {
    decoder.RecordAt((stitch_bytes - in.Remaining()) / 2);
    const std::uint8_t first = in.U8();
    const std::uint8_t second = in.U8();
    if (first != kControlCode) {
      decoder.StitchMove(static_cast<std::int8_t>(first), static_cast<std::int8_t>(second));
    } else if (second == kLongMoveCode) {
      if (in.Remaining() < 4) break;
      const std::int16_t dx = in.I16BE();
      const std::int16_t dy = in.I16BE();
      decoder.LongMove(dx, dy);
    }
  }
  state = decoder.Pen();

  // A worksheet replaces the chart colours of the threads it names.
  ReadDesignWorksheet(pattern, MainState().CurrentPatternPath);
  NormalizeStitchDesign(pattern, state.DesignExtents, true);
  return IsPatternSizeValid(pattern);
}

bool ReadSHVFile(PatternModel& pattern) { return ReadPatternFile(pattern, ReadShvContent); }
