// The EXP, KSM, PCS, 10O and JEF writers through the export dispatcher:
// round trips through our readers, the files each writes, and what a
// failure leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/ascii_case.h"
#include "formats/embroidery/embroidery_export.h"
#include "formats/embroidery/long_move_split.h"
#include "formats/embroidery/sewn_threads.h"
#include "formats/uxs/uxs_reader.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "machine_read_back.h"
#include "model/conversion_state.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/text_keys.h"
#include "stitch_reader_test_fixture.h"

namespace fs = std::filesystem;

namespace {

// Two threads; long stitches and jumps, lock stitches and trim markers, odd
// positions, a return to the same spot.
PatternModel RandomDesign(int seed, int span, int records = 2000) {
  ModelBuilder b;
  b.Embroidery(100, 100).AddColor(1, "CUS", "1", 0x102030).AddColor(2, "CUS", "2", 0x405060);
  std::mt19937 random(static_cast<unsigned>(seed));
  std::uniform_int_distribution<int> position(0, span);
  std::uniform_int_distribution<int> near(-300, 300);
  int x = span / 2, y = span / 2;
  for (int i = 0; i < records; ++i) {
    if (i % 97 == 0) {
      x = position(random);
      y = position(random);
    } else if (i % 41 != 0) {
      x = std::clamp(x + near(random), 0, span);
      y = std::clamp(y + near(random), 0, span);
    }
    const int kind = i % 97 == 0 ? 1 : i % 13 == 0 ? 4 : i % 89 == 0 ? 2 : 0;
    b.Stitch(x, y, i < records / 2 ? 1 : 2, kind);
  }
  return b.Build();
}

// The design's readers keep a thread only while it has records.
PatternModel ThreeThreadsMiddleEmpty() {
  ModelBuilder b;
  b.Embroidery(100, 100).AddColor(1, "CUS", "1", 0x0000FF).AddColor(2, "CUS", "2", 0x00FF00);
  b.AddColor(3, "CUS", "3", 0xFF0000);
  b.Stitch(100, 100, 1).Stitch(300, 140, 1).Stitch(500, 100, 3, 1).Stitch(700, 300, 3).Stitch(710, 300, 3);
  return b.Build();
}

PatternModel OddQuilt() {
  ModelBuilder b;
  b.Quilt(100, 100).AddColor(1, "CUS", "1", 0x336699);
  // Every point on an odd unit: 75 micrometres is 1.5 units.
  for (int i = 0; i < 10000; ++i)
    b.QuiltAt(50 * (1 + 2 * (i % 40)) + 50 * 200 * (i / 1000), 50 * (1 + 2 * (i % 3)), i % 500 == 0);
  return b.Build();
}

PatternModel WriterChart() {
  ModelBuilder b;
  b.Chart(4, 3).AddColor(1, "DMC", "310", 0x000000).AddColor(2, "DMC", "666", 0x0000FF);
  b.Full(1, 1, 1).Full(2, 1, 1).Full(4, 3, 2).Full(3, 3, 2).Back(0, 0, 4, 0, 1).Knot(6, 4, 2);
  return b.Build();
}

class MachineWriters : public StitchReaderTest {
 protected:
  void SetUp() override {
    StitchReaderTest::SetUp();
    saved_palette_ = Setting().EmbPalID;
    Setting().EmbPalID = 0;
  }
  void TearDown() override {
    Setting().EmbPalID = saved_palette_;
    StitchReaderTest::TearDown();
  }

