// Round trips through the codings with random content (fixed seeds).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "formats/velmorin/velmorin_back_stitches.h"
#include "formats/velmorin/velmorin_floss.h"
#include "formats/velmorin/velmorin_grid.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/cell_classification.h"
#include "model/main_state.h"
#include "velmorin_test_encoder.h"

namespace {

// What one decode leaves behind, so that a test can compare the cells, the colours marked as used
// and the place where reading stopped.
struct PropertyDecoded {
  StitchGrid grid;
  VelmorinUsage usage{};
  // Counted from 1: after a grid of n bytes it is n + 1.
  std::int64_t end = 0;
};

// Decodes a grid from the start of the bytes into a fresh w x h grid. A coded of 0 reads words
// straight from the data until the cells are filled; a positive one reads at most that many bytes
// as the grid.
PropertyDecoded PropertyDecode(const std::string& bytes, int w, int h, std::uint8_t flags, std::int32_t coded,
               VelmorinGridKind kind = VelmorinGridKind::kChart) {
  ByteReader in(bytes);
  PropertyDecoded d;
  d.grid.Allocate(w, h);
  DecodeVelmorinGrid(in, ParseVelmorinGridFlags(flags), coded, kind, d.grid, d.usage, nullptr);
  d.end = in.Position();
  return d;
}

// Maps each colour to itself, so that written codes carry the model's own colour numbers and
// decoded cells can be compared without translating back.
VelmorinColorNumbers IdentityNumbers() {
  VelmorinColorNumbers numbers{};
  for (int i = 0; i < 256; ++i) numbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  return numbers;
}

// A code the coding of the flags can hold, drawn so that neighbours repeat.
std::uint16_t RandomCode(std::mt19937& random, std::uint8_t flags) {
  // The limits for 16-bit words: forms 0 to 10 and colours 1 to 255. Form 11, which sets no
  // quarter, is not drawn here.
  int forms = 11, colours = 255;
  // The 8-bit packing is tested first because it decides the value size when 0x80 is set too. One
  // bit stays free for the run marker, which leaves seven: four for the form and three for the
  // colour when compact (0x10), otherwise three and four.
  if (flags & 0x40) {
    if (flags & 0x10) forms = 16, colours = 7;
    else if (flags & 0x20) forms = 1, colours = 127;
    else forms = 8, colours = 15;
  } else if (flags & 0x80) {
    // Twelve bits less the marker leave eleven: compact splits them into a 4-bit form and a 7-bit
    // colour, the other coding into a 3-bit form and the full 8-bit colour.
    if (flags & 0x10) forms = 16, colours = 127;
    else forms = 8;
  }
  // About one code in three is the empty cell. The codes below have a colour of at least 1, so
  // this is the only way to get 0.
  if (random() % 3 == 0) return 0;
  const int form = static_cast<int>(random() % static_cast<unsigned>(forms));
  // Mostly a few colours, so that neighbours repeat; now and then any.
  const int limit = random() % 2 == 0 ? colours : std::min(colours, 6);
  const int colour = 1 + static_cast<int>(random() % static_cast<unsigned>(limit));
  // The shift binds tighter than the or: form 5 with colour 3 gives 0x0503.
  return static_cast<std::uint16_t>(form << 8 | colour);
}

// Each random grid is encoded with and without runs, and each encoding is read both directly and
// by count. Nine packings, four orders and twelve rounds make 432 grids and 1728 decodes.
TEST(VelmorinGridProperties, TestCodingsDecodeToTheirCells) {
  std::mt19937 random(4242);
  // These are the packing bits alone; the scan order goes into the low bits below, so 0x40 with
  // order 3 becomes 0x43.
  const std::uint8_t packings[] = {0x00, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xC0, 0xD0};
  for (int round = 0; round < 12; ++round) {
    for (std::uint8_t packing : packings) {
      for (int order = 1; order <= 4; ++order) {
        const std::uint8_t flags = static_cast<std::uint8_t>(packing | order);
        const int w = 1 + static_cast<int>(random() % 23), h = 1 + static_cast<int>(random() % 17);
        TestCodeGrid codes(w, h);
        std::uint16_t code = 0;
        for (std::uint16_t& c : codes.Codes) {
          // One time in four the previous code is kept, which gives the run encoding something to
          // join even when the draws differ.
          if (random() % 4 != 0) code = RandomCode(random, flags);
          c = code;
        }
        // Usage follows the colour byte of the code and not the visible quarters: a compact form
        // above 10 sets no quarter, yet its colour must still be marked.
        VelmorinUsage expected_usage{};
        for (std::uint16_t c : codes.Codes)
          if ((c & 0xFF) != 0) expected_usage[c & 0xFF] = 1;
        for (bool runs : {false, true}) {
          const std::string bytes = EncodeTestGrid(codes, flags, runs);
          for (bool counted : {false, true}) {
            // The extra bytes stand where back stitches would follow; a decoder that reads too far
            // takes some of them and ends at the wrong position.
            const std::string data = bytes + "tail";
            const PropertyDecoded d = PropertyDecode(data, w, h, flags, counted ? static_cast<std::int32_t>(bytes.size()) : 0);
            const std::string where = "flags " + std::to_string(flags) + (runs ? " runs" : "") +
                                      (counted ? " counted" : " direct") + " round " + std::to_string(round);
            for (int y = 1; y <= h; ++y)
              for (int x = 1; x <= w; ++x) ASSERT_EQ(d.grid.Get(x, y), CellOfCode(codes.At(x, y))) << where;
            EXPECT_EQ(d.usage, expected_usage) << where;
            // A counted read ends by its count, which is clamped to two bytes per cell and taken
            // in blocks, so only the direct read is held to the exact end of the words.
            if (!counted) {
              EXPECT_EQ(d.end, static_cast<std::int64_t>(bytes.size()) + 1) << where;
            }
          }
        }
      }
    }
  }
}

// The bytes are written once, row by row, and must give the same cells under each set of order
// bits. The 7 names no scan order at all: a coded chart with it is refused, but a motif is not.
TEST(VelmorinGridProperties, MotifsReadRowsWhateverTheOrder) {
  std::mt19937 random(77);
  TestCodeGrid codes(9, 5);
  for (std::uint16_t& c : codes.Codes) c = RandomCode(random, 0x01);
  const std::string bytes = EncodeTestGrid(codes, 0x01, true);
  for (std::uint8_t flags : {0x00 + 1, 0x02, 0x03, 0x04, 0x07}) {
    const PropertyDecoded d = PropertyDecode(bytes, 9, 5, static_cast<std::uint8_t>(flags), 0, VelmorinGridKind::kMotif);
    for (int y = 1; y <= 5; ++y)
      for (int x = 1; x <= 9; ++x) ASSERT_EQ(d.grid.Get(x, y), CellOfCode(codes.At(x, y))) << int(flags);
  }
}

// One stitch per cell: full, three-quarter, half or quarter.
StitchCell RandomSingleStitch(std::mt19937& random) {
  const auto colour = static_cast<std::uint8_t>(1 + random() % 40);
  return CellOfCode(static_cast<std::uint16_t>((random() % 11) << 8 | colour));
}

// Cells built from a single code lose nothing in the writer, so the decoded grid must equal the
// source exactly, whether it is read directly or by the count the writer returned.
TEST(VelmorinGridProperties, WriterCodingDecodesToTheSameCells) {
  std::mt19937 random(1234);
  for (int round = 0; round < 40; ++round) {
    const int w = 1 + static_cast<int>(random() % 60), h = 1 + static_cast<int>(random() % 40);
    StitchGrid grid;
    grid.Allocate(w, h);
    StitchCell cell;
    VelmorinUsage expected_usage{};
    for (int y = 1; y <= h; ++y) {
      for (int x = 1; x <= w; ++x) {
        // A new cell is drawn in one step out of three, so runs average three cells. As the cell
        // is declared outside both loops, a run can go on from one row into the next.
        if (random() % 3 == 0) cell = random() % 4 == 0 ? StitchCell{} : RandomSingleStitch(random);
        grid.At(x, y) = cell;
        for (std::uint8_t q : {cell.TopLeft, cell.TopRight, cell.BottomLeft, cell.BottomRight})
          if (q != 0) expected_usage[q] = 1;
      }
    }
    std::string bytes;
    ByteWriter out(bytes);
    const std::int64_t count = EncodeVelmorinGrid(grid, w, h, IdentityNumbers(), out);
    ASSERT_EQ(count, static_cast<std::int64_t>(bytes.size()));
    for (std::int32_t coded : {0, static_cast<std::int32_t>(count)}) {
      const PropertyDecoded d = PropertyDecode(bytes, w, h, kVelmorinWriterFlags, coded);
      for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) ASSERT_EQ(d.grid.Get(x, y), grid.Get(x, y)) << "round " << round;
      EXPECT_EQ(d.usage, expected_usage);
      // The count covers just the words the cells need, so both ways of reading stop right behind
      // it.
      EXPECT_EQ(d.end, count + 1);
    }
  }
}

