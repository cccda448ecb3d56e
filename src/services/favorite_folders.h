#pragma once
// The favourite folders: ten slots, two fixed ones (the samples, -1, and the
// exports, 0) and eight user slots 1..8 that fill with the folders visited.
// A new folder takes a free user slot or the least recently visited one the
// user has not locked. The list is the history file Tolvarenne.dat in the
// data folder: read at start-up, written at Quit through a temporary file,
// so a failed write leaves the old file whole.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct FavoriteFolder {
  std::string DisplayName;  // "" = show the path
  std::string Path;         // "" = free slot
  std::int32_t VisitCount = 0;
  bool Locked = false;
  std::string LastVisit = std::string(14, ' ');  // "yyyymmddhhnnss", local time
};

struct FavoriteFolderState {
  std::array<FavoriteFolder, 10> Slots;  // slots -1..8
  FavoriteFolder& Slot(int slot) { return Slots.at(static_cast<std::size_t>(slot + 1)); }
};

FavoriteFolderState& FavoriteFolders();

inline constexpr std::int16_t kFirstUserSlot = 1;
inline constexpr std::int16_t kLastUserSlot = 8;

enum FavoriteOperation : std::int16_t {
  kFavoritesLoad = 0,
  kFavoritesSave = 1,
  kFavoritesRecordVisit = 2,  // of ReadPath
  kFavoritesSort = 3,
  kFavoritesRemove = 4,
};

// Runs one operation; `slot` is the slot operation 4 removes.
void ManageFavoriteFolders(std::int16_t operation, std::int16_t slot = 0);

// The time of a visit, "yyyymmddhhnnss"; tests set their own clock.
using FavoriteClock = std::function<std::string()>;
void SetFavoriteClock(FavoriteClock clock);  // an empty clock restores the real one

// The history file's bytes of the slots -1..8, and the slots read back from
// them: a record that does not fit the bytes left ends the reading, leaving
// it and the later slots empty. Texts are written as their bytes (UTF-8 and
// paths as the system gives them); a text that is not UTF-8 is read as
// Windows-1252, which older versions wrote.
std::string FavoriteFileBytes(const FavoriteFolderState& folders);
void ReadFavoriteFileBytes(std::string_view bytes, FavoriteFolderState& folders);

// Writes the history file through a temporary file beside it, by the rule of
// the data folder's files (services/data_folder_files.h); false (and the old
// file whole) when that fails or is refused.
bool SaveFavoriteFolders();

// A slot button's caption fitted to 5700 twips in the font (bold or not)
// that `width` measures in twips: a name is cut at its end and followed by
// "...", a path keeps its first three characters, "..." and its end.
using CaptionWidth = std::function<float(const std::string& text, bool bold)>;
std::string FitFolderCaption(const std::string& text, bool bold, bool is_name, const CaptionWidth& width);