  std::string Out(const MachineFormatRow& row, const std::string& stem = "out") const {
    return folder_.File(stem + std::string(row.Extension));
  }
  std::int16_t Export(PatternModel& pattern, const MachineFormatRow& row, const std::string& path) {
    EmbroideryExportRequest request;
    request.OutputPath = path;
    return ExportEmbroidery(pattern, row.ExportCode, request);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  void Empty() {
    for (const auto& entry : fs::directory_iterator(folder_.Path())) fs::remove_all(entry.path());
  }

  TempFolder folder_;

 private:
  std::int16_t saved_palette_ = 0;
};

TEST_F(MachineWriters, EveryFormatHasItsRowInTheWriterTable) {
  for (const MachineFormatRow& row : MachineFormats()) {
    const EmbroideryWriterRow* writer = FindEmbroideryWriter(row.ExportCode);
    ASSERT_NE(writer, nullptr) << row.Name;
    EXPECT_NE(writer->Write, nullptr) << row.Name;
  }
  EXPECT_EQ(FindEmbroideryWriter(2050)->Format, 2);
  EXPECT_EQ(FindEmbroideryWriter(2052)->Format, 4);
  EXPECT_EQ(FindEmbroideryWriter(2053)->Format, 5);
  EXPECT_EQ(FindEmbroideryWriter(2054)->Format, 6);
  EXPECT_EQ(FindEmbroideryWriter(2055)->Format, 7);
  EXPECT_EQ(FindEmbroideryWriter(2051), nullptr);
}

TEST_F(MachineWriters, RandomDesignsRoundTrip) {
  for (const MachineFormatRow& row : MachineFormats()) {
    // PCS positions are absolute in 1/6 mm and our reader scales them by a
    // rounded factor: a hoop's size keeps them within 0.2 mm.
    const int span = row.Format == MachineFormat::kPcs ? 4000 : 32767;
    for (int seed : {1, 2, 3}) {
      const PatternModel design = RandomDesign(seed, span);
      const PatternModel read = ReadMachineBytes(row.Format, EncodeMachine(row.Format, design));
      EXPECT_TRUE(SameReadBack(row.Format, design, read)) << row.Name << " seed " << seed;
    }
  }
}

TEST_F(MachineWriters, LongMovesComeBackAsTheirSteps) {
  // 300 tenths right and 100 up, as a jump, then a stitch back.
  const PatternModel design = MachineDesign({{0, 400, 1, 0}, {600, 200, 1, 1}, {0, 400, 1, 0}});
  for (const MachineFormatRow& row : MachineFormats()) {
    if (row.Format == MachineFormat::kPcs) continue;  // absolute positions: nothing to split
    SCOPED_TRACE(std::string(row.Name));
    const int step = row.Format == MachineFormat::kKsm ? 121 : 127;
    std::vector<MoveStep> there, back;
    SplitLongMove(300, 100, step, there);
    SplitLongMove(-300, -100, step, back);
    const PatternModel read = ReadMachineBytes(row.Format, EncodeMachine(row.Format, design));
    std::vector<std::pair<int, int>> got;
    for (const PointStitch& s : read.EmbroideryStitches) got.emplace_back(s.X, s.Y);
    // In the model's units, Y down, from the first point read.
    std::vector<std::pair<int, int>> want;
    int x = 0, y = 0;
    for (const std::vector<MoveStep>* steps : {&there, &back})
      for (const MoveStep& m : *steps) want.emplace_back(x += 2 * m.dx, y -= 2 * m.dy);
    ASSERT_FALSE(got.empty());
    if (row.Format == MachineFormat::kKsm) got.erase(got.begin());  // its start at the origin
    ASSERT_EQ(got.size(), want.size());
    const int tx = got.back().first - want.back().first;
    const int ty = got.back().second - want.back().second;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first - tx, want[i].first) << i;
      EXPECT_EQ(got[i].second - ty, want[i].second) << i;
      EXPECT_EQ(read.EmbroideryStitches[static_cast<int>(i) + (row.Format == MachineFormat::kKsm ? 2 : 1)].Style,
                i < there.size() ? 1 : 0)
          << i;
    }
  }
}

TEST_F(MachineWriters, DesignsComeBackWithTheirColours) {
  for (const MachineFormatRow& row : MachineFormats()) {
    SCOPED_TRACE(std::string(row.Name));
    Empty();
    PatternModel design = RandomDesign(5, 3000, 400);
    design.Palette[1].FlossName[0] = "Night";
    ASSERT_EQ(Export(design, row, Out(row)), kStageIdle);
    const PatternModel read = ReadMachineFile(row.Format, Out(row));
    EXPECT_TRUE(SameReadBack(row.Format, design, read));
    EXPECT_TRUE(SameColoursBack(row.Format, design, DesignBlocks(design), read, Out(row)));
  }
}

TEST_F(MachineWriters, EachFormatWritesItsCompanions) {
  for (const MachineFormatRow& row : MachineFormats()) {
    Empty();
    PatternModel design = ThreeThreadsMiddleEmpty();
    ASSERT_EQ(Export(design, row, Out(row)), kStageIdle) << row.Name;
    std::vector<std::string> expected{"out" + std::string(row.Extension)};
    for (std::string_view companion : row.Companions) expected.push_back("out" + std::string(companion));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(), expected) << row.Name;
  }
}

