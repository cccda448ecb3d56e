// Form objects: which pages draw them, their dictionary, and their names.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "pdf_test_support.h"
#include "printing/pdf/pdf_error.h"
#include "printing/pdf/pdf_forms.h"
#include "printing/pdf/pdf_path_graphics.h"

namespace {

// Follows form objects from their option bits to the bytes of the finished file. A form is
// recorded between StartObject and EndObject, and pages that begin later draw it by a "Do" line in
// their own stream if its options select them. Most tests close the document, read it back and
// look objects up by number, so they depend on the exact order in which forms and pages are
// created.
TEST(PdfForms, PageOptions) {
  // Pages 1 to 4 for each option value.
  const std::pair<std::int32_t, std::array<bool, 4>> cases[] = {
      {7, {true, true, true, true}},    {15, {true, true, true, true}},  {6, {true, true, true, true}},
      {14, {false, true, true, true}},  {12, {false, false, true, false}}, {2, {false, true, false, true}},
      {0, {false, false, false, false}}, {1, {false, false, false, false}}, {4, {true, false, true, false}},
  };
  for (const auto& [options, pages] : cases)
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(pdf::FormDrawnOnPage(options, p), pages[p - 1]) << options << " " << p;
}

// Writes forms F7 (options 7) and F12 (options 12) and four pages; returns
// the file.
std::string FourPages(const std::string& path) {
  PdfDocument d;
  FixMoment(d);
  d.InitPDFFile(path);
  // Both forms come before the first page, which lets every page consider them and gives them the
  // object numbers 5 to 8.
  pdf::StartObject(d, "F7", 7);
  pdf::Rectangle(d, 10, 10, 20, 20, pdf::kStroke, 0);
  pdf::EndObject(d);
  pdf::StartObject(d, "F12", 12);
  pdf::EndObject(d);
  // The pages draw nothing themselves, so whatever is in their streams comes from the forms.
  for (int p = 1; p <= 4; ++p) {
    d.BeginPage();
    d.EndPage();
  }
  d.ClosePDFFile();
  return ReadWholeFile(path);
}

TEST(PdfForms, DrawnAtTheStartOfTheirPages) {
  const TempFolder folder;
  const std::string file = FourPages(folder.File("a.pdf"));
  // Forms are objects 5-6 and 7-8; pages start at 9, 12, 15 and 18.
  EXPECT_EQ(StreamOf(file, 10), "/F7 Do\r\n");
  EXPECT_EQ(StreamOf(file, 13), "/F7 Do\r\n");
  // Page 3 is odd and not the first, so option 12 selects it as well. The forms appear in the
  // order they were started.
  EXPECT_EQ(StreamOf(file, 16), "/F7 Do\r\n/F12 Do\r\n");
  EXPECT_EQ(StreamOf(file, 19), "/F7 Do\r\n");
  EXPECT_EQ(ObjectOf(file, 5),
            "<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /F7\r/BBox [0 0 595.2 842]\r"
            "/Matrix [1 0 0 1 0 0]\r/Length 6 0 R >>\rstream\r\nn\r\n10 10 20 20 re\r\nS\r\nendstream\r\n");
  // The length is an object of its own after the form. It counts the body: 3 bytes for "n", 16 for
  // the rectangle and 3 for "S", line ends included, which makes 22.
  EXPECT_EQ(ObjectOf(file, 6), "22\r\n");
  EXPECT_EQ(ObjectOf(file, 8), "0\r\n");
  EXPECT_EQ(ObjectOf(file, 4), "<<\r/ProcSet [/PDF /Text ]\r/XObject <<\r\r/F7 5 0 R \r/F12 7 0 R \r>>\r>>\r\n");
  const auto offsets = ParseXref(file);
  // The last page starts at 18 and takes three numbers, so the objects run from 1 to 20.
  EXPECT_EQ(offsets.size(), 20u);
}

TEST(PdfForms, StartedAfterPageTwoDrawnFromPageThree) {
  const TempFolder folder;
  PdfDocument d;
  FixMoment(d);
  d.InitPDFFile(folder.File("a.pdf"));
  for (int p = 1; p <= 4; ++p) {
    if (p == 3) {
      // Started between two pages, so it takes the next free numbers, 11 and 12, and moves the
      // later pages up by two.
      pdf::StartObject(d, "Frame", pdf::kFormEveryPage);
      pdf::EndObject(d);
    }
    d.BeginPage();
    d.EndPage();
  }
  d.ClosePDFFile();
  const std::string file = ReadWholeFile(folder.File("a.pdf"));
  // Pages 5 and 8; the form 11-12; pages 13 and 16.
  EXPECT_EQ(StreamOf(file, 6), "");
  // Starting a form does not change pages that have already ended, even when its options cover
  // every page.
  EXPECT_EQ(StreamOf(file, 9), "");
  EXPECT_EQ(StreamOf(file, 14), "/Frame Do\r\n");
  EXPECT_EQ(StreamOf(file, 17), "/Frame Do\r\n");
}

TEST(PdfForms, BoxFollowsPaperAndMarginAtTheStart) {
  const TempFolder folder;
  PdfDocument d;
  d.SetPaperSize(1);
  d.SetMargin(20);
  d.InitPDFFile(folder.File("a.pdf"));
  pdf::StartObject(d, "A", 0);
  pdf::EndObject(d);
  // The box is fixed when the form starts, so this later paper change must not show. The margin of
  // 20 is taken off each side: 842 - 20 = 822 and 1190.5 - 20 = 1170.5.
  d.SetPaperSize(0);
  d.ClosePDFFile();
  EXPECT_NE(ObjectOf(ReadWholeFile(folder.File("a.pdf")), 5).find("/BBox [20 20 822 1170.5]"), std::string::npos);
}

TEST(PdfForms, DrawObjectWritesOneLineInPagesAndForms) {
  const TempFolder folder;
  PdfDocument d;
  d.InitPDFFile(folder.File("a.pdf"));
  // Option 0 selects no page, so the only "Do" lines are those DrawObject writes.
  pdf::StartObject(d, "Inner", 0);
  pdf::EndObject(d);
  pdf::StartObject(d, "Outer", 0);
  pdf::DrawObject(d, "Inner");
  pdf::EndObject(d);
  d.BeginPage();
  pdf::DrawObject(d, "Outer");
  d.EndPage();
  d.ClosePDFFile();
  const std::string file = ReadWholeFile(folder.File("a.pdf"));
  EXPECT_EQ(StreamOf(file, 7), "/Inner Do\r\n");
  EXPECT_EQ(StreamOf(file, 10), "/Outer Do\r\n");
}

TEST(PdfForms, NamesAreRefused) {
  using Step = std::function<void(PdfDocument&)>;
  const auto logo = [](PdfDocument& d) { pdf::StartObject(d, "Logo", 0), pdf::EndObject(d); };
  // In each case only the last step is meant to fail; the earlier ones set the scene. Names are
  // compared with case, and a form cannot be drawn while it is still being recorded.
  const std::pair<const char*, std::vector<Step>> cases[] = {
      {"empty", {[](PdfDocument& d) { pdf::StartObject(d, "", 0); }}},
      {"a blank", {[](PdfDocument& d) { pdf::StartObject(d, "My Logo", 0); }}},
      {"a delimiter", {[](PdfDocument& d) { pdf::StartObject(d, "L/ogo", 0); }}},
      {"a line break", {[](PdfDocument& d) { pdf::StartObject(d, "L\r\nogo", 0); }}},
      {"repeated", {logo, [](PdfDocument& d) { pdf::StartObject(d, "Logo", 0); }}},
      {"drawn unknown", {[](PdfDocument& d) { d.BeginPage(), pdf::DrawObject(d, "Nothing"); }}},
      {"drawn in other case", {logo, [](PdfDocument& d) { d.BeginPage(), pdf::DrawObject(d, "logo"); }}},
      {"drawn into itself", {[](PdfDocument& d) { pdf::StartObject(d, "Self", 0), pdf::DrawObject(d, "Self"); }}},
      {"drawn outside a page", {logo, [](PdfDocument& d) { pdf::DrawObject(d, "Logo"); }}},
  };
  for (const auto& [what, steps] : cases) {
    SCOPED_TRACE(what);
    const TempFolder folder;
    PdfDocument d;
    d.InitPDFFile(folder.File("a.pdf"));
    // Setup steps run outside EXPECT_THROW, so an error in one of them fails the test instead of
    // passing for the refusal.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) steps[i](d);
    EXPECT_THROW(steps.back()(d), PdfError);
    // A refusal ends the whole document, not just the call: its state is failed and no file is
    // left under the target name.
    EXPECT_EQ(d.Objects().State(), PdfState::kFailed);
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.pdf")));
  }
}

}  // namespace
