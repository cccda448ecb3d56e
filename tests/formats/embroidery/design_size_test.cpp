// Designs as large as the program reads (up to 32,767 tenths of a
// millimetre a side) are read, written and read back at their size, in
// every format that holds them, wherever the file places them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "drawing_fixtures.h"
#include "dst_test_encoder.h"
#include "formats/embroidery/dst_reader.h"
#include "formats/embroidery/dxf_reader.h"
#include "formats/embroidery/embroidery_export.h"
#include "formats/embroidery/exp_reader.h"
#include "formats/embroidery/janome_reader.h"
#include "formats/embroidery/plt_reader.h"
#include "formats/embroidery/thr_reader.h"
#include "formats/pattern_file.h"
#include "formats/uxs/uxs_reader.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/test_files.h"
#include "model/conversion_state.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/record_limits.h"
#include "services/settings.h"
#include "stitch_file_builders.h"

// A namespace of its own: the tests are built in one unit with others.
namespace design_size {

constexpr int kDstCode = 2049;
constexpr int kExpCode = 2050;
constexpr int kJefCode = 2055;
constexpr int kDxfCode = 2305;

// A zigzag of `loops` loops across `width` x `height` tenths of a
// millimetre, from (x0, y0): the corners a long-arm pantograph passes.
struct Zigzag {
  int width;
  int height;
  int loops;
  int x0 = 0;
  int y0 = 0;
  // Corner k in tenths, Y up.
  int X(int k) const { return x0 + width * k / (2 * loops); }
  int Y(int k) const { return y0 + (k % 2 == 0 ? 0 : height); }
  int Corners() const { return 2 * loops + 1; }
};

std::string PltOf(const Zigzag& z) {
  // Plotter units are 0.025 mm: four to a tenth.
  std::string text = "IN;SP1;PU" + std::to_string(4 * z.X(0)) + "," + std::to_string(4 * z.Y(0)) + ";PD";
  for (int k = 1; k < z.Corners(); ++k)
    text += (k > 1 ? "," : "") + std::to_string(4 * z.X(k)) + "," + std::to_string(4 * z.Y(k));
  return text + ";";
}

std::string ThrOf(const Zigzag& z) {
  std::vector<ThrTestRecord> records;
  // 0.6 file units to the tenth.
  for (int k = 0; k < z.Corners(); ++k)
    records.push_back({static_cast<float>(z.X(k)) * 0.6f, static_cast<float>(z.Y(k)) * 0.6f, 0});
  return ThrTestFile(0, records);
}

// In millimetres, $LUNITS 2 (decimal): the header's extents are the
// drawing's own.
std::string DxfOf(const Zigzag& z) {
  std::vector<DxfPoint> vertices;
  for (int k = 0; k < z.Corners(); ++k) vertices.push_back({z.X(k) / 10.0, z.Y(k) / 10.0});
  const DxfPoint min{z.x0 / 10.0, z.y0 / 10.0};
  const DxfPoint max{(z.x0 + z.width) / 10.0, (z.y0 + z.height) / 10.0};
  return DxfHeader("AC1009", min, max, 2) + DxfSection("ENTITIES", DxfLwPolyline("0", false, vertices)) + kDxfEnd;
}

// Relative moves of at most 121 tenths: a jump from the origin to the
// first corner, then stitches.
std::string DstOf(const Zigzag& z) {
  std::string records;
  int count = 0;
  for (int k = 0; k < z.Corners(); ++k) {
    int dx = z.X(k) - (k == 0 ? 0 : z.X(k - 1));
    int dy = z.Y(k) - (k == 0 ? 0 : z.Y(k - 1));
    while (dx != 0 || dy != 0) {
      const int sx = std::clamp(dx, -121, 121);
      const int sy = std::clamp(dy, -121, 121);
      records += EncodeDstRecord(sx, sy, k == 0 ? DstTestKind::kJump : DstTestKind::kStitch);
      dx -= sx;
      dy -= sy;
      ++count;
    }
  }
  return DstHeaderBytes(count, z.x0 + z.width, 0, z.y0 + z.height, 0) + records + DstEndRecord();
}

struct SourceCase {
  const char* name;
  Zigzag zigzag;
  std::function<std::string(const Zigzag&)> file;
  PatternReadContent read;
};

// A 2.7 m pantograph of 16 loops, 245 mm high, as a drawing, plotter file
// and THR; a 1.7 m DST (the moves of a multi-hooping design). Each starts
// off the origin, where the readers' pen rests before the first point.
std::vector<SourceCase> Sources() {
  const Zigzag pantograph{27000, 2450, 16, 100, 100};
  return {{"PLT", pantograph, PltOf, ReadPltContent},
          {"THR", pantograph, ThrOf, ReadThrContent},
          {"DXF", pantograph, DxfOf, ReadDxfContent},
          {"DST", Zigzag{17000, 1200, 8, 10, 10}, DstOf, ReadDstContent}};
}

class DesignSize : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_main_ = MainState();
    MainState().FlossFolder = folder_.File("Floss");
    MainState().CurrentPatternPath.clear();
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
    Setting().RdUntDXF = 0;
    Conversion().ExportColorOrder.Clear();
  }
  void TearDown() override { MainState() = saved_main_; }

  static bool Read(PatternModel& pattern, const std::string& bytes, PatternReadContent content) {
    pattern = PatternModel();
    ResetPattern(pattern);
    return ReadPatternBytes(pattern, bytes, content);
  }
  static bool ReadFile(PatternModel& pattern, const std::string& path, PatternReadContent content) {
    return Read(pattern, ReadWholeFile(path), content);
  }

  TempFolder folder_;

 private:
  MainWindowState saved_main_;
};

