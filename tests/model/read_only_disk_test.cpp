// An export onto a disk mounted read-only says so, whether a file is there
// to replace or not: it is the disk that refuses, not the file's owner.
// The disk is a file system of the test's own, remounted read-only.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "commands/export_writers.h"
#include "kit/model_builder.h"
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

// A writable disk is no read-only disk, whatever the file's mode.
TEST_F(ReadOnlyDisk, AWritableDiskIsNone) {
  WriteOld("locked.uxs", fs::perms(0444));
  EXPECT_FALSE(IsOnReadOnlyDisk((disk_ / "locked.uxs").string()));
  EXPECT_FALSE(IsOnReadOnlyDisk((disk_ / "missing.uxs").string()));
  EXPECT_TRUE(IsReadOnlyFile((disk_ / "locked.uxs").string()));
}

}  // namespace
