// The copyright line under the preview and on printed pages.
#include <gtest/gtest.h>

#include "model/copyright_line.h"
#include "model/pattern_model.h"

namespace {

struct CopyrightCase {
  const char* copyright;
  const char* author;
  const char* line;
};

class CopyrightLineTable : public ::testing::TestWithParam<CopyrightCase> {};

TEST_P(CopyrightLineTable, MakesTheLine) {
  const CopyrightCase& c = GetParam();
  EXPECT_EQ(CopyrightLine(c.author, c.copyright), c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CopyrightLineTable,
    ::testing::Values(CopyrightCase{"2005", "Ann", "Copyright \u00A9 2005 Ann"},
                      CopyrightCase{"(c) 2005 Ann", "", "Copyright \u00A9 2005 Ann"},
                      CopyrightCase{"Copyright 2005 Ann", "", "Copyright \u00A9 2005 Ann"},
                      CopyrightCase{"opyright 2005", "", "Copyright \u00A9 2005"},
                      CopyrightCase{"\u00A9 Copyright 2005", "", "Copyright \u00A9 2005"},
                      CopyrightCase{"Ann & Bob", "", "Copyright \u00A9 Ann && Bob"},
                      CopyrightCase{"2005 Copyright Ann", "", "2005 Copyright Ann"},
                      CopyrightCase{"COPYRIGHT 2005", "", "COPYRIGHT 2005"},
                      CopyrightCase{"", "Ann", "Copyright \u00A9 Ann"},
                      // Beyond the nine: nothing at all, and "(C)" in capitals.
                      CopyrightCase{"", "", ""},
                      CopyrightCase{"(C) Ann", "Bob", "Copyright \u00A9 Ann"}));

TEST(CopyrightLine, EmptyTextsTakeTheContainersTexts) {
  PatternModel pattern;
  pattern.LibraryAuthor = "Ann";
  pattern.LibraryCopyright = "1999";
  EXPECT_EQ(CopyrightLine(pattern), "Copyright \u00A9 1999 Ann");
  TakeLibraryTexts(pattern);
  EXPECT_EQ(pattern.PatternAuthor, "Ann");
  EXPECT_EQ(pattern.PatternCopyright, "1999");

  // A text the pattern already has wins, so Own must survive the second call.
  pattern.PatternCopyright = "Own";
  pattern.LibraryCopyright = "Other";
  TakeLibraryTexts(pattern);
  EXPECT_EQ(pattern.PatternCopyright, "Own");
}

}  // namespace
