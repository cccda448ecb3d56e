#pragma once
// For the fuzz targets of readers that take a path: a folder of the target's
// own under /tmp, made once per run and removed at its end, and the input
// written to a file there.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

inline const std::string& FuzzFolder() {
  // Never destroyed: the exit handler that removes it runs after the
  // destructors of statics made before it.
  static const std::string& folder = *[] {
    std::string pattern = (std::filesystem::temp_directory_path() / "tolvarenne-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(FuzzFolder(), error);
    });
    return new std::string(pattern);
  }();
  return folder;
}

// Writes the bytes to `name` (folders created) in the fuzz folder; its path.
inline std::string WriteFuzzFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = std::filesystem::path(FuzzFolder()) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

inline std::string FuzzPath(const std::string& name) { return (std::filesystem::path(FuzzFolder()) / name).string(); }

inline void RemoveFuzzFile(const std::string& name) {
  std::error_code error;
  std::filesystem::remove(std::filesystem::path(FuzzFolder()) / name, error);
}

inline std::string_view FuzzBytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