// Every corner of the zigzag from `first` on is a point of the read design,
// at its place from the design's left and bottom edges in 0.05 mm. (A file
// of moves spends its first record on the start point.)
::testing::AssertionResult SpansTheWholeDesign(const PatternModel& pattern, const Zigzag& z, int first = 0) {
  if (pattern.PatternWidth != z.width || pattern.PatternHeight != z.height)
    return ::testing::AssertionFailure() << "size " << pattern.PatternWidth << " x " << pattern.PatternHeight;
  for (int k = first; k < z.Corners(); ++k) {
    const int x = 2 * (z.X(k) - z.x0);
    const int y = 2 * (z.height - (z.Y(k) - z.y0));
    const bool found = std::any_of(pattern.EmbroideryStitches.begin(), pattern.EmbroideryStitches.end(),
                                   [&](const PointStitch& s) { return s.X == x && s.Y == y; });
    if (!found) return ::testing::AssertionFailure() << "no stitch on corner " << k << " (" << x << ", " << y << ")";
  }
  const auto widest = std::max_element(pattern.EmbroideryStitches.begin(), pattern.EmbroideryStitches.end(),
                                       [](const PointStitch& a, const PointStitch& b) { return a.X < b.X; });
  if (widest->X != 2 * z.width) return ::testing::AssertionFailure() << "widest stitch at " << widest->X;
  return ::testing::AssertionSuccess();
}

TEST_F(DesignSize, DesignsUpToTheLargestSizeAreReadWhole) {
  for (const SourceCase& c : Sources()) {
    PatternModel pattern;
    ASSERT_TRUE(Read(pattern, c.file(c.zigzag), c.read)) << c.name;
    EXPECT_TRUE(SpansTheWholeDesign(pattern, c.zigzag)) << c.name;
    EXPECT_EQ(pattern.ReadScale, 1) << c.name;
  }
}

TEST_F(DesignSize, ExportsToDstAndDxfReadBackAtTheirSize) {
  for (const SourceCase& c : Sources()) {
    PatternModel pattern;
    ASSERT_TRUE(Read(pattern, c.file(c.zigzag), c.read)) << c.name;
    for (const auto& [code, name, read] : {std::tuple{kDstCode, "out.dst", PatternReadContent{ReadDstContent}},
                                           std::tuple{kDxfCode, "out.dxf", PatternReadContent{ReadDxfContent}}}) {
      EmbroideryExportRequest request;
      request.OutputPath = folder_.File(std::string(c.name) + name);
      ASSERT_EQ(CheckEmbroideryExport(pattern, code, request.Options), EmbroideryExportRefusal::kNone) << c.name;
      ASSERT_EQ(ExportEmbroidery(pattern, code, request), kStageIdle) << c.name << " " << name;
      PatternModel back;
      ASSERT_TRUE(ReadFile(back, request.OutputPath, read)) << c.name << " " << name;
      EXPECT_TRUE(SpansTheWholeDesign(back, c.zigzag, code == kDstCode ? 1 : 0)) << c.name << " " << name;
    }
  }
}

