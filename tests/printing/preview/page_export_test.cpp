// The page export's names, web page and file writing, with recording
// picture writers; the real writers are checked in page_pictures_test.cpp.
#include "printing/preview/page_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "printing/preview/page_export_names.h"

namespace fs = std::filesystem;

namespace {

// Capitals and blanks are in the name on purpose: picture files keep them, while the web page and
// its folder use my_rose_chart.
const std::string kRose = "/patterns/My Rose Chart.pat";

// The last two arguments are the page and the page count. A multipage TIF has no page number in
// its name, and web pictures are called page-01 and so on inside their own folder.
TEST(PageExportNamesTest, EveryFormatsNames) {
  const std::string f = "/out/";
  EXPECT_EQ(PageExportTarget(kPageExportBmp, f, kRose, 1, 3), "/out/My Rose Chart-01.bmp");
  EXPECT_EQ(PageExportTarget(kPageExportGif, f, kRose, 2, 3), "/out/My Rose Chart-02.gif");
  EXPECT_EQ(PageExportTarget(kPageExportJpg, f, kRose, 3, 3), "/out/My Rose Chart-03.jpg");
  EXPECT_EQ(PageExportTarget(kPageExportTif, f, kRose, 1, 3), "/out/My Rose Chart-01.tif");
  EXPECT_EQ(PageExportTarget(kPageExportMultiTif, f, kRose, 1, 3), "/out/My Rose Chart.tif");
  EXPECT_EQ(PageExportTarget(kPageExportHtml, f, kRose, 1, 3), "/out/my_rose_chart_files/page-01.jpg");
  EXPECT_EQ(PageExportWebPagePath(f, kRose), "/out/my_rose_chart.html");
  EXPECT_EQ(PageExportTarget(kPageExportPdf, f, "/p/Rose.pat", 1, 3), "/out/Rose-print.PDF");
}

// The number is padded to the digits of the page count, with two as the minimum, so sorting by
// name keeps page order: page 7 of 1200 becomes 0007.
TEST(PageExportNamesTest, PageNumbersKeepTheirOrderPast99) {
  EXPECT_EQ(PageNumberText(1, 99), "01");
  EXPECT_EQ(PageNumberText(99, 99), "99");
  EXPECT_EQ(PageNumberText(1, 120), "001");
  EXPECT_EQ(PageNumberText(100, 120), "100");
  EXPECT_EQ(PageNumberText(7, 1200), "0007");
}

// Taking .pat off these paths leaves a single dot, two dots and nothing, names that could point at
// the folder itself or its parent.
TEST(PageExportNamesTest, NamesNeverLeaveTheFolder) {
  for (const char* path : {"/p/..pat", "/p/...pat", "/p/.pat"}) {
    const std::string target = PageExportTarget(kPageExportBmp, "/out/", path, 1, 1);
    EXPECT_EQ(target.rfind("/out/", 0), 0u) << path;
    // The search starts at 5, just past the five characters of /out/, so it finds only a slash
    // added by the name.
    EXPECT_EQ(target.find('/', 5), std::string::npos) << path;
    EXPECT_NE(PageExportName(path), "..");
  }
  EXPECT_EQ(PageExportFormatName(kPageExportMultiTif), "TIF (multipage)");
}

TEST(PageExportNamesTest, WebPageMatchesTheGoldenFile) {
  const std::string golden = ReadWholeFile(SourceFolder() / "tests/printing/preview/golden/my_rose_chart.html");
  // Stops on an empty golden text, so the comparison below can't pass with two empty strings.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(PageExportWebPage(PageExportWebName(kRose), 3), golden);
}

// Records the pictures asked for and writes a small file for each; fails
// from a given call on.
class RecordingWriter : public PagePictureWriter {
 public:
  int fail_from = 0;  // 0: never
  std::vector<std::pair<std::string, std::string>> calls;
  bool WritePicture(PagePictureFormat, const std::string& source, const OldFileSeen& target) override {
    // The call is recorded before the failure check, so the failing call counts too: with
    // fail_from 2, calls ends with two entries.
    calls.emplace_back(source, target.Path);
    if (fail_from && static_cast<int>(calls.size()) >= fail_from) return false;
    if (!fs::exists(source)) return false;
    std::ofstream(target.Path) << "picture of " << source;
    return true;
  }
  bool WriteMultiPageTiff(const std::vector<std::string>& sources, const OldFileSeen& target) override {
    // One entry per source page, each with the same target, so a three-page TIF adds three entries
    // although one file is written.
    for (const std::string& s : sources) calls.emplace_back(s, target.Path);
    std::ofstream(target.Path) << sources.size();
    return fail_from == 0;
  }
};

// Gives each test three small page images in a work folder and an empty output folder. Job
// describes an export over them, and writer_ records what the export asks for.
class PageExportWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(pages_);
    fs::create_directories(out_);
    // The NUL and the 0xFF byte would expose a copy that treats the page as text or stops at a
    // NUL.
    for (int n = 1; n <= 3; ++n) std::ofstream(Page(n), std::ios::binary) << "BM page " << n << '\0' << "\xFF";
  }
  std::string Page(int n) const { return (pages_ / ("Prn" + std::to_string(n) + ".bmp")).string(); }
  PageExportJob Job(std::int16_t format, int count = 3) const {
    PageExportJob job;
    job.Format = format;
    job.PageCount = count;
    job.Folder = out_.string() + "/";
    job.PatternPath = kRose;
    job.WebFolder = web_.string();
    job.PageImage = [this](int n) { return Page(n); };
    // Worked out from the job itself, so it has to follow the fields set above.
    job.OldFiles = OldPageExportFiles(job);
    return job;
  }
  // Must stay the first member: the paths below are initialised from it, in declaration order.
  TempFolder temp_;
  fs::path pages_ = temp_.Path() / "work";
  fs::path out_ = temp_.Path() / "out";
  // SetUp does not create this folder, so an export finds no decorations until a test adds them.
  fs::path web_ = temp_.Path() / "Web";
  RecordingWriter writer_;
};

