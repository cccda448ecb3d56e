// Exported documents as qpdf and poppler read them: structure, pages and
// their size, the images and their pixel sizes, the texts, and what page 1
// shows. A missing tool fails the test.
#include <gtest/gtest.h>

#include <QImage>
#include <sstream>
#include <vector>

#include "model/print_state.h"
#include "pdf_export_support.h"
#include "pdf_peer_support.h"
#include "printing/pdf/pdf_export.h"
#include "printing/print_target.h"

namespace {

struct ListedImage {
  int Page = 0;
  int Width = 0;
  int Height = 0;
};

// The rows of pdfimages -list.
std::vector<ListedImage> ListImages(const std::string& path) {
  const ProgramResult listed = RunProgram({"pdfimages", "-list", path});
  // EXPECT lets the function go on and return a list; the callers' ASSERT on its size is what
  // stops a test before it indexes.
  EXPECT_EQ(listed.Status, 0) << "pdfimages: " << listed.Errors;
  std::vector<ListedImage> images;
  std::istringstream lines(listed.Output);
  std::string line;
  // The first two lines are the column names and a row of dashes.
  std::getline(lines, line);
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    ListedImage image;
    int number = 0;
    std::string type;
    // The number and type are read only to reach the sizes behind them. A line that does not parse
    // is left out.
    if (fields >> image.Page >> number >> type >> image.Width >> image.Height) images.push_back(image);
  }
  return images;
}

// Equal -f and -l limit pdftotext to the one page, and the last "-" sends its text to standard
// output.
std::string PageText(const std::string& path, int page) {
  const std::string n = std::to_string(page);
  const ProgramResult text = RunProgram({"pdftotext", "-f", n, "-l", n, "-layout", path, "-"});
  EXPECT_EQ(text.Status, 0) << "pdftotext: " << text.Errors;
  return text.Output;
}

QSize BitmapSize(const std::string& path) { return QImage(QString::fromStdString(path)).size(); }

// The ASSERT ends only this helper, not the test that called it. The page count and size are
// compared as text, in the form pdfinfo prints them.
void ExpectSound(const std::string& path, const std::string& pages, const std::string& size) {
  const ProgramResult check = QpdfCheck(path);
  EXPECT_EQ(check.Status, 0) << "qpdf: " << check.Output << check.Errors;
  const ProgramResult info = PdfInfo(path);
  ASSERT_EQ(info.Status, 0) << "pdfinfo: " << info.Errors;
  EXPECT_EQ(InfoValue(info.Output, "Pages"), pages);
  // pdfinfo pads the page number to four places, hence the gap in the key. Only the start is
  // compared, as pdfinfo may add the paper's name after the size, such as (A4).
  EXPECT_EQ(InfoValue(info.Output, "Page    1 size").rfind(size, 0), 0u) << info.Output;
  KeepForViewing(path);
}

class PdfExportPeer : public PdfExportTest {};

TEST_F(PdfExportPeer, ChartOnA4) {
  LoadChart(100, 150);
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportA4));
  const std::string path = OutputPath();
  ExpectSound(path, "4", "595.276 x 841.89 pts");
  EXPECT_EQ(InfoValue(PdfInfo(path).Output, "Title"), "Sampler");
  EXPECT_EQ(InfoValue(PdfInfo(path).Output, "Author"), "A. Stitcher");

  const std::vector<ListedImage> images = ListImages(path);
  ASSERT_EQ(images.size(), 4u);
  const QSize chart = BitmapSize(WorkPath(2));
  const QSize palette = BitmapSize(PageImagePath(1));
  // One entry per page in document order. Both chart images have the same pixel size, so the
  // bitmap of the first serves for the two.
  const QSize expected[] = {chart, chart, palette, palette};
  for (std::size_t i = 0; i < images.size(); ++i) {
    EXPECT_EQ(images[i].Page, static_cast<int>(i) + 1);
    EXPECT_EQ(images[i].Width, expected[i].width()) << "image " << i + 1;
    EXPECT_EQ(images[i].Height, expected[i].height()) << "image " << i + 1;
  }
  EXPECT_EQ(chart, QSize(705, 1047));

  for (int page = 1; page <= 4; ++page) {
    const std::string text = PageText(path, page);
    EXPECT_NE(text.find("Sampler"), std::string::npos) << "page " << page << ": " << text;
    EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << "page " << page << ": " << text;
  }

  // Page 1: the chart's colours inside the image (left half red, right half
  // blue), white outside it.
  const RenderedPage shown = RenderPage(path, 1);
  ASSERT_TRUE(shown.Problem.empty()) << shown.Problem;
  constexpr double pt = 72 / 2.54;
  // The image's place in points from the bottom-left corner, so top is the larger number.
  const double left = 1.178 * pt;
  const double right = (1.178 + 18.645) * pt;
  const double top = 28.7 * pt;
  const double bottom = 1.0 * pt;
  auto red = [&](double x, double y) {
    const std::uint32_t c = shown.At(x, y);
    return (c >> 16) > 200 && ((c >> 8) & 0xFF) < 100 && (c & 0xFF) < 100;
  };
  auto blue = [&](double x, double y) {
    const std::uint32_t c = shown.At(x, y);
    return (c & 0xFF) > 200 && ((c >> 8) & 0xFF) < 100 && (c >> 16) < 100;
  };
  // A quarter and three quarters across are the middles of the two halves, well away from the
  // colour change at the centre.
  EXPECT_TRUE(red(left + 0.25 * (right - left), (top + bottom) / 2));
  EXPECT_TRUE(blue(left + 0.75 * (right - left), (top + bottom) / 2));
  // One point in each margin. The upper one stands at 3 cm because the title is centred on 10.5
  // cm, and the lower one at 10 cm because the page label sits near 20 cm.
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{
           {0.5 * pt, 15 * pt}, {20.5 * pt, 15 * pt}, {10 * pt, 0.4 * pt}, {3 * pt, 29.2 * pt}})
    EXPECT_TRUE(shown.IsWhite(x, y)) << x << ", " << y;
}

