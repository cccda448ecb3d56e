/*
 * Checks how print settings become page margins, how the table of least margins is read from text,
 * and how a printer's name finds its entry. SetupPrintMargins turns the stored choices into twips
 * in PrintPage and loads PrinterMarginTable from the settings folder's file. GetPrinterMinMargin
 * then looks up the printer named in PrintDev, so a changed file counts only after another setup.
 * The parser and the wildcard matcher are also tested directly on strings, without the shared
 * settings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "print_test_support.h"
#include "printing/device_pattern.h"
#include "printing/print_margins.h"
#include "printing/printer_lists.h"

namespace {

using Margins = PrintingTest;

// Margin choices count from 1 and notebook choices from 0, so only the first is shifted for its
// array. Notebook 1 and 2 add half an inch and an inch on the left, 3 and 4 the same at the top.
TEST_F(Margins, EveryChoiceWithEveryNotebookMargin) {
  const float inches[] = {0.25f, 0.39f, 0.5f, 0.59f, 0.75f, 0.79f, 1.0f};
  const float left_extra[] = {0, 720, 1440, 0, 0};
  const float top_extra[] = {0, 0, 0, 720, 1440};
  for (int choice = 1; choice <= 7; ++choice) {
    for (int notebook = 0; notebook <= 4; ++notebook) {
      Setting().PrMargin = static_cast<std::int16_t>(choice);
      Setting().PrExtMrg = static_cast<std::int16_t>(notebook);
      SetupPrintMargins();
      const float margin = inches[choice - 1] * 1440;
      SCOPED_TRACE(testing::Message() << "choice " << choice << " notebook " << notebook);
      EXPECT_NEAR(PrintPage().MarginTwips, margin, 0.01);
      EXPECT_NEAR(PrintPage().LeftMarginTwips, margin + left_extra[notebook], 0.01);
      EXPECT_NEAR(PrintPage().TopMarginTwips, margin + top_extra[notebook], 0.01);
    }
  }
}

TEST_F(Margins, BindingRoomOnTheLeftOrAtTheTop) {
  Setting().PrMargin = 4;
  Setting().PrExtMrg = 2;
  SetupPrintMargins();
  // 0.59 inch x 1440 = 849.6 twips, and the inch of binding room makes 2289.6.
  EXPECT_FLOAT_EQ(PrintPage().MarginTwips, 849.6f);
  EXPECT_FLOAT_EQ(PrintPage().LeftMarginTwips, 2289.6f);
  EXPECT_FLOAT_EQ(PrintPage().TopMarginTwips, 849.6f);
  // Only the notebook choice changes, so the left margin must return to its plain value and not
  // keep the earlier inch.
  Setting().PrExtMrg = 4;
  SetupPrintMargins();
  EXPECT_FLOAT_EQ(PrintPage().LeftMarginTwips, 849.6f);
  EXPECT_FLOAT_EQ(PrintPage().TopMarginTwips, 2289.6f);
}

TEST_F(Margins, AnUnknownNotebookChoiceChangesTheMarginOnly) {
  // Marker values that no margin choice produces, so an unwanted write to either field would show.
  PrintPage().LeftMarginTwips = 111;
  PrintPage().TopMarginTwips = 222;
  Setting().PrMargin = 7;
  Setting().PrExtMrg = 5;
  SetupPrintMargins();
  EXPECT_FLOAT_EQ(PrintPage().MarginTwips, 1440);
  EXPECT_FLOAT_EQ(PrintPage().LeftMarginTwips, 111);
  EXPECT_FLOAT_EQ(PrintPage().TopMarginTwips, 222);
}

struct TableCase {
  const char* name;
  std::string bytes;
  std::vector<std::pair<std::string, int>> entries;
};

TEST(MarginsFile, LinesAsTheTableReadsThem) {
  // 254 letters and ",3" make 256 bytes, where the long line is cut. The remaining 44 bytes, 42
  // letters and ",5", are read as a line of their own.
  const std::string p254(254, 'P');
  const std::string q42(42, 'Q');
  // The case with NUL bytes passes its length of 14, since a string made from the bare literal
  // would end at the first NUL.
  const std::vector<TableCase> cases = {
      {"the example: comment, entry, empty line", ";printers\n*LASER*,2\n\n", {{"*LASER*", 2}}},
      {"blanks before the semicolon", "    ; not, an entry\n", {}},
      {"no comma", "LASERJET 2\n", {}},
      {"halves to even", "*laser*,2.5\r\n*LASER*,3.5\r\n", {{"*LASER*", 2}, {"*LASER*", 4}}},
      {"a letter after the comma", "A,x3\n", {{"A", 0}}},
      {"blanks after the comma skipped", "A,   5 mm\n", {{"A", 5}}},
      {"a lone comma", ",\n", {{"", 0}}},
      {"blanks before the comma stay", "  LAB  ,1  \n", {{"LAB  ", 1}}},
      {"a 300-byte line is two", p254 + ",3" + q42 + ",5\n", {{p254, 3}, {q42, 5}}},
      {"a NUL ends the line", std::string("AB\0,7\nCD,2\0,9\n", 14), {{"CD", 2}}},
      {"duplicates stay in file order", "X*,1\nX*,2\n", {{"X*", 1}, {"X*", 2}}},
      {"last line without a line feed", "Z,6", {{"Z", 6}}},
      {"a negative value as read", "N,-1\n", {{"N", -1}}},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    OneBasedList<PrinterMarginEntry> table;
    EXPECT_TRUE(ParsePrinterMargins(c.bytes, table));
    ASSERT_EQ(table.Count(), static_cast<int>(c.entries.size()));
    for (int i = 1; i <= table.Count(); ++i) {
      // The table counts from 1 and the expected entries from 0.
      EXPECT_EQ(table[i].DevicePattern, c.entries[static_cast<std::size_t>(i - 1)].first);
      EXPECT_EQ(table[i].LeastMarginChoice, c.entries[static_cast<std::size_t>(i - 1)].second);
    }
  }
}

// 40000 is above 32767, the largest signed 16-bit value. The valid line before it is dropped as
// well, so no half-read table remains.
TEST(MarginsFile, AValueBeyondSixteenBitsEmptiesTheWholeTable) {
  OneBasedList<PrinterMarginEntry> table;
  EXPECT_FALSE(ParsePrinterMargins("A*,1\nB*,40000\nC*,2\n", table));
  EXPECT_EQ(table.Count(), 0);
}

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// The pattern must cover the whole name, and letter case counts. ? takes one character even if it
// has two bytes, # takes a digit, [!X] takes a character other than X, and a bracket left open
// matches nothing.
TEST(DevicePattern, WildcardTable) {
  const MatchCase cases[] = {
      {"?", "A", true},           {"?", "", false},          {"?", "AB", false},
      {"A?C", "ABC", true},       {"*", "", true},           {"*", "ANY NAME", true},
      {"A*B", "AXXB", true},      {"A*B", "AXXBC", false},   {"*LASER*", "HP LASERJET 4", true},
      {"LASER", "LASERJET", false}, {"LASERJET", "HP LASERJET", false},
      {"#", "7", true},           {"#", "X", false},         {"P##", "P42", true},
      {"[A-Z]", "Q", true},       {"[A-Z]", "q", false},     {"[A-C]X", "DX", false},
      {"[!X]", "Y", true},        {"[!X]", "X", false},      {"[XYZ]1", "Y1", true},
      {"[AB", "A", false},        {"", "", true},            {"", "A", false},
      {"lab*", "LAB PRINTER", false}, {"?", "\xC3\x89", true},  // one character, two bytes
      {"A*A*A*A*A*B", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(MatchesDevicePattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

// The matcher itself is case-sensitive, so both the pattern and the name go through UpperCaseName
// first. That covers accented letters in UTF-8 too.
TEST(DevicePattern, CaseGoesThroughUpperCaseNames) {
  EXPECT_EQ(UpperCaseName("lab printer 2"), "LAB PRINTER 2");
  EXPECT_EQ(UpperCaseName("\xC3\xA9t\xC3\xA9"), "\xC3\x89T\xC3\x89");
  EXPECT_TRUE(MatchesDevicePattern(UpperCaseName("*laser*"), UpperCaseName("My LaserJet")));
}

// The name has no B, so a matcher that retries each star would go through a huge number of ways to
// split the letters before giving up.
TEST(DevicePattern, ManyStarsOnALongNameEndQuickly) {
  std::string pattern;
  for (int i = 0; i < 120; ++i) pattern += "*A";
  pattern += "*B";
  const std::string name(20000, 'A');
  // A steady clock is used because changes to the system time do not affect it.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(MatchesDevicePattern(pattern, name));
  EXPECT_TRUE(MatchesDevicePattern(pattern, name + "B"));
  // Without a bound this takes longer than the universe; with it, milliseconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

void WriteMargins(const std::string& path, const std::string& text) {
  // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
  // statement, so the file is complete before setup reads it.
  std::ofstream(path, std::ios::binary) << text;
}

TEST_F(Margins, TheFileOfTheSettingsFolderDecidesEachPrintersLeastMargin) {
  WriteMargins(MarginsFilePath(), "; least margins\nLAB*,1\n*,3\n");
  SetupPrintMargins();
  ASSERT_EQ(PrintPage().PrinterMarginTable.Count(), 2);
  // Lower case on purpose: the name still has to find LAB*.
  Setting().PrintDev = "lab printer 2";
  EXPECT_EQ(GetPrinterMinMargin(), 1);
  Setting().PrintDev = "Office";
  EXPECT_EQ(GetPrinterMinMargin(), 3);
}

TEST_F(Margins, WithoutAFileEveryPrinterTakesTheSmallestMargin) {
  WriteMargins(MarginsFilePath(), "*,3\n");
  SetupPrintMargins();
  // Proves that the table was filled, so the later count of 0 shows that setup emptied it.
  ASSERT_EQ(PrintPage().PrinterMarginTable.Count(), 1);
  std::filesystem::remove(MarginsFilePath());
  SetupPrintMargins();
  EXPECT_EQ(PrintPage().PrinterMarginTable.Count(), 0);
  Setting().PrintDev = "Office";
  EXPECT_EQ(GetPrinterMinMargin(), 0);
}

// The bad second line costs the table its valid first entry too, but the margins are still set:
// 0.5 x 1440 = 720, plus 720 for the notebook.
TEST_F(Margins, AFailingFileKeepsTheMarginsAndNoEntries) {
  WriteMargins(MarginsFilePath(), "*,2\nX,40000\n");
  Setting().PrMargin = 3;
  Setting().PrExtMrg = 1;
  SetupPrintMargins();
  EXPECT_EQ(PrintPage().PrinterMarginTable.Count(), 0);
  EXPECT_FLOAT_EQ(PrintPage().MarginTwips, 720);
  EXPECT_FLOAT_EQ(PrintPage().LeftMarginTwips, 1440);
}

TEST_F(Margins, AnOversizedFileIsNotRead) {
  // The first line takes four bytes, so the file is four bytes over the limit. That line would be
  // a valid entry, so an empty table means the size was checked.
  WriteMargins(MarginsFilePath(), "*,2\n" + std::string(kMaxMarginsFileBytes, ';'));
  SetupPrintMargins();
  EXPECT_EQ(PrintPage().PrinterMarginTable.Count(), 0);
}

// Least margins count from 0 to 6 for the seven choices, so 9 is lowered to 6 and -2 raised to 0.
TEST_F(Margins, TheLeastMarginStaysWithinTheSevenChoices) {
  Setting().PrintDev = "Office";
  WriteMargins(MarginsFilePath(), "*,9\n");
  SetupPrintMargins();
  EXPECT_EQ(GetPrinterMinMargin(), 6);
  WriteMargins(MarginsFilePath(), "*,-2\n");
  SetupPrintMargins();
  EXPECT_EQ(GetPrinterMinMargin(), 0);
}

// The entry has an empty pattern, which matches only an empty name. Office finds nothing and gets
// 0, not 5.
TEST_F(Margins, ALoneCommaMatchesNoNamedPrinter) {
  WriteMargins(MarginsFilePath(), ",5\n");
  SetupPrintMargins();
  Setting().PrintDev = "Office";
  EXPECT_EQ(GetPrinterMinMargin(), 0);
}

}  // namespace
