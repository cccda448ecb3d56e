#pragma once
// What the reader benchmarks share: their files, written once for all runs,
// and the two timed loops, each run with the file in the page cache or, when
// `cold`, evicted from it first (outside the timed part).
#include <benchmark/benchmark.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "base/file_bytes.h"
#include "cold_file.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "model/pattern_model.h"

// The file `name` in a temporary folder, written with what `bytes` makes
// the first time it is asked for.
inline const std::string& BenchFilePath(const std::string& name, std::string (*bytes)()) {
  static TempFolder folder;
  static std::vector<std::pair<std::string, std::string>> written;
  for (const auto& [written_name, path] : written) {
    if (written_name == name) return path;
  }
  const std::string path = folder.File(name);
  ByteBuilder().Bytes(bytes()).WriteTo(path);
  written.emplace_back(name, path);
  return written.back().second;
}

// The file's bare bytes into memory: the floor of any read of it.
inline void TimeReadingBytes(benchmark::State& state, const std::string& path, bool cold) {
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    std::string bytes;
    benchmark::DoNotOptimize(ReadFileBytes(path, INT32_MAX, bytes));
  }
}

// `read` (bool(PatternModel&)) on the file as the loader calls a reader: the
// file is the current pattern path, and each run reads into a fresh model
// after ResetPattern. A failed read ends the benchmark with an error.
template <class Read>
void TimeReadingPattern(benchmark::State& state, const std::string& path, bool cold, Read read) {
  MainState().CurrentPatternPath = path;
  for (auto _ : state) {
    if (cold) TOLVARENNE_COLD(state, path);
    PatternModel pattern;
    ResetPattern(pattern);
    if (!read(pattern)) state.SkipWithError("not read");
    benchmark::DoNotOptimize(pattern.PatternWidth);
  }
}
