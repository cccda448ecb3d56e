// Feeds arbitrary bytes to the Pattern Viewer reader; the documents it
// extracts go to a work folder of the target's own, emptied after every
// input.
#include <filesystem>
#include <system_error>

#include "formats/pcstitch/pattern_viewer_reader.h"
#include "fuzz_files.h"
#include "fuzz_reader.h"
#include "model/main_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string work = [] {
    const std::string folder = FuzzPath("work");
    std::filesystem::create_directories(folder);
    return folder;
  }();
  MainState().InstanceTempFolder = work;
  FuzzReader(data, size, ReadPatternViewerContent);
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(work, ignored)) std::filesystem::remove(entry.path(), ignored);
  return 0;
}
