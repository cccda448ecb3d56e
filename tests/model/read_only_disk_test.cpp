// An export onto a disk mounted read-only says so, whether a file is there
// to replace or not: it is the disk that refuses, not the file's owner.
// The disk is a file system of the test's own, remounted read-only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/replacement/crash_points.h"
#include "commands/export_writers.h"
#include "kit/model_builder.h"
#include "kit/other_instance.h"
#include "kit/private_mount.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/message_inputs.h"
#include "model/pattern_model.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOwnFormat = 1;
constexpr int kDstSet = 2049;  // the design and the colour files beside it

std::string InGuillemets(const fs::path& path) { return "\xC2\xAB" + path.string() + "\xC2\xBB"; }

class ReadOnlyDisk : public testing::Test {
 protected:
  void SetUp() override {
    Languages().LanguageTexts =
        ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
    disk_ = folder_.Path() / "card";
    ASSERT_EQ(mount_.Mount(disk_, 1 << 20), "");
    ExportRun() = ExportRunState{};
  }
  void TearDown() override {
    ExportRun() = ExportRunState{};
    Languages() = LanguageTextState{};
  }
  void WriteOld(const std::string& name, fs::perms mode = fs::perms(0644)) {
    std::ofstream(disk_ / name, std::ios::binary) << "old";
    fs::permissions(disk_ / name, mode);
  }
  // Writes the pattern to the disk as an export does and gives message -40
  // as the user reads it.
  std::string Export(int code, PatternModel pattern, const std::string& name) {
    const ExportWriterRow* row = FindExportWriter(code);
    EXPECT_NE(row, nullptr);
    if (row == nullptr) return "";
    ExportRun().ExportOutputPath = (disk_ / name).string();
    EXPECT_NE(CallExportWriter(*row, pattern, MakeExportRequest(code, ExportRun().ExportOutputPath, {})), 0);
    return ComposeMessage(message_code::kExportFailed, GatherMessageInputs(message_code::kExportFailed, false)).Text;
  }

  TempFolder folder_;
  PrivateMount mount_;
  ScopedExportWriters writers_{BuiltInExportWriters()};
  fs::path disk_;
};

PatternModel SmallChartOnDisk() {
  return ModelBuilder().Chart(4, 3).AddColor(1, "DMC", "310", 0).Full(1, 1, 1).Build();
}

PatternModel SmallDesignOnDisk() {
  ModelBuilder b;
  b.Embroidery(300, 300).AddColor(1, "CUS", "1", 0x112233);
  b.Stitch(0, 0, 1, 1).Stitch(100, 40, 1).Stitch(20, 60, 1);
  b.Identity(18, 3, 0, 0, "");
  return b.Build();
}

TEST_F(ReadOnlyDisk, AFileThereCannotBeReplacedBecauseOfTheDisk) {
  WriteOld("rose.uxs");
  WriteOld("locked.uxs", fs::perms(0444));
  ASSERT_EQ(mount_.RemountReadOnly(), "");
  EXPECT_TRUE(IsOnReadOnlyDisk((disk_ / "rose.uxs").string()));
  EXPECT_FALSE(IsDeniedFile((disk_ / "rose.uxs").string()));

  EXPECT_EQ(Export(kOwnFormat, SmallChartOnDisk(), "rose.uxs"),
            "The file " + InGuillemets(disk_ / "rose.uxs") + " could not be replaced: the disk is read-only.");
  // Its mode says read-only too: the mark stays.
  EXPECT_EQ(Export(kOwnFormat, SmallChartOnDisk(), "locked.uxs"),
            "The file " + InGuillemets(disk_ / "locked.uxs") +
                " could not be replaced: the disk is read-only. It is read-only");
  EXPECT_EQ(ReadWholeFile(disk_ / "rose.uxs"), "old");
}

TEST_F(ReadOnlyDisk, AFileBesideTheDesignCannotBeReplacedBecauseOfTheDisk) {
  for (const char* name : {"rose.dst", "rose.edr", "rose.rgb", "rose.txt"}) WriteOld(name);
  ASSERT_EQ(mount_.RemountReadOnly(), "");
  const std::string told = Export(kDstSet, SmallDesignOnDisk(), "rose.dst");
  const std::string unreplaced = UnreplacedFile(GatherMessageInputs(message_code::kExportFailed, false));
  EXPECT_EQ(fs::path(unreplaced).parent_path(), disk_);
  EXPECT_EQ(told, "The file " + InGuillemets(unreplaced) + " could not be replaced: the disk is read-only.");
  for (const char* name : {"rose.dst", "rose.edr", "rose.rgb", "rose.txt"})
    EXPECT_EQ(ReadWholeFile(disk_ / name), "old") << name;
}

