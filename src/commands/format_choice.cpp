#include "commands/format_choice.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/path_helpers.h"
#include "base/text_fields.h"
#include "commands/export_output_names.h"
#include "commands/export_writers.h"
#include "formats/embroidery/conversion/conversion_settings.h"
#include "formats/embroidery/embroidery_export.h"
#include "formats/pattern_file.h"
#include "formats/pixelhobby/pixel_palette.h"
#include "formats/unshown_file_reason.h"
#include "model/export_names.h"
#include "model/export_state.h"
#include "model/floss_palette_file.h"
#include "model/format_catalog.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"

namespace tk = text_key;

namespace {

constexpr int kFirstEmbroideryCode = 2049;
constexpr int kLastEmbroideryCode = 2303;
constexpr int kDxfCode = 2305;
constexpr int kPdfA4Code = 2561;
constexpr int kPdfA3Code = 2562;
constexpr int kUserShapeStyle = 5;

bool HasStitchConversionOptions(int code) {
  switch (code) {
    case 257: case 258: case 260:
    case 1537: case 1538: case 1539: case 1540:
    case 1793: case 1794:
      return true;
    default:
      return false;
  }
}

bool ChoiceStoresLogo(int code) { return code == 258 || code == 260; }

std::string PaperSuffix(int code) {
  if (code == kPdfA4Code) return "-A4";
  if (code == kPdfA3Code) return "-A3";
  return "";
}

// Int(side x f + 0.5) + m, in single precision as the limits are compared.
float ScaledSide(std::int16_t side, const SizeFactor& size) {
  return std::floor(static_cast<float>(side) * size.Factor + 0.5f) + static_cast<float>(size.Margin);
}

constexpr int kPixelHobbyV2Code = 515;
constexpr int kPixelHobbyV1Code = 516;

// What the embroidery writers make of the pattern: a pattern they cannot
// hold (too large at every cell size, more thread blocks than a file holds)
// is outside the format's limits; one the file would sew nothing of is told
// as such. A code whose writer is not built is a matter of availability,
// not of the pattern.
enum class EmbroideryVerdict { kWritten, kOutsideLimits, kNothingToSew };

EmbroideryVerdict JudgeEmbroideryExport(const PatternModel& pattern, int code, const ConversionOptions& options) {
  switch (CheckEmbroideryExport(pattern, code, options)) {
    case EmbroideryExportRefusal::kNone:
    case EmbroideryExportRefusal::kNoWriter:
      return EmbroideryVerdict::kWritten;
    case EmbroideryExportRefusal::kNothingToSew:
      return EmbroideryVerdict::kNothingToSew;
    case EmbroideryExportRefusal::kChartTooLarge:
    case EmbroideryExportRefusal::kTooManyBlocks:
    case EmbroideryExportRefusal::kQuiltTooLarge:
      break;
  }
  return EmbroideryVerdict::kOutsideLimits;
}

struct OutputName {
  std::string Path;
  std::string BoxText;
  std::uint16_t Refusal = 0;  // a reason text when no usable path was made
  std::string RefusalArgument;  // its %1
  std::string RefusalSecondArgument;  // its %2
};

// The refusal of a path the system will not look up, in its words: in a
// folder this user may not enter, nothing can be written, and the folder
// is named, as a read-only disk is.
void RefuseUnusablePath(OutputName& out, int reason, const std::string& folder) {
  if (reason == EACCES) {
    out.Refusal = tk::kDestinationNotWritable;
    out.RefusalArgument = QuoteText(folder, true);
    out.RefusalSecondArgument = SystemErrorReason(reason);
    return;
  }
  out.Refusal = tk::kOutputPathUnusable;
  out.RefusalArgument = SystemErrorReason(reason);
}

OutputName BuildOutputName(int code, const FormatChoiceContext& ctx) {
  const std::string extension = GetExportExtension(static_cast<std::int16_t>(code));
  OutputName out;
  std::optional<std::string> path;
  if (ctx.KeepName) {
    // A member's name comes from inside a file: it is cleaned like any name,
    // and one that cleans away gets the family's name.
    std::string base = SafeExportBaseName(ctx.DisplayBaseName);
    if (base.empty()) base = ExportFamilyName(static_cast<std::int16_t>(code));
    // A name as long as the source's extension allowed may not fit with a
    // longer one: it is cut where a character ends, and every policy then
    // judges the cut name.
    const std::string tail = PaperSuffix(code) + "." + extension;
    const std::string name = std::string(FitFileName(base, tail.size())) + tail;
    out.BoxText = name;
    path = AddBackslash(ctx.ExportTo) + name;
    if (const int unusable = UnusablePathReason(*path)) {
      RefuseUnusablePath(out, unusable, ctx.ExportTo);
      return out;
    }
  } else {
    const std::string base = ExportBaseName(-1, "", ctx.FileName, static_cast<std::int16_t>(code));
    out.BoxText = std::string(FitFileName(base, extension.size() + 1)) + "." + extension;
    const auto companions = ExportCompanions(code);
    int unusable = 0;
    path = ctx.Numbers != nullptr ? ctx.Numbers->FindFree(ctx.ExportTo, base, extension, companions, 1, &unusable)
                                  : FindFreeOutputName(ctx.ExportTo, base, extension, companions, 1, &unusable);
    if (unusable != 0) {
      RefuseUnusablePath(out, unusable, ctx.ExportTo);
      return out;
    }
    if (!path) {
      out.Refusal = tk::kNoFreeOutputName;
      return out;
    }
  }
  if (!IsOutputInFolder(*path, ctx.ExportTo)) {
    out.Refusal = tk::kOutputNameUnusable;
    return out;
  }
  out.BoxText = std::filesystem::path(*path).filename().string();
  out.Path = std::move(*path);
  return out;
}

}  // namespace

