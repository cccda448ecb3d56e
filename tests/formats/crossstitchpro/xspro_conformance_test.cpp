// Reads every Cross Stitch Pro file of the shared data and writes it back
// with our writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "base/text_codec.h"
#include "formats/crossstitchpro/xspro_fields.h"
#include "formats/crossstitchpro/xspro_reader.h"
#include "formats/crossstitchpro/xspro_writer.h"
#include "formats/notes_preamble.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/settings.h"
#include "xspro_fields_dump.h"

namespace {

// Lists the sample files in sorted order, since directory iteration has no fixed order. The result
// is empty when there is no shared folder, which makes the test skip. The empty path is checked
// separately because joining "crossstitch" to it would give a folder relative to the working
// directory.
std::vector<std::filesystem::path> XSProFiles() {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path folder = SharedDataFolder() / "crossstitch";
  if (SharedDataFolder().empty() || !std::filesystem::is_directory(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string extension = ToUpperAscii(entry.path().extension().string());
    if (entry.is_regular_file() && (extension == ".XSM" || extension == ".XSP" || extension == ".XSU"))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The read functions take the path and the scan and size switches from MainState(), not as
// arguments. They are set before the call and the whole state is reset after it, so no switch
// leaks into the next read. Every call overwrites result.
PatternModel ReadIn(const std::string& path, bool scan_only, bool size_only, bool (*read)(PatternModel&),
                    bool& result) {
  MainState().CurrentPatternPath = path;
  MainState().ScanOnlyMode = scan_only;
  MainState().SizeOnlyMode = size_only;
  PatternModel m;
  ResetPattern(m);
  result = read(m);
  MainState() = MainWindowState{};
  return m;
}

// Cell records of kind 0 or 1 with one colour 0: a quarter or a
// three-quarter stitch, which the reader takes as a quarter.
int LoneQuarterRecords(const std::string& bytes, const PatternModel& m) {
  const auto u8 = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes.at(at)); };
  const auto i32 = [&](std::size_t at) {
    // Little-endian. The top byte is widened to unsigned first, because shifting it by 24 as an
    // int could run into the sign bit.
    return static_cast<std::int32_t>(u8(at) | u8(at + 1) << 8 | u8(at + 2) << 16 | static_cast<std::uint32_t>(u8(at + 3)) << 24);
  };
  // Start of the cell records: the two counts at 37 and 41 give a block of 4 bytes per item,
  // followed by blocks of fixed length. With counts of 100 x 100 this is 47783, and 48663 when the
  // first byte is 133.
  std::size_t at = 45 + 4 * static_cast<std::size_t>(i32(37)) * static_cast<std::size_t>(i32(41)) + 30 + 8 + 31 +
                   220 * 4 + 219 * 31 + (u8(0) == 133 ? 880 : 0);
  int count = 0;
  for (int i = 0; i < m.PatternWidth * m.PatternHeight; ++i) {
    StitchCell cell;
    const std::uint8_t kind = u8(at);
    at += static_cast<std::size_t>(DecodeXSProCell(std::string_view(bytes).substr(at), cell));
    // The position has already moved past the record, so the last two bytes are its colours. {1,
    // 5, 0} counts, {0, 5, 7} and {0, 0, 0} do not. The kind is tested first because longer
    // records end in other bytes.
    if ((kind == 0 || kind == 1) && (u8(at - 2) == 0) != (u8(at - 1) == 0)) ++count;
  }
  return count;
}

TEST(XSProConformance, RealFilesReadAndSurviveOurWriter) {
  const std::vector<std::filesystem::path> files = XSProFiles();
  if (files.empty()) GTEST_SKIP() << "no .xsm, .xsp or .xsu file under the shared data folder's crossstitch/";
  TempFolder temp;
  const Settings saved = Setting();
  for (const std::filesystem::path& path : files) {
    SCOPED_TRACE(path.string());
    bool result = false;
    ReadIn(path.string(), false, false, IsXSProPlatinumPackage, result);
    if (result) {
      std::cout << path.filename() << ": a package, recognised and not read\n";
      continue;
    }
    // A failed scan is only logged; the assertion below looks at the full read, whose result
    // replaces the earlier ones.
    const PatternModel scanned = ReadIn(path.string(), true, false, ReadXSProFile, result);
    if (!result) std::cout << path.filename() << ": version " << scanned.FileVersionText << " is not supported\n";
    const PatternModel sized = ReadIn(path.string(), false, true, ReadXSProFile, result);
    const PatternModel whole = ReadIn(path.string(), false, false, ReadXSProFile, result);
    ASSERT_TRUE(result);
    EXPECT_EQ(whole.PatternWidth, sized.PatternWidth);
    EXPECT_EQ(whole.PatternHeight, sized.PatternHeight);
    for (int x = 1; x <= whole.PatternWidth; ++x) {
      for (int y = 1; y <= whole.PatternHeight; ++y) {
        const StitchCell c = whole.Grid.Get(x, y);
        // Grid coordinates start at 1, and a quarter may be 0 or a palette index up to ColorCount.
        for (std::uint8_t q : {c.TopLeft, c.TopRight, c.BottomLeft, c.BottomRight}) ASSERT_LE(q, whole.ColorCount);
      }
    }
    for (const BackStitch& b : whole.BackStitches) EXPECT_LE(b.ColorIndex, whole.ColorCount);
    std::cout << path.filename() << ": " << LoneQuarterRecords(ReadWholeFile(path), whole)
              << " cell records of kind 0 or 1 with one colour 0\n";

    if (whole.ColorCount > 219) {
      std::cout << path.filename() << ": more colours than our writer writes\n";
      continue;
    }
    // Both switches stay off until the end of the loop body, so the file and the expected cells,
    // encoded again below, are made under the same settings.
    Setting().CvQuaPCS = false;
    Setting().CvHlfPCS = false;
    const std::string copy = temp.File("copy" + path.extension().string());
    WriteXSProFile(whole, copy);
    ASSERT_EQ(ExportRun().ExportStage, 0);
    const PatternModel again = ReadIn(copy, false, false, ReadXSProFile, result);
    ASSERT_TRUE(result);
    // What our writer keeps: each cell as its record reads back, the notes
    // behind the preamble without empty lines.
    PatternModel expected = whole;
    for (int x = 1; x <= whole.PatternWidth; ++x) {
      for (int y = 1; y <= whole.PatternHeight; ++y) {
        StitchCell cell;
        // Sending each cell through the encoder and decoder puts the losses of the record format
        // into the expected pattern too, so only differences beyond those fail the test.
        DecodeXSProCell(EncodeXSProCell(whole.Grid.Get(x, y), XSProCellFlags()), cell);
        expected.Grid.At(x, y) = cell;
      }
    }
    expected.PatternNotes.clear();
    for (const std::string& piece : XSProNotePieces(whole)) expected.PatternNotes += DecodeWindows1252(piece) + "\r\n";
    // Compares the dumps rather than the models, so fields the format does not hold cannot cause a
    // failure.
    EXPECT_EQ(XSProFieldsDump(again), XSProFieldsDump(expected));
    Setting() = saved;
  }
}

}  // namespace
