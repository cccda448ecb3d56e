/*
 * Checks how an export file gets its name. A base name comes from the output path, the file name
 * setting or the format family, is cleaned so that it cannot leave the export folder, and is then
 * numbered until a free name is found. The first tests pass these inputs directly, while the last
 * one goes through the global settings with MakeUniqueExportName. Real temporary folders are used,
 * because a name counts as taken by what is on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/test_files.h"
#include "model/export_names.h"
#include "model/export_state.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the file exists with its one byte
// when Touch returns.
void Touch(const fs::path& path) { std::ofstream(path).put('x'); }

// Separators and control characters are dropped and leading dots are stripped. So ../../x first
// becomes ....x and then x. Dots inside or after a name stay, as in Rose.., but a name made of
// dots alone ends up empty.
TEST(ExportNames, BaseNamesAreCleanedSoTheyStayInTheExportFolder) {
  const struct {
    const char* name;
    const char* safe;
  } cases[] = {
      {"Rose", "Rose"},
      {"Rosé garden (2)", "Rosé garden (2)"},
      {"../../x", "x"},
      {"..\\..\\Windows\\evil", "Windowsevil"},
      {"/etc/passwd", "etcpasswd"},
      {".hidden", "hidden"},
      {"a..b", "a..b"},
      {"Rose..v2", "Rose..v2"},
      {"Rose..", "Rose.."},
      {".", ""},
      {"..", ""},
      {"....", ""},
      {"...", ""},
      {"tab\tnew\nline\x7f", "tabnewline"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeExportBaseName(c.name), c.safe) << c.name;
}

TEST(ExportNames, TheBaseNameComesFromTheOutputPathTheSettingOrTheFamily) {
  // The first argument picks the source: 0 takes the name from the output path and ignores the
  // setting, 1 takes the setting and ignores the path.
  EXPECT_EQ(ExportBaseName(0, "/exports/name.pat", "Fixed", 257), "name");
  EXPECT_EQ(ExportBaseName(0, "/exports/some.name.pat", "", 257), "some.name");
  EXPECT_EQ(ExportBaseName(1, "/exports/name.pat", "Fixed", 257), "Fixed");
  EXPECT_EQ(ExportBaseName(1, "", "", 1025), "Velmorin");
  EXPECT_EQ(ExportBaseName(1, "", "", 1), "Tolvarenne");
  EXPECT_EQ(ExportBaseName(1, "", "", 2562), "Adobe");
  EXPECT_EQ(ExportBaseName(1, "", "../../x", 1025), "x");
  // A name that cleans away to nothing falls back to the family's name.
  EXPECT_EQ(ExportBaseName(1, "", "..", 1281), "Picture");
  // Removing the extension from ...pat leaves two dots, which clean away to nothing, so the
  // family's name is used.
  EXPECT_EQ(ExportBaseName(0, "/exports/...pat", "", 2049), "Machine");
  EXPECT_EQ(ExportBaseName(0, "/exports/.pat", "", 257), "PCStitch");  // all extension
  EXPECT_EQ(ExportBaseName(0, "/exports/name", "", 257), "name");
  EXPECT_EQ(ExportBaseName(1, "", "", 32767), "Tolvarenne");
}

TEST(ExportNames, TheFirstFreeNumberedNameIsChosen) {
  TempFolder dir;
  const std::string folder = dir.Path().string();
  EXPECT_EQ(FindFreeExportName(folder, "name", "pat"), dir.File("name.pat"));
  Touch(dir.Path() / "name.pat");
  Touch(dir.Path() / "name (2).pat");
  EXPECT_EQ(FindFreeExportName(folder, "name", "pat"), dir.File("name (3).pat"));
  // A folder and a dangling link take a name too.
  fs::create_directory(dir.Path() / "name (3).pat");
  // The link points at nothing, so a check that follows links would call this name free. The link
  // itself has to count as taken.
  fs::create_symlink(dir.Path() / "missing", dir.Path() / "name (4).pat");
  EXPECT_EQ(FindFreeExportName(folder, "name", "pat"), dir.File("name (5).pat"));
  // Another extension is another name.
  EXPECT_EQ(FindFreeExportName(folder, "name", "xsd"), dir.File("name.xsd"));
}

TEST(ExportNames, AHostileBaseNameStaysInTheFolder) {
  TempFolder dir;
  fs::create_directory(dir.Path() / "exports");
  const fs::path folder = dir.Path() / "exports";
  // FindFreeExportName cleans the base name itself, so callers may pass it raw. A name that cleans
  // to nothing gives no result, as there is no family here to fall back on.
  const auto name = FindFreeExportName(folder.string(), "../../x", "pat");
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(fs::path(*name).parent_path(), folder);
  EXPECT_EQ(fs::path(*name).filename(), "x.pat");
  EXPECT_FALSE(FindFreeExportName(folder.string(), "..", "pat").has_value());
}

TEST(ExportNames, WhenEveryNumberIsTakenThereIsNoName) {
  TempFolder dir;
  Touch(dir.Path() / "full.dst");
  // Numbering starts at 2 because the first name carries no number. Every name up to the limit
  // must exist, or the search would find a gap.
  for (int n = 2; n <= kMaxExportNameNumber; ++n) {
    Touch(dir.Path() / ("full (" + std::to_string(n) + ").dst"));
  }
  EXPECT_FALSE(FindFreeExportName(dir.Path().string(), "full", "dst").has_value());
  fs::remove(dir.Path() / "full (9999).dst");
  EXPECT_EQ(FindFreeExportName(dir.Path().string(), "full", "dst"), dir.File("full (9999).dst"));
}

}  // namespace

namespace {

// The settings and the output path are global, so they are saved and put back for the tests that
// follow.
class ExportNamesFromSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Setting();
    saved_path_ = ExportRun().ExportOutputPath;
  }
  void TearDown() override {
    Setting() = saved_;
    ExportRun().ExportOutputPath = saved_path_;
  }

 private:
  Settings saved_;
  std::string saved_path_;
};

TEST_F(ExportNamesFromSettings, TheSettingsChooseFolderNameAndExtension) {
  TempFolder dir;
  Setting().ExportTo = dir.Path().string();
  Setting().FileName = "";
  Setting().ExportAs = 1025;
  EXPECT_EQ(GetExportExtension(), "crx");
  EXPECT_EQ(MakeUniqueExportName(1), dir.File("Velmorin.crx"));
  Touch(dir.Path() / "Velmorin.crx");
  EXPECT_EQ(MakeUniqueExportName(1), dir.File("Velmorin (2).crx"));

  // From here the extension is pcs. Argument 0 takes the name rose from the output path, and as
  // rose.pcs exists the answer is number 2.
  Setting().ExportAs = 2053;
  ExportRun().ExportOutputPath = dir.File("rose.pcs");
  Touch(dir.Path() / "rose.pcs");
  EXPECT_EQ(MakeUniqueExportName(0), dir.File("rose (2).pcs"));

  // Dropping the slashes leaves ......tmpescape, and stripping the leading dots leaves a plain
  // name inside the folder.
  Setting().FileName = "../../../tmp/escape";
  EXPECT_EQ(MakeUniqueExportName(1), dir.File("tmpescape.pcs"));
}

}  // namespace
