/*
 * Checks the favourite folders list: fixed slots -1 (samples) and 0 (exports), and user slots 1 to
 * 8. A visit takes its folder from Setting().ReadPath and its time from a replaceable clock, then
 * updates a matching slot or takes one over. Loading and saving use the file named by
 * FolderHistoryPath, and loading also sets the fixed slots afresh. All of this state is global, so
 * the fixture resets it before and after each test.
 */
#include "services/favorite_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

struct Shown {
  int code;
  std::string argument;
};

// Records each message and answers it with yes, so no window is needed. Questions are answered
// with no and not recorded. A message that names an owner window fails the test.
class MessageSink final : public MessagePort {
 public:
  std::vector<Shown> shown;
  int ShowMessage(int code, ControlHandle owner) override {
    EXPECT_EQ(owner, nullptr);
    // The argument is a global that a later message can overwrite, so it is copied at the time of
    // the call.
    shown.push_back({code, MessageGlobals().MessageArgument});
    return kAnswerYes;
  }
  int AskQuestion(int, ControlHandle) override { return kAnswerNo; }
};

class FavoritesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first because it also empties MainState(), which the next lines fill with
    // paths.
    Reset();
    MainState().SamplesFolder = folder_.File("Samples");
    MainState().ExportsFolder = folder_.File("Exports");
    MainState().FolderHistoryPath = folder_.File("Tolvarenne.dat");
    SetMessagePort(&sink_);
    // The clock reads now_ at each call, so a test moves time by assigning to it. It holds a
    // pointer to the fixture, which is why TearDown() removes it.
    SetFavoriteClock([this] { return now_; });
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    SetFavoriteClock(nullptr);
    Reset();
  }
  static void Reset() {
    FavoriteFolders() = FavoriteFolderState{};
    MainState() = MainWindowState{};
    Setting() = Settings{};
    MessageGlobals() = MessageState{};
  }
  void VisitFolder(const std::string& path, const std::string& when) {
    // Time and folder are both set before the call, as the visit is recorded from these two
    // values.
    now_ = when;
    Setting().ReadPath = path;
    ManageFavoriteFolders(kFavoritesRecordVisit);
  }
  // Fills the eight user slots with /f1 .. /f8 visited at 2020-01-0n.
  void FillUserSlots(bool locked) {
    for (int slot = 1; slot <= 8; ++slot) {
      FavoriteFolder& folder = FavoriteFolders().Slot(slot);
      folder.Path = "/f" + std::to_string(slot);
      folder.VisitCount = 3;
      folder.Locked = locked;
      folder.DisplayName = "name " + std::to_string(slot);
      // Slot 1 gives "20200101120000" and slot 8 "20200108120000", so a lower slot is older. One
      // digit for the slot keeps the text at 14 characters.
      folder.LastVisit = "2020010" + std::to_string(slot) + "120000";
    }
  }

  TempFolder folder_;
  MessageSink sink_;
  // Times are 14 digits from year down to second, so comparing them as texts also puts them in
  // order of time.
  std::string now_ = "20240102030405";
};

TEST_F(FavoritesTest, FirstRunSetsOnlyTheFixedSlots) {
  // No history file exists yet, so what the slots hold afterwards comes from the load itself.
  ManageFavoriteFolders(kFavoritesLoad);
  const FavoriteFolder& samples = FavoriteFolders().Slot(-1);
  EXPECT_EQ(samples.DisplayName, "Tolvarenne Samples");
  EXPECT_EQ(samples.Path, MainState().SamplesFolder);
  EXPECT_TRUE(samples.Locked);
  EXPECT_EQ(FavoriteFolders().Slot(0).DisplayName, "Tolvarenne Exports");
  EXPECT_EQ(FavoriteFolders().Slot(0).Path, MainState().ExportsFolder);
  EXPECT_TRUE(FavoriteFolders().Slot(0).Locked);
  for (int slot = 1; slot <= 8; ++slot) EXPECT_TRUE(FavoriteFolders().Slot(slot).Path.empty());
}

