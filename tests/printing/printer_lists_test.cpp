/*
 * Fills the printer and paper lists from fake printers and checks both the list contents and what
 * the filling writes back to the settings, the print page and the printer. The tests share global
 * state: FillPrinterList settles the printer index, and the paper tests call it before
 * FillPaperSizeList. SelectChosenPrinter is checked through the counters of the fakes, which
 * record how often a printer was selected and how often the window's events were pumped.
 */
#include <gtest/gtest.h>

#include "print_test_support.h"
#include "printing/paper_sizes.h"
#include "printing/printer_lists.h"

namespace {

using PrinterLists = PrintingTest;

std::vector<std::string> Texts(const PlainList& list) {
  std::vector<std::string> texts;
  for (const PlainListEntry& e : list.Entries) texts.push_back(e.Text);
  return texts;
}

// With no name stored, the current printer's position (1) becomes the selection and its name is
// written back to the settings.
TEST_F(PrinterLists, AnEmptyChoiceTakesTheCurrentPrinter) {
  AddA4Printer("First");
  AddA4Printer("Second");
  AddA4Printer("Third");
  printers_.Current = 1;
  Setting().PrintDev = "";
  const PlainList list = FillPrinterList();
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"First", "Second", "Third"}));
  EXPECT_EQ(list.Entries[2].ItemData, 2);
  EXPECT_EQ(list.Selected, 1);
  EXPECT_EQ(Setting().PrintDev, "Second");
  EXPECT_EQ(PrintPage().PrinterIndex, 1);
}

// The list falls back to entry 0, but the stored name stays, so the fallback does not overwrite
// the user's choice.
TEST_F(PrinterLists, AVanishedPrinterSelectsTheFirstEntryAndKeepsTheChoice) {
  AddA4Printer("First");
  AddA4Printer("Second");
  Setting().PrintDev = "Gone";
  const PlainList list = FillPrinterList();
  EXPECT_EQ(list.Selected, 0);
  EXPECT_EQ(PrintPage().PrinterIndex, 0);
  EXPECT_EQ(Setting().PrintDev, "Gone");
}

TEST_F(PrinterLists, NoPrinterGivesEmptyLists) {
  // An index of -1 stands for no current printer, and the lists use the same value for no
  // selection.
  printers_.Current = -1;
  Setting().PrintDev = "";
  const PlainList printers = FillPrinterList();
  EXPECT_TRUE(printers.Entries.empty());
  EXPECT_EQ(printers.Selected, -1);
  const PlainList papers = FillPaperSizeList();
  EXPECT_TRUE(papers.Entries.empty());
  EXPECT_EQ(papers.Selected, -1);
  SelectChosenPrinter();  // nothing to select, nothing breaks
}

// The two names differ only in case. A comparison that ignored case would accept "office" at index
// 0 and never move on to index 1.
TEST_F(PrinterLists, SelectingTheChosenPrinterComparesNamesExactly) {
  AddA4Printer("office");
  AddA4Printer("Office");
  Setting().PrintDev = "Office";
  FillPrinterList();
  printers_.Current = 0;
  // The counter is cleared after the list is filled, so that it counts only the selections made by
  // SelectChosenPrinter.
  printers_.Selections = 0;
  SelectChosenPrinter();
  EXPECT_EQ(printers_.Current, 1);
  EXPECT_EQ(printers_.Selections, 1);
  EXPECT_EQ(window_.Pumps, 1);
}

// No printer bears the stored name, so no try can succeed. The limit keeps the loop from running
// for ever, and each try pumps the window once.
TEST_F(PrinterLists, SelectingGivesUpAfterTenTries) {
  AddA4Printer("Office");
  PrintPage().PrinterIndex = 0;
  Setting().PrintDev = "Elsewhere";
  SelectChosenPrinter();
  EXPECT_EQ(printers_.Selections, 10);
  EXPECT_EQ(window_.Pumps, 10);
  EXPECT_EQ(printers_.Current, 0);
}

