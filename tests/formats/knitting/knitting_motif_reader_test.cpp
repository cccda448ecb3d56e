/*
 * Exercises the knitting motif reader on headers and pictures built in memory, checking both the
 * model it fills and the picture files it leaves on disk. Most tests go through the fixture's
 * Read, which hands the bytes to ReadKnittingMotifContent; the last one calls ReadKnittingMotif,
 * which takes its input from the current pattern path. Mode flags, that path and the temp folder
 * sit in the global MainState, so the fixture replaces the whole state before and after each test.
 */
#include "formats/knitting/knitting_motif_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "knitting_motif_support.h"
#include "model/main_state.h"

namespace {

namespace fs = std::filesystem;

class KnittingMotifReader : public ::testing::Test {
 protected:
  void SetUp() override {
    MainState() = MainWindowState{};
    // A subfolder of its own lets tests put other things, such as "closed" or "motif.smm", beside
    // it without WorkFiles counting them.
    work_ = folder_.Path() / "work";
    fs::create_directory(work_);
    MainState().InstanceTempFolder = work_.string();
  }
  void TearDown() override { MainState() = MainWindowState{}; }

  // Starts from a fresh model, so checks after a refused read see nothing from an earlier one. The
  // mode flags hold for this call alone and are cleared before returning.
  bool Read(const std::string& bytes, bool scan_only = false, bool size_only = false) {
    pattern_ = PatternModel{};
    ResetPattern(pattern_);
    MainState().ScanOnlyMode = scan_only;
    MainState().SizeOnlyMode = size_only;
    const bool read = ReadPatternBytes(pattern_, bytes, ReadKnittingMotifContent);
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
    return read;
  }

  // Lists what reads have left in the work folder, which is how tests show that a probe or a
  // failed read created no picture.
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;
  fs::path work_;
  PatternModel pattern_;
};

TEST_F(KnittingMotifReader, ReadsTheHeaderAndCopiesThePicture) {
  const std::string picture = SmallBitmap();
  // The four numbers all differ, so a reader that mixed up two fields would fail one of the checks
  // below.
  ASSERT_TRUE(Read(KnittingMotifHeader("14", "16", "120", "80") + picture));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 1);
  EXPECT_EQ(pattern_.FileVersionReal, 3);
  EXPECT_EQ(pattern_.FabricCountX, 14);
  EXPECT_EQ(pattern_.FabricCountY, 16);
  EXPECT_EQ(pattern_.PatternWidth, 120);
  EXPECT_EQ(pattern_.PatternHeight, 80);
  EXPECT_EQ(pattern_.PictureViewMode, 2);
  EXPECT_EQ(pattern_.ColorCount, 0);
  EXPECT_EQ(pattern_.Grid.Width(), 0);

  // The picture is a file of the work folder holding exactly the bytes
  // after the header, readable by its owner alone.
  const fs::path path = pattern_.TempPictureFilePath;
  EXPECT_EQ(path.parent_path(), work_);
  const std::string name = path.filename().string();
  EXPECT_TRUE(name.starts_with("Smm") && name.ends_with(".bmp")) << name;
  EXPECT_EQ(ReadWholeFile(path), picture);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(WorkFiles().size(), 1u);
}

TEST_F(KnittingMotifReader, OnlyTheLittleEndianMagicIsRecognised) {
  // These bytes are 0x0012D687, or 1234567, with the lowest byte first, the same value as the
  // builder's default magic. substr(4) removes the builder's own magic so that the raw bytes take
  // its place.
  EXPECT_TRUE(Read(ByteBuilder().Bytes({0x87, 0xD6, 0x12, 0x00}).Data() + KnittingMotifHeader("", "", "", "").substr(4)));
  EXPECT_FALSE(Read(ByteBuilder().Bytes({0x00, 0x12, 0xD6, 0x87}).Data() + KnittingMotifHeader("", "", "", "").substr(4)));
  EXPECT_EQ(pattern_.LoadedFormatVariant, 0);
  // Three bytes are too few to hold the magic, even though they match its start.
  EXPECT_FALSE(Read("\x87\xD6\x12"));
}

TEST_F(KnittingMotifReader, ProbesMakeNoPicture) {
  const std::string file = KnittingMotifHeader("14", "14", "30", "40") + SmallBitmap();
  ASSERT_TRUE(Read(file, true, false));
  EXPECT_EQ(pattern_.FileVersionReal, 3);
  EXPECT_EQ(pattern_.PatternWidth, 0);  // scan-only stops after the magic
  EXPECT_EQ(pattern_.PictureViewMode, 0);

  // Size-only goes further than scan-only: it reads the header's dimensions but still stops before
  // the picture is written.
  ASSERT_TRUE(Read(file, false, true));
  EXPECT_EQ(pattern_.PatternWidth, 30);
  EXPECT_EQ(pattern_.PatternHeight, 40);
  EXPECT_EQ(pattern_.PictureViewMode, 0);
  EXPECT_EQ(pattern_.TempPictureFilePath, "");
  EXPECT_TRUE(WorkFiles().empty());

  // A header cut short is still no motif.
  EXPECT_FALSE(Read(file.substr(0, 763), false, true));
}

TEST_F(KnittingMotifReader, NumberFieldsAreReadAndRoundedHalvesToEven) {
  using namespace std::string_view_literals;
  // Blanks are trimmed, a field starting with NUL is empty, one with a NUL
  // inside ends there.
  const std::pair<std::string_view, int> cases[] = {
      {"  120"sv, 120}, {"12.5"sv, 12}, {"13.5"sv, 14}, {"abcde"sv, 0}, {""sv, 0},
      {"-7"sv, -7},     {"\0\0 12"sv, 0}, {" 3\0 9"sv, 3}, {"0"sv, 0},   {"1e3"sv, 1000},
  };
  // Only the width varies; the other three fields are blank, which reads as 0 and does not fail
  // the read. The sv literals keep the characters after a NUL, where a plain C string would end.
  for (const auto& [field, width] : cases) {
    ASSERT_TRUE(Read(KnittingMotifHeader("", "", field, "")));
    EXPECT_EQ(pattern_.PatternWidth, width) << field;
  }
}

