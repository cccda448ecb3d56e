/*
 * Turns a design's stitches into the bytes of a DST file and has them written together with the
 * colour companions. Two code tables, built at compile time, map each axis move to record bits.
 * EncodeDst reserves the header's space first, then walks the stitches once, sending records
 * through a sink that counts them while the pen state gathers the extents. The header goes in
 * last, because its counts and extents are known only then.
 */
#include "formats/embroidery/dst_writer.h"

#include <array>
#include <stdexcept>
#include <vector>

#include "base/progress_clock.h"
#include "formats/embroidery/dst_records.h"
#include "formats/embroidery/long_move_split.h"
#include "formats/embroidery/sewn_threads.h"
#include "formats/embroidery/stitch_kinds.h"
#include "formats/embroidery/stitch_reader_helpers.h"
#include "formats/export_file_writer.h"
#include "formats/embroidery/written_positions.h"
#include "model/conversion_state.h"
#include "services/status_line.h"
#include "services/text_keys.h"

namespace {

// These two low bits are set in every record; the reader takes a record as a stitch when they
// stand without the top bits.
constexpr std::uint32_t kRecordBase = 0x000003;
constexpr std::uint32_t kDstJumpBit = 0x000080;
constexpr std::uint32_t kDstThreadChange = 0x0000C3;

// The record bits of one axis: for each balanced-ternary digit 1, 3, 9, 27,
// 81 the bit of +digit and the bit of -digit.
struct DigitBits {
  std::uint32_t plus;
  std::uint32_t minus;
};
constexpr std::array<DigitBits, 5> kXBits{{
    {0x010000, 0x020000}, {0x000100, 0x000200}, {0x040000, 0x080000}, {0x000400, 0x000800}, {0x000004, 0x000008}}};
constexpr std::array<DigitBits, 5> kYBits{{
    {0x800000, 0x400000}, {0x008000, 0x004000}, {0x200000, 0x100000}, {0x002000, 0x001000}, {0x000020, 0x000010}}};

// A remainder of 2 becomes -1 with a carry into the next digit. For 5 the digits are -1, -1, +1,
// giving 9 - 3 - 1. Five digits reach 1 + 3 + 9 + 27 + 81 = 121; a carry left beyond that would be
// lost.
constexpr std::uint32_t AxisCode(int value, const std::array<DigitBits, 5>& bits) {
  std::uint32_t code = 0;
  for (const DigitBits& digit : bits) {
    int rest = value % 3;  // -2..2
    value /= 3;
    if (rest == 2 || rest == -1) {
      code |= digit.minus;
      if (rest == 2) ++value;
    } else if (rest == -2 || rest == 1) {
      code |= digit.plus;
      if (rest == -2) --value;
    }
  }
  return code;
}

struct AxisTable {
  std::array<std::uint32_t, 2 * kDstMaxStep + 1> x{};
  std::array<std::uint32_t, 2 * kDstMaxStep + 1> y{};
};

constexpr AxisTable BuildCodeTable() {
  AxisTable table;
  for (int v = -kDstMaxStep; v <= kDstMaxStep; ++v) {
    table.x[static_cast<std::size_t>(v + kDstMaxStep)] = AxisCode(v, kXBits) | kRecordBase;
    table.y[static_cast<std::size_t>(v + kDstMaxStep)] = AxisCode(v, kYBits) | kRecordBase;
  }
  return table;
}

constexpr AxisTable kCodeTable = BuildCodeTable();

// Halves 0.05 mm to 0.1 mm rounding down, so that the moves sum to the
// positions themselves whatever their parity.
inline std::int32_t Tenths(std::int32_t units) { return units >> 1; }

// Splits each code high byte first and counts thread changes and the parts of split moves too, as
// the header's ST field needs. The string must outlive the sink.
class RecordSink {
 public:
  explicit RecordSink(std::string& out) : out_(out) {}
  void Put(std::uint32_t code) {
    out_.push_back(static_cast<char>((code >> 16) & 0xFF));
    out_.push_back(static_cast<char>((code >> 8) & 0xFF));
    out_.push_back(static_cast<char>(code & 0xFF));
    ++count_;
  }
  std::int64_t Count() const { return count_; }