// The page images are already BMP files, so they are copied directly and the writer is never
// called.
TEST_F(PageExportWriteTest, BmpCopiesAreByteIdentical) {
  ASSERT_TRUE(WritePageExport(Job(kPageExportBmp), writer_).Ok);
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(ReadWholeFile(out_ / ("My Rose Chart-0" + std::to_string(n) + ".bmp")), ReadWholeFile(Page(n)));
  EXPECT_TRUE(writer_.calls.empty());
}

TEST_F(PageExportWriteTest, PicturesInPageOrder) {
  ASSERT_TRUE(WritePageExport(Job(kPageExportJpg), writer_).Ok);
  ASSERT_EQ(writer_.calls.size(), 3u);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(writer_.calls[n - 1].first, Page(n));
    EXPECT_EQ(writer_.calls[n - 1].second, (out_ / ("My Rose Chart-0" + std::to_string(n) + ".jpg")).string());
  }
  // Emptied so that the next count covers the multipage export alone.
  writer_.calls.clear();
  ASSERT_TRUE(WritePageExport(Job(kPageExportMultiTif), writer_).Ok);
  ASSERT_EQ(writer_.calls.size(), 3u);
  EXPECT_EQ(writer_.calls[2].second, (out_ / "My Rose Chart.tif").string());
}

// The page text is the same golden text with or without decorations; only the files beside the
// pictures differ. The second export also writes over the files of the first.
TEST_F(PageExportWriteTest, WebPageWithAndWithoutItsDecorations) {
  ASSERT_TRUE(WritePageExport(Job(kPageExportHtml), writer_).Ok);
  const std::string golden = ReadWholeFile(SourceFolder() / "tests/printing/preview/golden/my_rose_chart.html");
  EXPECT_EQ(ReadWholeFile(out_ / "my_rose_chart.html"), golden);
  EXPECT_TRUE(fs::exists(out_ / "my_rose_chart_files/page-03.jpg"));
  EXPECT_FALSE(fs::exists(out_ / "my_rose_chart_files/logo.png"));

  fs::create_directories(web_);
  std::ofstream(web_ / "background.png") << "bg";
  std::ofstream(web_ / "logo.png") << "logo";
  ASSERT_TRUE(WritePageExport(Job(kPageExportHtml), writer_).Ok);
  EXPECT_EQ(ReadWholeFile(out_ / "my_rose_chart.html"), golden);
  EXPECT_EQ(ReadWholeFile(out_ / "my_rose_chart_files/background.png"), "bg");
  EXPECT_EQ(ReadWholeFile(out_ / "my_rose_chart_files/logo.png"), "logo");
}

