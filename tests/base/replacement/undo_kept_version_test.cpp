// The undo of a failed set on a disk that cannot exchange two names puts an
// old version back only while its kept name still holds it: a file another
// program put at that hidden name meanwhile is never put at the user's
// name, nor said put back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "journal_folder_fixture.h"

namespace fs = std::filesystem;

namespace undo_kept_version_test {

const std::vector<std::string> kNames = {"rose.exp", "rose.edr"};

std::string TextAt(const fs::path& path) { return fs::exists(fs::symlink_status(path)) ? ReadWholeFile(path) : ""; }

void SaveAsAnotherProgram(const fs::path& path, const std::string& text) {
  const fs::path saved = path.string() + "~new";
  std::ofstream(saved, std::ios::binary) << text;
  fs::rename(saved, path);
}

struct Disk {
  const char* name;
  RenameSeams seams;
};

class UndoKeptVersion : public JournalFolderTest, public testing::WithParamInterface<Disk> {};

TEST_P(UndoKeptVersion, AKeptNameChangedMeanwhileIsNotPutBack) {
  RenameTestSeams() = GetParam().seams;
  TempFolder set;
  ASSERT_TRUE(WriteReplacedSet(set.Path(), "old", kNames));
  std::vector<std::unique_ptr<ReplacingFileWriter>> writers;
  std::vector<ReplacingFileWriter*> all;
  for (const std::string& name : kNames) {
    writers.push_back(std::make_unique<ReplacingFileWriter>((set.Path() / name).string()));
    writers.back()->Write("new " + name);
    writers.back()->Finish();
    all.push_back(writers.back().get());
  }
  // Once the first file has its new version and the last still its old
  // one: another program changes what the first one's kept name holds, and
  // saves at the last name, which fails the set.
  bool changed = false;
  KillAtCrashPoint(-1);
  WatchCrashPoints([&](std::int64_t) {
    if (changed || TextAt(set.Path() / kNames[0]) != "new rose.exp" || TextAt(set.Path() / kNames[1]) != "old rose.edr")
      return;
    for (const std::string& hidden : HiddenFilesIn(set.Path()))
      if (TextAt(hidden) == "old rose.exp") {
        SaveAsAnotherProgram(hidden, "other");
        changed = true;
      }
    if (changed) SaveAsAnotherProgram(set.Path() / kNames[1], "other rose.edr");
  });
  EXPECT_FALSE(CommitAll(all));
  WatchCrashPoints({});
  writers.clear();
  ASSERT_TRUE(changed);
  EXPECT_NE(TextAt(set.Path() / kNames[0]), "other");
  const std::vector<std::string>& put_back = LastCommitPutBack();
  EXPECT_EQ(std::find(put_back.begin(), put_back.end(), (set.Path() / kNames[0]).string()), put_back.end());
  EXPECT_EQ(TextAt(set.Path() / kNames[1]), "other rose.edr");
}

INSTANTIATE_TEST_SUITE_P(DisksWithoutExchange, UndoKeptVersion,
                         testing::Values(Disk{"Copies", RenameSeams{EINVAL, EPERM, EINVAL, false}},
                                         Disk{"NoReplace", RenameSeams{0, EPERM, EINVAL, false}}),
                         [](const testing::TestParamInfo<Disk>& info) { return std::string(info.param.name); });

}  // namespace undo_kept_version_test
