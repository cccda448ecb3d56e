/*
 * Checks how a plain text becomes a page picture: where its lines are printed, how long ones are
 * wrapped, when the page is full and what is left behind when no page can be made. A recording
 * port stands in for the drawing surface, so the tests compare the operations it was given instead
 * of pixels. Most reads go through the fixture's Read, which hands bytes straight to
 * RenderTextPageContent; the tests of RenderTextFileImage set CurrentPatternPath first. The
 * wrapping rule is also tested alone, with a measure of one unit a character.
 */
#include "formats/textpage/text_page_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/quilting/quilt_txt_reader.h"
#include "formats/reader_table.h"
#include "formats/textpage/text_line_wrap.h"
#include "kit/byte_builder.h"
#include "kit/recording_busy_port.h"
#include "kit/recording_picture_port.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/busy_port.h"

namespace {

namespace fs = std::filesystem;

// The recording surface's metrics for Arial 12 pt.
constexpr float kCharWidth = 120;
// In twips, 15 to the pixel: with the first line at 720, the second lies at 1008.
constexpr float kLineHeight = 288;
// 794 x 1123 pixels less the margins: 87 characters a line.
constexpr int kCharsPerLine = 87;

// The defaulted comparison is exact even for the floats; the positions expected here are whole
// twips, which a float holds without rounding.
struct Printed {
  std::string text;
  float x;
  float y;
  bool operator==(const Printed&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Printed.
void PrintTo(const Printed& p, std::ostream* os) { *os << '"' << p.text << "\" at " << p.x << ", " << p.y; }

class TextPageReader : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    // A folder below folder_, so that input files a test puts in folder_ do not count when it
    // checks what the reader left in work_.
    work_ = folder_.Path() / "work";
    fs::create_directory(work_);
    MainState().InstanceTempFolder = work_.string();
  }
  void TearDown() override { MainState() = MainWindowState{}; }

  bool Read(const std::string& bytes) {
    // Replaces the whole model, so no picture path or view mode of an earlier read can pass for a
    // result of this one.
    pattern_ = PatternModel{};
    ResetPattern(pattern_);
    return ReadPatternBytes(pattern_, bytes, RenderTextPageContent);
  }

  // The lines printed on the last page, with where each began.
  std::vector<Printed> Lines() const {
    std::vector<Printed> lines;
    for (const RecordedOp& op : RecordingPicturePort::Texts(port_.Last())) lines.push_back({op.Text, op.X1, op.Y1});
    return lines;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Printed& p : Lines()) texts.push_back(p.text);
    return texts;
  }

  TempFolder folder_;
  fs::path work_;
  RecordingPicturePort port_;
  PatternModel pattern_;
};

std::string Letters(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

TEST_F(TextPageReader, DrawsAnA4PageAndSavesItInTheWorkFolder) {
  pattern_.FileVersionReal = 5;
  ASSERT_TRUE(Read("Hello page\r\nSecond line\n"));
  ASSERT_EQ(port_.Pictures().size(), 1u);
  const RecordingPicturePort::Picture& page = port_.Last();
  EXPECT_EQ(page.WidthPixels, 794);
  EXPECT_EQ(page.HeightPixels, 1123);
  EXPECT_EQ(page.BackColor, 0xFFFFFF);
  EXPECT_EQ(Lines(), (std::vector<Printed>{{"Hello page", 720, 720}, {"Second line", 720, 720 + kLineHeight}}));
  for (const RecordedOp& op : RecordingPicturePort::Texts(page)) {
    EXPECT_EQ(op.State.FontName, "Arial");
    EXPECT_EQ(op.State.FontSize, 12);
    EXPECT_EQ(op.State.ForeColor, 0);
  }
  // The save has to be the last operation: anything drawn after it would be missing from the file.
  ASSERT_EQ(page.Ops.back().Op, SurfaceOp::kSave);
  EXPECT_EQ(page.Ops.back().Text, pattern_.TempPictureFilePath);
  const fs::path path = pattern_.TempPictureFilePath;
  EXPECT_EQ(path.parent_path(), work_);
  EXPECT_TRUE(path.filename().string().starts_with("Smm"));
  EXPECT_EQ(path.extension(), ".bmp");
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(pattern_.PictureViewMode, 3);
  EXPECT_EQ(pattern_.FileVersionReal, 0);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 0);
  EXPECT_EQ(pattern_.PatternWidth, 0);
}

