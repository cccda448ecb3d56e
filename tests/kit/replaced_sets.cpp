#include "kit/replaced_sets.h"

#include <memory>

#include "base/replacement/replacing_file_writer.h"
#include "kit/test_files.h"

bool WriteReplacedSet(const std::filesystem::path& folder, const std::string& version,
                      const std::vector<std::string>& names) {
  std::vector<std::unique_ptr<ReplacingFileWriter>> writers;
  std::vector<ReplacingFileWriter*> all;
  for (const std::string& name : names) {
    writers.push_back(std::make_unique<ReplacingFileWriter>((folder / name).string()));
    if (!writers.back()->Write(version + " " + name)) return false;
    all.push_back(writers.back().get());
  }
  return CommitAll(all);
}

std::string ReplacedSetVersion(const std::filesystem::path& folder, const std::vector<std::string>& names) {
  std::string found;
  for (const std::string& name : names) {
    std::string version = "none";
    if (std::filesystem::exists(folder / name)) {
      const std::string text = ReadWholeFile(folder / name);
      version = text == "old " + name ? "old" : text == "new " + name ? "new" : "other";
    }
    if (found.empty()) found = version;
    else if (found != version) return "mixed";
  }
  return found;
}
