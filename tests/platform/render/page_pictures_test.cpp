// The page export's picture writers and the whole export run, checked by
// the outside tools identify, tiffinfo, qpdf and pdfinfo (a missing tool
// fails the test).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <regex>

#include "kit/run_program.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "model/print_state.h"
#include "platform/render/page_picture_writers.h"
#include "printing/preview/page_export.h"
#include "printing/preview/page_export_names.h"
#include "printing/print_target.h"
#include "services/dialog_state.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 794;
constexpr int kHeight = 1123;
const QColor kPageColours[] = {QColor(200, 30, 30), QColor(30, 160, 40), QColor(40, 60, 220)};

// A white page with a coloured block and a black frame: few colours.
QImage FewColourPage(int n) {
  QImage page(kWidth, kHeight, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.fillRect(100, 100, 500, 700, kPageColours[(n - 1) % 3]);
  painter.setPen(Qt::black);
  painter.drawRect(20, 20, kWidth - 40, kHeight - 40);
  return page;
}

// A smooth gradient: thousands of colours.
QImage ManyColourPage() {
  QImage page(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) page.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
  return page;
}

std::string Identify(const std::string& format, const std::string& path) {
  const ProgramResult r = RunProgram({"identify", "-format", format, path});
  EXPECT_EQ(r.Status, 0) << "identify: " << r.Errors;
  return r.Output;
}

int TiffDirectories(const std::string& path) {
  const ProgramResult r = RunProgram({"tiffinfo", path});
  EXPECT_EQ(r.Status, 0) << "tiffinfo: " << r.Errors;
  const std::regex directory("TIFF Directory at offset");
  return static_cast<int>(std::distance(std::sregex_iterator(r.Output.begin(), r.Output.end(), directory),
                                        std::sregex_iterator()));
}

class RecordingMessages final : public MessagePort {
 public:
  int answer = kAnswerYes;
  std::vector<int> shown;
  std::vector<std::string> arguments;
  std::vector<std::string> folders;  // ExportTo when each message showed
  int ShowMessage(int code, ControlHandle) override {
    shown.push_back(code);
    arguments.push_back(MessageGlobals().MessageArgument);
    folders.push_back(Setting().ExportTo);
    return kAnswerYes;
  }
  std::function<void()> while_asking;  // runs once while the question is open
  int AskQuestion(int code, ControlHandle) override {
    EXPECT_EQ(code, question_code::kExportPages);
    if (while_asking) std::exchange(while_asking, nullptr)();
    return answer;
  }
};

class PagePicturesTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(work_);
    fs::create_directories(out_);
    MainState().InstanceTempFolder = work_.string();
    MainState().ExportsFolder = (temp_.Path() / "Exports").string();
    MainState().WebFolder = (temp_.Path() / "Web").string();
    MainState().CurrentPatternPath = "/patterns/My Rose Chart.pat";
    Setting().ExportTo = out_.string();
    PrintPage().PageCounter = 3;
    PrintPage().PageWidthTwips = kWidth * 15.0f;
    PrintPage().PageHeightTwips = kHeight * 15.0f;
    for (int n = 1; n <= 3; ++n) ASSERT_TRUE(FewColourPage(n).save(QString::fromStdString(PageImagePath(n)), "BMP"));
    SetMessagePort(&messages_);
    SetPagePictureWriter(&writer_);
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    SetPagePictureWriter(nullptr);
    PrintPage().PageCounter = 0;
  }
  std::string Out(const std::string& name) const { return (out_ / name).string(); }
  void Export(std::int16_t format) {
    Setting().PPFmtPag = format;
    RunPageExport(nullptr);
  }

  TempFolder temp_;
  fs::path work_ = temp_.Path() / "work";
  fs::path out_ = temp_.Path() / "out";
  QtPagePictureWriter writer_;
  RecordingMessages messages_;
};

