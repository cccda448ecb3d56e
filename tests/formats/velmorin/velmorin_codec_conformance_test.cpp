// Decodes the grids and back stitches of the real Velmorin files in the
// shared data from the offsets of their headers, without the readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "base/ascii_case.h"
#include "base/numbers.h"
#include "formats/velmorin/velmorin_back_stitches.h"
#include "formats/velmorin/velmorin_floss.h"
#include "formats/velmorin/velmorin_grid.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "velmorin_test_encoder.h"

namespace {

namespace fs = std::filesystem;

// Gives an empty list when the shared folder isn't set or isn't there, which lets the test skip
// instead of fail. File extensions are compared in capitals, so the wanted ones must be given in
// capitals with their dot.
std::vector<fs::path> SampleFiles(std::initializer_list<const char*> extensions) {
  std::vector<fs::path> files;
  const fs::path folder = SharedDataFolder() / "crossstitch";
  std::error_code ec;
  if (SharedDataFolder().empty() || !fs::is_directory(folder, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    const std::string extension = ToUpperAscii(entry.path().extension().string());
    for (const char* wanted : extensions)
      if (entry.is_regular_file() && extension == wanted) files.push_back(entry.path());
  }
  // Directory order isn't specified; sorting keeps the runs comparable.
  std::sort(files.begin(), files.end());
  return files;
}

// Where a file's parts lie and how they are coded, from its header.
struct Layout {
  float version = 0;
  int width = 0, height = 0, colours = 0, records = 0, notes = 0;
  std::uint8_t flags = 0;
  std::int32_t coded = 0;
  bool motif = false;
  std::int64_t codes_at = 0;  // 1-based
  std::int64_t grid_at = 0;
};

// Reads just the header. The offsets in the lambdas count from 0 and the reader's positions from
// 1, hence the + 1 in each Seek.
Layout LayoutOf(const std::string& bytes, const std::string& extension) {
  ByteReader in(bytes);
  Layout l;
  const auto i16 = [&](std::int64_t offset) {
    in.Seek(offset + 1);
    return int{in.I16()};
  };
  const auto u8 = [&](std::int64_t offset) {
    in.Seek(offset + 1);
    return in.U8();
  };
  const auto i32 = [&](std::int64_t offset) {
    in.Seek(offset + 1);
    return in.I32();
  };
  l.version = static_cast<float>(NumberAtStart(bytes.substr(0, 4)));
  if (extension == ".CRX") {
    const int k = i16(12);
    // Charts store their size in blocks of k cells, so 2 blocks of 11 make a width of 22.
    l.width = i16(4) * k;
    l.height = i16(6) * k;
    l.colours = i16(24);
    l.records = i16(56);
    l.notes = i16(58);
    l.flags = u8(61);
    l.coded = i32(121);
    l.codes_at = 262;
    // Each colour has a 5-byte record. With 3 colours the grid starts at 262 + 15 = 277, counted
    // from 1.
    l.grid_at = 262 + 5 * l.colours;
  } else if (extension == ".MCX") {
    l.width = i16(14);
    l.height = i16(16);
    l.colours = i16(18);
    l.records = i16(20);
    l.flags = u8(22);
    l.coded = i32(24);
    l.motif = true;
    l.codes_at = 129;
    // Motifs have 2-byte codes, and the byte at offset 30 tells how many more bytes lie before the
    // grid.
    l.grid_at = 129 + 2 * l.colours + u8(30);
  } else {
    // The sizes here are in blocks and stored one too low: a 4 means 5 blocks, 40 cells. The
    // lowest bit of the byte at 31 chooses blocks 12 cells high over 8.
    l.width = (i16(14) + 1) * 8;
    l.height = (i16(16) + 1) * ((u8(31) & 1) ? 12 : 8);
    l.colours = i16(20);
    l.records = i16(22);
    l.flags = u8(28);
    l.coded = i32(32);
    l.codes_at = 129;
    l.grid_at = 129 + 2 * l.colours;
  }
  return l;
}

std::vector<std::int16_t> CodesOf(const std::string& bytes, const Layout& l, bool chart) {
  ByteReader in(bytes);
  in.Seek(l.codes_at);
  std::vector<std::int16_t> codes;
  for (int i = 0; i < l.colours; ++i) {
    codes.push_back(in.I16());
    // A chart record has three more bytes after the code; the other kinds store the codes back to
    // back.
    if (chart) in.Skip(3);
  }
  return codes;
}

TEST(VelmorinCodecConformance, SampleGridsAndBackStitchesDecode) {
  const std::vector<fs::path> files = SampleFiles({".CRX", ".MCX", ".ACX"});
  if (files.empty()) GTEST_SKIP() << "no Velmorin chart, motif or alphabet file under the shared data folder";

  // Starts from empty tables and loads the real ones from the program's folder, since the floss
  // names below are looked up in this global state.
  FlossTables() = FlossTableState{};
  MainState().FlossFolder = (ProgramFolder() / "Floss").string();
  LoadAllFlossTables();
  std::set<int> lacking;
  VelmorinColorNumbers identity{};
  // Maps each colour to itself, so the grid coded again below can be compared without translating
  // its colours.
  for (int i = 0; i < 256; ++i) identity[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);

  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    const std::string bytes = ReadWholeFile(path);
    const std::string extension = ToUpperAscii(path.extension().string());
    const Layout l = LayoutOf(bytes, extension);
    ASSERT_GE(l.version, 1.09f);
    for (std::int16_t code : CodesOf(bytes, l, extension == ".CRX")) {
      // A code the table lacks isn't an error of the decoding, so it's collected and printed at
      // the end instead of failing the test. Negative codes and Default name no thread to look up.
      if (code >= 0 && code != kVelmorinDefault && VelmorinFlossName(code) == "Unknown Floss Number")
        lacking.insert(code);
    }

    StitchGrid grid;
    ASSERT_TRUE(grid.Allocate(l.width, l.height));
    ByteReader in(bytes);
    in.Seek(l.grid_at);
    VelmorinUsage usage{};
    const VelmorinGridKind kind = l.motif ? VelmorinGridKind::kMotif : VelmorinGridKind::kChart;
    ASSERT_NO_THROW(DecodeVelmorinGrid(in, ParseVelmorinGridFlags(l.flags), l.coded, kind, grid, usage, nullptr));
    OneBasedList<BackStitch> back;
    OneBasedList<PointStitch> knots;
    ASSERT_NO_THROW(DecodeVelmorinBackStitches(in, l.records, l.version, l.motif, back, knots, usage, nullptr));
    // The position counts from 1, so with nothing left over it ends one past the size: in a file
    // of 1000 bytes with 50 of notes, the records must end at position 951. This also catches a
    // grid decoded to the wrong length.
    EXPECT_EQ(in.Position() + l.notes, static_cast<std::int64_t>(bytes.size()) + 1) << "bytes left after the records";
    // A colour index beyond the palette would show that the decoding had lost its place.
    for (int c = l.colours + 1; c < 256; ++c) EXPECT_EQ(usage[static_cast<std::size_t>(c)], 0) << "colour " << c;

    // The writer's coding keeps every cell's main stitch.
    std::string coded;
    ByteWriter out(coded);
    EncodeVelmorinGrid(grid, l.width, l.height, identity, out);
    StitchGrid again;
    again.Allocate(l.width, l.height);
    VelmorinUsage again_usage{};
    ByteReader back_in(coded);
    // The coded copy is in the writer's own form whatever the source was, so it's read with the
    // writer's flags and as a chart, even for a motif.
    DecodeVelmorinGrid(back_in, ParseVelmorinGridFlags(kVelmorinWriterFlags), 0, VelmorinGridKind::kChart, again,
                       again_usage, nullptr);
    for (int y = 1; y <= l.height; ++y) {
      for (int x = 1; x <= l.width; ++x) {
        // The writer keeps one stitch per cell, so the copy is held against the main stitch and
        // not the full cell.
        ASSERT_EQ(again.Get(x, y), MainStitchOf(grid.Get(x, y))) << x << ',' << y;
      }
    }
  }
  if (!lacking.empty()) {
    std::cout << "Floss codes the DMC table lacks:";
    for (int code : lacking) std::cout << ' ' << code << " (" << VelmorinFlossNumber(static_cast<std::int16_t>(code)) << ')';
    std::cout << '\n';
  }
  // Drops the loaded tables so that later tests don't find them.
  FlossTables() = FlossTableState{};
  MainState().DmcTableFound = false;
}

}  // namespace
