#pragma once
// Builds PES, Janome (JEF, JEF+, SEW), EXP and KSM files for the tests,
// field by field as the formats lay them out.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/pattern_file.h"
#include "model/pattern_model.h"

// A point as the tests compare them: position, palette index, stitch kind.
struct TestPoint {
  int x;
  int y;
  int color;
  int kind;
  bool operator==(const TestPoint&) const = default;
};
std::vector<TestPoint> TestPoints(const PatternModel& pattern);

// --- PES ---------------------------------------------------------------

struct PesTestThread {
  std::string Code;
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  std::string Name;
  std::string Brand;
};

struct PesTestBlock {
  PesTestBlock(int type, int colour, std::vector<std::pair<int, int>> points, std::optional<int> count = {})
      : Type(type), Colour(colour), Points(std::move(points)), Count(count) {}
  int Type;  // 0 stitches, else a jump block
  int Colour;
  std::vector<std::pair<int, int>> Points;
  // The point count written, when it is not the number of points.
  std::optional<int> Count;
};

class PesTestFile {
 public:
  // The four version digits ("0001", "0060" ...).
  explicit PesTestFile(std::string version = "0001") : version_(std::move(version)) {}
  PesTestFile& Name(std::string name) { name_ = std::move(name); return *this; }
  PesTestFile& Size(int width, int height) { width_ = width; height_ = height; return *this; }
  // The thread list of versions 50, 56 and 60.
  PesTestFile& Threads(std::vector<PesTestThread> threads) { threads_ = std::move(threads); return *this; }
  // The colour count of the PEC section (its byte holds count - 1).
  PesTestFile& PecColours(int count) { pec_colours_ = count; return *this; }
  PesTestFile& Block(PesTestBlock block) { blocks_.push_back(std::move(block)); return *this; }
  // The words after the last block's points (default 1, 0, 0, 0: the end).
  PesTestFile& EndWords(std::vector<std::uint16_t> words) { end_words_ = std::move(words); return *this; }
  // Bytes put before the size section (to push it past the searched part).
  PesTestFile& Padding(std::size_t bytes) { padding_ = bytes; return *this; }
  PesTestFile& WithoutStitchSection() { stitch_section_ = false; return *this; }

  std::string Bytes() const;

 private:
  std::string version_;
  std::string name_ = "Test";
  int width_ = 100;
  int height_ = 50;
  std::vector<PesTestThread> threads_;
  int pec_colours_ = 1;
  std::vector<PesTestBlock> blocks_;
  std::vector<std::uint16_t> end_words_{1, 0, 0, 0};
  std::size_t padding_ = 0;
  bool stitch_section_ = true;
};

// --- Janome ------------------------------------------------------------

// Two-byte records: a move of signed bytes, or a control code after 0x80.
std::string JanomeMove(int dx, int dy);
std::string JanomeColourChange();
std::string JanomeJump();
std::string JanomeEnd();

// A JEF (and JEF+) file: the header, the thread numbers and the records;
// the record count is the records' own unless given.
std::string JefTestFile(const std::vector<int>& threads, const std::string& records,
                        std::optional<int> record_count = std::nullopt);
// A SEW file: colour list, per-colour record counts (the records' own
// count on the first colour unless given) and the records at offset 7544.
std::string SewTestFile(const std::vector<int>& threads, const std::string& records,
                        std::optional<std::vector<int>> counts = std::nullopt);

// --- EXP and KSM -------------------------------------------------------

std::string ExpStitch(int dx, int dy);
std::string ExpJump(int dx, int dy);
std::string ExpColourChange();
std::string ExpNothing();

// A KSM record of a move and the low flag bits; the sign bits are added.
std::string KsmRecord(int dx, int dy, std::uint8_t flags);
// The 512-byte header (blank) and the records.
std::string KsmTestFile(const std::string& records, const std::string& header = std::string(512, '\0'));

// --- PCS family, 10O, VP3 and THR -------------------------------------

struct PcsTestRecord {
  int Colour;  // the colour byte (.pcs, .pcd, .pcq)
  std::int32_t X;  // file units: 24 bits, or for .pcm the value before x 256
  std::int32_t Y;
  int Flags;   // 3 colour change, 4 jump
};
struct TestRgb {
  std::uint8_t Red;
  std::uint8_t Green;
  std::uint8_t Blue;
};

// A .pcs (.pcd, .pcq) file: "2", a byte, the colour table, the stitch count
// (the records other than colour changes unless given) and the records.
std::string PcsTestFile(const std::vector<TestRgb>& colours, const std::vector<PcsTestRecord>& records,
                        std::optional<int> stitch_count = std::nullopt, std::uint8_t first_byte = 0x32);
// A .pcm file: big-endian counts, colour numbers, 32-bit coordinates of
// 256ths.
std::string PcmTestFile(const std::vector<int>& colour_numbers, const std::vector<PcsTestRecord>& records,
                        std::optional<int> stitch_count = std::nullopt);

// A .10o record: the control bits (low nibble 5 colour change, 7 end, 10
// skipped; 0x11 jump) with the move's sign bits added.
std::string TenORecord(std::uint8_t control, int dx, int dy);

struct Vp3TestBlock {
  TestRgb Colour{0, 0, 0};
  int Parts = 1;
  std::string Code;
  std::string Name;
  std::string Brand;
  std::string Stitches;  // the records
  std::optional<std::int32_t> Length;  // the length field, when not the records' own + 3
};
std::string Vp3Stitch(int dx, int dy);
std::string Vp3LongMove(int dx, int dy);
std::string Vp3TestFile(const std::vector<Vp3TestBlock>& blocks, const std::string& signature = std::string("%vsm%\0", 6));

struct ThrTestRecord {
  float X;
  float Y;
  std::uint32_t Flags;  // low 4 bits: colour - 1
};
// A THR file of the version byte: the count (the records' own unless
// given), for versions other than 0 the author at 88 and the records at
// 170, else the records at 26; then, when given, 16 bytes and the colour
// table.
std::string ThrTestFile(std::uint8_t version, const std::vector<ThrTestRecord>& records,
                        const std::vector<TestRgb>& colour_table = {}, const std::string& author = "",
                        std::optional<int> count = std::nullopt);

// --- Fixture files -----------------------------------------------------

// A fixture file under fixtures/ that seeds a fuzz target, with the bytes
// its builder gives and the reader that reads it.
struct StitchFixtureFile {
  const char* path;
  std::string bytes;
  PatternReadContent content;
};
// Expects the checked-in file to hold exactly the builder's bytes; with
// TOLVARENNE_WRITE_FIXTURES set, writes it first.
void ExpectFixtureFile(const StitchFixtureFile& fixture);