TEST_F(PagePicturesTest, EveryFormatOfThreePages) {
  Export(kPageExportBmp);
  Export(kPageExportGif);
  Export(kPageExportJpg);
  Export(kPageExportTif);
  Export(kPageExportMultiTif);
  Export(kPageExportHtml);
  Export(kPageExportPdf);
  EXPECT_EQ(messages_.shown, std::vector<int>(7, message_code::kPagesExported));
  for (int n = 1; n <= 3; ++n) {
    const std::string nn = "0" + std::to_string(n);
    EXPECT_EQ(ReadWholeFile(Out("My Rose Chart-" + nn + ".bmp")), ReadWholeFile(PageImagePath(n)));
    EXPECT_EQ(Identify("%m %w %h", Out("My Rose Chart-" + nn + ".bmp")), "BMP3 794 1123");
    EXPECT_EQ(Identify("%m %w %h", Out("My Rose Chart-" + nn + ".gif")), "GIF 794 1123");
    EXPECT_EQ(Identify("%m %w %h %Q", Out("My Rose Chart-" + nn + ".jpg")), "JPEG 794 1123 90");
    EXPECT_EQ(Identify("%m %w %h", Out("My Rose Chart-" + nn + ".tif")), "TIFF 794 1123");
    EXPECT_EQ(TiffDirectories(Out("My Rose Chart-" + nn + ".tif")), 1);
    EXPECT_EQ(Identify("%m %w %h %Q", Out("my_rose_chart_files/page-" + nn + ".jpg")), "JPEG 794 1123 90");
    // Few colours: the GIF holds every pixel exactly.
    const QImage gif(QString::fromStdString(Out("My Rose Chart-" + nn + ".gif")));
    EXPECT_EQ(gif.convertToFormat(QImage::Format_RGB32), FewColourPage(n)) << "page " << n;
  }
  EXPECT_EQ(TiffDirectories(Out("My Rose Chart.tif")), 3);
  EXPECT_EQ(Identify("%m %w %h\n", Out("My Rose Chart.tif")), "TIFF 794 1123\nTIFF 794 1123\nTIFF 794 1123\n");
  EXPECT_TRUE(fs::exists(Out("my_rose_chart.html")));
  const ProgramResult check = RunProgram({"qpdf", "--check", Out("My Rose Chart-print.PDF")});
  EXPECT_EQ(check.Status, 0) << "qpdf: " << check.Output << check.Errors;
  const ProgramResult info = RunProgram({"pdfinfo", Out("My Rose Chart-print.PDF")});
  ASSERT_EQ(info.Status, 0) << "pdfinfo: " << info.Errors;
  EXPECT_TRUE(std::regex_search(info.Output, std::regex("Pages: +3\n"))) << info.Output;
}

TEST_F(PagePicturesTest, ManyColoursAreQuantised) {
  ASSERT_TRUE(ManyColourPage().save(QString::fromStdString(PageImagePath(1)), "BMP"));
  ASSERT_TRUE(writer_.WritePicture(PagePictureFormat::kGif, PageImagePath(1), {Out("many.gif"), std::nullopt}));
  EXPECT_EQ(Identify("%m %w %h", Out("many.gif")), "GIF 794 1123");
  EXPECT_LE(std::stoi(Identify("%k", Out("many.gif"))), 256);
}

TEST_F(PagePicturesTest, NoWritesNothing) {
  messages_.answer = kAnswerNo;
  Export(kPageExportJpg);
  EXPECT_TRUE(messages_.shown.empty());
  EXPECT_TRUE(fs::is_empty(out_));
}

TEST_F(PagePicturesTest, ADeletedExportFolderFallsBackToTheDefault) {
  fs::remove_all(out_);
  Export(kPageExportBmp);
  ASSERT_EQ(messages_.shown.size(), 2u);
  EXPECT_EQ(messages_.shown[0], message_code::kExportFolderMissing);
  EXPECT_EQ(messages_.folders[0], out_.string());
  EXPECT_EQ(messages_.shown[1], message_code::kPagesExported);
  EXPECT_EQ(Setting().ExportTo, MainState().ExportsFolder);
  EXPECT_TRUE(fs::exists(fs::path(MainState().ExportsFolder) / "My Rose Chart-03.bmp"));
}

