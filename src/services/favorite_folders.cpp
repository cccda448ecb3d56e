/*
 * Keeps the favourite folders in one shared state: slots -1 and 0 are the fixed samples and
 * exports folders, the user slots hold folders that were visited. ManageFavoriteFolders dispatches
 * loading, saving, visit recording, sorting and removal, which all work on that state; changes
 * reach the file only through a save. Visit times are local times of 14 digits, compared as text.
 * FitFolderCaption stands apart and shortens names and paths to the caption width.
 */
#include "services/favorite_folders.h"

#include <cmath>
#include <ctime>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/field_error.h"
#include "base/file_bytes.h"
#include "base/file_helpers.h"
#include "base/numbers.h"
#include "base/path_helpers.h"
#include "base/text_codec.h"
#include "base/utf8_characters.h"
#include "model/main_state.h"
#include "services/data_folder_files.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/work_lists.h"

namespace {

// Greater as text than any time LocalNow writes, so it serves as the start value when the oldest
// visit is sought and as the sort key of empty slots.
constexpr char kNoVisit[] = "99999999999999";
constexpr float kCaptionWidth = 5700;
// Ten records of two texts of at most 65,535 bytes each and 24 bytes more.
constexpr std::int64_t kMaxHistoryBytes = 10 * (2 * 65535 + 24);

std::string LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  // Fixed-width fields from the year down to the second make text order the same as time order;
  // the 14 digits and the terminator fit the buffer.
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

FavoriteClock& Clock() {
  static FavoriteClock clock = LocalNow;
  return clock;
}

// A caller that puts a new folder into a slot zeroes VisitCount first, so that its first visit
// counts as 1.
void Visit(FavoriteFolder& folder) {
  ++folder.VisitCount;
  folder.LastVisit = Clock()();
}

// A text of at most 65,535 bytes after its 16-bit length. Paths are bytes
// here and names UTF-8: both are written as they are, since Windows-1252
// would turn every other script into '?' and lose the folder.
void PutText(ByteWriter& out, const std::string& text) {
  std::string_view bytes = text;
  // Keeps the size within its 16-bit field: 65,536 would be written as 0, and the text would then
  // be read as the fields after it.
  if (bytes.size() > 0xFFFF) bytes = bytes.substr(0, 0xFFFF);
  out.U16(static_cast<std::uint16_t>(bytes.size())).Bytes(bytes);
}

// Files of older versions hold their texts in Windows-1252.
std::string ReadStoredText(ByteReader& in) { return DecodeUtf8OrWindows1252(in.Bytes(in.U16())); }

// Fills a local record and assigns it only once complete, so a field error midway leaves the
// target as it was. The field order must stay that of FavoriteFileBytes.
void ReadRecord(ByteReader& in, FavoriteFolder& folder) {
  FavoriteFolder read;
  read.DisplayName = ReadStoredText(in);
  read.Path = ReadStoredText(in);
  read.VisitCount = in.I32();
  read.Locked = in.I16() != 0;
  read.LastVisit = in.Text(14);
  folder = read;
}

// Runs after the file is read, so this run's names, paths and locks replace the stored ones, while
// the visit count and last visit are kept.
void SetFixedSlots(FavoriteFolderState& folders) {
  const MainWindowState& main = MainState();
  FavoriteFolder& samples = folders.Slot(-1);
  samples.DisplayName = "Tolvarenne Samples";
  samples.Path = main.SamplesFolder;
  samples.Locked = true;
  FavoriteFolder& exports = folders.Slot(0);
  exports.DisplayName = "Tolvarenne Exports";
  exports.Path = main.ExportsFolder;
  exports.Locked = true;
}

void LoadFavorites() {
  FavoriteFolderState& folders = FavoriteFolders();
  const std::string& path = MainState().FolderHistoryPath;
  std::string bytes;
  if (!path.empty() && FileExists(path) && ReadFileBytes(path, kMaxHistoryBytes, bytes))
    ReadFavoriteFileBytes(bytes, folders);
  SetFixedSlots(folders);
}

void RecordVisit() {
  FavoriteFolderState& folders = FavoriteFolders();
  const std::string& folder = Setting().ReadPath;
  if (folder.empty()) return;
  const MainWindowState& main = MainState();
  // The fixed folders are compared first, so that a visit to one of them takes no user slot.
  if (SamePath(folder, main.SamplesFolder)) return Visit(folders.Slot(-1));
  if (SamePath(folder, main.ExportsFolder)) return Visit(folders.Slot(0));
  for (int slot = kFirstUserSlot; slot <= kLastUserSlot; ++slot) {
    FavoriteFolder& entry = folders.Slot(slot);
    if (entry.Path.empty()) {
      entry.Path = folder;
      entry.VisitCount = 0;
      return Visit(entry);
    }
    if (SamePath(entry.Path, folder)) return Visit(entry);
  }
  // Every user slot holds another folder: the oldest unlocked one goes, the
  // lowest slot on equal times.
  std::string oldest = kNoVisit;
  int chosen = 0;
  for (int slot = kFirstUserSlot; slot <= kLastUserSlot; ++slot) {
    const FavoriteFolder& entry = folders.Slot(slot);
    // An empty or blank LastVisit sorts before digits, so an unlocked folder without a recorded
    // visit is the first to go.
    if (!entry.Locked && entry.LastVisit < oldest) {
      oldest = entry.LastVisit;
      chosen = slot;
    }
  }
  // 0 is no user slot and stands for none found: with every user slot locked, the visit is not
  // recorded.
  if (chosen == 0) return;
  FavoriteFolder& entry = folders.Slot(chosen);
  entry.DisplayName.clear();
  entry.Path = folder;
  entry.VisitCount = 0;
  Visit(entry);
}

void SortFavorites() {
  FavoriteFolderState& folders = FavoriteFolders();
  // The work list is shared, so it is cleared before use, lest foreign items mix in, and again
  // afterwards.
  WorkLists().SortedWorkList.clear();
  for (int slot = kFirstUserSlot; slot <= kLastUserSlot; ++slot) {
    const FavoriteFolder& entry = folders.Slot(slot);
    AddSortedWorkItem(entry.Path.empty() ? kNoVisit : entry.LastVisit, slot);
  }
  // Sorted entries are collected here first, since writing straight into the slots would overwrite
  // folders not yet copied. The size matches the number of items only while the user slots start
  // at 1.
  std::array<FavoriteFolder, kLastUserSlot> sorted;
  for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = folders.Slot(WorkLists().SortedWorkList[i].Data);
  WorkLists().SortedWorkList.clear();
  for (std::size_t i = 0; i < sorted.size(); ++i) folders.Slot(static_cast<int>(i) + kFirstUserSlot) = sorted[i];
}

void RemoveFavorite(std::int16_t slot) {
  // Slots -1 and 0 pass, so that the user is told these folders are kept.
  if (slot < -1 || slot > kLastUserSlot) return;
  FavoriteFolder& entry = FavoriteFolders().Slot(slot);
  // Taken before the entry is reset below, which would leave its path empty.
  MessageGlobals().MessageArgument = entry.Path;
  if (slot > 0) {
    entry = FavoriteFolder{};
    ShowMessage(message_code::kFavoriteRemoved);
  } else {
    ShowMessage(message_code::kFixedFavoriteKept);
  }
}

}  // namespace

