// The checked-in fixtures of fixtures/<format>/: the seeds of the fuzz
// targets and the golden inputs whose whole model is compared with a dump.
// Both are what the builders below give; with TOLVARENNE_WRITE_FIXTURES set
// the test writes them afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "formats/quilting/cqp_reader.h"
#include "formats/quilting/hqf_reader.h"
#include "formats/quilting/iqp_reader.h"
#include "formats/quilting/mqr_reader.h"
#include "formats/quilting/qli_reader.h"
#include "formats/quilting/quilt_pat_reader.h"
#include "formats/quilting/quilt_txt_reader.h"
#include "formats/quilting/ssd_reader.h"
#include "formats/reader_table.h"
#include "kit/byte_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "quilt_test_support.h"

namespace {

// One input for the three tests below, which build its bytes afresh from Fixtures() on each run.
struct Fixture {
  // Also used to find the reader: in upper case it must equal an extension of the reader table,
  // and "iqp" and "mqr" mark the binary formats in the cut test.
  std::string folder;  // the format's folder, also the extension
  std::string name;
  std::string bytes;
  // The reader that is called directly on the bytes, without the reader table or a file on disk.
  PatternReadContent content;
};

// Folder and name together make the file name, so the pair has to be unique: two "iqp" entries
// differ by name. Changing the bytes here makes the comparison with the checked-in files fail
// until they are written again.
std::vector<Fixture> Fixtures() {
  return {
      {"hqf", "segments_and_notes",
       TextLines({"*Hand made.", "0.000 0.000 1.000 0.000", "1.000 0.000 1.000 1.000", "0.500 0.500 0.250 0.750",
                  "* \xA9 2024  ", "*Second line"}),
       ReadHqfContent},
      {"cqp", "jump_and_notes",
       TextLines({"Exported stitch data", "PU", "X-0.500 Y0.250", "PD", "X1.000 Y0.250", "X1.00 Y1.00",
                  "X1.000 Y1.500", "END", "PNOTE", "Two lines.", "Of notes", "ENOTE"}),
       ReadCqpContent},
      {"cmd", "pen_commands", TextLines({"PU", "X0.000 Y0.000", "PD", "X0.500 Y0.500", "PU", "X1.000 Y0.000", "PD",
                                         "X1.000 Y1.000"}),
       ReadCmdContent},
      {"ssd", "sections",
       TextLines({":NAME", "square", ":END", ":COMMENT", "a square", ":END", ":POINTSEQUENCE", "0.000  0.000",
                  "1.000  0.000", "1.000  1.000", "0.000  1.000", "0.000  0.000", ":END"}),
       ReadSsdContent},
      {"txt", "rotation_and_repeat",
       TextLines({"\"A turned star", "aw 100", "al 100", "jump position", "RO 15", "CR 5", "0 0", "1 0", "1.2 0.4",
                  "0.5 0.2"}),
       ReadQuiltTxtContent},
      {"iqp", "version1", IqpVersion1({{0, 0}, {11000, 0}, {1.5f, 0.5f}, {12000, 3}, {0.75f, -0.25f}}),
       ReadIqpContent},
      {"iqp", "version2", IqpVersion2({{-1, -1}, {0.25f, 0.5f}, {1, 0}}, "Note1:\nNote2:"), ReadIqpContent},
      {"mqr", "jumps",
       MqrFile({{0, 0}, {0x01001000u, 0x00000800u}, {0x00FFF800u, 0x00FFF000u}, {0x00000400u, 0x00000400u}}, 6),
       ReadMqrContent},
      {"qli", "arcs_and_needle",
       TextLines({"#CAD2DMC", "CS", "NO INFO a small test", "VP 0,0", "VP 1000,0", "CR 1000,0,90", "NO NEEDLE OFF",
                  "VP 200,200", "NO NEEDLE ON", "VE", "CR 200,180,-30", "VP 100,0", "VE", "EN"}),
       ReadQliContent},
      {"pat", "arcs",
       TextLines({"N10G00X0.0000Y0.0000", "N20G01X1.0000Y0.0000", "(flower)", "N30G03X0.0000Y1.0000I0.0000J0.0000",
                  "N40G02X-1.0000Y0.0000I-0.5000J0.5000", "N50G01Y2.0", "N60M02", "(done)"}),
       ReadQuiltPatContent},
  };
}

std::filesystem::path FixtureFolder(const Fixture& f) {
  return SourceFolder() / "tests" / "formats" / "quilting" / "fixtures" / f.folder;
}

TEST(QuiltFixtures, CheckedInFilesAndDumpsMatch) {
  // Only the presence of the variable counts; setting it to any value, even "0", turns writing on.
  const bool write = std::getenv("TOLVARENNE_WRITE_FIXTURES") != nullptr;
  // The modes are shared by the whole program. With either one set, a reader may recognise a file
  // and still leave the model without points, and the dumps would not match.
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  for (const Fixture& f : Fixtures()) {
    const std::filesystem::path input = FixtureFolder(f) / (f.name + "." + f.folder);
    const std::filesystem::path dump = FixtureFolder(f) / (f.name + ".dump");
    PatternModel pattern;
    ResetPattern(pattern);
    EXPECT_TRUE(ReadPatternBytes(pattern, f.bytes, f.content)) << input;
    // Writing comes before the comparison, so a run that writes compares the files with what it
    // has just put there. Only a run without the variable checks against the checked-in state.
    if (write) {
      std::filesystem::create_directories(FixtureFolder(f));
      ByteBuilder().Bytes(f.bytes).WriteTo(input.string());
      ByteBuilder().Bytes(DumpPattern(pattern)).WriteTo(dump.string());
    }
    EXPECT_EQ(ReadWholeFile(input), f.bytes) << input;
    EXPECT_EQ(ReadWholeFile(dump), DumpPattern(pattern)) << dump;
  }
}

// Through the reader table, as the loader reads a file: each reader of the
// extension in turn, the model reset between them.
TEST(QuiltFixtures, TheReaderTableReadsEachFromItsFile) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  TempFolder folder;
  for (const Fixture& f : Fixtures()) {
    // The table's extensions are compared exactly, so the lower-case folder name has to be raised
    // first.
    const std::string extension = ToUpperAscii(f.folder);
    const std::string path = folder.File(f.name + "." + extension);
    ByteBuilder().Bytes(f.bytes).WriteTo(path);
    // A table reader is given only the model, so the file to read is passed through this shared
    // path.
    MainState().CurrentPatternPath = path;
    PatternModel pattern;
    bool read = false;
    for (const ExtensionReader& reader : ReaderTable()) {
      if (reader.Extension != extension) continue;
      // A reader that refuses the file may already have changed the model; the next one has to
      // start from a fresh state.
      ResetPattern(pattern);
      // The assignment is intended: the first reader that accepts the file ends the search, and
      // its result is kept for the check after the loop.
      if ((read = reader.Read(pattern))) break;
    }
    EXPECT_TRUE(read) << path;
    PatternModel from_bytes;
    ResetPattern(from_bytes);
    ASSERT_TRUE(ReadPatternBytes(from_bytes, f.bytes, f.content));
    // Equal dumps show that the reader that took the file gave the same model as the format's own
    // reader, even where several readers share an extension.
    EXPECT_EQ(DumpPattern(pattern), DumpPattern(from_bytes)) << path;
  }
  // Cleared so that the path of the last fixture does not carry over into later tests.
  MainState().CurrentPatternPath.clear();
}

// A file cut anywhere is read or refused, never more: the binary formats
// refuse every cut, the text formats read what lines are whole.
TEST(QuiltFixtures, CutFilesAreReadOrRefused) {
  MainState().ScanOnlyMode = false;
  MainState().SizeOnlyMode = false;
  for (const Fixture& f : Fixtures()) {
    const bool binary = f.folder == "iqp" || f.folder == "mqr";
    // Every proper prefix is tried, from one byte to one short of the whole; the empty file and
    // the complete one are left out.
    for (std::size_t size = 1; size < f.bytes.size(); ++size) {
      PatternModel pattern;
      ResetPattern(pattern);
      const bool read = ReadPatternBytes(pattern, f.bytes.substr(0, size), f.content);
      if (binary) EXPECT_FALSE(read) << f.name << " cut at " << size;
      // A text file cut after enough whole lines may still be read, but success has to mean a
      // path: at least two points.
      if (read) EXPECT_GT(pattern.QuiltPointCount(), 1) << f.name << " cut at " << size;
    }
  }
}

}  // namespace
