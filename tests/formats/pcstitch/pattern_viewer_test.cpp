// Pattern Viewer files: the texts, the version and the two documents they
// carry, written to fresh files of the work folder.
#include "formats/pcstitch/pattern_viewer_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

#include "kit/test_files.h"
#include "model/main_state.h"
#include "pcstitch_file_fixtures.h"
#include "pcstitch_writer_support.h"

namespace {

// Points the reader's work folder at temp_, so that the pictures and documents it extracts can be
// counted and go away with the fixture.
class PatternViewer : public PCStitchWriterTest {
 protected:
  void SetUp() override {
    PCStitchWriterTest::SetUp();
    MainState().InstanceTempFolder = temp_.Path().string();
  }
  void TearDown() override {
    MainState().InstanceTempFolder.clear();
    PCStitchWriterTest::TearDown();
  }
  // The two modes are global, so they are set for this one read and cleared again before
  // returning; a mode left on would change the next read. The pattern is reset first, which means
  // that paths from an earlier read must be copied before calling this.
  bool ReadViewer(const std::string& bytes, bool scan_only = false, bool size_only = false) {
    ResetPattern(pattern_);
    MainState().ScanOnlyMode = scan_only;
    MainState().SizeOnlyMode = size_only;
    const bool read = ReadPatternBytes(pattern_, bytes, ReadPatternViewerContent);
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
    return read;
  }
  // Counts the entries directly in the work folder; the {} stands for the end iterator.
  std::size_t FileCount() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(temp_.Path()), {}));
  }
  TempFolder temp_;
};

// The version 10000 reads as 1.00.00. The default document holds all byte values, so a copy that
// treats it as text would be noticed.
std::string Viewer(const std::string& document = PdfOfEveryByte()) {
  return PatternViewerFile(10000, " Jane ", "(c) 2026", "Roses", TinyJpeg(), document);
}

TEST_F(PatternViewer, ReadsTheTextsAndWritesBothDocumentsByteForByte) {
  ASSERT_TRUE(ReadViewer(Viewer()));
  EXPECT_EQ(pattern_.FileVersionText, "1.00.00");
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 5);
  EXPECT_EQ(pattern_.PatternAuthor, " Jane ");  // as stored
  EXPECT_EQ(pattern_.PatternCopyright, "(c) 2026");
  EXPECT_EQ(pattern_.PatternTitle, "Roses");
  EXPECT_EQ(pattern_.PatternWidth, 0);
  EXPECT_EQ(pattern_.PatternHeight, 0);
  EXPECT_EQ(pattern_.PictureViewMode, 1);
  EXPECT_EQ(ReadWholeFile(pattern_.TempPictureFilePath), TinyJpeg());
  EXPECT_EQ(ReadWholeFile(pattern_.EmbeddedPdfPath), PdfOfEveryByte());
  // The names must have this form, and both files must lie directly in the work folder.
  const std::regex name("Pvf[0-9]{6}_.*\\.(jpg|pdf)");
  for (const std::string& path : {pattern_.TempPictureFilePath, pattern_.EmbeddedPdfPath}) {
    const std::filesystem::path p(path);
    EXPECT_EQ(p.parent_path(), temp_.Path());
    EXPECT_TRUE(std::regex_match(p.filename().string(), name)) << path;
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask leaves the permission bits: the owner may read and write, and nobody else has
    // access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
}

TEST_F(PatternViewer, TwoReadsInOneSecondKeepTheirOwnFiles) {
  ASSERT_TRUE(ReadViewer(Viewer()));
  const std::string first_picture = pattern_.TempPictureFilePath;
  const std::string first_pdf = pattern_.EmbeddedPdfPath;
  // Different contents for the second read make an overwritten file visible, even if its name had
  // been reused.
  ASSERT_TRUE(ReadViewer(PatternViewerFile(10000, "", "", "", "other picture", "%PDF other")));
  EXPECT_NE(pattern_.TempPictureFilePath, first_picture);
  EXPECT_NE(pattern_.EmbeddedPdfPath, first_pdf);
  EXPECT_EQ(ReadWholeFile(first_picture), TinyJpeg());
  EXPECT_EQ(ReadWholeFile(first_pdf), PdfOfEveryByte());
  EXPECT_EQ(ReadWholeFile(pattern_.EmbeddedPdfPath), "%PDF other");
  // Two pictures and two documents: a new read does not delete the files of the one before.
  EXPECT_EQ(FileCount(), 4u);
}

