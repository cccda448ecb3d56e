// Feeds arbitrary text to the readers of what the archive tool said of an
// extraction and of a listing: the bytes up to the first NUL as its error
// output, the rest as its output.
#include <cstdint>
#include <string_view>

#include "mainwindow/archive_tool_errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t split = text.find('\0');
  const std::string_view errors = text.substr(0, split);
  const std::string_view output = split == std::string_view::npos ? std::string_view() : text.substr(split + 1);
  const ToolExtractionReport report = ReadToolExtractionReport(errors, output, "/w/.unpack-Ab12Cd", "/w/set.zip");
  LastBegunMember(report);
  ReadToolListingReport(errors, "/w/set.zip");
  return 0;
}