TEST_F(MachineWriters, AnEmptyBlockIsNoThreadAndTheColoursFollowTheThreadsSewn) {
  for (const MachineFormatRow& row : MachineFormats()) {
    SCOPED_TRACE(std::string(row.Name));
    Empty();
    PatternModel design = ThreeThreadsMiddleEmpty();
    ASSERT_EQ(Export(design, row, Out(row)), kStageIdle);
    const PatternModel read = ReadMachineFile(row.Format, Out(row));
    // PCS names each thread's slot; the others count the threads sewn.
    const bool slots = row.Format == MachineFormat::kPcs;
    PatternModel sewn = design;
    if (!slots) {
      int thread = 0;
      std::uint8_t block = 0;
      for (PointStitch& s : sewn.EmbroideryStitches) {
        if (thread == 0 || s.ColorIndex != block) ++thread;
        block = s.ColorIndex;
        s.ColorIndex = static_cast<std::uint8_t>(thread);
      }
    }
    EXPECT_TRUE(SameReadBack(row.Format, sewn, read));
    ASSERT_GT(read.EmbroideryStitchCount(), 0);
    EXPECT_EQ(read.EmbroideryStitches[read.EmbroideryStitchCount()].ColorIndex, slots ? 3 : 2);
    EXPECT_TRUE(SameColoursBack(row.Format, design,
                                slots ? DesignBlocks(design) : SewnThreads(design, DesignBlocks(design)), read, Out(row)));
  }
}

TEST_F(MachineWriters, QuiltPathsDoNotDrift) {
  for (const MachineFormatRow& row : MachineFormats()) {
    SCOPED_TRACE(std::string(row.Name));
    Empty();
    PatternModel quilt = OddQuilt();
    const std::string before = DumpPattern(quilt);
    ASSERT_EQ(Export(quilt, row, Out(row)), kStageIdle);
    EXPECT_EQ(DumpPattern(quilt), before);
    PatternModel stitches = OddQuilt();
    ASSERT_TRUE(QuiltPathToStitches(stitches));
    const PatternModel read = ReadMachineFile(row.Format, Out(row));
    // Each record within 0.1 mm (0.2 mm in PCS) of its quilt point, the last
    // as much as the first.
    EXPECT_TRUE(SameReadBack(row.Format, stitches, read));
  }
}

TEST_F(MachineWriters, ASecondExportGivesTheSameBytes) {
  for (const MachineFormatRow& row : MachineFormats()) {
    SCOPED_TRACE(std::string(row.Name));
    for (PatternModel pattern : {WriterChart(), RandomDesign(9, 5000, 300), OddQuilt()}) {
      Empty();
      ASSERT_EQ(Export(pattern, row, Out(row)), kStageIdle);
      std::vector<std::string> first;
      for (const std::string& name : Names()) first.push_back(ReadWholeFile(folder_.File(name)));
      ASSERT_EQ(Export(pattern, row, Out(row)), kStageIdle);
      std::vector<std::string> second;
      for (const std::string& name : Names()) second.push_back(ReadWholeFile(folder_.File(name)));
      EXPECT_EQ(first, second);
    }
  }
}

TEST_F(MachineWriters, AFailedWriteKeepsTheOldFiles) {
  for (const MachineFormatRow& row : MachineFormats()) {
    SCOPED_TRACE(std::string(row.Name));
    Empty();
    ByteBuilder().Text("old").WriteTo(Out(row));
    ByteBuilder().Text("old colours").WriteTo(folder_.File("out.edr"));
    // A design wider than the stitch formats' positions hold.
    PatternModel design = MachineDesign({{0, 0, 1, 0}, {kMaxDesignUnits, 100, 1, 0}, {-2, 4, 1, 0}});
    const std::string before = DumpPattern(design);
    EXPECT_EQ(Export(design, row, Out(row)), kStageWriting);
    EXPECT_EQ(ExportRun().ExportFailureReason,
              GetText(text_key::kReasonPositionNotHeld, ToUpperAscii(std::string(row.Extension.substr(1)))));
    EXPECT_EQ(DumpPattern(design), before);
    EXPECT_EQ(ReadWholeFile(Out(row)), "old");
    EXPECT_EQ(ReadWholeFile(folder_.File("out.edr")), "old colours");
    EXPECT_EQ(Names().size(), 2u);
    // A folder in the target's place is never replaced.
    fs::create_directory(Out(row, "taken"));
    PatternModel good = ThreeThreadsMiddleEmpty();
    EXPECT_EQ(Export(good, row, Out(row, "taken")), kStageDeleting);
    EXPECT_TRUE(fs::is_empty(Out(row, "taken")));
    EXPECT_EQ(Names().size(), 3u);
  }
}