// Filling the list leaves "Second" as its selection. Once the stored name is emptied, the name is
// taken from that selection and not from the current printer, which is 0.
TEST_F(PrinterLists, AnEmptyChoiceTakesTheListsSelection) {
  AddA4Printer("First");
  AddA4Printer("Second");
  Setting().PrintDev = "Second";
  FillPrinterList();
  Setting().PrintDev = "";
  printers_.Current = 0;
  SelectChosenPrinter();
  EXPECT_EQ(Setting().PrintDev, "Second");
  EXPECT_EQ(printers_.Current, 1);
}

// Entries are ordered by their text, not by code: 9, 1, 5 become A4 (9), Legal (5), Letter (1).
// The current code 1 is therefore found at index 2, and ItemData carries the code that the
// position no longer tells.
TEST_F(PrinterLists, PaperSizesSortedWithTheCurrentOneSelectedAndApplied) {
  FakePrinter& printer = AddA4Printer();
  printer.PaperCodes = {9, 1, 5};
  printer.PaperCode = 1;
  Setting().PrintDev = "Office";
  FillPrinterList();
  const PlainList list = FillPaperSizeList();
  EXPECT_EQ(Texts(list),
            (std::vector<std::string>{"A4 (21 x 29.7 cm)", "Legal (8.5 x 14 in)", "Letter (8.5 x 11 in)"}));
  EXPECT_EQ(list.Entries[1].ItemData, 5);
  EXPECT_EQ(list.Selected, 2);
  EXPECT_EQ(printers_.Printers[0].PaperCode, 1);
}

// Code 70 is not among the printer's codes. The first entry after sorting is A3, code 8, although
// the printer names 9 first, and that code is also set on the printer.
TEST_F(PrinterLists, ASizeOutsideTheCodesSelectsAndAppliesTheFirstEntry) {
  FakePrinter& printer = AddA4Printer();
  printer.PaperCodes = {9, 8, 11};
  printer.PaperCode = 70;
  Setting().PrintDev = "Office";
  FillPrinterList();
  const PlainList list = FillPaperSizeList();
  ASSERT_EQ(list.Entries.size(), 3u);
  EXPECT_EQ(list.Selected, 0);
  EXPECT_EQ(list.Entries[0].Text, "A3 (29.7 x 42 cm)");
  EXPECT_EQ(printers_.Printers[0].PaperCode, 8);
}

TEST_F(PrinterLists, AllThirteenSizesInTheirSortedOrder) {
  FakePrinter& printer = AddA4Printer();
  printer.PaperCodes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  Setting().PrintDev = "Office";
  FillPrinterList();
  const PlainList list = FillPaperSizeList();
  std::vector<std::string> names;
  // Cutting at " (" leaves the bare name: "A4 (21 x 29.7 cm)" becomes "A4".
  for (const PlainListEntry& e : list.Entries) names.push_back(e.Text.substr(0, e.Text.find(" (")));
  EXPECT_EQ(names, (std::vector<std::string>{"A3", "A4", "A5", "B4", "B5", "Executive", "Ledger", "Legal", "Letter",
                                             "Small A4", "Small letter", "Statement", "Tabloid"}));
  EXPECT_EQ(list.Entries[list.Selected].ItemData, 9);
}

// Codes outside 1 to 13 give a null pointer, so callers must check before using the result.
TEST(PaperSizes, CodesOneToThirteen) {
  EXPECT_EQ(FindPaperSize(0), nullptr);
  EXPECT_EQ(FindPaperSize(14), nullptr);
  for (int code = 1; code <= 13; ++code) ASSERT_EQ(FindPaperSize(code)->Code, code);
  EXPECT_STREQ(FindPaperSize(12)->Text, "B4 (25 x 35.3 cm)");
  EXPECT_FLOAT_EQ(FindPaperSize(12)->WidthMm, 250);
  EXPECT_FLOAT_EQ(FindPaperSize(12)->HeightMm, 353);
  EXPECT_FLOAT_EQ(FindPaperSize(13)->WidthMm, 176);
  EXPECT_FLOAT_EQ(FindPaperSize(13)->HeightMm, 250);
}

}  // namespace