TEST_F(FavoritesTest, VisitsOfNewAndKnownFolders) {
  ManageFavoriteFolders(kFavoritesLoad);
  VisitFolder("/patterns/roses", "20240101000000");
  VisitFolder("/patterns/tulips", "20240101000001");
  // The closing slash is ignored when folders are compared: this is the second visit to slot 1,
  // whose path stays as first stored.
  VisitFolder("/patterns/roses/", "20240101000002");
  VisitFolder("/patterns/Roses", "20240101000003");  // another folder on Linux
  // A fixed slot counts its visits as well, and the folder does not take a user slot in addition.
  VisitFolder(MainState().SamplesFolder, "20240101000004");
  const auto& f = FavoriteFolders();
  EXPECT_EQ(FavoriteFolders().Slot(1).Path, "/patterns/roses");
  EXPECT_EQ(FavoriteFolders().Slot(1).VisitCount, 2);
  EXPECT_EQ(FavoriteFolders().Slot(1).LastVisit, "20240101000002");
  EXPECT_EQ(FavoriteFolders().Slot(2).Path, "/patterns/tulips");
  EXPECT_EQ(FavoriteFolders().Slot(2).VisitCount, 1);
  EXPECT_EQ(FavoriteFolders().Slot(3).Path, "/patterns/Roses");
  EXPECT_EQ(FavoriteFolders().Slot(-1).VisitCount, 1);
  EXPECT_EQ(FavoriteFolders().Slot(-1).LastVisit, "20240101000004");
  (void)f;
}

TEST_F(FavoritesTest, AFreeSlotIsTakenBeforeALaterSlotWithTheFolder) {
  // Slot 2 is left free between two used ones. The search stops at the first slot that is free or
  // matches, so "/b" goes into slot 2 and is then listed twice, with the count of slot 3
  // untouched.
  FavoriteFolders().Slot(1).Path = "/a";
  FavoriteFolders().Slot(3).Path = "/b";
  VisitFolder("/b", "20240101000000");
  EXPECT_EQ(FavoriteFolders().Slot(2).Path, "/b");
  EXPECT_EQ(FavoriteFolders().Slot(2).VisitCount, 1);
  EXPECT_EQ(FavoriteFolders().Slot(3).VisitCount, 0);
}

TEST_F(FavoritesTest, AllUserSlotsLockedChangesNothing) {
  FillUserSlots(true);
  const FavoriteFolderState before = FavoriteFolders();
  VisitFolder("/ninth", "20240101000000");
  for (int slot = 1; slot <= 8; ++slot) {
    // Slots is indexed from 0 while slot numbers start at -1, hence the + 1.
    EXPECT_EQ(FavoriteFolders().Slot(slot).Path, before.Slots[static_cast<std::size_t>(slot + 1)].Path);
    EXPECT_EQ(FavoriteFolders().Slot(slot).VisitCount, 3);
  }
}

TEST_F(FavoritesTest, EqualOldestTimesReplaceTheLowestUnlockedSlot) {
  FillUserSlots(true);
  // Only slots 2 and 5 may be replaced, and they share the same oldest time. Slot 1 is older
  // still, which shows that the lock is looked at before the age.
  FavoriteFolders().Slot(2).Locked = false;
  FavoriteFolders().Slot(5).Locked = false;
  FavoriteFolders().Slot(2).LastVisit = "20190101000000";
  FavoriteFolders().Slot(5).LastVisit = "20190101000000";
  FavoriteFolders().Slot(1).LastVisit = "20180101000000";  // older, but locked
  VisitFolder("/ninth", "20240101000000");
  const FavoriteFolder& replaced = FavoriteFolders().Slot(2);
  EXPECT_EQ(replaced.Path, "/ninth");
  // The old name described the folder that was pushed out, so it is cleared along with the change
  // of path.
  EXPECT_EQ(replaced.DisplayName, "");
  EXPECT_EQ(replaced.VisitCount, 1);
  EXPECT_EQ(replaced.LastVisit, "20240101000000");
  EXPECT_EQ(FavoriteFolders().Slot(5).Path, "/f5");
}

TEST_F(FavoritesTest, SortPutsTheOldestFirstAndFreeSlotsLast) {
  // The used slots 1, 3 and 6 hold the years 2024, 2020 and 2022, and should end up as 3, 6, 1 in
  // slots 1 to 3. A blank time compares lower than any digit, so free slots need a rule of their
  // own to come last.
  FavoriteFolders().Slot(1).Path = "/new";
  FavoriteFolders().Slot(1).LastVisit = "20240101000000";
  FavoriteFolders().Slot(3).Path = "/old";
  FavoriteFolders().Slot(3).LastVisit = "20200101000000";
  FavoriteFolders().Slot(3).Locked = true;
  FavoriteFolders().Slot(6).Path = "/middle";
  FavoriteFolders().Slot(6).LastVisit = "20220101000000";
  FavoriteFolders().Slot(0).Path = "/exports";
  ManageFavoriteFolders(kFavoritesSort);
  EXPECT_EQ(FavoriteFolders().Slot(1).Path, "/old");
  // The lock travels with its folder instead of staying at the slot number.
  EXPECT_TRUE(FavoriteFolders().Slot(1).Locked);
  EXPECT_EQ(FavoriteFolders().Slot(2).Path, "/middle");
  EXPECT_EQ(FavoriteFolders().Slot(3).Path, "/new");
  for (int slot = 4; slot <= 8; ++slot) EXPECT_TRUE(FavoriteFolders().Slot(slot).Path.empty());
  EXPECT_EQ(FavoriteFolders().Slot(0).Path, "/exports");
}