TEST_F(TextPageReader, ProbesGiveTrueWithoutOpeningTheFile) {
  // No such file exists, and an ordinary read of a missing file gives false, so a true result here
  // shows that the probe did not need it.
  MainState().CurrentPatternPath = folder_.File("missing.txt");
  RecordingBusyPort busy;
  SetBusyPort(&busy);
  for (const auto& [scan, size] : {std::pair{true, false}, std::pair{false, true}}) {
    MainState().ScanOnlyMode = scan;
    MainState().SizeOnlyMode = size;
    // Values left over from another file, planted so that the checks below can see the probe clear
    // them.
    pattern_.FileVersionReal = 2;
    pattern_.FileVersionText = "2.0";
    EXPECT_TRUE(RenderTextFileImage(pattern_));
    EXPECT_EQ(pattern_.FileVersionReal, 0);
    EXPECT_EQ(pattern_.FileVersionText, "");
    EXPECT_EQ(pattern_.PictureViewMode, 0);
  }
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  // The port is a local of this test and must be taken out before it goes out of scope. The loop
  // uses EXPECT, not ASSERT, so this line is reached even after a failure.
  SetBusyPort(nullptr);
  EXPECT_TRUE(busy.cursor.empty());
  EXPECT_TRUE(port_.Pictures().empty());
  EXPECT_TRUE(fs::is_empty(work_));
}

TEST_F(TextPageReader, ReadsTheCurrentPatternPath) {
  const std::string path = folder_.File("notes.txt");
  ByteBuilder().Bytes("From a file\r\n").WriteTo(path);
  MainState().CurrentPatternPath = path;
  ResetPattern(pattern_);
  ASSERT_TRUE(RenderTextFileImage(pattern_));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"From a file"}));

  // An empty or missing file makes no page.
  ByteBuilder().WriteTo(path);
  ResetPattern(pattern_);
  EXPECT_FALSE(RenderTextFileImage(pattern_));
  EXPECT_EQ(pattern_.PictureViewMode, 0);
  MainState().CurrentPatternPath = folder_.File("missing.txt");
  EXPECT_FALSE(RenderTextFileImage(pattern_));
  // Still the one picture and the one file of the first read: the two failed reads neither began a
  // page nor left a file.
  EXPECT_EQ(port_.Pictures().size(), 1u);
  EXPECT_EQ(std::distance(fs::directory_iterator(work_), fs::directory_iterator()), 1);
}

TEST_F(TextPageReader, LinesAreWrappedAtBlanks) {
  const std::string a = Letters('a', 50);
  const std::string b = Letters('b', 50);
  const std::string c = Letters('c', 60);
  // 794 pixels are 11910 twips; less 720 at either side, 10470 remain, and at 120 a character that
  // is 87.25, so 87 characters fit.
  const std::string wide = Letters('w', kCharsPerLine);
  const std::string too_wide = Letters('x', 100);
  struct Case {
    const char* what;
    std::string line;
    std::vector<std::string> printed;
  };
  // The blank at the break is dropped, any other is kept. In the first case 50 + 1 + 36 makes
  // exactly 87. With 50 letters and two blanks the second blank still fits, so the first stays at
  // the end of the line; after 87 letters only the first can be the break, and the second begins
  // the next line.
  const Case cases[] = {
      {"a line that fits", a + " " + b.substr(0, 36), {a + " " + b.substr(0, 36)}},
      {"two words", a + " " + b, {a, b}},
      {"one long word", too_wide, {too_wide}},
      {"a long word after a short one", "short " + too_wide, {"short", too_wide}},
      {"a break at the second of two blanks", a + "  " + b, {a + " ", b}},
      {"a break at the first of two blanks", wide + "  " + b, {wide, " " + b}},
      {"a line wrapped twice", c + " " + c + " " + c, {c, c, c}},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(Read(k.line + "\r\n")) << k.what;
    EXPECT_EQ(Texts(), k.printed) << k.what;
  }
}

TEST_F(TextPageReader, AnEmptyLinePrintsAsALine) {
  // The last line has no line end and is printed all the same.
  ASSERT_TRUE(Read("one\r\n\r\nthree"));
  EXPECT_EQ(Lines(), (std::vector<Printed>{{"one", 720, 720}, {"", 720, 720 + kLineHeight},
                                           {"three", 720, 720 + 2 * kLineHeight}}));
}

TEST_F(TextPageReader, AFullPageStopsTheReading) {
  // 1123 pixels less the margins plus one line of "hy": the 52nd line's
  // bottom passes it.
  std::string text;
  for (int i = 1; i <= 80; ++i) text += "line " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(Read(text));
  const std::vector<std::string> texts = Texts();
  ASSERT_EQ(texts.size(), 52u);
  EXPECT_EQ(texts.back(), "line 52");
  EXPECT_EQ(Lines().back().y, 720 + 51 * kLineHeight);

  // A line wrapped over the limit loses its further parts.
  std::string wrapped;
  for (int i = 1; i <= 51; ++i) wrapped += "line\r\n";
  wrapped += Letters('a', 60) + " " + Letters('b', 60) + "\r\nafter\r\n";
  ASSERT_TRUE(Read(wrapped));
  EXPECT_EQ(Texts().size(), 52u);
  EXPECT_EQ(Texts().back(), Letters('a', 60));
}

