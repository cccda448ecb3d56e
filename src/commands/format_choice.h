#pragma once
// The export format choice: for the loaded pattern and an item of the
// export format list, which options of the export panel apply, where the
// output goes, whether the pattern fits the format, and why not. The choice
// is computed from plain values; the panel applies it to its controls and
// ApplyFormatChoice to the program-wide state.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "commands/export_codes.h"
#include "formats/embroidery/conversion/conversion_options.h"
#include "model/pattern_model.h"

class ExportNameNumbers;
struct Settings;

// Information pages the choice asks the preview to show instead of the pattern.
enum InfoPageMode : int {
  kNoInfoPage = 0,          // the preview stays (the reason is only listed)
  kFormatUnavailablePage = 4,
  kNothingDisplayedPage = 5,
  kFastBatchPage = 6,       // any refusal during a fast batch
  kFormatLimitsPage = 8,    // with the item's largest side and colour range
  kArchiveSkippedPage = 13,
  kNothingToSewPage = 18,   // a pattern the format's file would sew nothing of
};

// What the choice reads besides the pattern and the item.
struct FormatChoiceContext {
  // Settings.
  std::string ExportTo;
  bool KeepName = false;
  std::string FileName;
  bool AllFiles = false;
  bool WholeLib = false;
  bool FastLoad = false;
  std::string LogoPCS8;
  std::int16_t EmbStyle = 0;
  ConversionOptions Conversion;
  // The item loaded: its display name with the file (flag 1) and without the
  // extension (flag 2), whether it is shown, whether the loader met an archive.
  std::string DisplayName;
  std::string DisplayBaseName;
  bool PatternDisplayed = false;
  bool ArchiveSkipped = false;
  // Why the item is not shown, as its page says it (UnshownFileReason); ""
  // when it is shown or no file is selected.
  std::string UnshownReason;
  // The start-up's ExportVersionMask (entry per export family).
  std::span<const std::uint32_t> ExportVersionMask;
  bool ExportRunning = false;
  bool CancelRequested = false;
  // The numbering of the running export; nullptr outside a run (names are
  // then searched from the first number).
  ExportNameNumbers* Numbers = nullptr;
};

struct FormatChoice {
  std::int16_t ExportAs = 0;
  // Options of the panel that apply.
  bool FastLoadEnabled = false;       // disable the preview in a batch
  bool StitchOptionsEnabled = false;  // quarters to 3/4, halves to full
  bool LogoEnabled = false;
  bool LogoButtonEnabled = false;
  bool ConversionEnabled = false;     // the settings of crosses to embroidery
  bool ShapeButtonEnabled = false;    // the user shape dialog
  // Output.
  std::string PaperSuffix;
  std::string OutputPath;   // "" when no name could be made
  std::string NameBoxText;  // the output's file name with extension
  bool NameBoxEnabled = false;
  // The tests.
  float SizeFactor = 1;
  int SizeMargin = 0;
  std::int32_t ColorCount = 0;
  bool Fits = false;
  bool Available = false;
  // A conversion format whose file would sew nothing of the pattern.
  bool SewsNothing = false;
  bool Allowed = false;
  int PageMode = kNoInfoPage;  // shown when not allowed
  int PagePosition = 0;        // the item's list position, for pages 4 and 8
  std::uint16_t ReasonText = 0;  // 0 for page 4 but for a missing palette
  std::string ReasonArgument;    // %1 of the reason text
  std::string ReasonSecondArgument;  // its %2
  std::string LogLine;           // "" when allowed
  bool RestorePreview = false;   // allowed outside a run: the preview returns
  bool StartEnabled = false;
};

// The code ranges of the choice: the machine embroidery family, and the
// formats a chart is converted to stitches for (that family and DXF).
bool IsEmbroideryRange(int export_code);
bool IsConversionFormat(int export_code);

// The size factor and margin of the size test.
struct SizeFactor {
  float Factor = 1;
  int Margin = 0;
};
SizeFactor ExportSizeFactor(const PatternModel& pattern, int export_code);

// The colour count the format's colour range is tested with: for a chart
// going to a conversion format one thread block per colour and stitch kind,
// else ColorCount.
std::int32_t ExportColorCount(const PatternModel& pattern, int export_code);

// The palette file the code takes its colours from, when it cannot be read;
// "" when the code needs none or reads it. A PixelHobby board needs PIX.plx:
// without it the code is not available.
std::string MissingExportPalette(int export_code);

// The choice for the pattern and the item. Probes the destination folder for
// a free name when KeepName is false and for the item's own name otherwise.
FormatChoice ChooseExportFormat(const PatternModel& pattern, const ExportListItem& item,
                                const FormatChoiceContext& context);

// The context from the settings and the program state; the caller says
// whether the pattern is displayed and whether the loader met an archive.
FormatChoiceContext FormatChoiceContextFromState(const PatternModel& pattern, bool pattern_displayed,
                                                 bool archive_skipped);
// The same from given settings and conversion options (an export run's,
// taken at its start).
FormatChoiceContext FormatChoiceContextFrom(const Settings& settings, const ConversionOptions& conversion,
                                            const PatternModel& pattern, bool pattern_displayed, bool archive_skipped);

// Stores the choice: ExportAs, ExportOutputPath, ExportAllowed, ExportLogLine.
void ApplyFormatChoice(const FormatChoice& choice);

// The FileName setting the name box's text gives: the text without its
// extension and a trailing " (n)" for n = 1..999 without a leading zero; ""
// when that is a family's default name, so default naming stays in force.
std::string NameBoxFileName(std::string_view text);