TEST_F(DesignSize, TheOwnFormatKeepsTheWholeSize) {
  const SourceCase c = Sources()[0];
  PatternModel pattern;
  ASSERT_TRUE(Read(pattern, c.file(c.zigzag), c.read));
  PatternModel back;
  ASSERT_TRUE(Read(back, EncodeUxs(pattern, 2), ReadUxsContent));
  EXPECT_EQ(back.EmbroideryStitches.Count(), pattern.EmbroideryStitches.Count());
  EXPECT_TRUE(std::equal(back.EmbroideryStitches.begin(), back.EmbroideryStitches.end(),
                         pattern.EmbroideryStitches.begin()));
  EXPECT_TRUE(SpansTheWholeDesign(back, c.zigzag));
}

// A half-metre pantograph 3.5 m from the file's origin is read as what it
// is; one larger than the program reads says so, wherever it lies.
TEST_F(DesignSize, ADesignIsJudgedByItsExtentNotItsPlace) {
  for (const SourceCase& c : Sources()) {
    if (std::string(c.name) == "DST") continue;  // moves start at the origin
    for (const int x0 : {35000, -35000, 400000}) {
      const Zigzag far{5000, 2450, 4, x0, 40000};
      PatternModel pattern;
      ASSERT_TRUE(Read(pattern, c.file(far), c.read)) << c.name << " " << x0;
      EXPECT_TRUE(SpansTheWholeDesign(pattern, far)) << c.name << " " << x0;
    }
    const Zigzag too_wide{kMaxDesignSide + 1, 2450, 4, 35000, 100};
    PatternModel pattern;
    if (std::string(c.name) == "DXF") {
      // A drawing's header scales it down instead, and says so.
      ASSERT_TRUE(Read(pattern, c.file(too_wide), c.read));
      EXPECT_LT(pattern.ReadScale, 1);
      EXPECT_LE(pattern.PatternWidth, kMaxDesignSide);
      continue;
    }
    EXPECT_FALSE(Read(pattern, c.file(too_wide), c.read)) << c.name;
    EXPECT_EQ(pattern.ReadLimitMet, ReadLimit::kDesignSide) << c.name;
  }
}

// Two joining lines from the drawing's origin, in millimetres: an L of
// 10 x 10 mm, as CAD drawings often start.
TEST_F(DesignSize, AnLFromTheDrawingsOriginIsReadAndExportedAtItsSize) {
  const std::string l =
      DxfSection("ENTITIES", DxfLine("0", {0, 0}, {10, 0}) + DxfLine("0", {10, 0}, {10, 10})) + kDxfEnd;
  PatternModel pattern;
  ASSERT_TRUE(Read(pattern, l, ReadDxfContent));
  EXPECT_EQ(pattern.EmbroideryStitchCount(), 3);
  EXPECT_EQ(pattern.PatternWidth, 100);
  EXPECT_EQ(pattern.PatternHeight, 100);
  for (const auto& [code, name, read] : {std::tuple{kDstCode, "l.dst", PatternReadContent{ReadDstContent}},
                                         std::tuple{kExpCode, "l.exp", PatternReadContent{ReadExpContent}},
                                         std::tuple{kJefCode, "l.jef", PatternReadContent{ReadJefContent}},
                                         std::tuple{kDxfCode, "l.dxf", PatternReadContent{ReadDxfContent}}}) {
    EmbroideryExportRequest request;
    request.OutputPath = folder_.File(name);
    ASSERT_EQ(CheckEmbroideryExport(pattern, code, request.Options), EmbroideryExportRefusal::kNone) << name;
    ASSERT_EQ(ExportEmbroidery(pattern, code, request), kStageIdle) << name;
    PatternModel back;
    ASSERT_TRUE(ReadFile(back, request.OutputPath, read)) << name;
    EXPECT_EQ(back.PatternWidth, 100) << name;
    EXPECT_EQ(back.PatternHeight, 100) << name;
  }
}

// A machine design is measured as the machine moves, from where it starts:
// a 500 mm design after a 2.7 m leading jump spans 3187.9 mm (from the end
// of the jump's first 12.1 mm record); after 4.5 m it is larger than the
// program reads.
TEST_F(DesignSize, AMachineDesignSpansFromWhereTheMachineStarts) {
  PatternModel pattern;
  ASSERT_TRUE(Read(pattern, DstOf(Zigzag{5000, 2450, 4, 27000, 0}), ReadDstContent));
  EXPECT_EQ(pattern.PatternWidth, 31879);
  EXPECT_EQ(pattern.PatternHeight, 2450);
  EXPECT_FALSE(Read(pattern, DstOf(Zigzag{5000, 2450, 4, 45000, 0}), ReadDstContent));
  EXPECT_EQ(pattern.ReadLimitMet, ReadLimit::kDesignSide);
}

}  // namespace design_size
