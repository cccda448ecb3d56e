// The bytes around the pages: golden documents, the cross-reference table,
// the page tree's entries, and the refusals that leave no file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <cmath>
#include <fstream>

#include "pdf_test_support.h"
#include "printing/pdf/pdf_error.h"
#include "printing/pdf/pdf_forms.h"
#include "printing/pdf/pdf_path_graphics.h"

namespace {

// What a document without a title or author writes. The parentheses of the placeholder title are
// escaped, and the date is the one FixMoment sets.
const std::string kInfo =
    "<<\r/Title (\\(no title\\))\r/Author ()\r/Creator  (Tolvarenne version 1.18.00)\r"
    "/Producer (Tolvarenne - needlework pattern viewer and converter)\r"
    "/CreationDate (D:20240309140507+01'00')\r>>\r\n";
const std::string kCatalog =
    "<<\r/Type /Catalog\r/Pages 3 0 R\r/PageLayout /OneColumn\r/PageMode /UseThumbs\r/Lang (en) \r"
    "/ViewerPreferences << /HideToolbar false /FitWindow true /DisplayDocTitle true /HideWindowUI false >>\r>>\r\n";
const std::string kResources = "<<\r/ProcSet [/PDF /Text ]\r>>\r\n";

std::string Object(int number, const std::string& body) {
  return std::to_string(number) + " 0 obj\r\n" + body + "endobj\r\n";
}

// A page takes three objects in a row: the page, its content stream, and the stream's length. The
// length is an object of its own, referred to ahead of its place in the file. For "10 20 l" and
// "S" with their line ends it is 9 + 3 = 12.
std::string PageObjects(int page, const std::string& content) {
  return Object(page, "<<\r/Type /Page\r/Parent 3 0 R\r/Contents " + std::to_string(page + 1) + " 0 R\r>>\r\n") +
         Object(page + 1, "<< /Length " + std::to_string(page + 2) + " 0 R >>\rstream\r\n" + content +
                              "endstream\r\n") +
         Object(page + 2, std::to_string(content.size()) + "\r\n");
}

// The whole file from its objects in the order written; the offsets come
// from the expected text itself.
std::string Golden(const std::string& body, int last_object) {
  std::string file = "%PDF-1.3\r\n" + body;
  // Taken before the table is added, as this is the offset that startxref must give at the end.
  const std::size_t xref = file.size();
  file += "xref\r\n0 " + std::to_string(last_object + 1) + "\r\n0000000000 65535 f\r\n";
  for (int n = 1; n <= last_object; ++n) {
    // The line break in front keeps a number from matching the tail of a longer one, such as 1 in
    // 11. The break is then skipped, so the offset points at the number itself.
    const std::string head = (n == 1 ? "\n" : "\r\n") + std::to_string(n) + " 0 obj\r\n";
    const std::size_t at = file.find(head) + (n == 1 ? 1 : 2);
    char entry[24];
    // Each entry is exactly 20 bytes: ten digits, a space, five digits, a space, the letter and
    // the line end.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", at);
    file += entry;
  }
  file += "trailer\r<<\r/Size " + std::to_string(last_object + 1) + "\r/Info 1 0 R\r/Root 2 0 R\r>>\r\n";
  file += "startxref\r" + std::to_string(xref) + "\r\n%%EOF\r\r\n";
  return file;
}

// The doubled \r before /Kids is the empty line that stands where a rotation would be. Each entry
// in kids brings its own trailing space.
std::string Tree(int count, const std::string& kids) {
  return "<<\r/Type /Pages\r/Count " + std::to_string(count) +
         "\r/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]\r\r/Kids [" + kids +
         " ]\r/Resources 4 0 R\r>>\r\n";
}

// The setup runs after FixMoment, so it can replace the fixed date, and before the file is
// started. Page 2 gets one line to draw while the other pages stay empty, so the goldens cover
// both an empty stream and a filled one.
std::string WriteDocument(const std::string& path, int pages, const std::function<void(PdfDocument&)>& setup = {}) {
  PdfDocument document;
  FixMoment(document);
  if (setup) setup(document);
  document.InitPDFFile(path);
  for (int p = 1; p <= pages; ++p) {
    EXPECT_EQ(document.BeginPage(), p);
    if (p == 2) pdf::LineTo(document, 10, 20, pdf::kStroke);
    document.EndPage();
  }
  document.ClosePDFFile();
  EXPECT_EQ(document.Pages(), pages);
  return ReadWholeFile(path);
}

TEST(PdfDocumentGolden, NoPages) {
  const TempFolder folder;
  // The objects stand in the order written, not by number: the page tree, object 3, comes last,
  // when the count and the list of pages are known.
  const std::string expected = Golden(
      Object(1, kInfo) + Object(2, kCatalog) + Object(4, kResources) + Object(3, Tree(0, "")), 4);
  EXPECT_EQ(WriteDocument(folder.File("a.pdf"), 0), expected);
}

TEST(PdfDocumentGolden, OnePage) {
  const TempFolder folder;
  const std::string expected = Golden(Object(1, kInfo) + Object(2, kCatalog) + PageObjects(5, "") +
                                          Object(4, kResources) + Object(3, Tree(1, "5 0 R ")),
                                      7);
  EXPECT_EQ(WriteDocument(folder.File("a.pdf"), 1), expected);
}

TEST(PdfDocumentGolden, TwoPages) {
  const TempFolder folder;
  // Page one takes objects 5 to 7 and page two 8 to 10, so the tree lists 5 and 8.
  const std::string expected =
      Golden(Object(1, kInfo) + Object(2, kCatalog) + PageObjects(5, "") + PageObjects(8, "10 20 l\r\nS\r\n") +
                 Object(4, kResources) + Object(3, Tree(2, "5 0 R 8 0 R ")),
             10);
  EXPECT_EQ(WriteDocument(folder.File("a.pdf"), 2), expected);
}

TEST(PdfDocumentXref, EveryOffsetPointsAtItsObject) {
  const TempFolder folder;
  // Three pages bring the object numbers to two digits.
  const std::string file = WriteDocument(folder.File("a.pdf"), 3, [](PdfDocument& d) { d.SetTitle("x"); });
  const auto offsets = ParseXref(file);
  ASSERT_EQ(offsets.size(), 13u);  // 4 fixed objects and 3 per page
  // One more than the highest object number, because the table also counts the free entry 0.
  EXPECT_EQ(TrailerSize(file), 14);
  // The header line "%PDF-1.3" with its line end is 10 bytes long.
  EXPECT_EQ(offsets.at(1), 10);
  EXPECT_EQ(file.substr(file.find("65535 f\r\n") + 9, 20), "0000000010 00000 n\r\n");
  for (const auto& [number, offset] : offsets) {
    const std::string head = std::to_string(number) + " 0 obj\r\n";
    EXPECT_EQ(file.compare(static_cast<std::size_t>(offset), head.size(), head), 0) << number;
  }
}

// Writes a document and returns only object 3, the page tree, which holds the paper, margin and
// rotation.
std::string PageTree(const std::function<void(PdfDocument&)>& setup, int pages = 0) {
  const TempFolder folder;
  return ObjectOf(WriteDocument(folder.File("a.pdf"), pages, setup), 3);
}

TEST(PdfDocumentEdges, TitlesAndAuthorsAreEscapedOrHex) {
  const TempFolder folder;
  // Plain text is written in parentheses, with backslashes and parentheses escaped. Text beyond
  // ASCII comes in as UTF-8 and goes out as hex UTF-16 with the FEFF mark in front: the bytes C3
  // A9 become 00E9.
  std::string file = WriteDocument(folder.File("a.pdf"), 0, [](PdfDocument& d) {
    d.SetTitle("a\\b(c)");
    d.SetAuthor("Ann");
  });
  EXPECT_NE(file.find("\r/Title (a\\\\b\\(c\\))\r/Author (Ann)\r"), std::string::npos);
  file = WriteDocument(folder.File("b.pdf"), 0, [](PdfDocument& d) {
    d.SetTitle("Ros\xC3\xA9");
    d.SetAuthor("Zo\xC3\xAB");
  });
  EXPECT_NE(file.find("\r/Title <FEFF0052006F007300E9>\r/Author <FEFF005A006F00EB>\r"), std::string::npos);
}

TEST(PdfDocumentEdges, RotationAndTheEmptyLine) {
  EXPECT_NE(PageTree([](PdfDocument& d) { d.SetOrientation(1); }).find("842]\r/Rotate 90\r/Kids"),
            std::string::npos);
  // Only the value 1 rotates; any other tried here leaves the line empty.
  for (const int other : {0, 2, -1})
    EXPECT_NE(PageTree([&](PdfDocument& d) { d.SetOrientation(other); }).find("842]\r\r/Kids"), std::string::npos);
}

TEST(PdfDocumentEdges, PaperTableMarginAndUnits) {
  // Lengths are converted to points with the scale mode set at that time: in mode 1, 0.5 * 72 =
  // 36, and in mode 3, 21 / 2.54 * 72 = 595.276. Mode 7 has no factor, so the height becomes 0.
  // The margin is taken off all four sides of the crop box: 595.2 - 36 = 559.2. Size code 7 is not
  // in the table and leaves the size chosen before it. A tiny negative margin rounds to zero but
  // keeps its sign.
  const std::pair<std::function<void(PdfDocument&)>, std::string> cases[] = {
      {[](PdfDocument& d) { d.SetMargin(0); }, "/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]"},
      {[](PdfDocument& d) { d.SetPaperSize(1); }, "/MediaBox [0 0 842 1190.5]"},
      {[](PdfDocument& d) { d.SetPaperSize(2); }, "/MediaBox [0 0 612 792]"},
      {[](PdfDocument& d) { d.SetPaperSize(3); }, "/MediaBox [0 0 612 864]"},
      {[](PdfDocument& d) { d.SetPaperSize(1), d.SetPaperSize(7); }, "/MediaBox [0 0 842 1190.5]"},
      {[](PdfDocument& d) { d.SetMargin(36); }, "/CropBox [36 36 559.2 806]"},
      {[](PdfDocument& d) { d.SetScaleMode(3), d.SetPaperWidth(21); }, "/MediaBox [0 0 595.276 842]"},
      {[](PdfDocument& d) { d.SetScaleMode(1), d.SetMargin(0.5f); }, "/CropBox [36 36 559.2 806]"},
      {[](PdfDocument& d) { d.SetScaleMode(7), d.SetPaperHeight(100); }, "/MediaBox [0 0 595.2 0]"},
      {[](PdfDocument& d) { d.SetMargin(-0.0001f); }, "/CropBox [-0 -0 595.2 842]"},
  };
  for (const auto& [setup, text] : cases) EXPECT_NE(PageTree(setup).find(text), std::string::npos) << text;
}

TEST(PdfDocumentEdges, PaperPropertiesReadBackInTheUnit) {
  PdfDocument d;
  d.SetScaleMode(3);
  d.SetPaperWidth(21);
  EXPECT_NEAR(d.PaperWidth(), 21, 1e-5);
  EXPECT_NEAR(d.PaperHeight(), 842 / 72.0 * 2.54, 1e-4);
  d.SetScaleMode(0);
  // Changing the mode does not change the paper: the same width now reads in points, 21 / 2.54 *
  // 72.
  EXPECT_NEAR(d.PaperWidth(), 595.276, 1e-3);
  d.SetPaperSize(2);
  EXPECT_FLOAT_EQ(d.PaperWidth(), 612);
  // Setting a width makes the paper a size of its own; a code the table
  // lacks changes nothing.
  EXPECT_EQ(d.Objects().Setup.PaperSizeCode, 2);
  d.SetPaperHeight(500);
  EXPECT_EQ(d.Objects().Setup.PaperSizeCode, 255);
  d.SetPaperSize(7);
  // The unknown code itself is kept, while the height set just before stays at 500.
  EXPECT_EQ(d.Objects().Setup.PaperSizeCode, 7);
  EXPECT_FLOAT_EQ(d.PaperHeight(), 500);
  // A mode without a factor reads every length as 0.
  d.SetScaleMode(4);
  EXPECT_EQ(d.PaperWidth(), 0);
}

TEST(PdfDocumentEdges, CreationDateCarriesTheInjectedZone) {
  const TempFolder folder;
  const std::pair<int, const char*> zones[] = {{330, "+05'30'"}, {-180, "-03'00'"}, {0, "+00'00'"}};
  for (const auto& [minutes, text] : zones) {
    // The setup calls FixMoment a second time and so replaces the zone WriteDocument gave. The
    // offset is in minutes: 330 is 5 hours 30, and -180 is written with its sign and the hours
    // padded to two digits.
    const std::string file =
        WriteDocument(folder.File("z.pdf"), 0, [m = minutes](PdfDocument& d) { FixMoment(d, m); });
    EXPECT_NE(file.find(std::string("/CreationDate (D:20240309140507") + text + ")\r>>"), std::string::npos) << text;
  }
}

// --- Refusals: each throws PdfError, then everything is refused and no file
// stays; an old file at the path keeps its bytes.

class PdfRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.File("out.pdf");
    std::ofstream(path_, std::ios::binary) << "old bytes";
  }
  // The old file untouched and nothing else left in the folder.
  void ExpectOldFileWhole() {
    EXPECT_EQ(ReadWholeFile(path_), "old bytes");
    int entries = 0;
    // Any entry counts, so a temporary file left beside the old one would make two. Most tests
    // call this while the document still exists, so the clean-up has to happen at the refusal and
    // not in the destructor.
    for (const auto& e : std::filesystem::directory_iterator(folder_.Path())) ++entries, (void)e;
    EXPECT_EQ(entries, 1);
  }
  // One failure is final: calls of every kind throw from then on, and the state stays failed after
  // them.
  void ExpectRefusesEverything(PdfDocument& d) {
    EXPECT_THROW(d.BeginPage(), PdfError);
    EXPECT_THROW(d.EndPage(), PdfError);
    EXPECT_THROW(d.SetTitle("t"), PdfError);
    EXPECT_THROW(pdf::MoveTo(d, 1, 1), PdfError);
    EXPECT_THROW(d.ClosePDFFile(), PdfError);
    EXPECT_EQ(d.Objects().State(), PdfState::kFailed);
  }
  TempFolder folder_;
  std::string path_;
};