// Cells with several colours or petite flags do not fit into one code. The writer keeps one stitch
// of them, and what is read back must be the stitch MainStitchOf picks from the source cell.
TEST(VelmorinGridProperties, MixedCellsKeepTheirMainStitch) {
  std::mt19937 random(99);
  const int w = 30, h = 30;
  StitchGrid grid;
  grid.Allocate(w, h);
  for (int y = 1; y <= h; ++y) {
    for (int x = 1; x <= w; ++x) {
      StitchCell& c = grid.At(x, y);
      for (std::uint8_t* q : {&c.TopLeft, &c.TopRight, &c.BottomLeft, &c.BottomRight})
        *q = random() % 3 == 0 ? 0 : static_cast<std::uint8_t>(1 + random() % 3);
      c.FormFlags = static_cast<std::uint8_t>(random() % 16);
    }
  }
  std::string bytes;
  ByteWriter out(bytes);
  EncodeVelmorinGrid(grid, w, h, IdentityNumbers(), out);
  const PropertyDecoded d = PropertyDecode(bytes, w, h, kVelmorinWriterFlags, 0);
  for (int y = 1; y <= h; ++y)
    for (int x = 1; x <= w; ++x) ASSERT_EQ(d.grid.Get(x, y), MainStitchOf(grid.Get(x, y))) << x << ',' << y;
}