// As before: no file there, the new one cannot be made.
TEST_F(ReadOnlyDisk, NoFileThereIsNotMadeBecauseOfTheDisk) {
  ASSERT_EQ(mount_.RemountReadOnly(), "");
  EXPECT_EQ(Export(kOwnFormat, SmallChartOnDisk(), "rose.uxs"),
            "The output file " + InGuillemets(disk_ / "rose.uxs") + " could not be opened: the disk is read-only.");
  EXPECT_FALSE(fs::exists(disk_ / "rose.uxs"));
}

// A disk that turns read-only while a set is put in place (a card's lock
// slid, a stick the system remounted after an error): held once the design
// has its new version, before the next file's step, the export fails saying
// the disk is read-only, and what its undo could not put back is named with
// that reason, never as another program's doing.
TEST_F(ReadOnlyDisk, ADiskTurnedReadOnlyDuringTheCommitIsTheUndosReason) {
  const std::vector<std::string> names = {"rose.dst", "rose.edr", "rose.rgb", "rose.txt"};
  const auto write_old_set = [&] {
    for (const std::string& name : names) WriteOld(name);
  };
  // The point before the step that follows the design's: rose.dst holds its
  // new version, and only the other names and its kept name the old one.
  const auto olds = [&] {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(disk_)) count += ReadWholeFile(entry.path()) == "old";
    return count;
  };
  write_old_set();
  std::int64_t hold = -1;
  WatchCrashPoints([&](std::int64_t point) {
    if (hold < 0 && ReadWholeFile(disk_ / "rose.dst") != "old" && olds() == 4) hold = point;
  });
  KillAtCrashPoint(-1);
  PatternModel design = SmallDesignOnDisk();
  ExportRun().ExportOutputPath = (disk_ / "rose.dst").string();
  EXPECT_EQ(CallExportWriter(*FindExportWriter(kDstSet), design,
                             MakeExportRequest(kDstSet, ExportRun().ExportOutputPath, {})),
            0);
  WatchCrashPoints({});
  ASSERT_GE(hold, 0);
  for (const auto& entry : fs::directory_iterator(disk_)) fs::remove(entry.path());
  write_old_set();

  TempFolder notes;
  const fs::path told = notes.Path() / "told";
  const pid_t exporting = StartOtherInstance([&] {
    StopAtCrashPoint(hold);
    const std::string text = Export(kDstSet, SmallDesignOnDisk(), "rose.dst");
    std::ofstream(told, std::ios::binary) << text;
  });
  ASSERT_TRUE(WaitUntilStopped(exporting));
  ASSERT_EQ(mount_.RemountReadOnly(), "");
  const int status = ContinueOtherInstance(exporting);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  const std::string text = ReadWholeFile(told);
  EXPECT_EQ(text.substr(0, text.find('\n')), "The output file " + InGuillemets(disk_ / "rose.edr") +
                                                 " could not be written: the disk is read-only.")
      << text;
  EXPECT_NE(text.find("What this export had replaced before could not all be put back: the disk is read-only; "
                      "these files were left as they are.\n" +
                      InGuillemets(disk_ / "rose.dst")),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("another program"), std::string::npos) << text;
  for (const char* name : {"rose.edr", "rose.rgb", "rose.txt"}) EXPECT_EQ(ReadWholeFile(disk_ / name), "old") << name;
}

// A writable disk is no read-only disk, whatever the file's mode.
TEST_F(ReadOnlyDisk, AWritableDiskIsNone) {
  WriteOld("locked.uxs", fs::perms(0444));
  EXPECT_FALSE(IsOnReadOnlyDisk((disk_ / "locked.uxs").string()));
  EXPECT_FALSE(IsOnReadOnlyDisk((disk_ / "missing.uxs").string()));
  EXPECT_TRUE(IsReadOnlyFile((disk_ / "locked.uxs").string()));
}

}  // namespace
