// The notes page's lines as the Qt page picture measures them, on a page
// narrower than the information's separator: A5 with margins of one inch
// and a notebook margin on the left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/picture_surface_port.h"
#include "mainwindow/pattern_info.h"
#include "platform/render/qimage_picture_port.h"
#include "print_test_support.h"
#include "printing/notes_pages.h"
#include "printing/notes_pages_wrap.h"
#include "printing/print_margins.h"

namespace {

// Installs the QImage picture port, so text is measured with real font metrics instead of the
// recording surface's fixed widths, and removes it before the member goes away.
class NotesPageLayoutTest : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    SetPictureSurfacePort(&pictures_);
  }
  void TearDown() override {
    SetPictureSurfacePort(nullptr);
    PrintingTest::TearDown();
  }
  QImagePicturePort pictures_;
};

TEST_F(NotesPageLayoutTest, TheSeparatorStaysOneLineAndTheSizeStaysRightOfTheLabels) {
  PrintPage().PageWidthTwips = 8391;
  PrintPage().PageHeightTwips = 11906;
  Setting().PrMargin = 7;
  Setting().PrExtMrg = 2;
  SetupPrintMargins();
  // The page in pixels of 15 twips: 8391 / 15 and 11906 / 15, rounded.
  const auto picture = PictureSurfaces().CreatePicture(559, 794, 0xFFFFFF);
  ASSERT_NE(picture, nullptr);
  picture->SetFontName("Arial");
  picture->SetFontSize(8);
  const NotesPageMeasures m = MeasureNotesPage(*picture);
  // TabColumn is measured from the page edge, but wrapping needs it from the start of the text,
  // which lies 360 twips inside the left margin.
  const float offset = m.TabColumn - (PrintPage().LeftMarginTwips + 360);
  const std::string rule = InfoSeparatorLine();
  const std::string value = "12.3 x 14.6 inches (31.2 x 37.1 cm)";
  // The page is narrower than either line.
  ASSERT_GT(picture->TextWidth(rule), m.UsableWidth);
  ASSERT_GT(picture->TextWidth(value), m.UsableWidth - offset);

  const std::vector<NotesLine> lines =
      WrapNotesText(*picture, rule + "\r\nSize\t" + value + "\r\n", {m.UsableWidth, m.TabAllowance, offset}, "");
  ASSERT_GE(lines.size(), 3u);
  // rfind from position 0 tests for a prefix. With the size starting on the very next line, this
  // proves the rest of the separator was dropped and not wrapped.
  EXPECT_EQ(rule.rfind(lines[0].Text, 0), 0u);
  EXPECT_LE(picture->TextWidth(lines[0].Text), m.UsableWidth);
  EXPECT_FALSE(lines[0].AtTabColumn);
  EXPECT_EQ(lines[1].Text.rfind("Size\t", 0), 0u);
  std::string joined;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].Text);
    EXPECT_TRUE(lines[i].AtTabColumn);
    const std::string part = lines[i].Text.substr(lines[i].Text.find('\t') + 1);
    EXPECT_LE(picture->TextWidth(part), m.UsableWidth - offset);
    // Wrapping swallows the blank at a break, so putting one blank back between parts must rebuild
    // the value exactly.
    joined += (i > 1 ? " " : "") + part;
  }
  EXPECT_EQ(joined, value);
}

}  // namespace