// A file of the program's own format may hold stitches above or left of the
// design's corner: every format is written with the same steps between
// them, as if the design were moved into place, and the design stays as it
// was.
TEST_F(MachineWriters, ADesignReachingPastItsCornerIsWrittenWhole) {
  for (const MachineFormatRow& row : MachineFormats()) {
    SCOPED_TRACE(std::string(row.Name));
    Empty();
    PatternModel design = MachineDesign({{0, 0, 1, 0}, {40, -20, 1, 1}, {100, 60, 1, 0}, {-7, 90, 1, 0}});
    const std::string before = DumpPattern(design);
    ASSERT_EQ(Export(design, row, Out(row)), kStageIdle);
    EXPECT_EQ(DumpPattern(design), before);
    const PatternModel in_place = MachineDesign({{8, 20, 1, 0}, {48, 0, 1, 1}, {108, 80, 1, 0}, {1, 110, 1, 0}});
    EXPECT_TRUE(SameReadBack(row.Format, in_place, ReadMachineFile(row.Format, Out(row))));
  }
  // The program's own embroidery design, one of whose stitches lies above
  // its corner. A PCS file reads the first point of each thread as a jump,
  // so it would sew nothing of this one: that is its reason.
  const std::string saved_path = MainState().CurrentPatternPath;
  MainState().CurrentPatternPath = (SourceFolder() / "tests/formats/uxs/fixtures/embroidery.uxs").string();
  PatternModel own;
  const bool read = ReadUxsFile(own);
  MainState().CurrentPatternPath = saved_path;
  ASSERT_TRUE(read);
  ASSERT_LT(own.EmbroideryStitches[2].Y, 0);
  for (const MachineFormatRow& row : MachineFormats()) {
    SCOPED_TRACE(std::string(row.Name));
    Empty();
    if (row.Format == MachineFormat::kPcs) {
      EXPECT_EQ(Export(own, row, Out(row)), kStageNothingToSew);
      continue;
    }
    EXPECT_EQ(Export(own, row, Out(row)), kStageIdle);
    EXPECT_GT(ReadMachineFile(row.Format, Out(row)).EmbroideryStitchCount(), 0);
  }
}

TEST_F(MachineWriters, AFailedCompanionFailsTheExport) {
  for (const MachineFormatRow& row : MachineFormats()) {
    SCOPED_TRACE(std::string(row.Name));
    Empty();
    ByteBuilder().Text("old").WriteTo(Out(row));
    fs::create_directory(folder_.File("out.rgb"));  // cannot be replaced
    PatternModel design = ThreeThreadsMiddleEmpty();
    const std::int16_t stage = Export(design, row, Out(row));
    if (row.Companions.empty()) {
      // No companion to fail: the file is written.
      EXPECT_EQ(stage, kStageIdle);
      EXPECT_NE(ReadWholeFile(Out(row)), "old");
    } else {
      // The companion that may not be replaced is named for the message.
      EXPECT_EQ(stage, kStageDeleting);
      EXPECT_EQ(ExportRun().ExportUnreplacedPath, folder_.File("out.rgb"));
      EXPECT_EQ(ReadWholeFile(Out(row)), "old");
      EXPECT_EQ(Names().size(), 2u);
    }
    EXPECT_TRUE(fs::is_directory(folder_.File("out.rgb")));
  }
}

