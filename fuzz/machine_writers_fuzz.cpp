// Builds a small design from arbitrary bytes, writes it as EXP, KSM, PCS,
// 10O and JEF in memory and reads each back with our reader of the format:
// every point the reader keeps must be the one the writer meant, in order,
// with its thread and its kind, after the reader's one translation.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/embroidery/exp_reader.h"
#include "formats/embroidery/exp_writer.h"
#include "formats/embroidery/janome_reader.h"
#include "formats/embroidery/jef_writer.h"
#include "formats/embroidery/ksm_reader.h"
#include "formats/embroidery/ksm_writer.h"
#include "formats/embroidery/long_move_split.h"
#include "formats/embroidery/pcs_reader.h"
#include "formats/embroidery/pcs_writer.h"
#include "formats/embroidery/ten_o_reader.h"
#include "formats/embroidery/ten_o_writer.h"
#include "formats/pattern_file.h"
#include "model/main_state.h"

namespace {

constexpr int kColours = 8;
constexpr std::size_t kRecordBytes = 6;
constexpr std::size_t kMostRecords = 400;

void Check(bool condition) {
  if (!condition) std::abort();
}

int Field16(const std::uint8_t* at) { return at[0] | (at[1] << 8); }

bool IsJump(const PointStitch& s) { return s.Style >= 1 && s.Style <= 3; }

// A point our reader should keep, in the file's units with Y up.
struct Kept {
  std::int64_t x;
  std::int64_t y;
  int thread;
  bool jump;
};

enum class Format { kExp, kKsm, kPcs, kTenO, kJef };

// The relative formats: the moves halved with floor, split at the format's
// step, each step's end kept unless the pen is where the last kept point
// lies (the origin before any); a thread more per change of block. KSM keeps
// the origin of its start record first.
std::vector<Kept> RelativeKept(const PatternModel& design, int max_step, bool origin_first) {
  std::vector<Kept> kept;
  if (origin_first) kept.push_back({0, 0, 1, true});
  const auto& w = design.EmbroideryStitches;
  std::int64_t x = 0, y = 0, last_x = 0, last_y = 0;
  // The machine starts on the first stitch's thread and changes only where
  // the sewn thread changes.
  int thread = 1, block = w.Count() > 0 ? w[1].ColorIndex : 1;
  std::vector<MoveStep> steps;
  for (int i = 1; i <= w.Count(); ++i) {
    const PointStitch& s = w[i];
    const PointStitch& p = w[i == 1 ? 1 : i - 1];
    if (s.ColorIndex != block) {
      ++thread;
      block = s.ColorIndex;
    }
    steps.clear();
    SplitLongMove((s.X >> 1) - (p.X >> 1), (p.Y >> 1) - (s.Y >> 1), max_step, steps);
    for (const MoveStep& step : steps) {
      x += step.dx;
      y += step.dy;
      if (x == last_x && y == last_y) continue;
      kept.push_back({x, y, thread, IsJump(s)});
      last_x = x;
      last_y = y;
    }
  }
  return kept;
}

// PCS: absolute positions in 1/6 mm scaled by our reader; the first point
// kept after a thread selection or a jump is a jump.
std::vector<Kept> PcsKept(const PatternModel& design) {
  std::vector<Kept> kept;
  std::int64_t last_x = 0, last_y = 0;
  int thread = 0;
  bool jump = true;
  for (const PointStitch& s : design.EmbroideryStitches) {
    std::int32_t qx = static_cast<std::int32_t>(std::floor(s.X * 0.3 + 0.5));
    std::int32_t qy = static_cast<std::int32_t>(std::floor((design.PatternHeight - s.Y) * 0.3 + 0.5));
    if (qx == 0 && qy == 0) qy = 1;
    if (s.ColorIndex != thread) {
      thread = s.ColorIndex;
      jump = true;
    }
    if (IsJump(s)) jump = true;
    const std::int64_t x = ScalePcsCoordinate(qx);
    const std::int64_t y = ScalePcsCoordinate(qy);
    if (x == last_x && y == last_y) continue;
    kept.push_back({x, y, thread, jump});
    last_x = x;
    last_y = y;
    jump = false;
  }
  return kept;
}

void CheckReadBack(const std::string& file, PatternReadContent content, const std::vector<Kept>& kept) {
  PatternModel read;
  // A file that keeps no point holds no design, and our readers refuse it.
  const bool read_ok = ReadPatternBytes(read, file, content);
  Check(read_ok == !kept.empty());
  if (kept.empty()) return;
  const auto& r = read.EmbroideryStitches;
  Check(r.Count() == static_cast<int>(kept.size()));
  // The reader moves and doubles the points and turns Y down.
  const std::int64_t tx = r[1].X - 2 * kept[0].x;
  const std::int64_t ty = r[1].Y + 2 * kept[0].y;
  for (int i = 1; i <= r.Count(); ++i) {
    const Kept& k = kept[static_cast<std::size_t>(i - 1)];
    Check(r[i].X == 2 * k.x + tx);
    Check(r[i].Y == -2 * k.y + ty);
    Check(r[i].ColorIndex == k.thread);
    Check((r[i].Style == 1) == k.jump);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  MainState().CurrentPatternPath.clear();

  PatternModel design;
  design.IsEmbroideryPattern = true;
  design.ColorCount = kColours;
  for (int c = 1; c <= kColours; ++c) design.Palette[static_cast<std::size_t>(c)].Rgb[0] = 0x1F3B57 * c;
  design.PatternHeight = static_cast<std::int16_t>(data[0] * 64);
  OneBasedList<std::int16_t> blocks;
  for (int c = 1; c <= kColours; ++c) blocks.Add(static_cast<std::int16_t>(c));
  // Threads as our readers count them stay within 255.
  int threads = 1, block = 1;
  for (std::size_t at = 1; at + kRecordBytes <= size && design.EmbroideryStitchCount() < static_cast<int>(kMostRecords);
       at += kRecordBytes) {
    PointStitch s;
    s.X = static_cast<std::int16_t>(Field16(data + at) & 0x7FFF);
    s.Y = static_cast<std::int16_t>(Field16(data + at + 2) & 0x7FFF);
    int colour = data[at + 4] % kColours + 1;
    if (colour != block && design.EmbroideryStitchCount() > 0) {
      if (threads + 1 > 255) colour = block;
      else ++threads;
    }
    block = colour;
    s.ColorIndex = static_cast<std::uint8_t>(colour);
    s.Style = static_cast<std::uint8_t>(data[at + 5] % 6);
    design.EmbroideryStitches.Add(s);
  }
  const bool empty = design.EmbroideryStitchCount() == 0;

  struct Row {
    Format format;
    PatternReadContent content;
  };
  const Row rows[] = {{Format::kExp, ReadExpContent},   {Format::kKsm, ReadKsmContent},
                      {Format::kPcs, PcsContent(PcsVariant::kPcs)}, {Format::kTenO, ReadTenOContent},
                      {Format::kJef, ReadJefContent}};
  for (const Row& row : rows) {
    std::string file;
    try {
      switch (row.format) {
        case Format::kExp: file = EncodeExp(design); break;
        case Format::kKsm: file = EncodeKsm(design); break;
        case Format::kPcs: file = EncodePcs(design, blocks); break;
        case Format::kTenO: file = EncodeTenO(design); break;
        case Format::kJef: file = EncodeJef(design, blocks); break;
      }
    } catch (const std::invalid_argument&) {
      // No format has a file for a design without records.
      Check(empty);
      continue;
    }
    switch (row.format) {
      case Format::kExp: CheckReadBack(file, row.content, RelativeKept(design, kExpMaxStep, false)); break;
      case Format::kKsm: CheckReadBack(file, row.content, RelativeKept(design, kKsmMaxStep, true)); break;
      case Format::kPcs: CheckReadBack(file, row.content, PcsKept(design)); break;
      case Format::kTenO: CheckReadBack(file, row.content, RelativeKept(design, kTenOMaxStep, false)); break;
      case Format::kJef: CheckReadBack(file, row.content, RelativeKept(design, kJefMaxStep, false)); break;
    }
  }
  return 0;
}
