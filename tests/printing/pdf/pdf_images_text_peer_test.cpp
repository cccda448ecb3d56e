// A document with every image kind and text in both kinds of font, as qpdf
// and poppler see it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "bmp_fixtures.h"
#include "pdf_peer_support.h"
#include "pdf_test_support.h"
#include "printing/pdf/pdf_images.h"
#include "printing/pdf/pdf_path_graphics.h"
#include "printing/pdf/pdf_text.h"

namespace {

// 64 x 48 pixels: four coloured quarters.
std::vector<std::vector<std::uint32_t>> Quarters() {
  // Indexed rows[y][x]; the renderer test expects red at the top left, so rows[0] has to end up as
  // the top row of the drawn picture.
  std::vector<std::vector<std::uint32_t>> rows(48, std::vector<std::uint32_t>(64));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) rows[y][x] = y < 24 ? (x < 32 ? 0xFF0000 : 0x00FF00) : (x < 32 ? 0x0000FF : 0xFFFF00);
  return rows;
}

// A palette bitmap of `bits` bits, `width` x 10, its indices in stripes.
std::string PaletteBmp(std::uint16_t bits, std::int32_t width) {
  BmpFields fields;
  fields.Bits = bits;
  fields.Width = width;
  fields.Height = 10;
  // 2, 16 or 256 entries for 1, 4 or 8 bits. One bit is the smallest depth that works, since the
  // ramp below divides by entries - 1.
  const int entries = 1 << bits;
  // The first component climbs from 0 to 255 while the third falls: with 4 bits, entry 5 becomes
  // 85, 40, 170.
  for (int i = 0; i < entries; ++i)
    fields.Palette.push_back({static_cast<std::uint8_t>(i * 255 / (entries - 1)), 40, static_cast<std::uint8_t>(255 - i * 255 / (entries - 1))});
  // The bits of a row rounded up to whole bytes: 7 pixels of 4 bits need 4 bytes, 33 pixels of 1
  // bit need 5. The rows are handed over without padding.
  const std::size_t bytes = static_cast<std::size_t>((width * bits + 7) / 8);
  // 0xA5 and 0x5A are each other's complement, so every bit changes from one row to the next. With
  // 4 bits the indices run 10, 5 in even rows and 5, 10 in odd ones.
  for (int r = 0; r < 10; ++r) fields.Rows.push_back(std::string(bytes, static_cast<char>(r % 2 ? 0x5A : 0xA5)));
  return BmpFile(fields);
}

// Written as UTF-8 bytes and used twice: drawn by WriteDocument, which picks them by index, then
// searched for in pdftotext's output. The accented letters and the euro sign all exist in
// Windows-1252, so none turns into "?". The last text holds parentheses and a backslash, which a
// PDF string must escape.
const char* const kTexts[] = {"Left in Arial bold: caf\xC3\xA9 \xE2\x82\xAC 12", "Right-aligned: na\xC3\xAFve",
                              "Centred \xC3\x85ngstr\xC3\xB6m", "Turned by ninety",
                              "Times, a standard font: d\xC3\xA9j\xC3\xA0 vu (\\)"};