TEST_F(MachineWriters, DesignsAtTheLimits) {
  for (const MachineFormatRow& row : MachineFormats()) {
    SCOPED_TRACE(std::string(row.Name));
    Empty();
    // No record: no file, since our readers refuse one without a stitch.
    PatternModel none = MachineDesign({});
    EXPECT_EQ(Export(none, row, Out(row)), kStageNothingToSew);
    EXPECT_TRUE(Names().empty());
    // The smallest designs, and whether each file sews as our reader reads
    // it back. A file of moves spends its first record on the start point,
    // where our readers keep no stitch; a PCS file keeps the point, but the
    // first of a thread reads as a jump and a point in the 1/6 mm of the one
    // before adds nothing. One that would sew nothing is refused, as the
    // format choice knows, and not written.
    struct Small {
      const char* what;
      PatternModel design;
      bool moves_sew;
      bool pcs_sews;
    };
    const Small smallest[] = {
        {"one stitch", MachineDesign({{7, 9, 1, 0}}), false, false},
        {"one stitch to each of two threads", MachineDesign({{7, 9, 1, 0}, {60, 9, 2, 0}}, 2), true, false},
        {"two stitches 0.05 mm apart, one 1/6 mm", MachineDesign({{7, 9, 1, 0}, {8, 9, 1, 0}}), true, false},
        {"two stitches 0.1 mm apart", MachineDesign({{7, 9, 1, 0}, {9, 9, 1, 0}}), true, true},
    };
    for (const Small& small : smallest) {
      SCOPED_TRACE(small.what);
      Empty();
      const bool sews = row.Format == MachineFormat::kPcs ? small.pcs_sews : small.moves_sew;
      PatternModel design = small.design;
      EXPECT_EQ(CheckEmbroideryExport(design, row.ExportCode, ConversionOptions{}),
                sews ? EmbroideryExportRefusal::kNone : EmbroideryExportRefusal::kNothingToSew);
      const std::int16_t stage = Export(design, row, Out(row));
      if (sews) {
        ASSERT_EQ(stage, kStageIdle);
        EXPECT_TRUE(SameReadBack(row.Format, design, ReadMachineFile(row.Format, Out(row))));
      } else {
        EXPECT_EQ(stage, kStageNothingToSew);
        EXPECT_TRUE(Names().empty());
      }
    }

    // The corners of the range and the longest move, 16383 tenths; and of
    // the largest design, 3,276.7 mm, whole.
    for (const int edge : {32767, 65534}) {
      PatternModel corners = MachineDesign({{0, 0, 1, 0}, {edge, 0, 1, 1}, {edge, 2, 1, 0}, {0, 4, 1, 0}});
      ASSERT_EQ(Export(corners, row, Out(row)), kStageIdle) << edge;
      const PatternModel read = ReadMachineFile(row.Format, Out(row));
      if (row.Format == MachineFormat::kPcs) {
        EXPECT_EQ(read.EmbroideryStitchCount(), 4) << edge;  // the rounded scale of our reader shows over 1.6 m
      } else {
        EXPECT_TRUE(SameReadBack(row.Format, corners, read)) << edge;
        EXPECT_EQ(read.PatternWidth, edge / 2) << edge;
      }
    }

    // 255 threads of two stitches each (PCS reads the first as a jump).
    ModelBuilder b;
    b.Embroidery(100, 100);
    for (int c = 1; c <= 255; ++c) b.AddColor(c, "CUS", std::to_string(c), 0x010203 * c);
    for (int c = 1; c <= 255; ++c) b.Stitch(10 * c, 10 * (c % 7), c).Stitch(10 * c + 4, 10 * (c % 7), c);
    PatternModel many = b.Build();
    Empty();
    ASSERT_EQ(Export(many, row, Out(row)), kStageIdle);
    const PatternModel read_many = ReadMachineFile(row.Format, Out(row));
    EXPECT_TRUE(SameReadBack(row.Format, many, read_many));
    EXPECT_GE(read_many.ColorCount, 255);
    EXPECT_TRUE(SameColoursBack(row.Format, many, DesignBlocks(many), read_many, Out(row)));
  }
}

TEST_F(MachineWriters, PcsCountsBeforeItWrites) {
  const MachineFormatRow& row = MachineFormatOf(MachineFormat::kPcs);
  ModelBuilder b;
  b.Embroidery(100, 100).AddColor(1, "CUS", "1", 0x123456);
  PatternModel design = b.Build();
  for (int i = 0; i < 65535; ++i)
    design.EmbroideryStitches.Add(
        {static_cast<std::int16_t>(4 * (i % 300)), static_cast<std::int16_t>(4 * (i / 300)), 1, 0});
  ASSERT_EQ(Export(design, row, Out(row)), kStageIdle);
  const PatternModel read = ReadMachineFile(row.Format, Out(row));
  EXPECT_EQ(read.EmbroideryStitchCount(), 65535);
  ByteBuilder().Text("old").WriteTo(Out(row));
  design.EmbroideryStitches.Add({0, 0, 1, 0});
  EXPECT_EQ(Export(design, row, Out(row)), kStageWriting);
  EXPECT_EQ(ReadWholeFile(Out(row)), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.pcs"});
}

TEST_F(MachineWriters, KsmEndingInAThreadOfJumpsReadsBack) {
  const MachineFormatRow& row = MachineFormatOf(MachineFormat::kKsm);
  PatternModel design = MachineDesign({{0, 0, 1, 0}, {40, 0, 1, 0}, {400, 200, 2, 1}, {800, 200, 2, 1}}, 2);
  ASSERT_EQ(Export(design, row, Out(row)), kStageIdle);
  const PatternModel read = ReadMachineFile(row.Format, Out(row));
  EXPECT_TRUE(SameReadBack(row.Format, design, read));
  EXPECT_EQ(read.EmbroideryStitches[read.EmbroideryStitchCount()].ColorIndex, 2);
}

}  // namespace