TEST_F(PatternViewer, ADocumentWithoutThePdfStartFailsAndWritesNothing) {
  pattern_.EmbeddedPdfPath = "old";
  // The picture in this file is intact, so the empty folder shows that a bad document leaves no
  // picture behind either.
  EXPECT_FALSE(ReadViewer(Viewer("%PDx-1.4")));
  EXPECT_EQ(pattern_.EmbeddedPdfPath, "");
  EXPECT_EQ(pattern_.PictureViewMode, 0);
  EXPECT_EQ(FileCount(), 0u);
  EXPECT_FALSE(ReadViewer(Viewer("")));
  EXPECT_EQ(FileCount(), 0u);
}

TEST_F(PatternViewer, ScanOnlyReadsTheVersionAndLeavesTheTexts) {
  pattern_.PatternTitle = "kept";
  ResetPattern(pattern_);
  MainState().ScanOnlyMode = true;
  // The title is set after the reset, which is why this test does not go through ReadViewer: its
  // own reset would clear the title before the read.
  pattern_.PatternTitle = "kept";
  const bool read = ReadPatternBytes(pattern_, Viewer(), ReadPatternViewerContent);
  MainState().ScanOnlyMode = false;
  ASSERT_TRUE(read);
  EXPECT_EQ(pattern_.FileVersionText, "1.00.00");
  EXPECT_EQ(pattern_.PatternTitle, "kept");
  EXPECT_EQ(FileCount(), 0u);
}

TEST_F(PatternViewer, SizeOnlyStopsAfterTheTextsAndWritesNothing) {
  // In this mode the texts are filled in but neither file is extracted, so PictureViewMode stays
  // 0.
  ASSERT_TRUE(ReadViewer(Viewer(), false, true));
  EXPECT_EQ(pattern_.PatternTitle, "Roses");
  EXPECT_EQ(pattern_.PatternWidth, 0);
  EXPECT_EQ(pattern_.PictureViewMode, 0);
  EXPECT_EQ(FileCount(), 0u);
}

TEST_F(PatternViewer, OtherFilesAndShortOrDamagedOnesFail) {
  EXPECT_FALSE(ReadViewer("Pattern Viewer Data Fil"));
  EXPECT_FALSE(ReadViewer("PCStitch 9 Pattern File and more bytes"));
  const std::string bytes = Viewer();
  // The document is the last block, so even a file one byte short cuts into it and has to fail.
  for (std::size_t length = 0; length < bytes.size(); ++length)
    ASSERT_FALSE(ReadViewer(bytes.substr(0, length))) << length;
  EXPECT_EQ(FileCount(), 0u);
  // A block length beyond the data, and a negative one.
  std::string damaged = bytes;
  // The picture's length is the four bytes before its data, lowest byte first. Changing the fourth
  // to 0x7F gives a length of about two billion; 0xFF makes it negative.
  const std::size_t picture = bytes.find(TinyJpeg()) - 4;
  damaged[picture + 3] = '\x7F';
  EXPECT_FALSE(ReadViewer(damaged));
  damaged[picture + 3] = '\xFF';
  EXPECT_FALSE(ReadViewer(damaged));
  // An unwritable work folder.
  MainState().InstanceTempFolder = temp_.File("missing");
  // The bytes are the valid ones again, so the missing folder alone causes this failure.
  EXPECT_FALSE(ReadViewer(bytes));
  EXPECT_EQ(pattern_.PictureViewMode, 0);
}

}  // namespace