TEST_F(KnittingMotifReader, ANumberBeyond16BitsFailsAndLeavesNoFile) {
  EXPECT_FALSE(Read(KnittingMotifHeader("14", "14", "40000", "10") + SmallBitmap()));
  // -33e3 is -33000, below the 16-bit minimum of -32768. Written out it has six characters, and
  // the builder would cut it to "-3300", which is in range.
  EXPECT_FALSE(Read(KnittingMotifHeader("14", "-33e3", "10", "10") + SmallBitmap()));
  EXPECT_EQ(pattern_.PictureViewMode, 0);
  EXPECT_TRUE(WorkFiles().empty());
}

// Zero and negative values within 16 bits are accepted as they stand, so a successful read does
// not mean the dimensions are positive.
TEST_F(KnittingMotifReader, AnyHeaderNumbersAreShown) {
  ASSERT_TRUE(Read(KnittingMotifHeader("0", "-3", "0", "-40") + SmallBitmap()));
  EXPECT_EQ(pattern_.PictureViewMode, 2);
}

TEST_F(KnittingMotifReader, TheHeaderAloneGivesAnEmptyPicture) {
  const std::string header = KnittingMotifHeader("14", "14", "10", "10");
  ASSERT_EQ(header.size(), 764u);
  // One byte short of the header is refused before any file is made, while the exact 764 bytes
  // below succeed with a picture file of zero length.
  EXPECT_FALSE(Read(header.substr(0, 763)));
  EXPECT_TRUE(WorkFiles().empty());

  ASSERT_TRUE(Read(header));
  EXPECT_EQ(pattern_.PictureViewMode, 2);
  EXPECT_EQ(ReadWholeFile(pattern_.TempPictureFilePath), "");
}

TEST_F(KnittingMotifReader, EveryReadGetsAPictureOfItsOwn) {
  // Read one after the other (within the same second), even of the same
  // file, no picture replaces another.
  const std::string first = KnittingMotifHeader("14", "14", "2", "2") + SmallBitmap();
  // The reader copies the bytes without decoding them, so text in place of a bitmap is still
  // accepted and must come back unchanged.
  const std::string second = KnittingMotifHeader("14", "14", "2", "2") + "not a picture";
  ASSERT_TRUE(Read(first));
  // The path is copied out because the next Read replaces pattern_.
  const std::string first_path = pattern_.TempPictureFilePath;
  ASSERT_TRUE(Read(first));
  const std::string again_path = pattern_.TempPictureFilePath;
  ASSERT_TRUE(Read(second));
  const std::string second_path = pattern_.TempPictureFilePath;
  EXPECT_NE(first_path, again_path);
  EXPECT_NE(first_path, second_path);
  EXPECT_NE(again_path, second_path);
  EXPECT_EQ(ReadWholeFile(first_path), SmallBitmap());
  EXPECT_EQ(ReadWholeFile(again_path), SmallBitmap());
  EXPECT_EQ(ReadWholeFile(second_path), "not a picture");
  // Resetting the model does not delete earlier pictures, so all three remain in the folder.
  EXPECT_EQ(WorkFiles().size(), 3u);
}

TEST_F(KnittingMotifReader, AWorkFolderThatTakesNoFileFailsTheRead) {
  const std::string file = KnittingMotifHeader("14", "14", "2", "2") + SmallBitmap();
  std::vector<std::pair<std::string, std::string>> folders = {
      {"a missing folder", (folder_.Path() / "missing").string()},
      {"no folder", ""},
  };
  for (const auto& [what, folder] : folders) {
    MainState().InstanceTempFolder = folder;
    EXPECT_FALSE(Read(file)) << what;
    EXPECT_EQ(pattern_.PictureViewMode, 0) << what;
  }
  // A folder of mode 0, read by an ordinary user (a child process): root
  // writes into any folder, whatever its mode.
  const fs::path closed = folder_.Path() / "closed";
  fs::create_directory(closed);
  fs::permissions(closed, fs::perms::none);
  MainState().InstanceTempFolder = closed.string();
  // What the child does to pattern_ stays in the child process, so the lambda returns the outcome
  // as text: "refused 0" means the read failed and PictureViewMode stayed 0.
  EXPECT_EQ(RunUnprivileged([&] {
              const bool read = Read(file);
              return (read ? "read " : "refused ") + std::to_string(pattern_.PictureViewMode);
            }),
            "refused 0");
  // Access has to come back before is_empty, since an ordinary user cannot list a folder of mode
  // 0.
  fs::permissions(closed, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(closed));
}

TEST_F(KnittingMotifReader, ReadsFromTheCurrentPatternPath) {
  const std::string path = folder_.File("motif.smm");
  ByteBuilder().Bytes(KnittingMotifHeader("14", "14", "2", "2") + SmallBitmap()).WriteTo(path);
  MainState().CurrentPatternPath = path;
  ResetPattern(pattern_);
  ASSERT_TRUE(ReadKnittingMotif(pattern_));
  EXPECT_EQ(ReadWholeFile(pattern_.TempPictureFilePath), SmallBitmap());

  // An empty builder leaves a file of no bytes at the same path. The model is reset as well, so
  // the refusal is judged without the earlier result.
  ByteBuilder().WriteTo(path);
  ResetPattern(pattern_);
  EXPECT_FALSE(ReadKnittingMotif(pattern_));
}

}  // namespace