FavoriteFolderState& FavoriteFolders() {
  static FavoriteFolderState state;
  return state;
}

// An empty function brings back the local time, so Visit does not call an empty clock.
void SetFavoriteClock(FavoriteClock clock) { Clock() = clock ? std::move(clock) : FavoriteClock(LocalNow); }

// Beside its two texts a record takes 24 bytes: two lengths of 2, the count of 4, the lock of 2
// and the visit of 14. A 2-byte name and a 5-byte path make 31.
std::string FavoriteFileBytes(const FavoriteFolderState& folders) {
  std::string bytes;
  ByteWriter out(bytes);
  for (const FavoriteFolder& folder : folders.Slots) {
    PutText(out, folder.DisplayName);
    PutText(out, folder.Path);
    out.I32(folder.VisitCount);
    out.I16(folder.Locked ? -1 : 0);
    std::string visit = EncodeWindows1252(folder.LastVisit);
    // Padded or cut to exactly 14 bytes, the fixed width ReadRecord takes.
    visit.resize(14, ' ');
    out.Bytes(visit);
  }
  return bytes;
}

void ReadFavoriteFileBytes(std::string_view bytes, FavoriteFolderState& folders) {
  ByteReader in(bytes);
  // Declared outside the try so that the handler knows where reading stopped: with data cut inside
  // the fourth record, indexes 0 to 2 keep their folders and those from 3 on are emptied.
  std::size_t slot = 0;
  try {
    for (; slot < folders.Slots.size(); ++slot) {
      folders.Slots[slot] = FavoriteFolder{};
      ReadRecord(in, folders.Slots[slot]);
    }
  } catch (const FieldError&) {
    // The record that did not fit and every later one stay empty.
    for (; slot < folders.Slots.size(); ++slot) folders.Slots[slot] = FavoriteFolder{};
  }
}

bool SaveFavoriteFolders() {
  const std::string& path = MainState().FolderHistoryPath;
  return !path.empty() && ReplaceDataFile(path, FavoriteFileBytes(FavoriteFolders()));
}

// Only removal uses the slot; an unknown operation does nothing. The result of a save is dropped
// here, so a caller that needs it calls SaveFavoriteFolders.
void ManageFavoriteFolders(std::int16_t operation, std::int16_t slot) {
  switch (operation) {
    case kFavoritesLoad: LoadFavorites(); break;
    case kFavoritesSave: SaveFavoriteFolders(); break;
    case kFavoritesRecordVisit: RecordVisit(); break;
    case kFavoritesSort: SortFavorites(); break;
    case kFavoritesRemove: RemoveFavorite(slot); break;
    default: break;
  }
}

std::string FitFolderCaption(const std::string& text, bool bold, bool is_name, const CaptionWidth& width) {
  if (width(text, bold) <= kCaptionWidth) return text;
  // The room left beside the dots: if they measure 150, the remaining characters may take 5550.
  const float limit = static_cast<float>(RoundHalfEven(kCaptionWidth - width("...", bold)));
  std::vector<std::string_view> characters = SplitCharacters(text);
  auto join = [](const std::vector<std::string_view>& parts, std::size_t from) {
    std::string joined;
    for (std::size_t i = from; i < parts.size(); ++i) joined += parts[i];
    return joined;
  };
  // A name loses characters from its end; a path keeps its first three and loses those after them,
  // so that its last folder stays readable: "/home/ann/quilts" may become "/ho...ilts".
  const std::size_t kept_head = is_name ? 0 : 3;
  do {
    if (is_name) {
      if (characters.empty()) break;
      characters.pop_back();
    } else {
      // With only the head left the loop ends, even if that is still wider than the limit.
      if (characters.size() <= kept_head) break;
      characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(kept_head));
    }
  } while (width(join(characters, 0), bold) > limit);
  if (is_name) return join(characters, 0) + "...";
  std::vector<std::string_view> head(characters.begin(),
                                     characters.begin() + static_cast<std::ptrdiff_t>(std::min(kept_head, characters.size())));
  return join(head, 0) + "..." + join(characters, head.size());
}
