#pragma once
// The update list `_updates.dat`: per entry a channel, a version, an optional
// setup size and digest, and the notes in English and French.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UpdateListEntry {
  std::int16_t Channel = 0;  // 1 normal, 0 test
  std::int32_t Version = 0;
  std::int32_t SetupSize = 0;  // 0 = not listed
  std::string SetupMD5;        // "" = not listed
  std::string NotesEnglish;    // UTF-8
  std::string NotesFrench;
};

// The entries of a list; nothing when the bytes do not hold a whole list as
// laid out (a negative length, a field cut short).
std::optional<std::vector<UpdateListEntry>> ReadUpdateList(std::string_view bytes);
