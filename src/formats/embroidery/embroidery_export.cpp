#include "formats/embroidery/embroidery_export.h"

#include <algorithm>
#include <array>
#include <exception>

#include "formats/embroidery/conversion/chart_conversion.h"
#include "formats/embroidery/conversion/conversion_fit.h"
#include "formats/embroidery/conversion/conversion_settings.h"
#include "formats/embroidery/dst_writer.h"
#include "formats/embroidery/dxf_writer.h"
#include "formats/embroidery/exp_writer.h"
#include "formats/embroidery/jef_writer.h"
#include "formats/embroidery/ksm_writer.h"
#include "formats/embroidery/pcs_writer.h"
#include "formats/embroidery/relative_move_walk.h"
#include "formats/embroidery/stitch_kinds.h"
#include "formats/embroidery/ten_o_writer.h"
#include "formats/export_file_writer.h"
#include "model/conversion_state.h"
#include "model/export_state.h"
#include "services/text_keys.h"
#include "model/record_limits.h"

namespace {

// The files of moves and the drawing are judged on the stitches alone.
template <bool (*kRule)(const OneBasedList<PointStitch>&)>
bool JudgedOnStitches(const PatternModel&, const OneBasedList<PointStitch>& stitches) {
  return kRule(stitches);
}

constexpr std::array<EmbroideryWriterRow, 7> kWriters{{
    {2049, kDstFormat, WriteDSTFile, JudgedOnStitches<RelativeMovesSewAnything>},
    {2050, 2, WriteEXPFile, JudgedOnStitches<RelativeMovesSewAnything>},
    {2052, 4, WriteKSMFile, JudgedOnStitches<RelativeMovesSewAnything>},
    {2053, 5, WritePCSFile, PcsFileSewsAnything},
    {2054, 6, Write10OFile, JudgedOnStitches<RelativeMovesSewAnything>},
    {2055, 7, WriteJEFFile, JudgedOnStitches<RelativeMovesSewAnything>},
    {2305, kDxfFormat, WriteDXFFile, JudgedOnStitches<DxfDrawsAnyLine>},
}};

// Micrometres to 0.05 mm, halves rounded up.
std::int32_t QuiltUnits(std::int32_t micrometres) {
  const std::int64_t shifted = static_cast<std::int64_t>(micrometres) + 25;
  return static_cast<std::int32_t>(shifted >= 0 ? shifted / 50 : -((-shifted + 49) / 50));
}

// Whether the writer's file would sew anything, judged on what it would
// hold: a file that sews nothing is not written, and most of our readers
// refuse one. Jumps and trim markers (kinds 1 to 3) only move the needle; a
// chart of stitches we do not read converts to just that. A file of moves
// spends its first record on the start point, a drawing its first point; a
// PCS file reads the first point of every thread as a jump.
bool SewsAnything(const PatternModel& pattern, const OneBasedList<PointStitch>& stitches,
                  const EmbroideryWriterRow& writer) {
  if (writer.FileSewsAnything != nullptr) return writer.FileSewsAnything(pattern, stitches);
  return std::any_of(stitches.begin(), stitches.end(),
                     [](const PointStitch& s) { return !MovesOnly(s); });
}

bool QuiltFits(const PatternModel& pattern) {
  for (int i = 1; i <= pattern.QuiltPointCount(); ++i) {
    const QuiltPoint& q = pattern.QuiltPoints[i];
    const std::int32_t x = QuiltUnits(q.X);
    const std::int32_t y = QuiltUnits(q.Y);
    if (x < 0 || y < 0 || x > kMaxDesignUnits || y > kMaxDesignUnits) return false;
  }
  return true;
}

// The quilting path as stitches of colour 1, appended; a point on the last
// record's spot is dropped with its jump flag. The path must fit.
void AppendQuiltStitches(const OneBasedList<QuiltPoint>& points, OneBasedList<PointStitch>& stitches) {
  stitches.Reserve(stitches.Count() + points.Count());
  for (const QuiltPoint& q : points) {
    const std::int32_t x = QuiltUnits(q.X);
    const std::int32_t y = QuiltUnits(q.Y);
    if (stitches.Count() > 0 && stitches[stitches.Count()].X == x && stitches[stitches.Count()].Y == y) continue;
    stitches.Add({x, y, 1, q.Jump});
  }
}

// Moves every stitch by (dx, dy), which keeps each within the positions.
void MoveStitches(OneBasedList<PointStitch>& stitches, std::int32_t dx, std::int32_t dy) {
  for (PointStitch& s : stitches) {
    s.X += dx;
    s.Y += dy;
  }
}

// The move by an even number of units (the writers halve positions to 0.1
// mm, so the steps between stitches stay the same) that puts a design whose
// stitches reach above or left of its corner (a file of the program's own
// format may hold such) at 0 on that side; none for a design in place.
// False when the design spans more than the positions hold.
bool MoveIntoPositions(const OneBasedList<PointStitch>& stitches, std::int32_t& dx, std::int32_t& dy) {
  dx = dy = 0;
  if (stitches.Count() < 1) return true;
  std::int32_t min_x = kMaxDesignUnits, min_y = kMaxDesignUnits, max_x = 0, max_y = 0;
  for (const PointStitch& s : stitches) {
    min_x = std::min<std::int32_t>(min_x, s.X);
    min_y = std::min<std::int32_t>(min_y, s.Y);
    max_x = std::max<std::int32_t>(max_x, s.X);
    max_y = std::max<std::int32_t>(max_y, s.Y);
  }
  if (min_x < 0) dx = (1 - min_x) / 2 * 2;
  if (min_y < 0) dy = (1 - min_y) / 2 * 2;
  return max_x + dx <= kMaxDesignUnits && max_y + dy <= kMaxDesignUnits;
}

// Undoes whatever was prepared when the export leaves, by any way.
class PreparationUndo {
 public:
  explicit PreparationUndo(PatternModel& pattern) : pattern_(pattern) {}
  ~PreparationUndo() {
    if (converted_) UndoCrossConversion(pattern_);
    if (quilt_) RemoveQuiltStitches(pattern_);
    if (dx_ != 0 || dy_ != 0) MoveStitches(pattern_.EmbroideryStitches, -dx_, -dy_);
  }
  PreparationUndo(const PreparationUndo&) = delete;
  PreparationUndo& operator=(const PreparationUndo&) = delete;
  void QuiltPrepared() { quilt_ = true; }
  void ChartConverting() { converted_ = true; }
  void DesignMoved(std::int32_t dx, std::int32_t dy) {
    dx_ = dx;
    dy_ = dy;
  }

