#pragma once
// Reading Velmorin bytes in a mode, and the small DMC table the reader tests
// look threads up in.
#include <string>

#include "formats/pattern_file.h"
#include "model/main_state.h"

enum class ReadMode { kWhole, kScanOnly, kSizeOnly };

// A fresh model (or the member `member_index` of the given one's member
// list) read from the bytes by the content reader in the mode.
inline bool ReadBytes(PatternReadContent content, const std::string& bytes, PatternModel& pattern,
                      ReadMode mode = ReadMode::kWhole, int member_index = 0) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  ResetPattern(pattern);
  pattern.LibraryMemberIndex = static_cast<std::int16_t>(member_index);
  MainState().ScanOnlyMode = mode == ReadMode::kScanOnly;
  MainState().SizeOnlyMode = mode == ReadMode::kSizeOnly;
  const bool read = ReadPatternBytes(pattern, bytes, content);
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  return read;
}

// 310, Blanc, 321 (its five colour values told apart), B5200, Ecru, E3821.
void InstallReaderDmcTable();