// Builds random chains of back stitches, then knots and beads, and expects them back in the same
// order. The counts may be 0, so empty lists are covered as well.
TEST(VelmorinBackStitchProperties, StitchesAndKnotsComeBackUnchanged) {
  std::mt19937 random(2024);
  for (int round = 0; round < 30; ++round) {
    ModelBuilder m;
    m.Chart(400, 400);
    for (int c = 1; c <= 6; ++c) m.AddColor(c, "DMC", std::to_string(300 + c), 0);
    int x = 0, y = 0, colour = 1;
    const int stitches = static_cast<int>(random() % 300);
    for (int i = 0; i < stitches; ++i) {
      if (random() % 3 == 0) {  // a fresh start; else the last end
        x = static_cast<int>(random() % 300);
        y = static_cast<int>(random() % 300);
      }
      if (random() % 3 == 0) colour = 1 + static_cast<int>(random() % 6);
      int dx = 0, dy = 0;
      // Draws steps of -63 to 63 until one has a length and stays at or above 0. From x = 10 a dx
      // of -20 would lead to -10, so both steps are reset to 0 and drawn again.
      while (dx == 0 && dy == 0) {
        dx = static_cast<int>(random() % 127) - 63;
        dy = static_cast<int>(random() % 127) - 63;
        if (x + dx < 0 || y + dy < 0) dx = dy = 0;
      }
      // Positions are doubled for the model, so the drawn ones fall on its even coordinates only.
      m.Back(2 * x, 2 * y, 2 * (x + dx), 2 * (y + dy), colour);
      x += dx;
      y += dy;
    }
    const int knots = static_cast<int>(random() % 50), beads = static_cast<int>(random() % 20);
    for (int i = 0; i < knots; ++i)
      m.Knot(2 * static_cast<int>(random() % 300), 2 * static_cast<int>(random() % 300), 1 + static_cast<int>(random() % 6));
    for (int i = 0; i < beads; ++i)
      m.Bead(2 * static_cast<int>(random() % 300), 2 * static_cast<int>(random() % 300), 1 + static_cast<int>(random() % 6));
    const PatternModel& model = m.Model();

    std::string bytes;
    ByteWriter out(bytes);
    const VelmorinEncodedRecords written = EncodeVelmorinBackStitches(model, IdentityNumbers(), out);
    // One record for each item: stitches that continue one another are not merged, even in one
    // colour.
    ASSERT_EQ(written.Records, stitches + knots + beads);
    ByteReader in(bytes);
    OneBasedList<BackStitch> back;
    OneBasedList<PointStitch> points;
    VelmorinUsage usage{};
    DecodeVelmorinBackStitches(in, written.Records, 1.11f, false, back, points, usage, nullptr);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(back.Count(), stitches);
    for (int i = 1; i <= stitches; ++i) ASSERT_EQ(back[i], model.BackStitches[i]) << "round " << round << " stitch " << i;
    ASSERT_EQ(points.Count(), knots + beads);
    for (int i = 1; i <= knots; ++i) ASSERT_EQ(points[i], model.FrenchKnots[i]);
    // Beads follow the knots in the decoded list and come back as knots, with Style 0. With 12
    // knots, the first bead is point 13.
    for (int i = 1; i <= beads; ++i) {
      PointStitch as_knot = model.Beads[i];
      as_knot.Style = 0;
      ASSERT_EQ(points[knots + i], as_knot);
    }
  }
}