TEST_F(FavoritesTest, RemovingSlots) {
  // Loading gives the fixed slots their paths, which the messages below are expected to name.
  ManageFavoriteFolders(kFavoritesLoad);
  FillUserSlots(true);
  ManageFavoriteFolders(kFavoritesRemove, 0);
  ManageFavoriteFolders(kFavoritesRemove, -1);
  // Slot 4 is locked, yet it can be removed: a lock protects against replacement by a visit, not
  // against removal.
  ManageFavoriteFolders(kFavoritesRemove, 4);
  ASSERT_EQ(sink_.shown.size(), 3u);
  // Code 22 comes with a fixed slot, which stays as it is, and code 21 with a user slot, which is
  // cleared.
  EXPECT_EQ(sink_.shown[0].code, 22);
  EXPECT_EQ(sink_.shown[0].argument, MainState().ExportsFolder);
  EXPECT_EQ(sink_.shown[1].code, 22);
  EXPECT_EQ(sink_.shown[1].argument, MainState().SamplesFolder);
  EXPECT_EQ(sink_.shown[2].code, 21);
  EXPECT_EQ(sink_.shown[2].argument, "/f4");
  EXPECT_EQ(FavoriteFolders().Slot(0).Path, MainState().ExportsFolder);
  EXPECT_EQ(FavoriteFolders().Slot(-1).Path, MainState().SamplesFolder);
  const FavoriteFolder& cleared = FavoriteFolders().Slot(4);
  EXPECT_TRUE(cleared.Path.empty());
  EXPECT_TRUE(cleared.DisplayName.empty());
  EXPECT_EQ(cleared.VisitCount, 0);
  EXPECT_FALSE(cleared.Locked);
  // A cleared time is 14 blanks and not an empty text, which keeps the width that the time has in
  // a file record.
  EXPECT_EQ(cleared.LastVisit, std::string(14, ' '));
}

TEST_F(FavoritesTest, FileRoundTripAndRecordSize) {
  FavoriteFolderState folders;
  folders.Slot(-1) = {"Samples", "/s", 5, true, "20240101000000"};
  folders.Slot(3) = {"Caf\xC3\xA9", "/patterns/ros\xC3\xA9s", -2, false, "20230101000000"};
  const std::string bytes = FavoriteFileBytes(folders);
  // Each record is 24 + n + m bytes, texts as their bytes.
  std::size_t expected = 24 * folders.Slots.size();
  expected += 7 + 2 + 5 + 16;
  EXPECT_EQ(bytes.size(), expected);
  ByteBuilder first;
  // A set lock is stored as -1 in 16 bits, and each length stands directly before its text.
  first.U16(7).Bytes("Samples").U16(2).Bytes("/s").I32(5).I16(-1).Bytes("20240101000000");
  EXPECT_EQ(bytes.substr(0, first.Data().size()), first.Data());

  FavoriteFolderState read;
  ReadFavoriteFileBytes(bytes, read);
  for (int slot = -1; slot <= 8; ++slot) {
    EXPECT_EQ(read.Slot(slot).DisplayName, folders.Slot(slot).DisplayName);
    EXPECT_EQ(read.Slot(slot).Path, folders.Slot(slot).Path);
    EXPECT_EQ(read.Slot(slot).VisitCount, folders.Slot(slot).VisitCount);
    EXPECT_EQ(read.Slot(slot).Locked, folders.Slot(slot).Locked);
    EXPECT_EQ(read.Slot(slot).LastVisit, folders.Slot(slot).LastVisit);
  }

  FavoriteFolders() = folders;
  ASSERT_TRUE(SaveFavoriteFolders());
  // The list is emptied so that what the load returns can only have come from the file.
  FavoriteFolders() = FavoriteFolderState{};
  ManageFavoriteFolders(kFavoritesLoad);
  EXPECT_EQ(FavoriteFolders().Slot(3).Path, "/patterns/ros\xC3\xA9s");
  EXPECT_EQ(FavoriteFolders().Slot(-1).DisplayName, "Tolvarenne Samples");  // fixed slots set at every load
  // The load overwrites the name and path of a fixed slot but keeps its visit count from the file.
  EXPECT_EQ(FavoriteFolders().Slot(-1).VisitCount, 5);
}