bool IsEmbroideryRange(int export_code) {
  return export_code >= kFirstEmbroideryCode && export_code <= kLastEmbroideryCode;
}

bool IsConversionFormat(int export_code) { return IsEmbroideryRange(export_code) || export_code == kDxfCode; }

SizeFactor ExportSizeFactor(const PatternModel& pattern, int export_code) {
  const bool embroidery_code = IsEmbroideryRange(export_code);
  if (embroidery_code && pattern.IsQuiltPattern) return {0.001f, 0};
  if (embroidery_code && !pattern.IsEmbroideryPattern) return {10.0f, 0};
  if (pattern.IsEmbroideryPattern && !embroidery_code) return {0.1f, 2};
  return {1.0f, 0};
}

std::int32_t ExportColorCount(const PatternModel& pattern, int export_code) {
  if (!IsConversionFormat(export_code) || !pattern.IsChart()) return pattern.ColorCount;
  std::int32_t blocks = 0;
  for (int i = 1; i <= pattern.ColorCount && i < PatternModel::kMaxColors + 1; ++i) {
    const std::uint8_t flags = pattern.Palette[static_cast<std::size_t>(i)].UsageFlags;
    blocks += (flags & 1) + (flags >> 1 & 1) + (flags >> 2 & 1);
  }
  return blocks;
}

std::string MissingExportPalette(int export_code) {
  if (export_code != kPixelHobbyV2Code && export_code != kPixelHobbyV1Code) return "";
  const std::string path = FlossPalettePath(kPixelPaletteFile);
  std::vector<FlossPaletteEntry> colours;
  return LoadFlossPaletteFile(path, colours) ? "" : path;
}

FormatChoice ChooseExportFormat(const PatternModel& pattern, const ExportListItem& item,
                                const FormatChoiceContext& ctx) {
  FormatChoice c;
  const int code = item.ExportCode;
  c.ExportAs = item.ExportCode;
  c.PagePosition = item.Position;

  c.FastLoadEnabled = ctx.AllFiles || ctx.WholeLib;
  c.StitchOptionsEnabled = HasStitchConversionOptions(code) && !pattern.IsEmbroideryPattern;
  c.LogoEnabled = ChoiceStoresLogo(code);
  c.LogoButtonEnabled = c.LogoEnabled && !ctx.LogoPCS8.empty();
  c.ConversionEnabled = IsConversionFormat(code) && pattern.IsChart();
  c.ShapeButtonEnabled = c.ConversionEnabled && ctx.EmbStyle == kUserShapeStyle;

  c.PaperSuffix = PaperSuffix(code);
  const OutputName name = BuildOutputName(code, ctx);
  c.OutputPath = name.Path;
  c.NameBoxText = name.BoxText;
  c.NameBoxEnabled = !ctx.KeepName;

  c.Available = IsExportAvailable(code, ctx.ExportVersionMask);
  const std::string missing_palette = c.Available ? MissingExportPalette(code) : "";
  if (!missing_palette.empty()) c.Available = false;
  c.ColorCount = ExportColorCount(pattern, code);
  const SizeFactor size = ExportSizeFactor(pattern, code);
  c.SizeFactor = size.Factor;
  c.SizeMargin = size.Margin;
  const auto max_side = static_cast<float>(item.MaxSize);
  const bool size_fits =
      ScaledSide(pattern.PatternWidth, size) <= max_side && ScaledSide(pattern.PatternHeight, size) <= max_side;
  const bool colours_fit = c.ColorCount >= item.MinColors && c.ColorCount <= item.MaxColors;
  c.Fits = size_fits && colours_fit;
  // The limits alone pass charts that no cell size can hold (and any chart
  // for DXF), and patterns that sew nothing; those would fail in the middle
  // of a batch. A chart's colours are counted by what its stitches use, so
  // one that sews nothing counts none: that is its reason, not the count.
  if (size_fits && c.Available && ctx.PatternDisplayed && !ctx.ArchiveSkipped && IsConversionFormat(code)) {
    const EmbroideryVerdict verdict = JudgeEmbroideryExport(pattern, code, ctx.Conversion);
    c.SewsNothing = verdict == EmbroideryVerdict::kNothingToSew;
    c.Fits = (colours_fit || c.SewsNothing) && verdict != EmbroideryVerdict::kOutsideLimits;
  }

  if (ctx.ArchiveSkipped) {
    c.PageMode = kArchiveSkippedPage;
    c.ReasonText = tk::kArchiveInExport;
  } else if (!ctx.PatternDisplayed) {
    c.PageMode = kNothingDisplayedPage;
    c.ReasonText = tk::kNothingDisplayed;
  } else if (!c.Fits) {
    c.PageMode = kFormatLimitsPage;
    c.ReasonText = tk::kOutsideFormatLimits;
  } else if (!c.Available) {
    c.PageMode = kFormatUnavailablePage;
    if (!missing_palette.empty()) {
      c.ReasonText = tk::kPixelPaletteMissing;
      c.ReasonArgument = QuoteText(missing_palette, true);
    }
  } else if (c.SewsNothing) {
    c.PageMode = kNothingToSewPage;
    c.ReasonText = tk::kNothingToSew;
  } else if (name.Refusal != 0) {
    c.PageMode = kNoInfoPage;
    c.ReasonText = name.Refusal;
    c.ReasonArgument = name.RefusalArgument;
    c.ReasonSecondArgument = name.RefusalSecondArgument;
  }

  c.Allowed =
      !ctx.ArchiveSkipped && ctx.PatternDisplayed && c.Fits && c.Available && !c.SewsNothing && name.Refusal == 0;
  if (c.Allowed) {
    c.PageMode = kNoInfoPage;
    c.ReasonText = 0;
    c.RestorePreview = !ctx.ExportRunning;
  } else {
    c.LogLine = ctx.DisplayName + " - ";
    // A file not shown is listed for the reason its page gives.
    if (c.ReasonText == tk::kNothingDisplayed && !ctx.UnshownReason.empty()) c.LogLine += ctx.UnshownReason;
    else if (c.ReasonText != 0) c.LogLine += GetText(c.ReasonText, c.ReasonArgument, c.ReasonSecondArgument);
    if (ctx.ExportRunning && ctx.FastLoad) c.PageMode = kFastBatchPage;
  }
  c.StartEnabled = c.Allowed && !ctx.CancelRequested;
  return c;
}

