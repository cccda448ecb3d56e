// What qpdf and poppler make of the documents the writer writes.
#include <gtest/gtest.h>

#include "pdf_peer_support.h"
#include "pdf_test_support.h"
#include "printing/pdf/pdf_forms.h"
#include "printing/pdf/pdf_path_graphics.h"

namespace {

using pdf::kClosePath;
using pdf::kFill;
using pdf::kStroke;
using Build = std::function<void(PdfDocument&)>;

// Writes a document: `setup` before the start, `build` after it.
std::string Write(const TempFolder& folder, const std::string& name, const Build& setup, const Build& build) {
  const std::string path = folder.File(name);
  PdfDocument d;
  FixMoment(d);
  // An empty `setup` leaves the defaults; calling an empty std::function would throw. `build` is
  // not checked, so callers must pass one.
  if (setup) setup(d);
  d.InitPDFFile(path);
  build(d);
  d.ClosePDFFile();
  // Comes after ClosePDFFile, so that the finished file is the one handed on.
  KeepForViewing(path);
  return path;
}

// A count of 0 begins no page, which gives the document without pages.
void Pages(PdfDocument& d, int count) {
  for (int p = 0; p < count; ++p) {
    d.BeginPage();
    d.EndPage();
  }
}

// A page with every path operator and a form: filled shapes at known places.
void EveryOperator(PdfDocument& d) {
  // Both forms are defined before the first page. Frame is never drawn by name: its flag puts it
  // on both pages. Badge has flag 0 and appears where DrawObject names it.
  pdf::StartObject(d, "Frame", pdf::kFormEveryPage);
  // A negative colour gives a grey here: the ink test expects -128 to come out as 0x808080. The
  // other colours hold red in the low byte, so 255 is red and 0xFF0000 blue.
  pdf::SetColorFill(d, -128);
  pdf::Rectangle(d, 450, 450, 80, 80, kFill, 0);
  pdf::SetColorStroke(d, 0);
  pdf::SetLineWidth(d, 2);
  // The frame keeps 20 points from the edges of a 595.2 x 842 page: 20 + 555.2 = 575.2 and 20 +
  // 802 = 822. Its line, 2 wide, covers x from 19 to 21, where the ink test probes x = 20.
  pdf::Rectangle(d, 20, 20, 555.2f, 802, kStroke, 0);
  pdf::EndObject(d);
  pdf::StartObject(d, "Badge", 0);
  pdf::SetColorFill(d, 0x00FFFF);  // yellow
  pdf::DrawCircle(d, 500, 150, 30, kFill);
  pdf::EndObject(d);

  d.BeginPage();
  pdf::SetColorFill(d, 255);  // red
  pdf::SetColorStroke(d, 0x800000);
  pdf::Rectangle(d, 50, 700, 100, 80, kFill | kStroke, 0);
  pdf::SetColorFill(d, 0xFF0000);  // blue
  pdf::Rectangle(d, 200, 700, 120, 80, kFill, 30);
  pdf::SetColorFill(d, 0x00FF00);  // green
  pdf::DrawCircle(d, 450, 740, 40, kFill | kStroke | kClosePath);
  pdf::SetColorFill(d, 0xFF00FF);  // magenta pie, a quarter
  pdf::Arc(d, 100, 500, 60, 0, 90, 1, false, 0, 5, kFill);
  pdf::SetColorStroke(d, 0x0000FF);
  pdf::SetLineWidth(d, 3);
  pdf::SetDash(d, 6, 3);
  pdf::SetLineCap(d, 1);
  pdf::SetLineJoin(d, 2);
  pdf::SetMiterLimit(d, 4);
  pdf::Arc(d, 300, 500, 60, 0, 180, 0.5f, false, 30, 10, kStroke);
  // Ends the dash pattern set for the arc before the straight line below is stroked.
  pdf::SetDash(d, 0, 0);
  pdf::SetColorFill(d, 0x008080);  // olive, a curved shape
  pdf::MoveTo(d, 60, 300);
  // Flag 0 paints nothing and leaves the path open, so that Curve continues from (160, 300) and
  // then closes and fills the whole shape. The curve peaks at y = 300 + 0.75 x 60 = 345 above x =
  // 110, which puts the probe at (110, 320) inside.
  pdf::LineTo(d, 160, 300, 0);
  pdf::Curve(d, 160, 360, 60, 360, 60, 300, kFill | kClosePath);
  pdf::MoveTo(d, 250, 300);
  pdf::LineTo(d, 350, 380, kStroke);
  pdf::DrawObject(d, "Badge");
  d.EndPage();
  d.BeginPage();
  d.EndPage();
}

TEST(PdfWriterPeer, QpdfAcceptsEveryDocument) {
  const TempFolder folder;
  // All documents are written before the first check, so each needs a file name of its own in the
  // folder.
  const std::pair<const char*, std::string> documents[] = {
      {"no pages", Write(folder, "p0.pdf", {}, [](PdfDocument& d) { Pages(d, 0); })},
      {"one page", Write(folder, "p1.pdf", {}, [](PdfDocument& d) { Pages(d, 1); })},
      {"two pages", Write(folder, "p2.pdf", {}, [](PdfDocument& d) { Pages(d, 2); })},
      {"every operator", Write(folder, "ops.pdf", {}, EveryOperator)},
      {"turned, A3, margin, title", Write(folder, "a3.pdf",
                                          [](PdfDocument& d) {
                                            d.SetPaperSize(1), d.SetOrientation(1), d.SetMargin(30);
                                            // Backslash, parentheses and accented letters together
                                            // make the title need the hex form of an information
                                            // string.
                                            d.SetTitle("a\\b(c) \xC3\xA9t\xC3\xA9"), d.SetAuthor("Zo\xC3\xAB");
                                          },
                                          [](PdfDocument& d) { Pages(d, 3); })},
      {"forms on four pages", Write(folder, "forms.pdf", {},
                                    [](PdfDocument& d) {
                                      // Both forms are empty and no DrawObject names them; their
                                      // flags alone decide where they go on the four pages.
                                      pdf::StartObject(d, "F7", 7), pdf::EndObject(d);
                                      pdf::StartObject(d, "F12", 12), pdf::EndObject(d);
                                      Pages(d, 4);
                                    })},
      {"centimetres", Write(folder, "cm.pdf", [](PdfDocument& d) { d.SetScaleMode(3), d.SetPaperWidth(21); },
                            [](PdfDocument& d) {
                              d.BeginPage();
                              pdf::Rectangle(d, 1, 1, 19, 27, kStroke, 1);
                              d.EndPage();
                            })},
  };
  for (const auto& [what, path] : documents) {
    const ProgramResult check = QpdfCheck(path);
    EXPECT_EQ(check.Status, 0) << what << "\n" << check.Output << check.Errors;
    // The exit status is not relied on alone: qpdf must also print its statement that it found no
    // errors.
    EXPECT_NE(check.Output.find("No syntax or stream encoding errors found"), std::string::npos) << what;
  }
}

TEST(PdfWriterPeer, PdfinfoShowsPagesSizeAndRotation) {
  const TempFolder folder;
  // One document and what pdfinfo should report of it; an empty `setup` stands for the writer's
  // defaults.
  struct Case {
    const char* what;
    Build setup;
    int pages;
    const char* size;
    const char* rotation;
  };
  // Turning the paper leaves the sides as they are and sets the rotation: A3 stays 842 x 1190.5
  // with 90. In the last case each length is converted in the scale mode set just before it: 21 cm
  // is 21 x 72 / 2.54 = 595.276 points and 12 inches are 864.
  const Case cases[] = {
      {"A4", {}, 1, "595.2 x 842 pts (A4)", "0"},
      {"A3 turned", [](PdfDocument& d) { d.SetPaperSize(1), d.SetOrientation(1); }, 2, "842 x 1190.5 pts (A3)", "90"},
      {"letter", [](PdfDocument& d) { d.SetPaperSize(2); }, 3, "612 x 792 pts (letter)", "0"},
      {"21 cm by 12 in", [](PdfDocument& d) { d.SetScaleMode(3), d.SetPaperWidth(21), d.SetScaleMode(1), d.SetPaperHeight(12); },
       1, "595.276 x 864 pts", "0"},
  };
  for (const Case& c : cases) {
    // The same file name serves each case, so a document has to be examined before the next one is
    // written.
    const std::string path = Write(folder, "info.pdf", c.setup, [&](PdfDocument& d) { Pages(d, c.pages); });
    const ProgramResult info = PdfInfo(path);
    ASSERT_EQ(info.Status, 0) << c.what << info.Errors;
    EXPECT_EQ(InfoValue(info.Output, "Pages"), std::to_string(c.pages)) << c.what;
    // pdfinfo pads the page number to four columns, hence the run of spaces in the key.
    EXPECT_EQ(InfoValue(info.Output, "Page    1 size"), c.size) << c.what;
    EXPECT_EQ(InfoValue(info.Output, "Page    1 rot"), c.rotation) << c.what;
    EXPECT_EQ(InfoValue(info.Output, "Title"), "(no title)") << c.what;
    EXPECT_EQ(InfoValue(info.Output, "Creator"), "Tolvarenne version 1.18.00") << c.what;
    EXPECT_EQ(InfoValue(info.Output, "PDF version"), "1.3") << c.what;
  }
}

TEST(PdfWriterPeer, PdfinfoReadsTitlesInAnyScript) {
  const TempFolder folder;
  // Both forms of information string in one document: the title needs UTF-16, while Ann stays
  // literal.
  const std::string path = Write(
      folder, "title.pdf", [](PdfDocument& d) { d.SetTitle("Ros\xC3\xA9 \xE2\x82\xAC (a\\b)"), d.SetAuthor("Ann"); },
      [](PdfDocument& d) { Pages(d, 1); });
  const ProgramResult info = PdfInfo(path);
  ASSERT_EQ(info.Status, 0) << info.Errors;
  EXPECT_EQ(InfoValue(info.Output, "Title"), "Ros\xC3\xA9 \xE2\x82\xAC (a\\b)");
  EXPECT_EQ(InfoValue(info.Output, "Author"), "Ann");
  EXPECT_NE(InfoValue(info.Output, "CreationDate").find("2024"), std::string::npos);
}

TEST(PdfWriterPeer, PdftoppmShowsInkInsideTheShapesOnly) {
  const TempFolder folder;
  const std::string path = Write(folder, "ops.pdf", {}, EveryOperator);
  const RenderedPage page = RenderPage(path, 1);
  ASSERT_TRUE(page.Problem.empty()) << page.Problem;
  ASSERT_EQ(page.Width, 596);  // 595.2 points rounded up
  ASSERT_EQ(page.Height, 842);
  // A probe in the drawing's own coordinates, in points. `rgb` holds red in the high byte, the
  // reverse of the colours passed to SetColorFill.
  struct Ink {
    const char* what;
    double x, y;
    std::uint32_t rgb;
  };
  const Ink inside[] = {
      {"red rectangle", 100, 740, 0xFF0000},   {"blue rounded rectangle", 260, 740, 0x0000FF},
      {"green circle", 450, 740, 0x00FF00},    {"magenta pie", 125, 525, 0xFF00FF},
      {"olive curved shape", 110, 320, 0x808000}, {"grey form square", 490, 490, 0x808080},
      {"yellow badge form", 500, 150, 0xFFFF00}, {"black frame of the form", 20, 400, 0x000000},
  };
  for (const Ink& ink : inside) EXPECT_EQ(page.At(ink.x, ink.y), ink.rgb) << ink.what;
  // A rounded corner leaves the rectangle's corner white; the pie leaves the
  // other quarters of its circle white.
  const std::pair<const char*, std::pair<double, double>> blank[] = {
      {"rounded corner", {203, 703}}, {"beside the pie", {70, 470}}, {"left of the pie", {60, 530}},
      {"empty middle", {300, 200}},   {"empty bottom", {100, 100}},  {"between shapes", {175, 740}},
      {"inside the frame", {40, 40}},  {"outside the frame", {10, 10}}};
  // The corner's arc of radius 30 is centred on (230, 730); (203, 703) lies 27 off both ways,
  // about 38 away, so it stays white. (60, 530) is 50 from the pie's centre, within its radius of
  // 60 but outside the painted quarter.
  for (const auto& [what, at] : blank) EXPECT_TRUE(page.IsWhite(at.first, at.second)) << what;

  // The second page has only the form drawn on every page.
  const RenderedPage second = RenderPage(path, 2);
  ASSERT_TRUE(second.Problem.empty()) << second.Problem;
  EXPECT_EQ(second.At(490, 490), 0x808080u);
  // The red rectangle and the badge belong to the first page and must not carry over.
  EXPECT_TRUE(second.IsWhite(100, 740));
  EXPECT_TRUE(second.IsWhite(500, 150));
}

TEST(PdfWriterPeer, MissingToolsFailRatherThanSkip) {
  // A program that cannot be started gives status -1, so the checks for status 0 in the tests
  // above fail when a tool is absent.
  const ProgramResult missing = RunProgram({"tolvarenne-no-such-program"});
  EXPECT_EQ(missing.Status, -1);
  const ProgramResult qpdf = RunProgram({"qpdf", "--version"});
  EXPECT_EQ(qpdf.Status, 0) << "qpdf is needed: scripts/install-deps.sh installs it";
  const ProgramResult poppler = RunProgram({"pdftoppm", "-v"});
  EXPECT_EQ(poppler.Status, 0) << "poppler-utils are needed: scripts/install-deps.sh installs them";
}

}  // namespace
