#pragma once
// WinStitch files built byte by byte for the tests, the fixtures and the
// fuzz seeds: charts of any version with their records and grid blocks,
// motif texts and symbol map files; and the program-wide state the
// WinStitch tests start from.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/test_files.h"
#include "model/pattern_model.h"

struct ChartBackRecord {
  float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  std::int16_t Color = 0;
};
struct ChartStitchRecord {
  float X = 0, Y = 0;
  std::int16_t Color = 0;
  std::int16_t Kind = 0;
};
struct ChartColorRecord {
  std::int32_t Rgb = 0;
  std::int16_t Symbol = 0;
  std::int32_t Strands = 2;
  std::string Brand = "DMC";    // 6 bytes, blank-padded
  std::string Number = "310";   // 14 bytes, NUL-padded
  std::string Name = "Black";   // 50 bytes, NUL-padded
  std::string Whole;            // when set: the 20 brand and number bytes, NUL-padded
};

struct ChartFields {
  std::string Identification = "An Ursa Software File";
  std::int32_t Version = 300;
  std::string Notes;      // 512 bytes, blank-padded
  std::string Copyright;  // 3.00 only, 50 bytes, NUL-padded
  float FabricCount = 14;
  std::int16_t Width = 2;
  std::int16_t Height = 2;
  std::vector<ChartBackRecord> Backs;
  std::vector<ChartStitchRecord> Stitches;
  std::optional<std::int16_t> ColorCount;  // none: Colors.size()
  std::vector<ChartColorRecord> Colors;
  std::int32_t FabricRgb = 0xFFFFFF;
  std::string Grid;  // the grid block as it stands; see FixedColumns and RowRecord
};

// The whole file: the header with the version's blocks, the records, the
// palette (records 0..99 before 3.00, else 0..count) and the grid.
std::string BuildChart(const ChartFields& fields);

// A fixed-column block: codes[x - 1][y - 1] = (a, b, type) for a grid of
// codes.size() columns, each padded to 1000 rows.
using CellCodeBytes = std::array<std::uint8_t, 3>;
std::string FixedColumns(const std::vector<std::vector<CellCodeBytes>>& codes);
// A row record: row (0 first), layer, the values and the spare byte.
std::string RowRecord(std::int16_t row, std::int16_t layer, const std::vector<std::uint8_t>& values);

// A motif file of the given lines, each ended by CR LF.
std::string MotifLines(const std::vector<std::string>& lines);

// A symbol map file of (program code, file number) pairs.
std::string SymbolMapFile(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& pairs);

// Clean program-wide state: no modes, no export options, a Floss folder
// of its own (without a map file until a test writes one), the brands ANC
// and DMC, English texts for the keys the writers use.
class WinStitchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes UrsaSmb.tbl into the test's Floss folder.
  void WriteSymbolMap(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& pairs);
  static PatternModel Fresh();
  TempFolder temp_;
};

// Reads bytes with a content reader into a fresh model, in the mode asked
// for ("full", "scan", "size").
bool ReadChartBytes(const std::string& bytes, PatternModel& into, const char* mode = "full");
bool ReadMotifBytes(const std::string& bytes, PatternModel& into, const char* mode = "full");

// The fixtures: file name and bytes.
std::vector<std::pair<std::string, std::string>> WinStitchFixtures();
