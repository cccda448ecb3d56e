/*
 * Answers configuration reads from INI files, while registry roots resolve but hold nothing.
 * ReadRegistryOrIni classifies its source through ResolveRegistryRoot, then hands a file to
 * ReadIniText or ReadIniInteger. Both rest on FindIniValue, which reads the file afresh on each
 * call and keeps nothing between calls, so a changed file is seen at the next read. An empty
 * optional from it means an absent key or an unreadable file, which the two readers turn into the
 * caller's fallback.
 */
#include "services/registry_ini.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "base/ascii_case.h"
#include "base/file_bytes.h"

namespace {

struct RootName {
  std::string_view name;
  std::uint32_t root;
};

constexpr std::array<RootName, 6> kRoots = {{
    {"HKCR", 0x80000000u},
    {"HKCU", 0x80000001u},
    {"HKLM", 0x80000002u},
    {"HKU", 0x80000003u},
    {"HKCC", 0x80000005u},
    {"HKDD", 0x80000006u},
}};

// The profile calls hand over a buffer of 255 characters, one of them the
// terminator.
constexpr std::size_t kMaxIniValue = 254;

// A whole number as the profile call reads it: decimal digits after an
// optional sign, up to the first other character ("2.7" is 2, "&H1F" 0);
// 0 without digits or beyond 32 bits.
std::int32_t ProfileInteger(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++i;
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so a long run of digits cannot overflow the 64-bit value. The
    // limit is one above the 32-bit maximum to let 2147483648 through: with a minus sign it
    // becomes the lowest 32-bit number, without one the test after the loop gives 0.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

std::string_view TrimIniText(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameName(std::string_view a, std::string_view b) { return ToUpperAscii(TrimIniText(a)) == ToUpperAscii(TrimIniText(b)); }

bool IsExistingFile(std::string_view path) {
  if (path.empty()) return false;
  struct stat info {};
  return ::stat(std::string(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The raw value of `key` in `section`, or nothing.
std::optional<std::string> FindIniValue(const std::string& path, std::string_view section,
                                        std::string_view key) {
  // A settings file is small; a huge or unreadable file reads as empty.
  std::string bytes;
  if (!ReadSmallFile(path, bytes)) return std::nullopt;
  bool in_section = false;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view text = TrimIniText(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (text.empty() || text.front() == ';') continue;
    if (text.front() == '[') {
      const std::size_t close = text.find(']');
      // A header without its closing bracket ends the current section and opens none. A section
      // that appears twice is searched both times, and the first matching key wins.
      in_section = close != std::string_view::npos && SameName(text.substr(1, close - 1), section);
      continue;
    }
    if (!in_section) continue;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || !SameName(text.substr(0, equals), key)) continue;
    std::string_view value = TrimIniText(text.substr(equals + 1));
    // Blanks were trimmed before the quotes go, so blanks inside the quotes survive. The length
    // test leaves a lone quote as it stands, since it would be its own front and back.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, kMaxIniValue));
  }
  return std::nullopt;
}

std::string DefaultAsText(const RegistryValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
  return std::to_string(std::get<std::int32_t>(value));
}

}  // namespace

std::uint32_t ResolveRegistryRoot(std::string_view name) {
  const std::string upper = ToUpperAscii(name);
  for (const RootName& entry : kRoots)
    if (upper == entry.name) return entry.root;
  // Root names are tried first, so a file called HKCU in the working folder is reached only by a
  // path such as ./HKCU.
  return IsExistingFile(name) ? kRegistryRootIsIniFile : 0;
}

std::string ReadIniText(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view fallback) {
  if (auto value = FindIniValue(path, section, key)) return *value;
  return std::string(fallback.substr(0, kMaxIniValue));
}

std::int32_t ReadIniInteger(const std::string& path, std::string_view section,
                            std::string_view key, std::int32_t fallback) {
  const auto value = FindIniValue(path, section, key);
  // Only a value that was not found gives the fallback; a key with an empty or non-numeric value
  // gives 0.
  if (!value) return fallback;
  return ProfileInteger(*value);
}

std::int32_t ReadRegistryOrIni(std::string_view source, std::string_view key,
                               std::string_view value_name, std::string_view type,
                               const RegistryValue& default_value, RegistryValue& result) {
  // Set first, so that each return without a read leaves the default in place.
  result = default_value;
  const std::uint32_t root = ResolveRegistryRoot(source);
  if (root == 0) return kRegistryNoSource;
  if (root == kRegistryRootIsIniFile) {
    const std::string path(source);
    // Any other type, "B" included, leaves a 32-bit number in result, whatever kind default_value
    // holds.
    if (ToUpperAscii(type) == "S")
      result = ReadIniText(path, key, value_name, DefaultAsText(default_value));
    else
      result = ReadIniInteger(path, key, value_name, 0);
    return kRegistryReadDone;
  }
  // No registry here: every key reads as absent.
  return kRegistryNotFound;
}
