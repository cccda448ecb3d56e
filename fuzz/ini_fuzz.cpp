// Writes arbitrary bytes as an INI file and looks up the sections and keys
// named in it, and a few that are not, in every form a value is read.
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "services/registry_ini.h"

namespace {
constexpr std::size_t kMostLookUps = 16;

// Section and key names as they stand in the bytes, untrimmed.
std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view bytes) {
  std::vector<std::pair<std::string, std::string>> names{{"Tolvarenne", "Version"}, {"", ""}};
  std::string section;
  while (!bytes.empty() && names.size() < kMostLookUps) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    if (!line.empty() && line.front() == '[') {
      section = std::string(line.substr(1, line.find(']') - 1));
    } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
      names.emplace_back(section, std::string(line.substr(0, equals)));
    }
  }
  return names;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = FuzzBytes(data, size);
  const std::string path = WriteFuzzFile("fuzz.ini", bytes);
  for (const auto& [section, key] : NamesIn(bytes)) {
    ReadIniText(path, section, key, "fallback");
    ReadIniInteger(path, section, key, -1);
    RegistryValue result;
    ReadRegistryOrIni(path, section, key, "S", RegistryValue{true}, result);
    ReadRegistryOrIni(path, section, key, "D", RegistryValue{std::int32_t{7}}, result);
  }
  return 0;
}
