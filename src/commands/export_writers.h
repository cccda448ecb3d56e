#pragma once
// The one table from export codes to writers. Each row names the call that
// writes the loaded pattern for that code and the companion files written
// beside the output; a code without a row (or whose row's writer is not
// built in) is "not available" and is never called. A writer that reports
// through ExportRun().ExportStage is reached through an adapter, so every
// row answers with the stage it reached.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/embroidery/companion_writer.h"
#include "formats/embroidery/conversion/conversion_options.h"
#include "model/pattern_model.h"

struct ExportRequest {
  std::string OutputPath;
  std::int16_t ExportCode = 0;
  std::int16_t Variant = 0;  // the code's low byte: the writer's version or kind
  CompanionPolicy Companions = CompanionPolicy::kReplace;
  ConversionOptions Options;  // how a chart is sewn for the embroidery codes
};

// Writes the pattern as the request asks and returns the stage reached
// (0 written; 1 the old file may not be replaced; 2 no file could be made;
// 3 the write failed; 4 a picture could not be saved; 6 a design had too
// many stitches for back stitches).
using ExportWriterCall = std::int16_t (*)(PatternModel& pattern, const ExportRequest& request);

struct ExportWriterRow {
  std::int16_t ExportCode = 0;
  ExportWriterCall Write = nullptr;
  // Extensions of every file the writer may put beside the output, without
  // the dot (the writer's own list): the overwrite policy treats each like
  // the output, and the report counts them by kind.
  std::span<const std::string_view> Companions;
  // For rows reached through a dispatcher with its own table: whether it
  // takes the code; nullptr when the row's call always does.
  bool (*Present)(int export_code) = nullptr;
};

// Every row, ascending by code.
std::span<const ExportWriterRow> ExportWriters();
// The rows built into the program, whatever ScopedExportWriters put in place.
std::span<const ExportWriterRow> BuiltInExportWriters();

// Puts other rows in place of the built-in ones for as long as the object
// lives (tests script their writers with it); nests.
class ScopedExportWriters {
 public:
  explicit ScopedExportWriters(std::span<const ExportWriterRow> rows);
  ~ScopedExportWriters();
  ScopedExportWriters(const ScopedExportWriters&) = delete;
  ScopedExportWriters& operator=(const ScopedExportWriters&) = delete;

 private:
  std::span<const ExportWriterRow> previous_;
};

// The row of a code whose writer is built in; nullptr otherwise.
const ExportWriterRow* FindExportWriter(int export_code);

// The companion extensions the code writes (none for a code without a row).
std::span<const std::string_view> ExportCompanions(int export_code);

// Whether the code may be offered: a writer is built in and the start-up's
// ExportVersionMask keeps its variant (the own format, family 0, always).
bool IsExportAvailable(int export_code, std::span<const std::uint32_t> export_version_mask);

// The request for a code and an output path: its variant, companions
// replaced, conversion options as given.
ExportRequest MakeExportRequest(int export_code, const std::string& output_path, const ConversionOptions& options);

// Calls the row's writer with ExportRun().ExportStage reset first (a stage
// a failed write left behind would otherwise stand for this one), stores the
// stage it returns there and returns it. A writer that throws ends at stage 3.
// ExportRun().FilesWrittenBeside then holds what the write put beside its
// output, and after a failure ExportSystemError and ExportUnreplacedPath why.
std::int16_t CallExportWriter(const ExportWriterRow& row, PatternModel& pattern, const ExportRequest& request);