TEST_F(FavoritesTest, PathsOfEveryScriptComeBackAsTheyWere) {
  const std::vector<std::string> paths = {
      "/home/user/\xD0\x92\xD1\x8B\xD1\x88\xD0\xB8\xD0\xB2\xD0\xBA\xD0\xB0",  // Cyrillic
      "/home/user/\xE5\x88\xBA\xE7\xBB\xA3/\xE5\x9B\xB3\xE6\xA1\x88",             // CJK
      "/patterns/ros\xC3\xA9s \xE2\x82\xAC",                                         // Latin and the euro sign
  };
  FavoriteFolderState folders;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    folders.Slot(static_cast<int>(i) + 1).Path = paths[i];
    // The last part of the path becomes the name, so both text fields carry bytes outside ASCII.
    folders.Slot(static_cast<int>(i) + 1).DisplayName = paths[i].substr(paths[i].rfind('/') + 1);
  }
  FavoriteFolders() = folders;
  ASSERT_TRUE(SaveFavoriteFolders());
  FavoriteFolders() = FavoriteFolderState{};
  ManageFavoriteFolders(kFavoritesLoad);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(FavoriteFolders().Slot(static_cast<int>(i) + 1).Path, paths[i]);
    EXPECT_EQ(FavoriteFolders().Slot(static_cast<int>(i) + 1).DisplayName, folders.Slot(static_cast<int>(i) + 1).DisplayName);
  }
  // Visiting the folder again finds its slot instead of taking a new one.
  Setting().ReadPath = paths[0];
  ManageFavoriteFolders(kFavoritesRecordVisit);
  EXPECT_EQ(FavoriteFolders().Slot(1).VisitCount, 1);
  EXPECT_TRUE(FavoriteFolders().Slot(4).Path.empty());
}

TEST_F(FavoritesTest, OlderWindows1252RecordsAreStillRead) {
  ByteBuilder old;
  // The lengths count the single-byte characters, 4 and 7. Bytes E9 and 80 are the accented e and
  // the euro sign in Windows-1252, and they come back as two and three bytes of UTF-8. The data
  // ends after this one record, which is still read.
  old.U16(4).Bytes("Caf\xE9").U16(7).Bytes("/p/r\xE9s\x80").I32(3).I16(0).Bytes("20240101000000");
  FavoriteFolderState read;
  ReadFavoriteFileBytes(old.Data(), read);
  EXPECT_EQ(read.Slot(-1).DisplayName, "Caf\xC3\xA9");
  EXPECT_EQ(read.Slot(-1).Path, "/p/r\xC3\xA9s\xE2\x82\xAC");
  EXPECT_EQ(read.Slot(-1).VisitCount, 3);
}

TEST_F(FavoritesTest, TruncatedAndHostileFilesFailCleanly) {
  FavoriteFolderState folders;
  for (int slot = 1; slot <= 8; ++slot) folders.Slot(slot).Path = "/p" + std::to_string(slot);
  const std::string bytes = FavoriteFileBytes(folders);
  // Cut inside the record of slot 3.
  const std::size_t record = 24 + 3;
  // The two fixed slots have empty texts and take 24 bytes each, slots 1 and 2 take 27 each, and
  // 10 bytes of slot 3 follow: 48 + 54 + 10 = 112. A record that is cut short must leave its slot
  // empty, not half filled.
  const std::string truncated = bytes.substr(0, 2 * 24 + 2 * record + 10);
  std::ofstream(MainState().FolderHistoryPath, std::ios::binary) << truncated;
  ManageFavoriteFolders(kFavoritesLoad);
  EXPECT_EQ(FavoriteFolders().Slot(1).Path, "/p1");
  EXPECT_EQ(FavoriteFolders().Slot(2).Path, "/p2");
  for (int slot = 3; slot <= 8; ++slot) EXPECT_TRUE(FavoriteFolders().Slot(slot).Path.empty()) << slot;
  EXPECT_EQ(FavoriteFolders().Slot(0).Path, MainState().ExportsFolder);

  // A record that claims more bytes than the file holds.
  ByteBuilder hostile;
  hostile.U16(0).U16(2).Bytes("/x").I32(1).I16(0).Bytes("20240101000000");
  // The length claims 65535 bytes where only five follow, so reading has to stop here without
  // going past the end.
  hostile.U16(65535).Bytes("short");
  std::ofstream(MainState().FolderHistoryPath, std::ios::binary | std::ios::trunc) << hostile.Data();
  FavoriteFolders() = FavoriteFolderState{};
  ManageFavoriteFolders(kFavoritesLoad);
  EXPECT_EQ(FavoriteFolders().Slot(-1).Path, MainState().SamplesFolder);
  // The count of 1 shows that the whole first record was used, even though the load replaced its
  // path "/x".
  EXPECT_EQ(FavoriteFolders().Slot(-1).VisitCount, 1);
  EXPECT_EQ(FavoriteFolders().Slot(0).Path, MainState().ExportsFolder);
  EXPECT_EQ(FavoriteFolders().Slot(0).VisitCount, 0);
  for (int slot = 1; slot <= 8; ++slot) EXPECT_TRUE(FavoriteFolders().Slot(slot).Path.empty());
}