 private:
  PatternModel& pattern_;
  bool quilt_ = false;
  bool converted_ = false;
  std::int32_t dx_ = 0;
  std::int32_t dy_ = 0;
};

}  // namespace

std::span<const EmbroideryWriterRow> EmbroideryWriters() { return kWriters; }

const EmbroideryWriterRow* FindEmbroideryWriter(int export_code) {
  for (const EmbroideryWriterRow& row : kWriters)
    if (row.ExportCode == export_code) return &row;
  return nullptr;
}

EmbroideryExportRefusal CheckEmbroideryExport(const PatternModel& pattern, int export_code,
                                              const ConversionOptions& options) {
  const EmbroideryWriterRow* writer = FindEmbroideryWriter(export_code);
  if (writer == nullptr) return EmbroideryExportRefusal::kNoWriter;
  if (pattern.IsQuiltPattern) {
    if (!QuiltFits(pattern)) return EmbroideryExportRefusal::kQuiltTooLarge;
    // Judged on the stitches the export will make of the path.
    OneBasedList<PointStitch> stitches;
    AppendQuiltStitches(pattern.QuiltPoints, stitches);
    return SewsAnything(pattern, stitches, *writer) ? EmbroideryExportRefusal::kNone
                                                    : EmbroideryExportRefusal::kNothingToSew;
  }
  if (pattern.IsEmbroideryPattern)
    return SewsAnything(pattern, pattern.EmbroideryStitches, *writer) ? EmbroideryExportRefusal::kNone
                                                                      : EmbroideryExportRefusal::kNothingToSew;
  const ConversionFit fit = CheckConversionFit(pattern, options);
  switch (fit.Refusal) {
    case ConversionRefusal::kTooLarge: return EmbroideryExportRefusal::kChartTooLarge;
    case ConversionRefusal::kTooManyBlocks: return EmbroideryExportRefusal::kTooManyBlocks;
    case ConversionRefusal::kNone: break;
  }
  return fit.SewsAnything ? EmbroideryExportRefusal::kNone : EmbroideryExportRefusal::kNothingToSew;
}