// Page 2 fails, so its target is reported, page 1 stays on disk and page 3 is never asked for.
TEST_F(PageExportWriteTest, AFailingWriterStopsAndKeepsEarlierFiles) {
  writer_.fail_from = 2;
  const PageExportResult r = WritePageExport(Job(kPageExportGif), writer_);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.FailedPath, (out_ / "My Rose Chart-02.gif").string());
  EXPECT_EQ(writer_.calls.size(), 2u);
  EXPECT_TRUE(fs::exists(out_ / "My Rose Chart-01.gif"));
  EXPECT_FALSE(fs::exists(out_ / "My Rose Chart-03.gif"));
}

// The third picture fails after two were written. The HTML file must not exist then, as it would
// refer to a missing picture.
TEST_F(PageExportWriteTest, TheWebPageWaitsForAllItsPictures) {
  writer_.fail_from = 3;
  EXPECT_FALSE(WritePageExport(Job(kPageExportHtml), writer_).Ok);
  EXPECT_FALSE(fs::exists(out_ / "my_rose_chart.html"));
  EXPECT_TRUE(fs::exists(out_ / "my_rose_chart_files/page-02.jpg"));
}

TEST_F(PageExportWriteTest, AMissingPageImageStopsTheCopies) {
  fs::remove(Page(2));
  const PageExportResult r = WritePageExport(Job(kPageExportBmp), writer_);
  EXPECT_FALSE(r.Ok);
  // The path reported is the target that could not be made, not the page image that is missing.
  EXPECT_EQ(r.FailedPath, (out_ / "My Rose Chart-02.bmp").string());
  EXPECT_TRUE(fs::exists(out_ / "My Rose Chart-01.bmp"));
  EXPECT_FALSE(fs::exists(out_ / "My Rose Chart-03.bmp"));
}

// The user's own folder made read-only; root writes into it, so the export
// runs as an ordinary user, in a child process.
TEST_F(PageExportWriteTest, AReadOnlyFolderFailsCleanly) {
  ASSERT_TRUE(GiveToUnprivilegedUser(out_));
  // Read and execute still let the owner list and enter the folder; only creating files in it is
  // refused.
  fs::permissions(out_, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string failed = RunUnprivileged([this] {
    const PageExportResult r = WritePageExport(Job(kPageExportBmp), writer_);
    // The outcome leaves the child process as text, and <written> cannot be mistaken for a target
    // path.
    return r.Ok ? std::string("<written>") : r.FailedPath;
  });
  fs::permissions(out_, fs::perms::owner_all);
  EXPECT_EQ(failed, (out_ / "My Rose Chart-01.bmp").string());
  EXPECT_TRUE(fs::is_empty(out_));
}

// This export runs in the test's own process. Under root the system would allow writing to a
// read-only file, so the refusal has to come from the export's own check.
TEST_F(PageExportWriteTest, AReadOnlyTargetStopsTheExportAndStaysWhole) {
  const fs::path locked = out_ / "My Rose Chart-02.bmp";
  std::ofstream(locked) << "old";
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
  const PageExportResult r = WritePageExport(Job(kPageExportBmp), writer_);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.FailedPath, locked.string());
  EXPECT_EQ(ReadWholeFile(locked), "old");
  EXPECT_TRUE(fs::exists(out_ / "My Rose Chart-01.bmp"));
  EXPECT_FALSE(fs::exists(out_ / "My Rose Chart-03.bmp"));
}

TEST_F(PageExportWriteTest, ManyPagesGetThreeDigits) {
  PageExportJob job = Job(kPageExportBmp, 120);
  // Only three page images exist, so all 120 pages use the first one.
  job.PageImage = [this](int) { return Page(1); };
  ASSERT_TRUE(WritePageExport(job, writer_).Ok);
  EXPECT_TRUE(fs::exists(out_ / "My Rose Chart-001.bmp"));
  EXPECT_TRUE(fs::exists(out_ / "My Rose Chart-120.bmp"));
  // Exactly 120 entries also shows that the export leaves no helper files behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(out_), fs::directory_iterator()), 120);
}

}  // namespace
