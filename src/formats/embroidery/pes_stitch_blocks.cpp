#include "formats/embroidery/pes_stitch_blocks.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "model/record_limits.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

constexpr std::int16_t kBlockMark = static_cast<std::int16_t>(0x8003);
// A point whose Y is this skips 40 bytes; the next point is reached by a jump.
constexpr std::int16_t kSkipMark = 0x3F80;
constexpr int kSkippedAfterMark = 40;

enum class Mode {
  kStitches,
  kJumpTarget,  // the next point is where a jump goes
  kBlockStart,  // the block's first point, where the needle already is
};

class BlockDecoder {
 public:
  BlockDecoder(ByteReader& in, int pec_colour_count, PatternModel& pattern, StitchReadState& state,
               PatternFile& file)
      : in_(in), pec_colour_count_(pec_colour_count), pattern_(pattern), state_(state), file_(file) {}

  PesStitchBlocks Run() {
    const std::int16_t first_type = in_.I16();
    const std::uint16_t first_colour = in_.U16();
    int points = in_.U16();
    const int first_index = PesColourIndex(first_colour);
    pattern_.Palette.at(1).FlossNumber[0] = std::to_string(first_index);
    pattern_.ColorCount = 1;
    result_.ThreadSlots.push_back(first_index + 1);
    state_.Start(kExtentsMinimumStart, kExtentsMaximumStart);
    // No block can hold more points than the bytes left give room for.
    pattern_.EmbroideryStitches.Reserve(
        static_cast<int>(std::min<std::int64_t>(in_.Remaining() / 4, kMaxPatternRecords)));
    // A design that begins with stitches has no jump before its first
    // point: that point is reached by one.
    mode_ = first_type == 0 ? Mode::kJumpTarget : Mode::kBlockStart;
    DecodeBlocks(points);
    if (recompute_extents_) RecomputeExtents();
    return std::move(result_);
  }

 private:
  // The file may end anywhere among the blocks: each read says whether the
  // bytes were there, and the design read so far stands.
  bool Word(std::int16_t& word) {
    if (in_.Remaining() < 2) return false;
    word = in_.I16();
    return true;
  }
  bool Skip(int count) {
    if (in_.Remaining() < count) return false;
    in_.Skip(count);
    return true;
  }

  void DecodeBlocks(int points) {
    for (;;) {
      std::int16_t w1 = 0;
      std::int16_t w2 = 0;
      bool ended_early = false;
      for (int i = 0; i < points; ++i) {
        std::int16_t x = 0;
        std::int16_t y = 0;
        if (!Word(x)) return;
        if (x == kBlockMark) {
          // The block holds fewer points than it said; the next one begins.
          w1 = x;
          if (!Word(w2)) return;
          ended_early = true;
          break;
        }
        if (!Word(y)) return;
        if (y == kSkipMark) {
          if (!Skip(kSkippedAfterMark)) return;
          mode_ = Mode::kJumpTarget;
          continue;
        }
        Point(x, y);
      }
      if (!ended_early && (!Word(w1) || !Word(w2))) return;
      file_.UpdateReadProgress();

      if (w1 == kBlockMark) {
        if (!NextBlock(w2, points)) return;
      } else if (w1 == 1) {
        // Another run of the same block.
        std::int16_t more = 0;
        if (!Skip(2) || !Word(more) || more == 0 || !Skip(16)) return;
      } else if (w1 == pec_colour_count_ - 1 || w1 == pec_colour_count_ || w1 == current_ ||
                 w1 == pattern_.ColorCount + 1) {
        return;
      } else {
        // Not an end: the two words were one more point.
        in_.Skip(-4);
        points = 1;
      }
    }
  }

  // The header after a block mark: the type (already read), the colour word
  // and the point count.
  bool NextBlock(std::int16_t type, int& points) {
    mode_ = type == 0 ? Mode::kStitches : Mode::kBlockStart;
    std::int16_t colour = 0;
    std::int16_t count = 0;
    if (!Word(colour) || !Word(count)) return false;
    if (type == 0) {
      // The colour word of a jump block is not used.
      const int index = PesColourIndex(static_cast<std::uint16_t>(colour));
      const std::string number = std::to_string(index);
      if (pattern_.Palette.at(static_cast<std::size_t>(pattern_.ColorCount)).FlossNumber[0] != number) {
        if (pattern_.ColorCount >= PatternModel::kMaxColors) throw std::out_of_range("more than 255 colours");
        ++pattern_.ColorCount;
        pattern_.Palette[static_cast<std::size_t>(pattern_.ColorCount)].FlossNumber[0] = number;
        result_.ThreadSlots.push_back(index + 1);
      }
      current_ = pattern_.ColorCount;
    }
    points = static_cast<std::uint16_t>(count);
    return true;
  }

  const PointStitch& Last() const { return pattern_.EmbroideryStitches[pattern_.EmbroideryStitchCount()]; }

  void Point(std::int16_t x, std::int16_t y) {
    const PointStitch& last = Last();
    const bool on_last = last.X == x && last.Y == y;
    switch (mode_) {
      case Mode::kBlockStart:
        mode_ = Mode::kJumpTarget;
        // A jump block that starts where the last jump ended continues it.
        merge_ = pattern_.EmbroideryStitchCount() > 0 && last.Style == 1 && on_last;
        recompute_extents_ = recompute_extents_ || merge_;
        return;
      case Mode::kJumpTarget:
        if (on_last) {
          merge_ = false;
          return;
        }
        if (merge_) {
          PointStitch& moved = pattern_.EmbroideryStitches[pattern_.EmbroideryStitchCount()];
          moved.X = x;
          moved.Y = y;
          moved.ColorIndex = static_cast<std::uint8_t>(current_);
          moved.Style = 1;
        } else {
          state_.PenPosition = {x, y};
          AppendDecodedPoint(pattern_, state_, current_, true);
        }
        mode_ = Mode::kStitches;
        merge_ = false;
        Widen(x, y);
        return;
      case Mode::kStitches:
        if (on_last) return;
        state_.PenPosition = {x, y};
        AppendDecodedPoint(pattern_, state_, current_, false);
        Widen(x, y);
        return;
    }
  }

  void Widen(std::int32_t x, std::int32_t y) {
    StitchExtents& e = state_.DesignExtents;
    e.MinX = std::min(e.MinX, x);
    e.MaxX = std::max(e.MaxX, x);
    e.MinY = std::min(e.MinY, y);
    e.MaxY = std::max(e.MaxY, y);
  }

  // A moved jump leaves its first target in the extents.
  void RecomputeExtents() {
    state_.DesignExtents = {kExtentsMinimumStart, kExtentsMaximumStart, kExtentsMinimumStart, kExtentsMaximumStart};
    for (const PointStitch& s : pattern_.EmbroideryStitches) Widen(s.X, s.Y);
  }

  ByteReader& in_;
  const int pec_colour_count_;
  PatternModel& pattern_;
  StitchReadState& state_;
  PatternFile& file_;
  PesStitchBlocks result_;
  Mode mode_ = Mode::kBlockStart;
  int current_ = 1;
  bool merge_ = false;
  bool recompute_extents_ = false;
};

}  // namespace

int PesColourIndex(std::uint16_t colour_word) {
  const int index = colour_word & 0xFF;
  if (index == 74) return 53;
  return index > 65 ? index - 66 : index;
}

PesStitchBlocks DecodePesStitchBlocks(ByteReader& in, int pec_colour_count, PatternModel& pattern,
                                      StitchReadState& state, PatternFile& file) {
  return BlockDecoder(in, pec_colour_count, pattern, state, file).Run();
}
