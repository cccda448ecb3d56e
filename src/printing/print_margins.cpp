/*
 * Turns the stored margin settings into twips and loads the table of printer margins from a text
 * file. SetupPrintMargins drives it all and writes its results into the shared PrintPage() state,
 * so it has to run again after a margin setting changes.
 */
#include "printing/print_margins.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>

#include "base/binary_fields.h"
#include "base/byte_reader.h"
#include "base/field_error.h"
#include "base/file_bytes.h"
#include "base/numbers.h"
#include "base/text_fields.h"
#include "model/main_state.h"
#include "printing/device_pattern.h"
#include "services/settings.h"

namespace {

// Ordered by choice, with choice 1 at index 0; each value is inches times 1440, so 0.59 gives
// 849.6.
constexpr std::array<float, kMarginChoiceCount> kMarginTwips = {360.0f, 561.6f, 720.0f, 849.6f,
                                                                1080.0f, 1137.6f, 1440.0f};

// One line of the file; false when it is no entry.
bool ParseEntry(std::string_view raw, PrinterMarginEntry& entry) {
  // The cut at the NUL comes before trimming, so blanks in front of the NUL go too. A line
  // "abc*,2.6" ends up as pattern "ABC*" with choice 3.
  const std::string_view line = TrimBlanks(raw.substr(0, raw.find('\0')));
  if (line.empty() || line.front() == ';') return false;
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return false;
  entry.DevicePattern = UpperCaseName(line.substr(0, comma));
  entry.LeastMarginChoice = RoundToInt16(NumberAtStart(line.substr(comma + 1)));
  return true;
}

}  // namespace

float MarginChoiceTwips(int choice) {
  // A choice outside the range takes the nearest end: 0 gives 360 twips and 9 gives 1440.
  return kMarginTwips[static_cast<std::size_t>(std::clamp(choice, 1, kMarginChoiceCount) - 1)];
}

std::string MarginsFilePath() {
  return (std::filesystem::path(MainState().SettingsFolder) / "Margins.txt").string();
}

bool ParsePrinterMargins(std::string_view bytes, OneBasedList<PrinterMarginEntry>& table) {
  table.Clear();
  try {
    ByteReader file(bytes);
    std::string line;
    while (!file.AtEnd()) {
      ReadTextLine(file, line);
      PrinterMarginEntry entry;
      if (ParseEntry(line, entry)) table.Add(entry);
    }
  } catch (const std::exception&) {
    // A value beyond 16 bits: the whole table goes, the entries before it too.
    table.Clear();
    return false;
  }
  return true;
}

void SetupPrintMargins() {
  PrintPageState& page = PrintPage();
  page.MarginTwips = MarginChoiceTwips(Setting().PrMargin);
  // The extra room goes to one edge, half an inch or a whole one: margin 720 with setting 2 gives
  // left 2160 and top 720.
  switch (Setting().PrExtMrg) {
    case 0: page.LeftMarginTwips = page.MarginTwips; page.TopMarginTwips = page.MarginTwips; break;
    case 1: page.LeftMarginTwips = page.MarginTwips + 720; page.TopMarginTwips = page.MarginTwips; break;
    case 2: page.LeftMarginTwips = page.MarginTwips + 1440; page.TopMarginTwips = page.MarginTwips; break;
    case 3: page.LeftMarginTwips = page.MarginTwips; page.TopMarginTwips = page.MarginTwips + 720; break;
    case 4: page.LeftMarginTwips = page.MarginTwips; page.TopMarginTwips = page.MarginTwips + 1440; break;
    default: break;
  }
  // Cleared before the read, so the early return below cannot leave entries from an earlier call.
  page.PrinterMarginTable.Clear();
  std::string bytes;
  if (!ReadFileBytes(MarginsFilePath(), kMaxMarginsFileBytes, bytes)) return;
  // The result can be ignored, since a failed parse leaves the table empty, just like a missing
  // file.
  ParsePrinterMargins(bytes, page.PrinterMarginTable);
}
