/*
 * Pins down which files the search lets through. The fixture's helpers write one group of options
 * into a copy of the settings, turn it into criteria with PrepareSearchCriteria, and put a model,
 * a path and a day to MatchesSearchCriteria. Options stay set between the calls of one test, so a
 * later check runs under what the earlier ones left. The other tests call the wildcard matcher,
 * the type bits, the reader table, the version labels and the archive kinds directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "formats/reader_table.h"
#include "mainwindow/search_criteria.h"
#include "model/pattern_model.h"
#include "services/settings.h"

namespace {

class SearchCriteriaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingsDefaults();
    // A copy, so the options a test sets never reach the shared settings.
    settings_ = Setting();
  }
  bool Name(int mode, const std::string& text, const std::string& path) {
    settings_.SrcFiNam = static_cast<std::int16_t>(mode);
    settings_.SrcFiFlt = text;
    return MatchesSearchCriteria(PrepareSearchCriteria(settings_), probed_, path, {2020, 5, 5});
  }
  bool Shape(int orientation, int size_class, int w, int h) {
    // A quick search skips the shape tests, so with it on every case here would pass.
    settings_.SrcQuick = false;
    settings_.SrcPtOri = static_cast<std::int16_t>(orientation);
    settings_.SearchSizeCriterion[0] = static_cast<std::int16_t>(size_class);
    probed_.PatternWidth = static_cast<std::int16_t>(w);
    probed_.PatternHeight = static_cast<std::int16_t>(h);
    return MatchesSearchCriteria(PrepareSearchCriteria(settings_), probed_, "/x/A.PAT", {2020, 5, 5});
  }
  bool Date(int mode, int month, int year, FileDay day) {
    settings_.SearchDateCriterion = {static_cast<std::int16_t>(mode), static_cast<std::int16_t>(month),
                                     static_cast<std::int16_t>(year)};
    return MatchesSearchCriteria(PrepareSearchCriteria(settings_), probed_, "/x/A.PAT", day);
  }
  Settings settings_;
  PatternModel probed_;
};

TEST(WildcardPatternTest, MatchesCharactersNotBytes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // An unclosed bracket matches nothing, not even its own text, as "ROSE[" shows. An empty "[]"
  // takes up no character, so "[]A" matches "A", while "[!]" shuts out nothing and takes the X. A
  // "-" is a range only between two ends inside brackets.
  const Case cases[] = {
      {"ROSE*", "ROSE", true},           {"ROSE*", "ROSES", true},       {"ROSE*", "ROS", false},
      {"*SE", "ROSE", true},             {"*", "", true},                {"", "", true},
      {"", "A", false},                  {"R?SE", "ROSE", true},         {"R?SE", "RSE", false},
      {"R?SE", "RÖSE", true},            {"?", "É", true},               {"??", "É", false},
      {"#", "7", true},                  {"#", "A", false},              {"A#B", "A0B", true},
      {"[A-F]*", "CAT", true},           {"[A-F]*", "GOAT", false},      {"[!A-F]*", "GOAT", true},
      {"[!A-F]*", "CAT", false},         {"[ÀÉ]X", "ÉX", true},          {"[AB]*", "BEE", true},
      {"*[AB]", "CAB", true},            {"*[AB]", "CAT", false},        {"*A*B*C*", "XAYBZC", true},
      {"*A*B*C*", "XAYCZB", false},      {"[A-", "A", false},            {"ROSE[", "ROSE[", false},
      {"[]A", "A", true},                {"A-B", "A-B", true},           {"[-A]", "-", true},
      {"*.*", "A.B", true},              {"**A", "BA", true},            {"[!]", "X", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardPattern(c.pattern).Matches(c.name), c.matches) << c.pattern << " on " << c.name;
  }
  // Valid tells a broken pattern from a sound one that merely fails to match.
  EXPECT_FALSE(WildcardPattern("[A-").Valid());
}

TEST(WildcardPatternTest, StarsDoNotBacktrackExponentially) {
  // Greedy with a return to the last star: a long failing match is linear
  // in stars times characters, not exponential.
  const std::string name(20000, 'A');
  std::string pattern;
  // Each "*A" finds its letter at once and only the final B fails, so a matcher going back to
  // every star would try the countless ways to place 200 letters among 20,000. No time is checked:
  // such a matcher would simply not finish.
  for (int i = 0; i < 200; ++i) pattern += "*A";
  pattern += "B";
  EXPECT_FALSE(WildcardPattern(pattern).Matches(name));
}

// The text is compared without regard to case, accents included ("é" finds "Été"), and against the
// name without its extension: "PAT" is not contained in ROSE.PAT.
TEST_F(SearchCriteriaTest, NameModesBuildTheirPattern) {
  struct Case {
    int mode;
    const char* text;
    const char* path;
    bool matches;
  };
  // Odd modes up to 9 state a test and the even mode after each is its opposite: 1 begins with the
  // text, 3 begins with one of its characters, 5 ends with it, 7 ends with one of its characters,
  // 9 contains it. Mode 11 takes the text as a wildcard pattern. Mode 0, the unknown mode 12 and
  // an empty text in mode 1 let every name pass.
  const Case cases[] = {
      {1, "ab", "/f/ABBEY.PAT", true},   {1, "ab", "/f/BABY.PAT", false},  {2, "ab", "/f/ABBEY.PAT", false},
      {2, "ab", "/f/BABY.PAT", true},    {3, "ab", "/f/Apple.pat", true},  {3, "ab", "/f/bee.pat", true},
      {3, "ab", "/f/cab.pat", false},    {4, "ab", "/f/cab.pat", true},    {5, "se", "/f/rose.pat", true},
      {5, "se", "/f/roses.pat", false},  {6, "se", "/f/roses.pat", true},  {7, "ex", "/f/box.pat", true},
      {7, "ex", "/f/boy.pat", false},    {8, "ex", "/f/boy.pat", true},    {9, "os", "/f/ROSE.PAT", true},
      {9, "PAT", "/f/ROSE.PAT", false},  {10, "PAT", "/f/ROSE.PAT", true}, {11, "R?S#", "/f/ROS5.PAT", true},
      {11, "R?S#", "/f/ROSE.PAT", false}, {0, "zzz", "/f/ROSE.PAT", true}, {1, "", "/f/ROSE.PAT", true},
      {11, "[a", "/f/A.PAT", false},     {12, "zzz", "/f/ROSE.PAT", true}, {1, "é", "/f/Été.pat", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Name(c.mode, c.text, c.path), c.matches) << c.mode << " " << c.text << " " << c.path;
}

TEST_F(SearchCriteriaTest, OrientationAndNearSquare) {
  // Mode 1 wants height above width, 2 width above height and 3 both equal. A square fails mode 2,
  // so the comparison is strict.
  EXPECT_TRUE(Shape(1, 0, 10, 20));
  EXPECT_FALSE(Shape(1, 0, 20, 10));
  EXPECT_TRUE(Shape(2, 0, 20, 10));
  EXPECT_FALSE(Shape(2, 0, 10, 10));
  EXPECT_TRUE(Shape(3, 0, 10, 10));
  EXPECT_FALSE(Shape(3, 0, 10, 11));
  // Mode 4 wants a width of 95% to 100% of the height: 95 by 100 passes, 94 by 100 does not, and
  // 100 by 96 fails for being wider than high.
  EXPECT_TRUE(Shape(4, 0, 96, 100));
  EXPECT_FALSE(Shape(4, 0, 100, 96));
  EXPECT_TRUE(Shape(4, 0, 100, 100));
  EXPECT_TRUE(Shape(4, 0, 95, 100));
  EXPECT_FALSE(Shape(4, 0, 94, 100));
  // A height of 0 is not near square, and nothing divides by it.
  EXPECT_FALSE(Shape(4, 0, 0, 0));
  EXPECT_FALSE(Shape(4, 0, 5, 0));
  EXPECT_TRUE(Shape(0, 0, 5, 0));
}

TEST_F(SearchCriteriaTest, SizeClassesCountCells) {
  // The classes go by width times height, and the upper bound belongs to the class: 50 x 50 = 2500
  // is still class 1, 10 x 300 = 3000 is class 2, 200 x 200 = 40000 is class 3 and 201 x 200 =
  // 40200 is class 4.
  EXPECT_TRUE(Shape(0, 1, 50, 50));
  EXPECT_FALSE(Shape(0, 2, 50, 50));
  EXPECT_TRUE(Shape(0, 2, 10, 300));
  EXPECT_FALSE(Shape(0, 1, 10, 300));
  EXPECT_TRUE(Shape(0, 1, 1, 1));
  EXPECT_TRUE(Shape(0, 3, 200, 200));
  EXPECT_FALSE(Shape(0, 3, 201, 200));
  EXPECT_TRUE(Shape(0, 4, 201, 200));
  // Each side fits 16 bits but the 16,000,000 cells do not, so the product needs a wider type.
  EXPECT_TRUE(Shape(0, 4, 4000, 4000));
  // Class 5 takes its bounds from these two sides, squared. Over 400 and up to 900 cells pass: 20
  // x 21 = 420 does, 20 x 20 and 30 x 31 = 930 do not.
  settings_.SearchSizeCriterion[1] = 20;
  settings_.SearchSizeCriterion[2] = 30;
  EXPECT_FALSE(Shape(0, 5, 20, 20));
  EXPECT_TRUE(Shape(0, 5, 20, 21));
  EXPECT_TRUE(Shape(0, 5, 30, 30));
  EXPECT_FALSE(Shape(0, 5, 30, 31));
  EXPECT_EQ(GetSearchSizeBound(settings_, 1), 20);
  EXPECT_EQ(GetSearchSizeBound(settings_, 2), 30);
  // Under a fixed class the bounds come from the class, and the 20 and 30 still stored are passed
  // over.
  settings_.SearchSizeCriterion[0] = 2;
  EXPECT_EQ(GetSearchSizeBound(settings_, 1), 50);
  EXPECT_EQ(GetSearchSizeBound(settings_, 0), 100);
  const SearchCriteria prepared = PrepareSearchCriteria(settings_);
  // The lower bound is 50 x 50 + 1, since 2500 cells already belong to class 1.
  EXPECT_EQ(prepared.MinArea, 2501);
  EXPECT_EQ(prepared.MaxArea, 10000);
}

TEST_F(SearchCriteriaTest, QuickEmbroideryAndPicturesSkipShape) {
  settings_.SrcPtOri = 1;
  settings_.SearchSizeCriterion[0] = 1;
  // 900 by 10 breaks both options: it is wider than high, and its 9000 cells exceed class 1.
  probed_.PatternWidth = 900;
  probed_.PatternHeight = 10;
  settings_.SrcQuick = true;
  EXPECT_TRUE(MatchesSearchCriteria(PrepareSearchCriteria(settings_), probed_, "/f/A.PAT", {2020, 1, 1}));
  settings_.SrcQuick = false;
  EXPECT_FALSE(MatchesSearchCriteria(PrepareSearchCriteria(settings_), probed_, "/f/A.PAT", {2020, 1, 1}));
  probed_.IsEmbroideryPattern = true;
  EXPECT_TRUE(MatchesSearchCriteria(PrepareSearchCriteria(settings_), probed_, "/f/A.DST", {2020, 1, 1}));
  // A quick search still tests the name; a picture passes even its name.
  settings_.SrcQuick = true;
  settings_.SrcFiNam = 1;
  settings_.SrcFiFlt = "Z";
  probed_.IsEmbroideryPattern = false;
  EXPECT_FALSE(MatchesSearchCriteria(PrepareSearchCriteria(settings_), probed_, "/f/A.PVF", {2020, 1, 1}));
  probed_.PictureViewMode = 1;
  EXPECT_TRUE(MatchesSearchCriteria(PrepareSearchCriteria(settings_), probed_, "/f/A.PVF", {2020, 1, 1}));
}

TEST_F(SearchCriteriaTest, Dates) {
  // Mode 2 means after the whole month, so December has to roll over into January of the next
  // year.
  EXPECT_FALSE(Date(2, 12, 2010, {2010, 12, 31}));
  EXPECT_TRUE(Date(2, 12, 2010, {2011, 1, 1}));
  EXPECT_FALSE(Date(2, 5, 2010, {2010, 5, 31}));
  EXPECT_TRUE(Date(2, 5, 2010, {2010, 6, 1}));
  // Mode 1 means before the first day of the month.
  EXPECT_TRUE(Date(1, 1, 2012, {2011, 12, 31}));
  EXPECT_FALSE(Date(1, 1, 2012, {2012, 1, 1}));
  EXPECT_TRUE(Date(3, 4, 2015, {2015, 4, 30}));
  EXPECT_FALSE(Date(3, 4, 2015, {2016, 4, 30}));
  // Mode 4 compares the year alone: December passes though the month given is 4.
  EXPECT_TRUE(Date(4, 4, 2015, {2015, 12, 1}));
  EXPECT_FALSE(Date(4, 4, 2015, {2014, 12, 1}));
  // Modes 5 and 6 part the year between 30 June and 1 July.
  EXPECT_TRUE(Date(5, 1, 2015, {2015, 6, 30}));
  EXPECT_FALSE(Date(5, 1, 2015, {2015, 7, 1}));
  EXPECT_TRUE(Date(6, 1, 2015, {2015, 7, 1}));
  EXPECT_FALSE(Date(6, 1, 2015, {2015, 6, 30}));
  EXPECT_TRUE(Date(0, 1, 2015, {1980, 6, 30}));
}

TEST(SearchTypesTest, BitsSelectTypes) {
  std::array<std::int32_t, 2> bits{};
  EXPECT_FALSE(IsSearchTypeSelected(bits, 0));
  SelectSearchType(bits, 0);
  SelectSearchType(bits, 30);
  SelectSearchType(bits, 31);
  SelectSearchType(bits, 48);
  // Each word holds 31 types and leaves the sign bit free: types 0 and 30 are bits 0 and 30 of the
  // first word, 31 and 48 are bits 0 and 17 of the second.
  EXPECT_EQ(bits[0], static_cast<std::int32_t>(0x40000001));
  EXPECT_EQ(bits[1], 0x20001);
  EXPECT_TRUE(IsSearchTypeSelected(bits, 30));
  EXPECT_TRUE(IsSearchTypeSelected(bits, 48));
  EXPECT_FALSE(IsSearchTypeSelected(bits, 1));
  EXPECT_TRUE(IsSearchTypeSelected(bits, -1));
  EXPECT_FALSE(IsSearchTypeSelected(bits, -2));
  // Here -2 chooses all 49 types, 31 bits in the first word and 18 in the second; -1 below clears
  // them.
  SelectSearchType(bits, -2);
  EXPECT_EQ(bits[0], 0x7FFFFFFF);
  EXPECT_EQ(bits[1], 0x3FFFF);
  EXPECT_TRUE(IsSearchTypeSelected(bits, -49));
  SelectSearchType(bits, -1);
  EXPECT_EQ(bits[0], 0);
  EXPECT_EQ(bits[1], 0);
  // The defaults choose every type.
  SetSettingsDefaults();
  EXPECT_TRUE(IsSearchTypeSelected(-49));
}

TEST(SearchTypesTest, EveryTypeHasAReaderInTheSearchColumn) {
  // The search column of the reader table: each search type has a row the
  // probe tries; package tests and the text page are not among them.
  for (const SearchType& type : kSearchTypes) {
    int searched = 0;
    for (const ExtensionReader& row : ReaderTable()) {
      if (row.Extension != type.Extension) continue;
      if (row.IsProbe) {
        EXPECT_FALSE(row.Searched) << type.Extension;
      }
      if (row.Searched) ++searched;
    }
    // PAT has three rows that the probe can try in turn. The exact count catches a doubled row as
    // well as a missing one.
    const int expected = type.Extension == "PAT" ? 3 : 1;
    EXPECT_EQ(searched, expected) << type.Extension;
  }
}

TEST(VersionLabelTest, LabelsAndTheirSortKeys) {
  PatternModel probed;
  EXPECT_EQ(GetVersionLabel(probed), "v0");
  probed.FileVersionReal = 4.07f;
  EXPECT_EQ(GetVersionLabel(probed), "v4.07");
  probed.FileVersionReal = 1;
  EXPECT_EQ(GetVersionLabel(probed), "v1");
  // The text wins over the number, which is still 1, and is cut at the blank.
  probed.FileVersionText = "1.33.027 beta";
  EXPECT_EQ(GetVersionLabel(probed), "v1.33.027");
  // Missing parts are filled with "00" up to three, so labels of different length compare part by
  // part.
  EXPECT_EQ(CompleteDecimals("v4.07"), "v4.07.00");
  EXPECT_EQ(CompleteDecimals("v1"), "v1.00.00");
  EXPECT_EQ(CompleteDecimals("v1.33.027"), "v1.33.027");
}

TEST(ArchiveKindTest, ByExtension) {
  EXPECT_EQ(GetArchiveKind("/a/b.zip"), 1);
  EXPECT_EQ(GetArchiveKind("/a/b.7Z"), 2);
  EXPECT_EQ(GetArchiveKind("/a/b.Rar"), 3);
  // Only the last extension counts, in either case, and a folder named like an archive does not.
  EXPECT_EQ(GetArchiveKind("/a/b.pat.bz2"), 4);
  EXPECT_EQ(GetArchiveKind("/a/b.pat"), 0);
  EXPECT_EQ(GetArchiveKind("/a.zip/ZIP"), 0);
}

}  // namespace
