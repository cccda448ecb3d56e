#pragma once
// The one way into the machine-embroidery writers. Whatever is loaded, a
// writer sees a stitch path in EmbroideryStitches and its thread blocks: a
// design as it is (a block per colour), a quilting path turned into stitches,
// a chart converted to stitches; the preparation is undone afterwards,
// whatever happens, so an export never changes the loaded pattern.
#include <cstdint>
#include <span>
#include <string>

#include "base/one_based_list.h"
#include "formats/embroidery/companion_writer.h"
#include "formats/embroidery/conversion/conversion_options.h"
#include "model/pattern_model.h"

// Writes the prepared design (blocks: palette index of each thread block in
// sewing order) to the path and returns the stage reached (0 written).
using EmbroideryWriter = std::int16_t (*)(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                                          const std::string& path, CompanionPolicy policy);

struct EmbroideryWriterRow {
  std::int16_t ExportCode = 0;
  std::int16_t Format = 0;  // 1 DST, 2 EXP, 4 KSM, 5 PCS, 6 10O, 7 JEF, 50 DXF
  EmbroideryWriter Write = nullptr;
  // Whether the file the writer makes of the prepared stitches sews
  // anything as our reader reads it back; the pattern is the one written
  // (a PCS file places the points by its height). nullptr: judged on the
  // records themselves, where any that is no jump or trim marker sews.
  bool (*FileSewsAnything)(const PatternModel& pattern, const OneBasedList<PointStitch>& stitches) = nullptr;
};

inline constexpr std::int16_t kDstFormat = 1;

// Every embroidery writer by its export code.
std::span<const EmbroideryWriterRow> EmbroideryWriters();
// The row of the export code, nullptr when no writer takes it.
const EmbroideryWriterRow* FindEmbroideryWriter(int export_code);

struct EmbroideryExportRequest {
  std::string OutputPath;
  // How a chart is converted; AddTrimMarkers is set by the format.
  ConversionOptions Options;
  CompanionPolicy Companions = CompanionPolicy::kReplace;
};

enum class EmbroideryExportRefusal {
  kNone,
  kNoWriter,        // no writer takes the export code
  kNothingToSew,    // no stitch, quilt point, cell, back stitch or knot to sew (jumps
                    // only move), or none that the file would hold (a design of one stitch)
  kChartTooLarge,   // the chart does not fit the stitch coordinates at any size
  kTooManyBlocks,   // a chart needing more than 255 thread blocks
  kQuiltTooLarge,   // a quilt point beyond kMaxDesignUnits (0.05 mm)
};

// Whether the loaded pattern can be written with the export code, asked
// before anything is prepared, so that the format choice can refuse early.
EmbroideryExportRefusal CheckEmbroideryExport(const PatternModel& pattern, int export_code,
                                              const ConversionOptions& options);

// Prepares the pattern, writes it with the writer of the export code and
// undoes the preparation. Returns the stage the write reached: 0 written; 1
// the target may not be replaced; 2 no temporary file; 3 no writer for the
// code, a preparation refused or failed, or the write failed; 8
// (kStageNothingToSew) nothing the file would sew. No file is made unless
// the writer began. Leaves the thread blocks in Conversion().ExportColorOrder.
std::int16_t ExportEmbroidery(PatternModel& pattern, int export_code, const EmbroideryExportRequest& request);
// The same through a given writer row.
std::int16_t ExportEmbroidery(PatternModel& pattern, const EmbroideryWriterRow& writer,
                              const EmbroideryExportRequest& request);

// Turns the quilting path (micrometres) into stitches of colour 1 in 0.05 mm
// (halves rounded up), a point on the last record's spot dropped with its
// jump flag, and marks the pattern as a design. False, and nothing changed,
// when a point falls outside 0..kMaxDesignUnits.
bool QuiltPathToStitches(PatternModel& pattern);
// Removes those stitches again.
void RemoveQuiltStitches(PatternModel& pattern);