FormatChoiceContext FormatChoiceContextFromState(const PatternModel& pattern, bool pattern_displayed,
                                                 bool archive_skipped) {
  return FormatChoiceContextFrom(Setting(), ConversionOptionsFromSettings(false), pattern, pattern_displayed,
                                 archive_skipped);
}

FormatChoiceContext FormatChoiceContextFrom(const Settings& s, const ConversionOptions& conversion,
                                            const PatternModel& pattern, bool pattern_displayed, bool archive_skipped) {
  FormatChoiceContext ctx;
  ctx.ExportTo = s.ExportTo;
  ctx.KeepName = s.KeepName;
  ctx.FileName = s.FileName;
  ctx.AllFiles = s.AllFiles;
  ctx.WholeLib = s.WholeLib;
  ctx.FastLoad = s.FastLoad;
  ctx.LogoPCS8 = s.LogoPCS8;
  ctx.EmbStyle = s.EmbStyle;
  ctx.Conversion = conversion;
  ctx.DisplayName = GetPatternDisplayName(pattern, kDisplayNameWithFile);
  ctx.DisplayBaseName = GetPatternDisplayName(pattern, kDisplayNameNoExtension);
  ctx.PatternDisplayed = pattern_displayed;
  ctx.ArchiveSkipped = archive_skipped;
  if (!pattern_displayed && !MainState().CurrentPatternPath.empty()) ctx.UnshownReason = UnshownFileReason(pattern);
  ctx.ExportVersionMask = MainState().ExportVersionMask;
  ctx.ExportRunning = ExportRun().ExportRunning;
  ctx.CancelRequested = ExportRun().CancelRequested;
  return ctx;
}

void ApplyFormatChoice(const FormatChoice& choice) {
  Setting().ExportAs = choice.ExportAs;
  ExportRunState& run = ExportRun();
  run.ExportOutputPath = choice.OutputPath;
  run.ExportAllowed = choice.Allowed;
  run.ExportLogLine = choice.LogLine;
}

std::string NameBoxFileName(std::string_view text) {
  std::string name = SplitPath(kSplitFileName | kSplitNoExtension, text);
  // " (n)" for n = 1..999 written without a leading zero.
  for (std::size_t digits = 1; digits <= 3; ++digits) {
    const std::size_t tail = digits + 3;  // " (" digits ")"
    if (name.size() < tail) break;
    const std::size_t at = name.size() - tail;
    if (name.compare(at, 2, " (") != 0 || name.back() != ')') continue;
    bool number = name[at + 2] >= '1' && name[at + 2] <= '9';
    for (std::size_t k = 1; k < digits && number; ++k) number = name[at + 2 + k] >= '0' && name[at + 2 + k] <= '9';
    if (number) {
      name.erase(at);
      break;
    }
  }
  for (std::string_view family : ExportFamilyNames)
    if (name == family) return "";
  return name;
}