bool QuiltPathToStitches(PatternModel& pattern) {
  if (!QuiltFits(pattern)) return false;
  AppendQuiltStitches(pattern.QuiltPoints, pattern.EmbroideryStitches);
  pattern.IsEmbroideryPattern = true;
  return true;
}

void RemoveQuiltStitches(PatternModel& pattern) {
  pattern.EmbroideryStitches.Release();
  pattern.EmbroideryJumpCount = 0;
  pattern.IsEmbroideryPattern = false;
}

std::int16_t ExportEmbroidery(PatternModel& pattern, int export_code, const EmbroideryExportRequest& request) {
  const EmbroideryWriterRow* writer = FindEmbroideryWriter(export_code);
  if (writer == nullptr) {
    NoteWriteFailure(text_key::kReasonNotHeldByFormat, request.OutputPath);
    return kStageWriting;
  }
  return ExportEmbroidery(pattern, *writer, request);
}

std::int16_t ExportEmbroidery(PatternModel& pattern, const EmbroideryWriterRow& writer,
                              const EmbroideryExportRequest& request) {
  ExportRun().ExportFailureReason.clear();
  const auto refused = [&request](std::uint16_t reason) {
    NoteWriteFailure(reason, request.OutputPath);
    return kStageWriting;
  };
  if (writer.Write == nullptr) return refused(text_key::kReasonNotHeldByFormat);
  try {
    PreparationUndo undo(pattern);
    if (pattern.IsQuiltPattern) {
      if (!QuiltPathToStitches(pattern)) return refused(text_key::kReasonPositionNotHeld);
      undo.QuiltPrepared();
    }
    OneBasedList<std::int16_t>& blocks = Conversion().ExportColorOrder;
    if (pattern.IsEmbroideryPattern && !pattern.IsQuiltPattern) {
      std::int32_t dx = 0;
      std::int32_t dy = 0;
      if (!MoveIntoPositions(pattern.EmbroideryStitches, dx, dy)) return refused(text_key::kReasonPositionNotHeld);
      if (dx != 0 || dy != 0) {
        MoveStitches(pattern.EmbroideryStitches, dx, dy);
        undo.DesignMoved(dx, dy);
      }
    }
    if (pattern.IsEmbroideryPattern) {
      blocks.Clear();
      for (int n = 1; n <= pattern.ColorCount; ++n) blocks.Add(static_cast<std::int16_t>(n));
    } else {
      ConversionOptions options = request.Options;
      options.AddTrimMarkers = writer.Format == kDstFormat;
      undo.ChartConverting();
      const ConversionResult result = ConvertCrossesToStitches(pattern, options);
      KeepConversionOutcome(result);
      if (result.Refusal != ConversionRefusal::kNone) return refused(text_key::kReasonNotHeldByFormat);
    }
    if (!SewsAnything(pattern, pattern.EmbroideryStitches, writer)) return kStageNothingToSew;
    return writer.Write(pattern, blocks, request.OutputPath, request.Companions);
  } catch (const std::exception& failure) {
    // The undo has run; the writer's own frame has removed its temporary
    // files.
    NoteWriteFailure(failure, request.OutputPath);
    return kStageWriting;
  }
}