TEST_F(PagePicturesTest, FailuresAreReportedNamingTheFile) {
  // A cut page image: page 1 written, page 2 reported, page 3 not tried.
  std::string bytes = ReadWholeFile(PageImagePath(2));
  std::ofstream(PageImagePath(2), std::ios::binary | std::ios::trunc) << bytes.substr(0, 200);
  Export(kPageExportJpg);
  ASSERT_EQ(messages_.shown, std::vector<int>{message_code::kPagesNotExported});
  EXPECT_EQ(messages_.arguments[0], Out("My Rose Chart-02.jpg"));
  EXPECT_TRUE(fs::exists(Out("My Rose Chart-01.jpg")));
  EXPECT_FALSE(fs::exists(Out("My Rose Chart-03.jpg")));
  // A missing page image fails the multi-page file, which is not left behind.
  fs::remove(PageImagePath(3));
  messages_.shown.clear();
  Export(kPageExportMultiTif);
  EXPECT_EQ(messages_.shown, std::vector<int>{message_code::kPagesNotExported});
  EXPECT_FALSE(fs::exists(Out("My Rose Chart.tif")));
  EXPECT_EQ(std::distance(fs::directory_iterator(out_), fs::directory_iterator()), 1);
}

TEST_F(PagePicturesTest, AHugePageImageIsRefusedBeforeDecoding) {
  // A bitmap header claiming 60000 x 60000 pixels on a few bytes.
  std::string bmp = ReadWholeFile(PageImagePath(1)).substr(0, 54);
  const auto put32 = [&bmp](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put32(18, 60000);
  put32(22, 60000);
  std::ofstream(PageImagePath(1), std::ios::binary | std::ios::trunc) << bmp;
  EXPECT_TRUE(ReadPageImage(PageImagePath(1)).isNull());
  EXPECT_FALSE(writer_.WritePicture(PagePictureFormat::kTiff, PageImagePath(1), {Out("huge.tif"), std::nullopt}));
  EXPECT_FALSE(fs::exists(Out("huge.tif")));
}

TEST_F(PagePicturesTest, AReadOnlyTargetKeepsItsOldBytes) {
  std::ofstream(Out("My Rose Chart.tif")) << "old";
  fs::permissions(Out("My Rose Chart.tif"), fs::perms::owner_read);
  Export(kPageExportMultiTif);
  EXPECT_EQ(messages_.shown, std::vector<int>{message_code::kPagesNotExported});
  EXPECT_EQ(ReadWholeFile(Out("My Rose Chart.tif")), "old");
}

// Another program saves a file at one of the export's names while the
// question is open: at a name that held an old file, and at one that was
// free. Every format leaves that file as it was saved and names it as saved
// there meanwhile.
TEST_F(PagePicturesTest, AFileSavedAtANameAfterTheQuestionIsNeverReplaced) {
  struct Case {
    std::int16_t format;
    const char* name;  // the name saved at: the last the export writes
  };
  const Case cases[] = {{kPageExportBmp, "My Rose Chart-03.bmp"},  {kPageExportGif, "My Rose Chart-03.gif"},
                        {kPageExportJpg, "My Rose Chart-03.jpg"},  {kPageExportTif, "My Rose Chart-03.tif"},
                        {kPageExportMultiTif, "My Rose Chart.tif"}, {kPageExportHtml, "my_rose_chart.html"},
                        {kPageExportPdf, "My Rose Chart-print.PDF"}};
  for (const bool old_file : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (old_file ? ", over an old file" : ", at a free name"));
      const std::string path = Out(c.name);
      if (old_file) std::ofstream(path, std::ios::binary) << "the old file";
      messages_.while_asking = [&] {
        // Saved as an editor saves: a new file renamed over the name.
        std::ofstream(path + "~", std::ios::binary) << "another program's file";
        fs::rename(path + "~", path);
      };
      messages_.shown.clear();
      messages_.arguments.clear();
      Export(c.format);
      EXPECT_TRUE(ReadWholeFile(path) == "another program's file") << "the other program's file was replaced";
      ASSERT_EQ(messages_.shown, std::vector<int>{message_code::kNameTakenMeanwhile});
      EXPECT_EQ(messages_.arguments[0], path);
      for (const auto& entry : fs::recursive_directory_iterator(out_))
        EXPECT_EQ(entry.path().filename().string().rfind(".tolvarenne-", 0), std::string::npos) << entry.path();
      fs::remove_all(out_);
      fs::create_directories(out_);
    }
  }
}

}  // namespace
