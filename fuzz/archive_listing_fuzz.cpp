// Feeds arbitrary text to the archive tool's listing reader, as any of the
// three listed kinds, and writes the include list and the shown names of
// what it found.
#include <cstdint>
#include <string_view>

#include "mainwindow/archive_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int kind = 1 + data[0] % 3;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const ArchiveListing listing = ParseArchiveListing(text, kind, 2);
  IncludeListText(listing.Extracts);
  for (const ListedEntry& entry : listing.Members) MemberDisplayName(entry.Name);
  for (const ListedEntry& entry : listing.Refused) MemberDisplayName(entry.Name);
  OemToAnsiText(text);
  return 0;
}
