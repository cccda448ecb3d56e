/*
 * Checks which file names the program treats as openable, as archive members or as hits of a
 * search. ClassifyFileName decides by the last extension, ignoring case. The openable classes use
 * the fixed extension list, which must agree with the format catalogue, while the search classes
 * use the masks held in the global MainState.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/extension_classes.h"
#include "model/format_catalog.h"
#include "model/main_state.h"

namespace {

TEST(ExtensionClasses, TheOpenableExtensionsAreTheCatalogueImportsWithUxsAndXsu) {
  std::set<std::string_view> expected = {"UXS", "XSU"};
  // Export rows are left out, so adding an import format to the catalogue without extending
  // SupportedExtensions makes this test fail.
  for (const FormatCatalogRow& row : FormatCatalog) {
    if (!row.IsExportRow()) expected.insert(row.Extension);
  }
  const std::set<std::string_view> listed(SupportedExtensions.begin(), SupportedExtensions.end());
  // A set drops duplicates, so equal sizes prove that the list has none.
  EXPECT_EQ(listed.size(), SupportedExtensions.size()) << "no extension twice";
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(MakeExtensionMask("JEF+"), "*.jef+");
  EXPECT_EQ(MakeExtensionMask("10O"), "*.10o");
}

TEST(ExtensionClasses, PatternQuiltingAndArchiveNamesCanBeOpened) {
  const struct {
    const char* name;
    bool openable;
  } cases[] = {
      {"Rose.pat", true},          {"ROSE.PAT", true},         {"C:\\Designs\\rose.Pat", true},
      {"/home/a/Designs/rose.Pat", true}, {"design.jef+", true}, {"notes.txt", true},
      {"quilt.HQF", true},          {"robot.mqr", true},        {"bundle.7z", true},
      {"bundle.tar.BZ2", true},     {"own.uxs", true},          {"own.xsu", true},
      {"chart.border", true},       {"rose.pat.bak", false},    {"rose.jpg", false},
      {"rose", false},              {"pat", false},             {"rose.jef+x", false},
      {"rosepat", false},           {"", false},
  };
  // Archive members follow the same rule as openable files. The last extension decides, so
  // rose.pat.bak fails while bundle.tar.BZ2 passes, and pat fails for want of a dot.
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyFileName(c.name, kClassOpenable), c.openable) << c.name;
    EXPECT_EQ(ClassifyFileName(c.name, kClassArchiveMember), c.openable) << c.name;
  }
  // Class numbers 0 and 5 match no file, even one with an openable extension.
  EXPECT_FALSE(ClassifyFileName("rose.pat", 0));
  EXPECT_FALSE(ClassifyFileName("rose.pat", 5));
}

// The masks live in global state, so each test puts back what it found.
class SearchClasses : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_masks_ = MainState().SearchMasks;
    saved_count_ = MainState().SearchPatternMaskCount;
  }
  void TearDown() override {
    MainState().SearchMasks = saved_masks_;
    MainState().SearchPatternMaskCount = saved_count_;
  }

 private:
  std::vector<std::string> saved_masks_;
  std::int16_t saved_count_ = 0;
};

TEST_F(SearchClasses, ArchivesAreSearchedButAreNoSearchedPatterns) {
  MainState().SearchMasks = {"*.PAT", "*.XSD", "*.ZIP"};
  // The first two masks are the pattern masks and the rest are archives. So a.zip is searched
  // through the third mask but is not a searched pattern.
  MainState().SearchPatternMaskCount = 2;
  const struct {
    const char* name;
    bool searched;
    bool pattern;
  } cases[] = {
      {"a.zip", true, false}, {"a.xsd", true, true},   {"/x/B.Pat", true, true},
      {"a.dst", false, false}, {"a.zip.txt", false, false}, {"zip", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyFileName(c.name, kClassSearched), c.searched) << c.name;
    EXPECT_EQ(ClassifyFileName(c.name, kClassSearchedPattern), c.pattern) << c.name;
  }
}

TEST_F(SearchClasses, NoMasksMatchNothing) {
  MainState().SearchMasks.clear();
  MainState().SearchPatternMaskCount = 5;  // a stale count reads no further than the masks
  EXPECT_FALSE(ClassifyFileName("a.pat", kClassSearched));
  EXPECT_FALSE(ClassifyFileName("a.pat", kClassSearchedPattern));
}

}  // namespace