TEST(VelmorinFlossProperties, ShippedDmcNumbersSurviveCodeAndBack) {
  // The tables are global, so whatever an earlier test installed is dropped before the shipped
  // ones are loaded.
  FlossTables() = FlossTableState{};
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  LoadAllFlossTables();
  const FlossTableState& tables = FlossTables();
  // Without this, a folder that failed to load would leave nothing to loop over and hardly
  // anything to check.
  ASSERT_GT(tables.DmcFlossCount(), 400);
  int without_code = 0;
  for (const DmcFlossRecord& record : tables.DmcFlossTable) {
    const std::string& number = record.NumberText;
    // Numbers with a leading zero (01..09) share the codes of 1..9.
    if (number.size() > 1 && number[0] == '0') {
      // "09" would become code 9 and come back as "9", so these cannot make the round trip and are
      // only counted.
      ++without_code;
      continue;
    }
    const std::int16_t code = DmcRecordVelmorinCode(record);
    EXPECT_EQ(VelmorinFlossNumber(code), number);
    EXPECT_EQ(VelmorinFlossCode(number), code);
    // Code 1 is the default colour, which is derived from the fabric; the comparison therefore
    // starts above the special codes 1 to 4.
    if (code > 4) {
      EXPECT_EQ(VelmorinFlossColor(code, 2, 0), record.Rgb()) << number;
    }
  }
  EXPECT_EQ(without_code, 9);
  // Leaves the shared state empty again for the tests that run after this one.
  FlossTables() = FlossTableState{};
  MainState().DmcTableFound = false;
}

}  // namespace
