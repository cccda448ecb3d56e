// Feeds arbitrary bytes to the knitting motif reader; its pictures go to a
// work folder of the target's own, emptied after every input.
#include <filesystem>
#include <system_error>

#include "formats/knitting/knitting_motif_reader.h"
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
  FuzzReader(data, size, ReadKnittingMotifContent);
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(work, ignored)) std::filesystem::remove(entry.path(), ignored);
  return 0;
}
