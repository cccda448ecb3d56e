#include "formats/unshown_file_reason.h"

#include <cstdio>

#include "base/text_fields.h"
#include "formats/pattern_file_limit.h"
#include "formats/supported_versions.h"
#include "model/main_state.h"
#include "model/record_limits.h"
#include "services/language_texts.h"
#include "services/system_reasons.h"
#include "services/text_keys.h"

namespace {

namespace tk = text_key;

// The line of a read stopped at one of the program's limits, with the limit.
std::string ReadLimitReason(ReadLimit limit) {
  if (limit == ReadLimit::kRecords)
    return GetText(tk::kPageTooManyRecords, std::to_string(kMaxPatternRecords / 1'000'000));
  if (limit == ReadLimit::kDrawingUnits) return GetText(tk::kPageDrawingTooLarge, FormatCount(kMaxDrawingUnits));
  // Tenths of a millimetre as metres, to the centimetre below.
  const int centimetres = kMaxDesignSide / 100;
  char metres[16];
  std::snprintf(metres, sizeof metres, "%d.%02d", centimetres / 100, centimetres % 100);
  return GetText(tk::kPageDesignTooLarge, metres);
}

}  // namespace

std::string UnshownFileReason(const PatternModel& pattern) {
  const MainWindowState& main = MainState();
  if (main.ReadOpenError != 0) return GetText(tk::kPageFileNotOpened, SystemErrorReason(main.ReadOpenError));
  if (main.ReadTooLarge) return GetText(tk::kPageFileTooLarge, std::to_string(kMaxPatternFileBytes / (1024 * 1024)));
  if (main.ReadLimitMet != ReadLimit::kNone) return ReadLimitReason(main.ReadLimitMet);
  if (pattern.LoadedFormatFamily != 0 && CheckFormatVersion(pattern) == VersionVerdict::kUnsupportedVersion)
    return GetText(tk::kPageVersionUnsupported);
  return GetText(main.ReadNotFinished ? tk::kPageDamagedFile : tk::kPageNotRecognised);
}
