/*
 * Maps each export code to the function that writes it and runs that function under uniform error
 * handling. The adapters give the writers a common signature, passing the request as arguments or,
 * for writers that read program-wide state, placing it there for the length of the call. A caller
 * builds a request, looks up the row for its code and hands both to the call wrapper, which clears
 * the results of the previous write, runs the adapter and records its stage. Adapters and wrapper
 * share the run state, so the wrapper's reset has to come before the writer. Lookups go through a
 * replaceable list of rows.
 */
#include "commands/export_writers.h"

#include <utility>

#include "base/replacement/replacing_file_writer.h"
#include "drawing/chart_picture_export.h"
#include "formats/crossstitchpro/xspro_writer.h"
#include "formats/embroidery/conversion/back_stitch_view.h"
#include "formats/embroidery/embroidery_export.h"
#include "formats/patternmaker/pattern_maker_export.h"
#include "formats/pcstitch/pcstitch_export.h"
#include "formats/stitchcraft/stitchcraft_writer.h"
#include "formats/uxs/uxs_writer.h"
#include "formats/velmorin/velmorin_chart_writer.h"
#include "formats/winstitch/winstitch_export.h"
#include "formats/winstitch/winstitch_output.h"
#include "formats/export_file_writer.h"
#include "model/export_state.h"
#include "printing/pdf/pdf_export.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace tk = text_key;

namespace {

// The writers that take their target and code from the program-wide state
// see the request's for the length of the call.
class RequestInState {
 public:
  // Each exchange saves the old value and installs the request's in one step, so the destructor
  // can put both back.
  explicit RequestInState(const ExportRequest& request)
      : path_(std::exchange(ExportRun().ExportOutputPath, request.OutputPath)),
        code_(std::exchange(Setting().ExportAs, request.ExportCode)) {}
  // Also runs when the writer throws, so the old path and code are back before CallExportWriter
  // handles the exception. A change the writer makes to either value is lost here.
  ~RequestInState() {
    ExportRun().ExportOutputPath = std::move(path_);
    Setting().ExportAs = code_;
  }
  // A copy would restore the saved values a second time, so copying is ruled out.
  RequestInState(const RequestInState&) = delete;
  RequestInState& operator=(const RequestInState&) = delete;