using Step = std::function<void(PdfDocument&)>;

TEST_F(PdfRefusal, CallsOutOfOrder) {
  const auto begin = [](PdfDocument& d) { d.BeginPage(); };
  const auto form = [](PdfDocument& d) { pdf::StartObject(d, "F1", 0); };
  // Each case is a list of steps of which the last must throw; those before it must go through.
  const std::pair<const char*, std::vector<Step>> cases[] = {
      {"drawing before the start", {[](PdfDocument& d) { pdf::MoveTo(d, 1, 1); }}},
      {"a page before the start", {begin}},
      {"closing before the start", {[](PdfDocument& d) { d.ClosePDFFile(); }}},
      {"drawing outside a page", {[](PdfDocument& d) { pdf::LineTo(d, 1, 1, 1); }}},
      {"a colour outside a page", {[](PdfDocument& d) { pdf::SetColorFill(d, 0); }}},
      {"a page ended not begun", {[](PdfDocument& d) { d.EndPage(); }}},
      {"a page ended twice", {begin, [](PdfDocument& d) { d.EndPage(), d.EndPage(); }}},
      {"a page inside a page", {begin, begin}},
      {"a form inside a page", {begin, form}},
      {"a form inside a form", {form, [](PdfDocument& d) { pdf::StartObject(d, "F2", 0); }}},
      {"a page begun with a form open", {form, begin}},
      {"closing with a form open", {form, [](PdfDocument& d) { d.ClosePDFFile(); }}},
      {"closing with a page open", {begin, [](PdfDocument& d) { d.ClosePDFFile(); }}},
      {"a form ended not started", {[](PdfDocument& d) { pdf::EndObject(d); }}},
      {"a form ended inside a page", {begin, [](PdfDocument& d) { pdf::EndObject(d); }}},
      {"a page ended inside a form", {form, [](PdfDocument& d) { d.EndPage(); }}},
      {"a second start", {[&](PdfDocument& d) { d.InitPDFFile(path_); }}},
  };
  for (const auto& [what, steps] : cases) {
    SCOPED_TRACE(what);
    PdfDocument d;
    FixMoment(d);
    // The label decides here: a case whose name contains "before the start" runs on a document
    // that was not started. Rewording a label can change what is tested.
    const bool before_start = std::string(what).find("before the start") != std::string::npos;
    if (!before_start) d.InitPDFFile(path_);
    // Comparing i + 1 with the size leaves out the last step without subtracting from an unsigned
    // number.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) steps[i](d);
    EXPECT_THROW(steps.back()(d), PdfError);
    ExpectRefusesEverything(d);
    ExpectOldFileWhole();
  }
}

