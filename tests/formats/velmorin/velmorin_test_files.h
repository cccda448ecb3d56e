#pragma once
// Velmorin chart, motif, alphabet and library files built field by field,
// for the reader tests, the golden dumps and the fuzz seeds.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "formats/velmorin/velmorin_colour_records.h"
#include "model/pattern_model.h"

struct TestChartFile {
  std::string Version = "1.11";
  std::string Kind = "QUIBEX CRX";
  int BlocksAcross = 1;
  int BlocksDown = 1;
  int CountCode = 4;
  std::vector<VelmorinColourRecord> Colours;
  int ColourCount = -1;  // the header's count; -1: Colours.size()
  std::uint8_t Fabric = 0;
  std::uint8_t Selector = 0;
  std::uint8_t GridFlags = 1;
  std::string Author;  // its 20-byte field as given
  std::int32_t CodedBytes = 0;
  std::string Grid;
  int BackStitchRecords = 0;
  std::string BackStitches;
  std::string Notes;
  int NotesLength = -1;  // -1: the notes' bytes

  std::string Bytes() const;
};

struct TestMotifFile {
  std::string Version = "1.11";
  std::string Kind = "QUIBEX MCX";
  int Width = 1;
  int Height = 1;
  std::vector<std::int16_t> Codes;
  int ColourCount = -1;
  std::uint8_t GridFlags = 1;
  std::int32_t CodedBytes = 0;
  std::string Copyright;
  std::string Grid;
  int BackStitchRecords = 0;
  std::string BackStitches;

  std::string Bytes() const;
};

struct TestAlphabetFile {
  std::string Version = "1.11";
  std::string Kind = "QUIBEX ACX";
  int LetterColumnsLess1 = 0;  // a
  int LetterRowsLess1 = 0;     // b
  std::vector<std::int16_t> Codes;
  int ColourCount = -1;
  std::uint8_t GridFlags = 1;
  std::uint8_t Fabric = 0;
  std::uint8_t Style = 0;
  std::int32_t CodedBytes = 0;
  std::string Grid;
  int BackStitchRecords = 0;
  std::string BackStitches;

  std::string Bytes() const;
};

struct TestLibraryFile {
  std::string Version = "1.11";
  std::string Kind = "QUIBEX MLX";
  std::string Title;
  // Each member's directory offset (0-based), name and bytes; the bytes are
  // placed at their offsets, the gaps filled with zeros.
  struct Member {
    std::int32_t Offset;
    std::string Name;
    std::string Bytes;
  };
  std::vector<Member> Members;
  int MemberCount = -1;

  std::string Bytes() const;
};

// The writer's shape of a chart, as our writer lays it out: version 1.11,
// whole blocks, the empty record at 256, "Default" at 261, then the
// palette's records; grid flags 1 and no coded byte count; the back-stitch
// records; the notes with their header lines after `preamble`.
std::string WriterShapedChart(const PatternModel& pattern, const std::string& preamble = "");

// Words of a plain list of 16-bit values.
std::string TestWords(std::initializer_list<std::uint16_t> words);

// The samples of the tests, the golden dumps and the fuzz seeds.
// A 4 x 4 chart in three colours with back stitches, a knot and notes.
TestChartFile SampleChartFile();
// A 3 x 2 motif of version 1.10 in two colours with a back stitch.
TestMotifFile SampleMotifFile();
// Two letters of 8 x 12 cells in columns order.
TestAlphabetFile SampleAlphabetFile();
// Two motifs at 1000 and 1500.
TestLibraryFile SampleLibraryFile();
// A 20 x 10 pattern at 14 a inch in five colours (one Anchor, one repeated
// DMC thread) for the writer-shaped chart.
PatternModel SampleWriterModel();