TEST_F(TextPageReader, LongLinesArriveIn256BytePieces) {
  // 600 bytes without a blank: the letter changes at each place where a piece should end, and no
  // piece can be wrapped further.
  const std::string line = Letters('a', 256) + Letters('b', 256) + Letters('c', 88);
  ASSERT_TRUE(Read(line));
  EXPECT_EQ(Texts(), (std::vector<std::string>{Letters('a', 256), Letters('b', 256), Letters('c', 88)}));
}

TEST_F(TextPageReader, TextIsWindows1252) {
  ASSERT_TRUE(Read("caf\xE9 \x80\r\n"));
  // The port receives UTF-8: byte E9 is U+00E9, two bytes, and byte 80 is the euro sign U+20AC,
  // three bytes.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"caf\xC3\xA9 \xE2\x82\xAC"}));
}

TEST_F(TextPageReader, WithoutAPictureOrAPlaceForItThereIsNoPage) {
  SetPictureSurfacePort(nullptr);
  EXPECT_FALSE(Read("text\r\n"));
  // Put back before the loop, so that the failures there come from the folder alone: first an
  // empty name, then a folder that does not exist.
  SetPictureSurfacePort(&port_);

  for (const std::string& folder : {std::string(), (folder_.Path() / "missing").string()}) {
    MainState().InstanceTempFolder = folder;
    EXPECT_FALSE(Read("text\r\n")) << folder;
    EXPECT_EQ(pattern_.PictureViewMode, 0) << folder;
    EXPECT_EQ(pattern_.TempPictureFilePath, "") << folder;
  }
  EXPECT_TRUE(fs::is_empty(work_));
}

TEST_F(TextPageReader, EveryPageGetsAPictureOfItsOwn) {
  ASSERT_TRUE(Read("first\r\n"));
  const std::string first = pattern_.TempPictureFilePath;
  ASSERT_TRUE(Read("second\r\n"));
  EXPECT_NE(pattern_.TempPictureFilePath, first);
  EXPECT_TRUE(fs::exists(first));
}

// The loader tries the quilting reader first and shows a text it refuses
// as a page.
TEST_F(TextPageReader, TheReaderTableTriesTheQuiltingReaderFirst) {
  // Collected in table order, since the order is what is tested.
  std::vector<bool (*)(PatternModel&)> readers;
  for (const ExtensionReader& reader : ReaderTable())
    if (reader.Extension == "TXT") readers.push_back(reader.Read);
  ASSERT_EQ(readers.size(), 2u);
  EXPECT_EQ(readers[0], &ReadQuiltTXTFile);
  EXPECT_EQ(readers[1], &RenderTextFileImage);

  const std::string path = folder_.File("readme.txt");
  ByteBuilder().Bytes("Just some words.\r\nNo points here.\r\n").WriteTo(path);
  MainState().CurrentPatternPath = path;
  ResetPattern(pattern_);
  EXPECT_FALSE(readers[0](pattern_));
  // Clears whatever the refused attempt put into the model before the next reader gets it.
  ResetPattern(pattern_);
  EXPECT_TRUE(readers[1](pattern_));
  EXPECT_EQ(pattern_.PictureViewMode, 3);
}

TEST(WrapTextLine, BreaksAtTheLastFittingBlank) {
  // One unit a character, a limit of 10.
  const TextMeasure measure = [](const std::string& text) { return static_cast<float>(text.size()); };
  struct Case {
    const char* line;
    std::vector<std::string> lines;
  };
  // A break is taken at the last blank whose text before it measures at most 10. Where no blank
  // fits, the rest stays whole, even past a later blank: "abcdefghijklmno a" is one line. A
  // leading blank can be the break too and then gives an empty first line.
  const Case cases[] = {
      {"", {""}},
      {"fits here!", {"fits here!"}},
      {"two words fit", {"two words", "fit"}},
      {"abcdefghijklmno", {"abcdefghijklmno"}},
      {"a abcdefghijklmno", {"a", "abcdefghijklmno"}},
      {"abcdefghijklmno a", {"abcdefghijklmno a"}},
      {"one two three four five", {"one two", "three four", "five"}},
      {"abcdefghij  klm", {"abcdefghij", " klm"}},
      {"abcdefghi  klm", {"abcdefghi ", "klm"}},
      {" abcdefghijkl", {"", "abcdefghijkl"}},
      {"abc defghijklmnop qrstuvwxyzab", {"abc", "defghijklmnop qrstuvwxyzab"}},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapTextLine(c.line, 10, measure), c.lines) << c.line;
}

}  // namespace