// Builds the one document that each test here gives to a different tool. The expected rows, object
// numbers and pixels further down depend on the order and the coordinates used here.
std::string WriteDocument(const TempFolder& folder) {
  const auto write_file = [&](const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it.
    std::ofstream(folder.File(name), std::ios::binary) << bytes;
    return folder.File(name);
  };
  const std::string rgb = write_file("rgb.bmp", Bmp24(Quarters()));
  const std::string p8 = write_file("p8.bmp", PaletteBmp(8, 40));
  const std::string p4 = write_file("p4.bmp", PaletteBmp(4, 7));
  const std::string p1 = write_file("p1.bmp", PaletteBmp(1, 33));

  const std::string path = folder.File("images_text.pdf");
  PdfDocument d;
  FixMoment(d);
  d.SetTitle("Images and text");
  d.InitPDFFile(path);
  // Images and fonts are loaded after the file is started and before the page begins; a font
  // loaded inside a page is refused. The same bitmap goes in under two names and counts as two
  // images.
  EXPECT_TRUE(pdf::LoadImgFromBMPFile(d, "Rgb", rgb, pdf::kImageColor));
  EXPECT_TRUE(pdf::LoadImgFromBMPFile(d, "Grey", rgb, pdf::kImageGrey));
  EXPECT_TRUE(pdf::LoadImgFromBMPFile(d, "P8", p8, pdf::kImageColor));
  EXPECT_TRUE(pdf::LoadImgFromBMPFile(d, "P8Grey", p8, pdf::kImageGrey));
  EXPECT_TRUE(pdf::LoadImgFromBMPFile(d, "P4", p4, pdf::kImageColor));
  EXPECT_TRUE(pdf::LoadImgFromBMPFile(d, "P1", p1, pdf::kImageGrey));
  pdf::LoadFont(d, "Fnt1", "Arial", pdf::kFontBold);
  pdf::LoadFontStandard(d, "Std", "Times New Roman", pdf::kFontRegular);
  d.BeginPage();
  // The y given is the top edge: 96 points high from 800 covers 704 to 800, where the renderer
  // test samples its colours.
  pdf::DrawImg(d, "Rgb", 50, 800, 128, 96);
  pdf::DrawImg(d, "Grey", 200, 800, 128, 96);
  pdf::DrawImg(d, "P8", 350, 800, 80, 40);
  pdf::DrawImg(d, "P8Grey", 450, 800, 80, 40);
  pdf::DrawImg(d, "P4", 350, 740, 70, 40);
  // 99 points for 33 pixels makes each pixel 3 points wide, so single bits can be told apart by
  // eye.
  pdf::DrawImg(d, "P1", 450, 740, 99, 40);
  pdf::DrawText(d, 50, 600, kTexts[0], "Fnt1", 16, pdf::kAlignLeft, 0);
  pdf::DrawText(d, 545, 550, kTexts[1], "Fnt1", 16, pdf::kAlignRight, 0);
  pdf::DrawText(d, 50, 400, kTexts[4], "Std", 16, pdf::kAlignLeft, 0);
  // Red is the lowest byte, so 0x800000 is a blue of 128/255. It holds for the two texts drawn
  // after it; those above keep the colour the page starts with.
  pdf::SetColorFill(d, 0x800000);
  pdf::DrawText(d, 297.6f, 500, kTexts[2], "Fnt1", 20, pdf::kAlignCentre, 0);
  pdf::DrawText(d, 100, 150, kTexts[3], "Fnt1", 14, pdf::kAlignLeft, 90);
  // A hairline where the centred text's middle and the right text's end fall.
  pdf::SetColorStroke(d, -160);
  pdf::MoveTo(d, 297.6f, 480);
  pdf::LineTo(d, 297.6f, 530, pdf::kStroke);
  pdf::MoveTo(d, 545, 540);
  pdf::LineTo(d, 545, 575, pdf::kStroke);
  d.EndPage();
  d.ClosePDFFile();
  // Only after ClosePDFFile, so that the copy is a complete document.
  KeepForViewing(path);
  return path;
}

// Splits a tool's table into words, leaving out the first `skip` lines. Columns are cut at blanks,
// so a value with a blank in it takes two places, and a blank line gives an empty row.
std::vector<std::vector<std::string>> Table(const std::string& output, int skip) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(output);
  int n = 0;
  for (std::string line; std::getline(lines, line); ++n) {
    if (n < skip) continue;
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    rows.push_back(row);
  }
  return rows;
}

TEST(PdfImagesTextPeer, QpdfAcceptsTheDocument) {
  const TempFolder folder;
  const ProgramResult check = QpdfCheck(WriteDocument(folder));
  EXPECT_EQ(check.Status, 0) << check.Output << check.Errors;
  EXPECT_NE(check.Output.find("No syntax or stream encoding errors found"), std::string::npos);
}

