// Reads arbitrary bytes as a printer margin table and matches every pattern
// it gives against printer names, among them one made of the input itself;
// the table's patterns are at most one line long, and matching must end.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_files.h"
#include "printing/device_pattern.h"
#include "printing/print_margins.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = FuzzBytes(data, size);
  OneBasedList<PrinterMarginEntry> table;
  const bool read = ParsePrinterMargins(bytes, table);
  if (!read && table.Count() != 0) std::abort();
  const std::string names[] = {"", "LASERJET 4", "LAB PRINTER 2", UpperCaseName(std::string(bytes.substr(0, 512)))};
  for (const PrinterMarginEntry& entry : table) {
    // Lines are cut at 256 bytes, each of which may become up to 3 in UTF-8.
    if (entry.DevicePattern.size() > 3 * 256) std::abort();
    for (const std::string& name : names) MatchesDevicePattern(entry.DevicePattern, name);
  }
  // The input as a pattern of its own, against a long name.
  MatchesDevicePattern(std::string(bytes.substr(0, 256)), std::string(4096, 'A'));
  return 0;
}