 private:
  std::string path_;
  std::int16_t code_;
};

// CallExportWriter sets the stage to idle before the adapter runs, so a write that leaves it
// untouched counts as written.
std::int16_t Stage() { return ExportRun().ExportStage; }

std::int16_t WriteUxs(PatternModel& pattern, const ExportRequest& request) {
  const RequestInState state(request);
  WriteUxsFile(pattern, request.Variant);
  return Stage();
}

// The writer receives only the pattern; the path and the code, which tells 1281 from 1282, reach
// it through the state.
std::int16_t WritePicture(PatternModel& pattern, const ExportRequest& request) {
  const RequestInState state(request);
  ExportPatternPicture(pattern);
  return Stage();
}

std::int16_t WritePCStitch(PatternModel& pattern, const ExportRequest& request) {
  // The code's low byte is the writer's variant; a design becomes its own
  // back stitches inside the writer.
  ExportPCStitchFile(pattern, request.Variant, request.OutputPath);
  return Stage();
}

// The cross-stitch writers below take the pattern as it is; a machine design
// reaches them as back stitches, with the flags each format asks for.
std::int16_t WritePatternMaker(PatternModel& pattern, const ExportRequest& request) {
  // .pat and .xsd hold the same Pattern Maker 4.07 file; the writer makes its
  // own back stitches of a design.
  const int variant = request.ExportCode == 514 ? int{kExportPatternMaker407} : int{request.Variant};
  // 514 is replaced by kExportPatternMaker407 instead of passing its low byte 2; the other codes
  // pass theirs, so 516 passes 4.
  ExportPatternMakerFile(pattern, variant, request.OutputPath);
  return Stage();
}

std::int16_t WriteStitchCraft(PatternModel& pattern, const ExportRequest& request) {
  const BackStitchView view(pattern, kStopAboveBackStitchLimit);
  // When the view gives up, the writer is not called and the stage reached so far is the answer.
  if (view.GaveUp()) return Stage();
  WriteStitchCraftFile(pattern, request.OutputPath);
  return Stage();
}

std::int16_t WriteVelmorin(PatternModel& pattern, const ExportRequest& request) {
  ExportVelmorinChart(pattern, request.OutputPath);  // makes its own back stitches
  return Stage();
}

std::int16_t WriteWinStitch(PatternModel& pattern, const ExportRequest& request) {
  // The view is a named object so that it lives until the write is over; a temporary would be gone
  // before the next line.
  const BackStitchView view(pattern, kExtraMarginCell);
  ExportWinStitch(pattern, request.ExportCode, request.OutputPath);
  return Stage();
}

std::int16_t WriteXSPro(PatternModel& pattern, const ExportRequest& request) {
  const BackStitchView view(pattern, 0);
  WriteXSProFile(pattern, request.OutputPath);
  return Stage();
}

// The chart on one A4 (variant 1) or A3 (variant 2) page and its palette pages.
std::int16_t WritePdf(PatternModel& pattern, const ExportRequest& request) {
  const RequestInState state(request);
  ExportChartToPDF(pattern, request.Variant);
  return Stage();
}

// Answers with the dispatcher's own return value rather than the shared stage; CallExportWriter
// stores it there afterwards.
std::int16_t WriteEmbroidery(PatternModel& pattern, const ExportRequest& request) {
  EmbroideryExportRequest embroidery;
  embroidery.OutputPath = request.OutputPath;
  embroidery.Options = request.Options;
  embroidery.Companions = request.Companions;
  return ExportEmbroidery(pattern, request.ExportCode, embroidery);
}

bool EmbroideryWriterPresent(int export_code) { return FindEmbroideryWriter(export_code) != nullptr; }

constexpr auto kRows = std::to_array<ExportWriterRow>({
    {1, WriteUxs, {}, nullptr},
    {2, WriteUxs, {}, nullptr},
    {257, WritePCStitch, {}, nullptr},
    {258, WritePCStitch, {}, nullptr},
    {260, WritePCStitch, {}, nullptr},
    {513, WritePatternMaker, {}, nullptr},
    {514, WritePatternMaker, {}, nullptr},
    {515, WritePatternMaker, {}, nullptr},
    {516, WritePatternMaker, {}, nullptr},
    {769, WriteStitchCraft, {}, nullptr},
    {1025, WriteVelmorin, {}, nullptr},
    {1281, WritePicture, {}, nullptr},
    {1282, WritePicture, {}, nullptr},
    {1537, WriteWinStitch, kWinStitchCompanions, nullptr},
    {1538, WriteWinStitch, kWinStitchCompanions, nullptr},
    {1539, WriteWinStitch, kWinStitchCompanions, nullptr},
    {1540, WriteWinStitch, kWinStitchCompanions, nullptr},
    {1793, WriteXSPro, {}, nullptr},
    {1794, WriteXSPro, {}, nullptr},
    // The embroidery codes go through the embroidery dispatcher, which
    // knows which of its writers are built.
    {2049, WriteEmbroidery, kColourCompanionKinds, EmbroideryWriterPresent},
    {2050, WriteEmbroidery, kColourCompanionKinds, EmbroideryWriterPresent},
    {2052, WriteEmbroidery, kColourCompanionKinds, EmbroideryWriterPresent},
    {2053, WriteEmbroidery, {}, EmbroideryWriterPresent},
    {2054, WriteEmbroidery, kTenOCompanionKinds, EmbroideryWriterPresent},
    {2055, WriteEmbroidery, {}, EmbroideryWriterPresent},
    {2305, WriteEmbroidery, {}, EmbroideryWriterPresent},
    {2561, WritePdf, {}, nullptr},
    {2562, WritePdf, {}, nullptr},
});

constexpr bool AscendingByCode() {
  // Compares neighbours with >=, so a duplicate code fails as well as a misplaced one.
  for (std::size_t i = 1; i < kRows.size(); ++i)
    if (kRows[i - 1].ExportCode >= kRows[i].ExportCode) return false;
  return true;
}
// Checked at compile time for the built-in rows only; rows put in place by ScopedExportWriters are
// not checked.
static_assert(AscendingByCode(), "one row per code, ascending");

// Returns a reference so that ScopedExportWriters can swap the span itself; readers take a copy
// through UsedRows.
std::span<const ExportWriterRow>& CurrentRows() {
  static std::span<const ExportWriterRow> rows = kRows;
  return rows;
}

std::span<const ExportWriterRow> UsedRows() { return CurrentRows(); }

}  // namespace