TEST(PdfImagesTextPeer, PdfimagesListsEachImage) {
  const TempFolder folder;
  const ProgramResult list = RunProgram({"pdfimages", "-list", WriteDocument(folder)});
  ASSERT_EQ(list.Status, 0) << list.Errors;
  // The two skipped lines are the column titles and the rule beneath them.
  const auto rows = Table(list.Output, 2);
  // width, height, color, comp, bpc, enc per image in drawing order.
  const std::vector<std::vector<std::string>> expected = {
      {"64", "48", "rgb", "3", "8", "image"},  {"64", "48", "gray", "1", "8", "image"},
      {"40", "10", "index", "1", "8", "image"}, {"40", "10", "index", "1", "8", "image"},
      {"7", "10", "index", "1", "4", "image"},  {"33", "10", "index", "1", "1", "image"},
  };
  ASSERT_EQ(rows.size(), expected.size()) << list.Output;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The slice below ends at begin() + 9, so a shorter row has to stop the test first. The three
    // columns before it are page, number and type.
    ASSERT_GE(rows[i].size(), 9u) << list.Output;
    EXPECT_EQ(std::vector<std::string>(rows[i].begin() + 3, rows[i].begin() + 9), expected[i]) << list.Output;
  }
}

TEST(PdfImagesTextPeer, PdffontsListsBothFonts) {
  const TempFolder folder;
  const ProgramResult fonts = RunProgram({"pdffonts", WriteDocument(folder)});
  ASSERT_EQ(fonts.Status, 0) << fonts.Errors;
  const auto rows = Table(fonts.Output, 2);
  ASSERT_EQ(rows.size(), 2u) << fonts.Output;
  // name, type, encoding, embedded, subset, unicode.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Arial,Bold", "TrueType", "WinAnsi", "no", "no", "no", "21", "0"}))
      << fonts.Output;
  // "Type 1" is split into two words, which makes this row one longer than the other. The last two
  // words are the object and generation number: the TrueType font takes 21 and its descriptor 22,
  // so this font is 23.
  EXPECT_EQ(rows[1], (std::vector<std::string>{"TimesNewRoman", "Type", "1", "WinAnsi", "no", "no", "no", "23", "0"}))
      << fonts.Output;
}

TEST(PdfImagesTextPeer, PdftotextGivesEveryTextBack) {
  const TempFolder folder;
  // The final "-" sends the text to standard output, where RunProgram collects it.
  const ProgramResult text = RunProgram({"pdftotext", "-enc", "UTF-8", WriteDocument(folder), "-"});
  ASSERT_EQ(text.Status, 0) << text.Errors;
  for (const char* t : kTexts) EXPECT_NE(text.Output.find(t), std::string::npos) << t << "\n" << text.Output;
}

TEST(PdfImagesTextPeer, PdftoppmShowsTheImagesUpright) {
  const TempFolder folder;
  const RenderedPage page = RenderPage(WriteDocument(folder), 1);
  ASSERT_TRUE(page.Problem.empty()) << page.Problem;
  // The colour picture covers 50..178 by 704..800: red top left, green top
  // right, blue bottom left, yellow bottom right.
  EXPECT_EQ(page.At(80, 780), 0xFF0000u);
  EXPECT_EQ(page.At(150, 780), 0x00FF00u);
  EXPECT_EQ(page.At(80, 720), 0x0000FFu);
  EXPECT_EQ(page.At(150, 720), 0xFFFF00u);
  // Its grey twin: 84, 150, 28 and 0.33 x 255 + 0.59 x 255 = 234.6.
  EXPECT_EQ(page.At(230, 780), 0x545454u);
  EXPECT_EQ(page.At(300, 780), 0x969696u);
  EXPECT_EQ(page.At(230, 720), 0x1C1C1Cu);
  // The sum is rounded once, to 235; adding the rounded 84 and 150 would give 234.
  EXPECT_EQ(page.At(300, 720), 0xEBEBEBu);
  // Just outside the pictures, left of 50 and below 704, so a shifted or enlarged picture is
  // noticed too.
  EXPECT_TRUE(page.IsWhite(40, 780));
  EXPECT_TRUE(page.IsWhite(80, 700));
}

}  // namespace
