// Notes pages: the wrap on the recording surface's fixed metrics (8 points:
// 80 twips a character, 192 a line), and the pages on recording pictures and
// a fake A4 printer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "drawing/colour_key.h"
#include "kit/recording_picture_port.h"
#include "page_routine_support.h"
#include "print_test_support.h"
#include "printing/notes_pages.h"
#include "printing/notes_pages_wrap.h"
#include "printing/print_margins.h"
#include "printing/print_target.h"
#include "services/message_catalog.h"

namespace {

using Lines = std::vector<std::pair<std::string, bool>>;

// Width of one character at 8 points on the recording surface, in twips.
constexpr float kChar = 80;

// Takes widths in characters and returns each line's text with its tab column flag. The tab column
// defaults to 0, so a value then has the full line width to its right.
Lines Wrap(const std::string& text, float width_chars, const std::string& notes = "", float tab_chars = 2,
           float tab_column_chars = 0) {
  RecordingSurface surface;
  surface.SetFontSize(8);
  Lines out;
  for (const NotesLine& line :
       WrapNotesText(surface, text, {width_chars * kChar, tab_chars * kChar, tab_column_chars * kChar}, notes))
    out.emplace_back(line.Text, line.AtTabColumn);
  return out;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(NotesWrap, Paragraphs) {
  // Seventy characters, cut at width 30 into pieces of 30, 30 and 10.
  const std::string letters = Repeat("abcdefghij", 7);
  // Fifty-one characters, which leave 21 for the second line.
  const std::string value = Repeat("v", 51);
  const std::string e = "\xC3\xA9";  // two bytes, one character
  struct Case {
    const char* name;
    std::string text;
    float width;  // characters
    std::string notes;
    Lines lines;
  };
  // Words are gathered while the line still fits: six words of four letters and five blanks make
  // 29 characters, and a seventh would make 34. In the value wrapped at 11, "12 x 14 in" takes 10,
  // and "(31 x 37 cm)" would take 12, so "cm)" moves on. The label left of the tab does not count
  // against the value's width.
  const Case cases[] = {
      {"empty information text", ComposeNotesText("File name", "a.uxs", "", false), 30, "",
       {{"File name\ta.uxs", true}, {"", false}}},
      {"empty information text, empty lines removed", ComposeNotesText("File name", "a.uxs", "", true), 30, "",
       {{"File name\ta.uxs", true}}},
      {"a paragraph of blanks", "   \r\n", 30, "", {}},
      {"runs of blanks", "  one   two  three \r\n", 30, "", {{"one two three", false}}},
      {"tabs do not separate words", "a\tb c\r\n", 30, "", {{"a\tb c", true}}},
      {"an empty paragraph takes a line", "a\r\n\r\nb", 30, "", {{"a", false}, {"", false}, {"b", false}}},
      {"words gathered up to the width", "aaaa bbbb cccc dddd eeee ffff gggg\r\n", 30, "",
       {{"aaaa bbbb cccc dddd eeee ffff", false}, {"gggg", false}}},
      {"a word wider than the line", "x " + letters + " y", 30, "",
       {{"x", false}, {letters.substr(0, 30), false}, {letters.substr(30, 30), false}, {letters.substr(60), false},
        {"y", false}}},
      // A value wider than the room right of the tab column is cut; its
      // rest continues at the tab column, never under the labels.
      {"a tabbed line cut, its rest at the tab column", "Label\t" + value, 30, "",
       {{"Label\t" + value.substr(0, 30), true}, {"\t" + value.substr(30), true}}},
      {"a value wraps by words", "Size\t12 x 14 in (31 x 37 cm)", 11, "",
       {{"Size\t12 x 14 in", true}, {"\t(31 x 37", true}, {"\tcm)", true}}},
      {"a rule is cut to the line", Repeat("\xC2\xB7", 40), 30, "", {{Repeat("\xC2\xB7", 30), false}}},
      {"a rule that fits", Repeat("-", 20), 30, "", {{Repeat("-", 20), false}}},
      {"a tabbed line of the notes prints whole", "Key\tvalue\r\n", 30, "x\r\nKey\tvalue\r\ny",
       {{"Key\tvalue", false}}},
      {"cut by characters, not bytes", e + e + e + e + e, 2, "", {{e + e, false}, {e + e, false}, {e, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Wrap(c.text, c.width, c.notes), c.lines);
  }
}

TEST(NotesWrap, EmptyLinesRemovedInOnePass) {
  // n empty lines between two paragraphs: n + 1 line breaks, halved
  // rounding up, leave 0, 1, 1, 2 empty lines.
  const int kept[] = {0, 1, 1, 2};
  // For n = 2 there are three breaks, halved and rounded up to two, which leaves one empty line.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const std::string info = "a" + Repeat("\r\n", n + 1) + "b";
    const Lines lines = Wrap(ComposeNotesText("L", "f", info, true), 30);
    // The fixed three lines are the heading "L" with "f", then "a" and "b".
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(3 + kept[n - 1]));
    EXPECT_EQ(lines[1].first, "a");
    EXPECT_EQ(lines.back().first, "b");
    EXPECT_EQ(Wrap(ComposeNotesText("L", "f", info, false), 30).size(), static_cast<std::size_t>(3 + n));
  }
}

// A line takes at least one character even when none fits; otherwise the wrap would never reach
// the end. Here the first width is 8 twips against a glyph of 80.
TEST(NotesWrap, AGlyphWiderThanTheLineStillMovesOn) {
  EXPECT_EQ(Wrap("abc", 0.1f), (Lines{{"a", false}, {"b", false}, {"c", false}}));
  EXPECT_EQ(Wrap("a\tbc", 1, "", 5), (Lines{{"a\tb", true}, {"\tc", true}}));
}

TEST(NotesWrap, FittingPrefixIsTheLongestThatFits) {
  RecordingSurface surface;
  surface.SetFontSize(8);
  const std::string text = Repeat("x", 1000);
  // The lengths lie on both sides of 64 and at both ends of the text; 2000 asks for more than
  // there is and gets 1000.
  for (int chars : {1, 2, 3, 7, 64, 65, 500, 999, 1000, 2000}) {
    SCOPED_TRACE(chars);
    EXPECT_EQ(FittingPrefix(surface, text, static_cast<float>(chars) * kChar), static_cast<std::size_t>(std::min(chars, 1000)));
    // The extra 79 twips are one short of another character, so the answer must not change.
    EXPECT_EQ(FittingPrefix(surface, text, static_cast<float>(chars) * kChar + 79),
              static_cast<std::size_t>(std::min(chars, 1000)));
  }
  EXPECT_EQ(FittingPrefix(surface, "", 100), 0u);
}

// Notes pages on a fake A4 printer at 600 dpi with margins of 0.59 inch:
// lines of 118 characters, 75 lines a page.
class NotesPages : public PrintingTest {
 protected:
  // Pattern and colour key are shared state, so both are copied here and put back in TearDown. The
  // empty legend and a key bottom of 0 stand for a print without a colour key, and tests that need
  // one set it themselves.
  void SetUp() override {
    PrintingTest::SetUp();
    saved_pattern_ = Pattern();
    saved_key_ = ColorKey();
    // Supplies the heading's label, which the page tests look for as the first text.
    Languages().LanguageTexts = ParseLanguageFile("5018\nPrinting page %1\n501A\nPreparing page %1\n3011\nFile name\n");
    AddA4Printer();
    SetMessagePort(&messages_);
    Setting().PrMargin = 4;
    Setting().PrExtMrg = 0;
    Setting().PrintFlags = 0x04;
    SetupPrintMargins();
    MainState().CurrentPatternPath = "/patterns/rose.uxs";
    // Pages go to the fake printer, whose last document keeps the copies and page starts the tests
    // count.
    PrintPage().PrintToPageImages = false;
    PrintPage().PageCounter = 1;
    Pattern() = ChartWithColours(3);
    ColorKey().LegendList.Clear();
    ColorKey().ColorKeyBottom = 0;
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    Pattern() = saved_pattern_;
    ColorKey() = saved_key_;
    PrintingTest::TearDown();
  }

  // Sets the texts before opening the target and prints into it. There is no closing call here, so
  // a test that runs twice cancels the target in between.
  void Run(const std::string& info, const std::string& notes = "") {
    Pattern().PatternInfoText = info;
    Pattern().PatternNotes = notes;
    ASSERT_TRUE(BeginPrintTarget(0, 0));
    PrintNotesPages();
  }

  // The numbers 1 to n, one a line, so a text found on a page tells which line landed there.
  // Inside this fixture the name hides the Lines type above.
  static std::string Lines(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += (i > 1 ? "\r\n" : "") + std::to_string(i);
    return out;
  }
  // Counts the pictures the port has made since the test began, not since the last run. The at
  // call throws if that page was never drawn.
  std::vector<RecordedOp> Texts(std::size_t page) const {
    return RecordingPicturePort::Texts(*pictures_.Pictures().at(page));
  }

  // Text starts 360 twips inside the margin, at 1209.6 both across and down.
  const float top_ = 849.6f + 360;
  const float left_ = 849.6f + 360;
  RecordingPicturePort pictures_;
  RecordingMessages messages_;
  PatternModel saved_pattern_;
  ColorKeyState saved_key_;
};

TEST_F(NotesPages, Measures) {
  RecordingSurface surface;
  surface.SetFontSize(8);
  // The page size is set by hand because this test opens no print target.
  PrintPage().PageWidthTwips = 11906;
  PrintPage().PageHeightTwips = 16838;
  const NotesPageMeasures m = MeasureNotesPage(surface);
  // 11906 less two margins of 849.6 and two insets of 360 is 9486.8, rounded to 9487. At 80 twips
  // a character that is 118 characters.
  EXPECT_FLOAT_EQ(m.UsableWidth, 9487);
  EXPECT_FLOAT_EQ(m.TabAllowance, 16 * 80 - 3 * 80 - 2 * 80);
  EXPECT_FLOAT_EQ(m.LineHeight, 192);
  // 16838 less margins and insets leaves 14418.8 twips, room for 75 lines of 192; the index counts
  // from 0.
  EXPECT_EQ(m.LastLineIndex, 74);
  EXPECT_FLOAT_EQ(m.TabColumn, 849.6f + 360 + 1280);
}

TEST_F(NotesPages, HeadingAndTextOnTheFirstPageWithoutANewPage) {
  Run("Title\tRose\r\nA very long label indeed\tvalue");
  EXPECT_EQ(printers_.LastDocument.PagesStarted, 1);
  EXPECT_EQ(PrintPage().PageCounter, 1);
  const std::vector<RecordedOp> texts = Texts(0);
  // A tabbed line is drawn as two texts, label and value, so three lines give six.
  ASSERT_EQ(texts.size(), 6u);
  const float tab_column = left_ + 1280;
  EXPECT_EQ(texts[0].Text, "File name");
  EXPECT_FLOAT_EQ(texts[0].X1, left_);
  EXPECT_FLOAT_EQ(texts[0].Y1, top_);
  EXPECT_EQ(texts[1].Text, "rose.uxs");
  EXPECT_FLOAT_EQ(texts[1].X1, tab_column);
  EXPECT_EQ(texts[3].Text, "Rose");
  EXPECT_FLOAT_EQ(texts[3].Y1, top_ + 192);
  // A label reaching past the tab column is overdrawn by its value.
  EXPECT_EQ(texts[4].Text, "A very long label indeed");
  // The label's 24 characters take 1920 twips, and the tab column lies 1280 from its start.
  EXPECT_GT(texts[4].X2, tab_column);
  EXPECT_EQ(texts[5].Text, "value");
  EXPECT_FLOAT_EQ(texts[5].X1, tab_column);
  EXPECT_EQ(texts[5].Y1, texts[4].Y1);
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
  EXPECT_TRUE(messages_.Shown.empty());
  // The whole page was copied once.
  ASSERT_EQ(printers_.LastDocument.Copies.size(), 1u);
  EXPECT_EQ(printers_.LastDocument.Copies[0].To.Top, 0);
  EXPECT_EQ(printers_.LastDocument.Copies[0].To.Height, 7016);  // 16838 / 2.4, rounded
}

// The information's rule stays one line and a long value continues under
// itself: 118 characters a line, 102 of them right of the tab column.
TEST_F(NotesPages, ARuleStaysOneLineAndAValueContinuesAtTheTabColumn) {
  Run(Repeat("\xC2\xB7", 150) + "\r\nSize\t" + Repeat("abcdefghi ", 12) + "cm)");
  const std::vector<RecordedOp> texts = Texts(0);
  ASSERT_EQ(texts.size(), 6u);
  const float tab_column = left_ + 1280;
  // The rule loses its 32 characters past the line's 118; no second line carries them.
  EXPECT_EQ(texts[2].Text, Repeat("\xC2\xB7", 118));
  EXPECT_EQ(texts[3].Text, "Size");
  // Ten words and nine blanks take 99 of the 102 characters; an eleventh word would need 109.
  EXPECT_EQ(texts[4].Text, Repeat("abcdefghi ", 9) + "abcdefghi");
  EXPECT_FLOAT_EQ(texts[4].X1, tab_column);
  EXPECT_EQ(texts[5].Text, "abcdefghi abcdefghi cm)");
  EXPECT_FLOAT_EQ(texts[5].X1, tab_column);
  EXPECT_FLOAT_EQ(texts[5].Y1, texts[4].Y1 + 192);
}

TEST_F(NotesPages, LinesOfTheNotesPrintInOneColumn) {
  Run("Notes\r\nKey\tvalue", "Key\tvalue");
  const std::vector<RecordedOp> texts = Texts(0);
  ASSERT_EQ(texts.size(), 4u);
  // The line is found in the notes, so it is drawn as one text from the left edge, with its tab
  // turned into four blanks.
  EXPECT_EQ(texts[3].Text, "Key    value");
  EXPECT_FLOAT_EQ(texts[3].X1, left_);
}

TEST_F(NotesPages, WhereTheNotesBegin) {
  struct Case {
    const char* name;
    int flags;
    bool legend;
    float key_bottom;
    int pages_started;
    float first_y;
  };
  const float band = 1402;  // line 1 below the key: 1209.6 + 192, rounded
  const Case cases[] = {
      {"no chart or palette: the first page", 0x04, false, 0, 1, top_},
      {"after a chart: a new page", 0x05, false, 0, 2, top_},
      {"a ticked palette with an empty legend printed nothing", 0x06, false, 0, 1, top_},
      {"below the key, at its top bound", 0x06, true, top_, 1, band},
      // Line 67: 1209.6 + 67 x 192 = 14073.6, rounded.
      {"below the key, at its lower bound", 0x06, true, 73 * 192, 1, 14074},
      {"a key reaching past the bound: a new page", 0x06, true, 73 * 192 + 1, 2, top_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Setting().PrintFlags = c.flags;
    // The legend decides whether the ticked palette counts as printed, so it is rebuilt or emptied
    // for every case.
    if (c.legend) BuildLegendList(Pattern());
    else ColorKey().LegendList.Clear();
    ColorKey().ColorKeyBottom = c.key_bottom;
    PrintPage().PageCounter = 1;
    // Pictures from earlier cases stay in the port, so this case's first page is found by the
    // count before the run.
    const std::size_t before = pictures_.Pictures().size();
    Run("x");
    EXPECT_EQ(printers_.LastDocument.PagesStarted, c.pages_started);
    const std::vector<RecordedOp> texts = Texts(before);
    ASSERT_FALSE(texts.empty());
    EXPECT_NEAR(texts[0].Y1, c.first_y, 0.01);
    // On the key's page only the band below the key is copied.
    const RecordedCopy& copy = printers_.LastDocument.Copies.back();
    // Starting the copy at the first line keeps it off the key already on the page. For 1402 the
    // source starts at 1402 / 15, pixel 93, and the printer at 1402 / 2.4, pixel 584. On a fresh
    // page the copy starts at 0.
    const int band_top = c.pages_started == 1 && c.key_bottom > 0 ? static_cast<int>(std::lround(c.first_y)) : 0;
    EXPECT_EQ(copy.From.Top, static_cast<int>(std::floor(band_top / 15.0 + 0.5)));
    EXPECT_EQ(copy.To.Top, static_cast<int>(std::floor(band_top / 2.4 + 0.5)));
    // Closes the target left open by Run before the next case opens its own.
    CancelPrintTarget();
  }
}

TEST_F(NotesPages, AnExactFillGivesNoBlankPage) {
  Run(Lines(74));  // the heading and 74 lines: 75, one full page
  // A new page is started when a line needs it, not when the page becomes full.
  EXPECT_EQ(printers_.LastDocument.PagesStarted, 1);
  EXPECT_EQ(Texts(0).size(), 76u);  // the heading line is two texts
}

TEST_F(NotesPages, AnEmptyParagraphOnAFullPageStartsANewOne) {
  // The trailing break adds a 76th line. It has no text, but the page it opens is still copied to
  // the printer.
  Run(Lines(74) + "\r\n");
  EXPECT_EQ(printers_.LastDocument.PagesStarted, 2);
  EXPECT_EQ(PrintPage().PageCounter, 2);
  EXPECT_TRUE(Texts(1).empty());
  ASSERT_EQ(printers_.LastDocument.Copies.size(), 2u);
}

TEST_F(NotesPages, ALongTextContinuesOverPages) {
  Run(Lines(200));
  // 201 lines at 75 a page.
  EXPECT_EQ(printers_.LastDocument.PagesStarted, 3);
  // The first page holds the heading and numbers 1 to 74, so the second starts with 75 and runs to
  // 149.
  EXPECT_EQ(Texts(1).front().Text, "75");
  EXPECT_FLOAT_EQ(Texts(1).front().Y1, top_);
  EXPECT_EQ(Texts(2).back().Text, "200");
  // The third page holds 150 to 200, 51 lines, with the last at index 50.
  EXPECT_FLOAT_EQ(Texts(2).back().Y1, top_ + 50 * 192);
}

TEST_F(NotesPages, AParagraphOfFortyThousandCharacters) {
  Run(std::string(40000, 'a'));
  EXPECT_EQ(PrintPage().PrintErrorState, 0);
  // 40000 / 118 rounded up = 339 lines and the heading: 340, five pages.
  EXPECT_EQ(printers_.LastDocument.PagesStarted, 5);
  // The heading's two texts start with other letters, so the sum counts the paragraph alone and
  // shows that no character was lost or doubled at a cut.
  std::size_t printed = 0;
  for (std::size_t p = 0; p < 5; ++p)
    for (const RecordedOp& op : Texts(p))
      if (op.Text[0] == 'a') printed += op.Text.size();
  EXPECT_EQ(printed, 40000u);
}

TEST_F(NotesPages, AFailureDropsThePageAndReportsOnce) {
  FailingPictures failing(pictures_, 2);
  SetPictureSurfacePort(&failing);
  // The heading and 100 lines need two pages, so the failure comes after the first has been
  // copied.
  Run(Lines(100));
  // The failing port is local to the test, so the fixture's own port goes back in before it is
  // destroyed.
  SetPictureSurfacePort(&pictures_);
  EXPECT_EQ(PrintPage().PrintErrorState, 4);
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kPrintFailed});
  EXPECT_EQ(printers_.LastDocument.Copies.size(), 1u);  // the first page only
}

TEST_F(NotesPages, AnUnsavableLastPageIsReportedOnce) {
  UnsavablePageImages images;
  SetPageImagePort(&images);
  PrintPage().PrintToPageImages = true;
  Run("x");
  SetPageImagePort(nullptr);
  // One attempt to save and one message: the failure is neither retried nor reported again when
  // the run ends.
  EXPECT_EQ(images.Saves, 1);
  EXPECT_EQ(PrintPage().PrintErrorState, 4);
  EXPECT_EQ(messages_.Shown, std::vector<int>{message_code::kPrintFailed});
}

}  // namespace