std::span<const ExportWriterRow> ExportWriters() { return UsedRows(); }

std::span<const ExportWriterRow> BuiltInExportWriters() { return kRows; }

// Only the span is stored, so the caller's rows must outlive this object. Nested objects must end
// in reverse order, since each puts back what it found.
ScopedExportWriters::ScopedExportWriters(std::span<const ExportWriterRow> rows)
    : previous_(std::exchange(CurrentRows(), rows)) {}

ScopedExportWriters::~ScopedExportWriters() { CurrentRows() = previous_; }

// Scans from the front without relying on order, so substituted rows may be unsorted. The first
// row with the code decides, and the pointer is good only while those rows exist.
const ExportWriterRow* FindExportWriter(int export_code) {
  for (const ExportWriterRow& row : UsedRows()) {
    if (row.ExportCode != export_code) continue;
    if (row.Write == nullptr || (row.Present != nullptr && !row.Present(export_code))) return nullptr;
    return &row;
  }
  return nullptr;
}

// Does not ask whether the writer is present, so a code can have companions here while
// FindExportWriter returns nullptr.
std::span<const std::string_view> ExportCompanions(int export_code) {
  for (const ExportWriterRow& row : UsedRows())
    if (row.ExportCode == export_code) return row.Companions;
  return {};
}

// The high byte picks the mask entry and the low byte the bit: 2054 is family 8, variant 6, so bit
// 5 of entry 8 decides.
bool IsExportAvailable(int export_code, std::span<const std::uint32_t> export_version_mask) {
  if (FindExportWriter(export_code) == nullptr) return false;
  const int family = export_code / 256;
  const int variant = export_code % 256;
  if (family == 0) return true;
  if (family < 0 || static_cast<std::size_t>(family) >= export_version_mask.size()) return false;
  // Keeps the shift below within 0 to 31, the width of a mask entry.
  if (variant < 1 || variant > 32) return false;
  return (export_version_mask[static_cast<std::size_t>(family)] >> (variant - 1) & 1u) != 0;
}

ExportRequest MakeExportRequest(int export_code, const std::string& output_path, const ConversionOptions& options) {
  ExportRequest request;
  request.OutputPath = output_path;
  request.ExportCode = static_cast<std::int16_t>(export_code);
  request.Variant = static_cast<std::int16_t>(export_code & 0xFF);
  request.Companions = CompanionPolicy::kReplace;
  request.Options = options;
  return request;
}

std::int16_t CallExportWriter(const ExportWriterRow& row, PatternModel& pattern, const ExportRequest& request) {
  ExportRunState& run = ExportRun();
  run.ExportStage = kStageIdle;
  run.ExportUnreplacedPath.clear();
  run.ExportWorkFolder.clear();
  run.PictureRefused = {};
  run.ExportJournalPath.clear();
  run.ExportFailedPath.clear();
  run.ExportModeNotSet = false;
  run.ExportLeftPaths.clear();
  run.ExportKeptVersions.clear();
  run.ExportPutBackPaths.clear();
  run.ExportUndoError = 0;
  run.FilesWrittenBeside.clear();
  run.ExportFailureReason.clear();
  ClearReplacingWriteError();
  // Starts as a failure, so a row without a call is not reported as written.
  std::int16_t stage = kStageWriting;
  try {
    if (row.Write != nullptr) stage = row.Write(pattern, request);
  } catch (const std::exception& failure) {
    stage = kStageWriting;
    NoteWriteFailure(failure, request.OutputPath);
  } catch (...) {
    stage = kStageWriting;
    // No exception object is available here, so a fixed text stands as the reason.
    NoteWriteFailure(tk::kReasonNotHeldByFormat, request.OutputPath);
  }
  run.ExportStage = stage;
  // The error was cleared before the write, so a value found here does not come from an earlier
  // item.
  run.ExportSystemError = stage == kStageIdle ? 0 : LastReplacingWriteError();
  if (stage == kStageOpening && LastReplacingWriteSettingMode()) {
    run.ExportModeNotSet = true;
    run.ExportFailedPath = LastReplacingWriteFile();
  }
  return stage;
}