TEST_F(PdfRefusal, AnEmptyPath) {
  PdfDocument d;
  EXPECT_THROW(d.InitPDFFile(""), PdfError);
  ExpectRefusesEverything(d);
  ExpectOldFileWhole();
}

TEST_F(PdfRefusal, AnUnwritableFolder) {
  // The superuser writes into any folder of ours, but not into /proc.
  std::filesystem::path locked = "/proc";
  if (::geteuid() != 0) {
    locked = folder_.Path() / "locked";
    std::filesystem::create_directory(locked);
    // Without the write right no file can be created inside, while the execute right still lets
    // the exists check below look there.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  PdfDocument d;
  EXPECT_THROW(d.InitPDFFile((locked / "a.pdf").string()), PdfError);
  EXPECT_FALSE(std::filesystem::exists(locked / "a.pdf"));
  // The old-file check is left out here, since the locked folder would count as a second entry.
  ExpectRefusesEverything(d);
}

TEST_F(PdfRefusal, AReadOnlyOldFile) {
  // The folder stays writable, so putting a new file in the old one's place could still work; the
  // refusal has to come from the old file's own permission, and at the start, before any page is
  // drawn.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_read);
  PdfDocument d;
  EXPECT_THROW(d.InitPDFFile(path_), PdfError);
  ExpectRefusesEverything(d);
  ExpectOldFileWhole();
}

TEST_F(PdfRefusal, AMissingFolder) {
  PdfDocument d;
  EXPECT_THROW(d.InitPDFFile(folder_.File("no/such/folder/a.pdf")), PdfError);
  ExpectRefusesEverything(d);
  ExpectOldFileWhole();
}

TEST_F(PdfRefusal, ADroppedDocumentLeavesNoFile) {
  {
    // The inner block ends the document's life with a page still open and no close, so the check
    // after it sees what the destructor leaves behind.
    PdfDocument d;
    d.InitPDFFile(path_);
    d.BeginPage();
    pdf::LineTo(d, 1, 2, 1);
  }
  ExpectOldFileWhole();
}

TEST_F(PdfRefusal, ASecondClose) {
  PdfDocument d;
  FixMoment(d);
  d.InitPDFFile(path_);
  d.ClosePDFFile();
  // Read after the first close, to show that the refused second one does not remove or rewrite the
  // finished file.
  const std::string written = ReadWholeFile(path_);
  EXPECT_EQ(written.substr(0, 8), "%PDF-1.3");
  EXPECT_THROW(d.ClosePDFFile(), PdfError);
  EXPECT_THROW(d.BeginPage(), PdfError);
  EXPECT_EQ(ReadWholeFile(path_), written);  // the finished file stays
}

TEST_F(PdfRefusal, NumbersItCannotWrite) {
  const std::pair<const char*, Step> cases[] = {
      {"NaN", [](PdfDocument& d) { pdf::MoveTo(d, std::nanf(""), 1); }},
      {"infinity", [](PdfDocument& d) { pdf::LineTo(d, 1, HUGE_VALF, 0); }},
      {"1e30", [](PdfDocument& d) { pdf::MoveTo(d, 1e30f, 1); }},
      {"1e30 after conversion", [](PdfDocument& d) { d.SetScaleMode(1), pdf::MoveTo(d, 1e29f, 1); }},
      {"a sum past the limit", [](PdfDocument& d) { pdf::Rectangle(d, 2e9f, 0, 2e9f, 10, 1, 1); }},
      {"a NaN margin", [](PdfDocument& d) { d.SetMargin(std::nanf("")); }},
      {"a width of 1e30", [](PdfDocument& d) { d.SetPaperWidth(1e30f); }},
  };
  for (const auto& [what, step] : cases) {
    SCOPED_TRACE(what);
    PdfDocument d;
    d.InitPDFFile(path_);
    // The page is open so that a step is refused for its number and not for being out of order.
    d.BeginPage();
    EXPECT_THROW(step(d), PdfError);
    ExpectRefusesEverything(d);
    ExpectOldFileWhole();
  }
}

TEST_F(PdfRefusal, MoreThan32767Objects) {
  PdfDocument d;
  d.InitPDFFile(path_);
  // 4 fixed objects and 3 per page: page 10,921 ends at object 32,767.
  for (int p = 1; p <= 10921; ++p) {
    d.BeginPage();
    d.EndPage();
  }
  // The next page would need objects 32,768 to 32,770. It is refused when it begins, before
  // anything can be drawn on it.
  EXPECT_THROW(d.BeginPage(), PdfError);
  ExpectRefusesEverything(d);
  ExpectOldFileWhole();
}

TEST_F(PdfRefusal, ReplacesAnOldFileOnlyWhenClosed) {
  PdfDocument d;
  FixMoment(d);
  d.InitPDFFile(path_);
  d.BeginPage();
  d.EndPage();
  // A whole page has been written by now, yet the path still holds the old bytes; only the close
  // puts the new file there.
  EXPECT_EQ(ReadWholeFile(path_), "old bytes");
  d.ClosePDFFile();
  EXPECT_EQ(ReadWholeFile(path_).substr(0, 8), "%PDF-1.3");
}

}  // namespace