TEST_F(FavoritesTest, AFailedSaveKeepsTheOldFile) {
  FavoriteFolders().Slot(1).Path = "/old";
  ASSERT_TRUE(SaveFavoriteFolders());
  const std::string before = ReadWholeFile(MainState().FolderHistoryPath);
  // Eight paths of 201 bytes need 1608 bytes for the texts alone, well over the limit of 512 set
  // below.
  for (int slot = 1; slot <= 8; ++slot) FavoriteFolders().Slot(slot).Path = "/" + std::string(200, 'n');

  // The disk fills up part-way through the new file.
  bool saved = true;
  ASSERT_TRUE(RunWithFileSizeLimit(512, [&] { saved = SaveFavoriteFolders(); }));
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadWholeFile(MainState().FolderHistoryPath), before);

  // A folder that may not be written: no temporary file can be made there
  // (or, for root, whom folder modes do not stop, a history file that may
  // not be written is refused).
  const fs::path locked = folder_.Path() / "locked";
  fs::create_directory(locked);
  MainState().FolderHistoryPath = (locked / "Tolvarenne.dat").string();
  // The file is put in place while the folder still allows it, before the modes are taken away.
  std::ofstream(MainState().FolderHistoryPath) << before;
  fs::permissions(MainState().FolderHistoryPath, fs::perms::owner_read);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  ManageFavoriteFolders(kFavoritesSave);
  // The rights are given back so that the folder can be listed here and deleted with the temporary
  // folder.
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(ReadWholeFile(MainState().FolderHistoryPath), before);
  // One entry means that the history file is there and no temporary file was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);

  // A missing parent folder makes the save fail; it is not created on the way.
  MainState().FolderHistoryPath = folder_.File("missing/Tolvarenne.dat");
  EXPECT_FALSE(SaveFavoriteFolders());
}

// Ten twips a character, twelve in bold.
float FakeWidth(const std::string& text, bool bold) { return static_cast<float>(text.size()) * (bold ? 12 : 10); }

TEST(FitFolderCaption, ShortTextsStayAndLongOnesAreCut) {
  EXPECT_EQ(FitFolderCaption("/short/path", false, false, FakeWidth), "/short/path");
  const std::string name(600, 'n');
  // Limit 5700 - 30: 567 characters and "...".
  EXPECT_EQ(FitFolderCaption(name, false, true, FakeWidth), std::string(567, 'n') + "...");
  // Bold: limit 5700 - 36 = 5664, 472 characters.
  EXPECT_EQ(FitFolderCaption(name, true, true, FakeWidth), std::string(472, 'n') + "...");
  // The path has 607 characters, or 6070 twips. It is shortened in the middle, keeping the start
  // and the last folder: "/ab", the dots, 560 of the 600 x's and "/end" make 570 characters.
  const std::string path = "/ab" + std::string(600, 'x') + "/end";
  const std::string fitted = FitFolderCaption(path, false, false, FakeWidth);
  EXPECT_EQ(fitted.substr(0, 6), "/ab...");
  EXPECT_EQ(fitted.substr(fitted.size() - 4), "/end");
  EXPECT_EQ(fitted.size(), 567u + 3u);
  // Exactly at the width: unchanged.
  EXPECT_EQ(FitFolderCaption(std::string(570, 'n'), false, true, FakeWidth), std::string(570, 'n'));
}

}  // namespace