TEST_F(PdfExportPeer, LandscapeChartAndEmptyTitle) {
  LoadChart(30, 20);
  // Without a title the export falls back to the last part of CurrentPatternPath.
  Pattern().PatternTitle = "";
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportA4));
  ExpectSound(OutputPath(), "4", "841.89 x 595.276 pts");
  EXPECT_EQ(InfoValue(PdfInfo(OutputPath()).Output, "Title"), "sampler.uxs");
  for (int page = 1; page <= 4; ++page) EXPECT_NE(PageText(OutputPath(), page).find("sampler.uxs"), std::string::npos);
}

TEST_F(PdfExportPeer, DesignOnA3) {
  LoadDesign(true);  // wider than high: a landscape page
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportA3));
  ExpectSound(OutputPath(), "3", "1190.55 x 841.89 pts");
  const std::vector<ListedImage> images = ListImages(OutputPath());
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].Width, BitmapSize(WorkPath(2)).width());
  EXPECT_EQ(images[1].Page, 2);
  EXPECT_EQ(images[1].Width, BitmapSize(PageImagePath(1)).width());
  EXPECT_NE(PageText(OutputPath(), 3).find("Page 3"), std::string::npos);
}

TEST_F(PdfExportPeer, ProgramsOwnPalettePages) {
  LoadThirtyColours();
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportA4));
  ExpectSound(OutputPath(), "4", "595.276 x 841.89 pts");
  const std::vector<ListedImage> images = ListImages(OutputPath());
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(images[2].Width, 794);
  EXPECT_EQ(images[3].Height, 1123);
  for (int page = 1; page <= 4; ++page) {
    const std::string text = PageText(OutputPath(), page);
    EXPECT_NE(text.find("Thirty"), std::string::npos) << "page " << page;
    EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << "page " << page;
  }
  // The palette page image fills its page: the key is drawn inside the
  // margins, the rest white.
  const RenderedPage shown = RenderPage(OutputPath(), 3);
  ASSERT_TRUE(shown.Problem.empty()) << shown.Problem;
  bool drawn = false;
  // The scan, in points, stays below the title at about 816 and above the page label at about 21,
  // so neither can pass for the key. It stops at the first mark.
  for (int y = 400; y < 780 && !drawn; y += 2)
    for (int x = 40; x < 300 && !drawn; x += 2) drawn = !shown.IsWhite(x, y);
  EXPECT_TRUE(drawn) << "no colour key on the palette page";
}

TEST_F(PdfExportPeer, PagesOfARun) {
  // The export takes the page images by number up to PageCounter, so images, page size and counter
  // must agree before the call.
  WritePageImages(5, 16838, 11906);
  PrintPage().PageWidthTwips = 16838;
  PrintPage().PageHeightTwips = 11906;
  PrintPage().PageCounter = 5;
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportPages));
  ExpectSound(OutputPath(), "5", "841.9 x 595.3 pts");
  const std::vector<ListedImage> images = ListImages(OutputPath());
  ASSERT_EQ(images.size(), 5u);
  for (const ListedImage& image : images) EXPECT_EQ(image.Width, 1123);
  // pdftotext ends a page with a form feed, so the output of a page without text is not an empty
  // string.
  for (int page = 1; page <= 5; ++page)
    EXPECT_EQ(PageText(OutputPath(), page).find_first_not_of(" \n\f"), std::string::npos) << "page " << page;
  // The page image fills the page: its dark band along the top edge.
  const RenderedPage shown = RenderPage(OutputPath(), 3);
  ASSERT_TRUE(shown.Problem.empty()) << shown.Problem;
  // Page 3 is grey 3 x 40 = 120, or 0x78, with the blue band over its top tenth. The points at x 2
  // and 838 lie within 4 points of the sides, so an image placed noticeably smaller would show
  // white there.
  EXPECT_EQ(shown.At(420, 590), 0x0000FFu);
  EXPECT_EQ(shown.At(2, 300), 0x787878u);
  EXPECT_EQ(shown.At(838, 2), 0x787878u);
}

// Only the structure is checked: ExpectSound asks for the size of page 1, which this document does
// not have.
TEST_F(PdfExportPeer, RunWithoutPages) {
  PrintPage().PageCounter = 0;
  ASSERT_TRUE(ExportChartToPDF(Pattern(), kPdfExportPages));
  const ProgramResult check = QpdfCheck(OutputPath());
  EXPECT_EQ(check.Status, 0) << check.Output << check.Errors;
}

}  // namespace