 private:
  std::string& out_;
  std::int64_t count_ = 0;
};

// A number right-aligned in `width` characters; a longer one keeps its
// rightmost characters, as the field has always been read.
std::string Field(std::string_view label, std::int64_t value, std::size_t width) {
  std::string digits = std::to_string(value);
  // The cut also keeps the padding length below from wrapping around.
  if (digits.size() > width) digits = digits.substr(digits.size() - width);
  return std::string(label) + std::string(width - digits.size(), ' ') + digits + "\r";
}

std::string Header(std::int64_t records, std::int64_t changes, const StitchExtents& extents) {
  std::string header = "LA:" + std::string(16, ' ') + "\r";
  header += Field("ST:", records, 7);
  header += Field("CO:", changes, 3);
  header += Field("+X:", extents.MaxX, 5);
  // Minimums are written as distances from the start: a MinX of -30 and a MaxX of 50 become 30 and
  // 50, which the reader adds to a width of 80.
  header += Field("-X:", -static_cast<std::int64_t>(extents.MinX), 5);
  header += Field("+Y:", extents.MaxY, 5);
  header += Field("-Y:", -static_cast<std::int64_t>(extents.MinY), 5);
  header += Field("AX:", 0, 6);
  header += Field("AY:", 0, 6);
  header += Field("MX:", 0, 6);
  header += Field("MY:", 0, 6);
  header += "PD:******\r";
  header += '\x1A';
  // The fields take 125 bytes and blanks fill the rest, so the header exactly covers the space
  // EncodeDst reserved.
  header.resize(static_cast<std::size_t>(kDstHeaderBytes), ' ');
  return header;
}

}  // namespace

std::uint32_t DstMoveCode(int dx, int dy) {
  if (dx < -kDstMaxStep || dx > kDstMaxStep || dy < -kDstMaxStep || dy > kDstMaxStep)
    throw std::out_of_range("DST move beyond 121");
  return kCodeTable.x[static_cast<std::size_t>(dx + kDstMaxStep)] |
         kCodeTable.y[static_cast<std::size_t>(dy + kDstMaxStep)];
}

std::string EncodeDst(const PatternModel& pattern) {
  const OneBasedList<PointStitch>& stitches = pattern.EmbroideryStitches;
  const int count = stitches.Count();
  if (count < 1) throw std::invalid_argument("design without stitches");

  std::string out(static_cast<std::size_t>(kDstHeaderBytes), ' ');
  out.reserve(out.size() + static_cast<std::size_t>(count) * 3 + 64);
  RecordSink records(out);
  StitchReadState pen;
  pen.Start(1 << 24, 0);
  std::int64_t changes = 0;
  int block = stitches[1].ColorIndex;  // the thread the machine starts with
  std::vector<MoveStep> steps;
  ProgressClock clock;
  for (int i = 1; i <= count; ++i) {
    if ((i & 1023) == 0 && clock.Due()) {
      Conversion().StitchProgressCount = i;
      ShowStatus(status::kWritingStitches, StatusPercent(i, count));
    }
    const PointStitch& s = stitches[i];
    // The first stitch is compared with itself, so its move is zero and the whole design is
    // relative to it.
    const PointStitch& p = stitches[i == 1 ? 1 : i - 1];
    CheckWrittenPosition(s);
    // Halving the difference instead would lose distance: X going 0, 1, 2 gives moves 0 and 1
    // here, but 0 and 0 that way.
    const int dx = Tenths(s.X) - Tenths(p.X);
    // The operands are swapped because the design's Y runs down and the record's Y up.
    const int dy = Tenths(p.Y) - Tenths(s.Y);
    MoveStitchPosition(pen, dx, dy);

    if (s.ColorIndex != block) {
      // Only where the sewn thread changes: the companions list the threads
      // sewn, and the machine stops at every change.
      records.Put(kDstThreadChange);
      ++changes;
      block = s.ColorIndex;
    }

    const int kind = s.Style;
    // A marker that also moves falls through to the ordinary path, so its distance is kept.
    if ((kind == kTrimMarkerOut || kind == kTrimMarkerBack) && dx == 0 && dy == 0) {
      // The machine trims on this pair of jumps; they cancel, so the pen
      // and the extents stay where they are.
      records.Put(kind == kTrimMarkerOut ? DstMoveCode(13, -1) | kDstJumpBit : DstMoveCode(-13, 1) | kDstJumpBit);
      continue;
    }
    const std::uint32_t kind_bits = MovesOnly(s) ? kDstJumpBit : 0;
    if (dx >= -kDstMaxStep && dx <= kDstMaxStep && dy >= -kDstMaxStep && dy <= kDstMaxStep) {
      records.Put(DstMoveCode(dx, dy) | kind_bits);
    } else {
      steps.clear();
      SplitLongMove(dx, dy, kDstMaxStep, steps);
      // Each part carries the same kind bits, so a long jump does not turn into stitches.
      for (const MoveStep& step : steps) records.Put(DstMoveCode(step.dx, step.dy) | kind_bits);
    }
  }
  out.replace(0, static_cast<std::size_t>(kDstHeaderBytes), Header(records.Count(), changes, pen.DesignExtents));
  // The length is given because the literal starts with zero bytes. This end record is in neither
  // header count.
  out.append("\x00\x00\xF3\x1A", 4);
  return out;
}

std::int16_t WriteDSTFile(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                          const std::string& path, CompanionPolicy policy) {
  return WriteWithCompanions(
      path, [&pattern] { return EncodeDst(pattern); },
      [&] { return CompanionsToWrite(BuildColorCompanions(pattern, SewnThreads(pattern, blocks), path, false), policy); });
}
