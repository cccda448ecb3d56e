#include "base/file_bytes.h"

#include <cstdio>
#include <filesystem>

bool ReadFileBytes(const std::string& path, std::int64_t max_bytes, std::string& bytes) {
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return false;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > static_cast<std::uintmax_t>(max_bytes)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bytes.resize(static_cast<std::size_t>(size));
  // A file that shrank meanwhile gives what is there.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}
