// Writing a large Pattern Maker 4.07 file and a large PixelHobby board,
// each beside writing the same bytes through the replacing writer alone,
// and reading a 1,000 x 1,000 board with the file in the page cache and
// evicted from it, beside reading its bare bytes from the disk: each should
// cost no more than about three times its floor.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/replacement/replacing_file_writer.h"
#include "cold_reads.h"
#include "formats/patternmaker/pattern_maker_writer.h"
#include "formats/pixelhobby/pixel_palette.h"
#include "formats/pixelhobby/pixelhobby_reader.h"
#include "formats/pixelhobby/pixelhobby_writer.h"
#include "model/export_state.h"
#include "model/main_state.h"

namespace {

// 999 x 999 cells in 150 colours, about 30,000 of them half, quarter or
// three-quarter stitches, and 10,000 each of back stitches, knots and beads.
PatternModel LargeMakerChart() {
  constexpr int kSide = 999;
  PatternModel m;
  m.PatternWidth = m.PatternHeight = kSide;
  m.Grid.Allocate(kSide, kSide);
  m.ColorCount = 150;
  // Palette entries start at 1, because the cells below use 1 to 150 and keep 0 for a part without
  // a colour.
  for (int i = 1; i <= 150; ++i) {
    PaletteEntry& e = m.Palette[static_cast<std::size_t>(i)];
    e.FlossNumber[0] = std::to_string(3000 + i);
    e.FlossName[0] = "Colour " + std::to_string(i);
    // The product stays within 24 bits (150 * 0x010203 is 0x972DC2), so the 150 colours stay
    // distinct even where one byte carries into the next.
    e.Rgb = {i * 0x010203, kNoColor};
    e.StrandsByKind = {2, 2, 2, 2, 2, 1, 1};
  }
  for (int y = 1; y <= kSide; ++y) {
    for (int x = 1; x <= kSide; ++x) {
      // Patches 7 cells wide and 5 high share a colour. Adding 1 after the remainder keeps c in 1
      // to 150, so it is never 0.
      const auto c = static_cast<std::uint8_t>((x / 7 + y / 5) % 150 + 1);
      // The colour after c, with 150 wrapping to 1, so the two colours of a mixed cell always
      // differ.
      const auto d = static_cast<std::uint8_t>(c % 150 + 1);
      // A running number over the whole grid. Every 33rd cell becomes a partial or mixed one,
      // 30,242 in all, and the others are filled with one colour.
      const int n = x + kSide * y;
      if (n % 33 != 0) {
        m.Grid.At(x, y) = StitchCell{c, c, c, c, 0};
        continue;
      }
      // Dividing by 33 numbers the special cells one after another, so the four shapes take turns.
      // For x = 24, y = 1, n is 1023 and 1023 / 33 = 31, which leaves 3: the default case, with c
      // = 4 and d = 5.
      switch (n / 33 % 4) {
        case 0: m.Grid.At(x, y) = StitchCell{c, 0, 0, c, 0}; break;
        case 1: m.Grid.At(x, y) = StitchCell{c, d, d, 0, 0}; break;
        case 2: m.Grid.At(x, y) = StitchCell{0, 0, 0, c, 8}; break;
        default: m.Grid.At(x, y) = StitchCell{c, c, c, d, 0};
      }
    }
  }
  for (int i = 1; i <= 10000; ++i) {
    // Five neighbours in a row share a y, and x starts again after 1,998 steps, when y is about
    // 400 higher, so no two knots fall on the same place. For i = 7 the back stitch gets x 7 and
    // 9, y 1 and 2, and colour 8.
    const auto x = static_cast<std::int16_t>(i % 1998);
    const auto y = static_cast<std::int16_t>(i / 5);
    const auto colour = static_cast<std::uint8_t>(i % 150 + 1);
    m.BackStitches.Add({x, static_cast<std::int16_t>(x + 2), y, static_cast<std::int16_t>(y + 1), colour, 0});
    m.FrenchKnots.Add({x, y, colour, 0});
    // The coordinates are swapped against the knots, which spreads the beads along the other axis.
    m.Beads.Add({y, x, colour, 0});
  }
  return m;
}

// 1,000 x 1,000 cells in 254 colours: the board is 20 x 25 lying plates.
PatternModel LargeBoardChart() {
  constexpr int kSide = 1000;
  PatternModel m;
  m.PatternWidth = m.PatternHeight = kSide;
  m.Grid.Allocate(kSide, kSide);
  m.ColorCount = 254;
  for (int i = 1; i <= 254; ++i) m.Palette[static_cast<std::size_t>(i)].Rgb = {i * 0x010101 + 0x30, kNoColor};
  for (int y = 1; y <= kSide; ++y) {
    for (int x = 1; x <= kSide; ++x) {
      // The remainder runs from 0 to 254, so unlike the maker chart this one also has cells of 0,
      // for which no palette entry is set. The first is at x = 1, y = 1; x = 9, y = 4 gives 2.
      const auto c = static_cast<std::uint8_t>((x / 9 + y / 4) % 255);
      m.Grid.At(x, y) = StitchCell{c, c, c, c, 0};
    }
  }
  return m;
}

// A PIX.plx of 500 colours in a floss folder of its own.
void PreparePixPalette() {
  // The static initialiser runs once however many benchmarks call this, and the static folder
  // inside it outlives the call, so the palette can still be read during the timed exports.
  static const bool prepared = [] {
    static TempFolder folder;
    MainState().FlossFolder = folder.File("Floss");
    std::filesystem::create_directories(folder.Path() / "Floss" / "Palettes");
    ByteBuilder b;
    // The 500 here announces the records that the loop appends; change both together.
    b.Bytes("PLX").Text8("PIX").Text16("PixelHobby").Text16("").I16(500);
    for (int i = 0; i < 500; ++i)
      b.U8(0x40).I16(static_cast<std::int16_t>(100 + i)).Text8("Colour").I32((i * 0x0A0B0C) & 0xFFFFFF);
    b.WriteTo(FlossPalettePath(kPixelPaletteFile));
    return true;
  }();
  (void)prepared;
}

const PatternModel& MakerChart() {
  static const PatternModel m = LargeMakerChart();
  return m;
}
const PatternModel& BoardChart() {
  static const PatternModel m = LargeBoardChart();
  return m;
}

// Gives the floor benchmark the encoded chart as its payload.
std::string MakerBytes() { return EncodePatternMakerV4(MakerChart()); }
std::string BoardBytes() {
  // Has to come before LoadPixelPalette, which needs the palette written and the floss folder set.
  PreparePixPalette();
  PixelPalette palette = LoadPixelPalette();
  // The 2 must match the one in BM_WritePixelHobbyBoard, or the two benchmarks would no longer
  // write the same board.
  return EncodePixelHobby(BoardChart(), 2, palette);
}

std::string OutputPath(const char* name) {
  // All callers share this folder, so each benchmark passes a file name of its own.
  static TempFolder folder;
  return folder.File(name);
}

void BM_WriteFileReplacingMakerBytes(benchmark::State& state) {
  // Encoded before the loop, so that only the replacing write is timed.
  const std::string bytes = MakerBytes();
  const std::string path = OutputPath("replaced.pat");
  for (auto _ : state) {
    if (!WriteFileReplacing(path, bytes)) state.SkipWithError("write failed");
  }
  state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_WriteFileReplacingMakerBytes)->Unit(benchmark::kMillisecond);

void BM_WritePatternMaker407(benchmark::State& state) {
  const PatternModel& m = MakerChart();
  const std::string path = OutputPath("written.pat");
  for (auto _ : state) {
    WritePatternMakerV4File(m, path);
    // The outcome is read from the shared export state: any stage other than idle after the call
    // counts as a failed write.
    if (ExportRun().ExportStage != kStageIdle) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WritePatternMaker407)->Unit(benchmark::kMillisecond);

void BM_WriteFileReplacingBoardBytes(benchmark::State& state) {
  const std::string bytes = BoardBytes();
  const std::string path = OutputPath("replaced.phd");
  for (auto _ : state) {
    if (!WriteFileReplacing(path, bytes)) state.SkipWithError("write failed");
  }
  state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_WriteFileReplacingBoardBytes)->Unit(benchmark::kMillisecond);

// The palette file is read for every board, as each export does.
void BM_WritePixelHobbyBoard(benchmark::State& state) {
  // Done ahead of the loop, so making the palette file is not timed while reading it is.
  PreparePixPalette();
  const PatternModel& m = BoardChart();
  const std::string path = OutputPath("written.phd");
  for (auto _ : state) {
    WritePixelHobbyFile(m, 2, path);
    if (ExportRun().ExportStage != kStageIdle) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WritePixelHobbyBoard)->Unit(benchmark::kMillisecond);

void BM_ReadBoardBytes(benchmark::State& state) {
  // Uses the same file name and the same maker function as BM_ReadPixelHobbyBoard, so both read
  // the same board. The argument is 0 for a cached read and 1 for a cold one.
  TimeReadingBytes(state, BenchFilePath("board.phd", BoardBytes), state.range(0) != 0);
}
BENCHMARK(BM_ReadBoardBytes)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadPixelHobbyBoard(benchmark::State& state) {
  TimeReadingPattern(state, BenchFilePath("board.phd", BoardBytes), state.range(0) != 0, ReadPixelHobbyFile);
}
BENCHMARK(BM_ReadPixelHobbyBoard)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
