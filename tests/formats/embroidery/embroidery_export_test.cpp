/*
 * Runs the DST export from end to end: a pattern built in memory goes through ExportEmbroidery
 * into a temporary folder, and the file is read back and compared with the expected stitches. A
 * chart and a quilting path are first turned into stitches, while a design already has them. Dumps
 * taken before and after an export show that stitches made for it are gone again, on success and
 * on failure. The order of colour blocks comes back through the global conversion state, which the
 * fixture clears before a test starts. Other tests hold CheckEmbroideryExport against what the
 * export then does, and look for stray files after a failure.
 */
#include "formats/embroidery/embroidery_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/replacement/replacing_file_writer.h"
#include "export_read_back.h"
#include "formats/embroidery/conversion/chart_conversion.h"
#include "formats/embroidery/dst_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "model/conversion_state.h"
#include "model/export_state.h"
#include "model/main_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDstCode = 2049;

// Copies the block order left in the global conversion state into a plain vector of int, which
// EXPECT_EQ can compare with a literal list. It tells of the latest export, so read it before
// starting another.
std::vector<int> BlockOrder() {
  std::vector<int> order;
  for (const std::int16_t c : Conversion().ExportColorOrder) order.push_back(c);
  return order;
}

// Skips the 512-byte header and moves on by whole 3-byte records, so the same bytes lying across
// two neighbouring records are not counted. A tail shorter than three bytes is left out.
int CountRecord(const std::string& file, std::string_view record) {
  int count = 0;
  for (std::size_t at = 512; at + 3 <= file.size(); at += 3)
    if (file.compare(at, 3, record) == 0) ++count;
  return count;
}

const std::string kTrimOut("\x45\x01\x83", 3);
const std::string kTrimBack("\x8A\x02\x83", 3);

// One colour and one jump, at the fourth point. Coordinates are micrometres and a stitch unit is
// 50 of them, so 10000 becomes 200 units.
PatternModel Quilt() {
  ModelBuilder b;
  b.Quilt(100, 100);
  b.Model().ColorCount = 1;
  b.AddColor(1, "CUS", "1", 0x336699);
  b.QuiltAt(0, 0).QuiltAt(10000, 0).QuiltAt(10000, 5000).QuiltAt(30000, 30000, true).QuiltAt(31000, 30000);
  return b.Build();
}

// Both colours are used in two ways: colour 1 for cells and a back stitch, colour 2 for cells and
// a knot. The block order 1, 2, 1, 2 expected later rests on this.
PatternModel Chart() {
  ModelBuilder b;
  b.Chart(4, 3).AddColor(1, "DMC", "310", 0x000000).AddColor(2, "DMC", "666", 0x0000FF);
  b.Full(1, 1, 1).Full(2, 1, 1).Full(4, 3, 2).Full(3, 3, 2).Back(0, 0, 4, 0, 1).Knot(6, 4, 2);
  return b.Build();
}

// The odd coordinates 401 and 203 fall between DST steps, which are 0.1 mm or two units, so the
// writer has to round them. The colour changes once, after the second jump, which gives two
// blocks.
PatternModel Design() {
  ModelBuilder b;
  b.Embroidery(100, 100).AddColor(1, "CUS", "1", 0x102030).AddColor(2, "CUS", "2", 0x405060);
  b.Stitch(0, 0, 1, 1).Stitch(400, 200, 1).Stitch(401, 203, 1).Stitch(3000, 100, 1, 1).Stitch(3010, 110, 2);
  b.Stitch(20, 1000, 2);
  return b.Build();
}

class EmbroideryExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // MainState is shared by the whole process, so a copy is kept for TearDown to put back after
    // FlossFolder has been pointed into the temporary folder.
    saved_main_ = MainState();
    MainState().FlossFolder = folder_.File("Floss");
    // Blocks left by an earlier test would otherwise still be here, and a test that exports
    // nothing could read them as its own.
    Conversion().ExportColorOrder.Clear();
    request_.OutputPath = folder_.File("out.dst");
  }
  void TearDown() override { MainState() = saved_main_; }

  // Lists folders as well as files, without going into subfolders. The sort is needed because
  // directory_iterator gives entries in no fixed order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder_;
  EmbroideryExportRequest request_;

 private:
  MainWindowState saved_main_;
};

TEST_F(EmbroideryExport, QuiltIsOneBlockWithItsJumpsAndIsUndone) {
  PatternModel quilt = Quilt();
  const std::string before = DumpPattern(quilt);
  ASSERT_EQ(ExportEmbroidery(quilt, kDstCode, request_), kStageIdle);
  EXPECT_EQ(DumpPattern(quilt), before);
  EXPECT_FALSE(quilt.IsEmbroideryPattern);
  EXPECT_EQ(quilt.EmbroideryStitchCount(), 0);
  EXPECT_EQ(BlockOrder(), std::vector<int>{1});

  const std::string file = ReadWholeFile(request_.OutputPath);
  EXPECT_EQ(CountRecord(file, kTrimOut), 0);
  // The colour field of a DST header sits at byte 31 and counts changes between blocks, not
  // blocks, so a single block gives 0.
  EXPECT_EQ(file.substr(31, 7), "CO:  0\r");
  // The export has taken its stitches out of the first model again, so a fresh quilt is converted
  // here to have something to compare with the file.
  PatternModel stitches = Quilt();
  ASSERT_TRUE(QuiltPathToStitches(stitches));
  for (const PointStitch& s : stitches.EmbroideryStitches) EXPECT_TRUE(s.Style == 0 || s.Style == 1);
  const PatternModel read = ReadDstFileBack(request_.OutputPath);
  EXPECT_TRUE(SameRecords(stitches, read));
  EXPECT_EQ(read.Palette[1].Rgb[0], 0x336699);  // through the companions
}

TEST_F(EmbroideryExport, QuiltPointsBecomeUnitsOfAHalfTenth) {
  ModelBuilder b;
  b.Quilt(10, 10);
  // 10 micrometres apart: one spot, the second point (a jump) dropped.
  b.QuiltAt(1000, 1000).QuiltAt(1010, 1000, true).QuiltAt(1025, 974).QuiltAt(1074, 1075, true);
  PatternModel quilt = b.Build();
  ASSERT_TRUE(QuiltPathToStitches(quilt));
  EXPECT_TRUE(quilt.IsEmbroideryPattern);
  ASSERT_EQ(quilt.EmbroideryStitchCount(), 3);
  // Units are micrometres divided by 50: 1000 gives 20. For the next point 1025 gives 20.5 and so
  // 21, while 974 gives 19.48 and so 19. The last field is the style, 0 for a stitch and 1 for a
  // jump.
  EXPECT_EQ(quilt.EmbroideryStitches[1], (PointStitch{20, 20, 1, 0}));
  EXPECT_EQ(quilt.EmbroideryStitches[2], (PointStitch{21, 19, 1, 0}));  // halves round up
  EXPECT_EQ(quilt.EmbroideryStitches[3], (PointStitch{21, 22, 1, 1}));
  RemoveQuiltStitches(quilt);
  EXPECT_FALSE(quilt.IsEmbroideryPattern);
  EXPECT_EQ(quilt.EmbroideryStitchCount(), 0);
}

TEST_F(EmbroideryExport, QuiltBeyondTheStitchRangeIsRefused) {
  // 65,534 units of 0.05 mm: as wide as a design may be, 3,276.7 mm.
  for (const auto& [x, y, fits] : {std::tuple{3276724, 0, true}, std::tuple{3276725, 0, false},
                                  std::tuple{0, 3276725, false}, std::tuple{-26, 0, false}}) {
    // The limit applies after rounding: 3276724 is 65534.48 units, becomes 65534 and fits, while
    // 3276725 is 65534.5, becomes 65535 and is refused. On the other side -26 is -0.52, becomes -1
    // and falls below zero.
    ModelBuilder b;
    b.Quilt(10, 10).QuiltAt(0, 0).QuiltAt(x, y);
    b.Model().ColorCount = 1;
    PatternModel quilt = b.Build();
    const std::string before = DumpPattern(quilt);
    EXPECT_EQ(CheckEmbroideryExport(quilt, kDstCode, request_.Options),
              fits ? EmbroideryExportRefusal::kNone : EmbroideryExportRefusal::kQuiltTooLarge);
    // A path that fits stays converted here and is not exported. One that does not must be refused
    // before the model is touched, which the dump below confirms.
    EXPECT_EQ(QuiltPathToStitches(quilt), fits);
    if (!fits) {
      EXPECT_EQ(DumpPattern(quilt), before);
      // A quilt that is too large ends with the general writing stage; the particular reason comes
      // from CheckEmbroideryExport alone.
      EXPECT_EQ(ExportEmbroidery(quilt, kDstCode, request_), kStageWriting);
      EXPECT_FALSE(fs::exists(request_.OutputPath));
      EXPECT_EQ(DumpPattern(quilt), before);
    }
  }
}

TEST_F(EmbroideryExport, LongOddCoordinateQuiltDoesNotDrift) {
  // DST stores moves relative to the point before, in steps of two units. Rounding each move by
  // itself would let errors add up over 10000 points, so the rounding has to follow the absolute
  // position.
  ModelBuilder b;
  b.Quilt(100, 100).AddColor(1, "CUS", "1", 0);
  // Every point on an odd unit: 75 micrometres is 1.5 units.
  for (int i = 0; i < 10000; ++i) b.QuiltAt(50 * (1 + 2 * (i % 40)) + 50 * 200 * (i / 1000), 50 * (1 + 2 * (i % 3)));
  PatternModel quilt = b.Build();
  ASSERT_EQ(ExportEmbroidery(quilt, kDstCode, request_), kStageIdle);
  PatternModel stitches = quilt;
  ASSERT_TRUE(QuiltPathToStitches(stitches));
  const PatternModel read = ReadDstFileBack(request_.OutputPath);
  // Each read point lies within 0.1 mm of its quilt point.
  EXPECT_TRUE(SameRecords(stitches, read));
  ASSERT_GT(read.EmbroideryStitchCount(), 0);
  const PointStitch& last_read = read.EmbroideryStitches[read.EmbroideryStitchCount()];
  const PointStitch& first_read = read.EmbroideryStitches[1];
  const PointStitch& last = stitches.EmbroideryStitches[stitches.EmbroideryStitchCount()];
  const PointStitch& second = stitches.EmbroideryStitches[2];
  // Compares the distance covered from start to end, as the file holds moves and not absolute
  // places. The second point is (3, 3) and the last (1879, 1), so X should span 1876 units and Y
  // -2, give or take one DST step of two units.
  EXPECT_LE(std::abs((last_read.X - first_read.X) - (last.X - second.X)), 2);
  EXPECT_LE(std::abs((last_read.Y - first_read.Y) - (last.Y - second.Y)), 2);
}

TEST_F(EmbroideryExport, DesignIsWrittenRecordForRecord) {
  PatternModel design = Design();
  const std::string before = DumpPattern(design);
  ASSERT_EQ(ExportEmbroidery(design, kDstCode, request_), kStageIdle);
  EXPECT_EQ(DumpPattern(design), before);
  EXPECT_EQ(BlockOrder(), (std::vector<int>{1, 2}));
  const std::string file = ReadWholeFile(request_.OutputPath);
  // A design needs no conversion, so the file must equal the encoder's output byte for byte, with
  // no trim jumps added.
  EXPECT_EQ(file, EncodeDst(design));
  EXPECT_EQ(CountRecord(file, kTrimOut), 0);
  const PatternModel read = ReadDstFileBack(request_.OutputPath);
  EXPECT_TRUE(SameRecords(design, read));
  // DST itself carries no thread colours; these come back from the colour files written beside it.
  EXPECT_EQ(read.Palette[1].Rgb[0], 0x102030);
  EXPECT_EQ(read.Palette[2].Rgb[0], 0x405060);
  EXPECT_EQ(Names(), (std::vector<std::string>{"out.dst", "out.edr", "out.rgb", "out.txt"}));
}

TEST_F(EmbroideryExport, ChartIsConvertedWithTrimMarkersTheSameEachTime) {
  PatternModel chart = Chart();
  const std::string before = DumpPattern(chart);
  ASSERT_EQ(ExportEmbroidery(chart, kDstCode, request_), kStageIdle);
  EXPECT_EQ(DumpPattern(chart), before);
  const std::string first = ReadWholeFile(request_.OutputPath);
  const std::string first_sheet = ReadWholeFile(folder_.File("out.txt"));
  const std::vector<int> blocks = BlockOrder();
  EXPECT_EQ(blocks, (std::vector<int>{1, 2, 1, 2}));
  // The one colour of cells and back stitches is two blocks.
  EXPECT_EQ(ReadWholeFile(folder_.File("out.edr")), ByteBuilder().I32(0).I32(0xFF).I32(0).I32(0xFF).Data());

  // The block order of the first export is still in the global state at this point. Were the
  // second export to append to it instead of starting anew, the blocks and colour files would
  // differ.
  ASSERT_EQ(ExportEmbroidery(chart, kDstCode, request_), kStageIdle);
  EXPECT_EQ(ReadWholeFile(request_.OutputPath), first);
  EXPECT_EQ(ReadWholeFile(folder_.File("out.txt")), first_sheet);
  EXPECT_EQ(DumpPattern(chart), before);

  EXPECT_GT(CountRecord(first, kTrimOut), 0);
  EXPECT_EQ(CountRecord(first, kTrimOut), CountRecord(first, kTrimBack));
  // Each pair of trim jumps comes right before a tie-off.
  PatternModel converted = Chart();
  ConversionOptions options;
  // The export adds trim markers when it converts a chart, so the comparison model needs them too;
  // without them its records would not match the file.
  options.AddTrimMarkers = true;
  ConvertCrossesToStitches(converted, options);
  const PatternModel read = ReadDstFileBack(request_.OutputPath);
  EXPECT_TRUE(SameRecords(converted, read));
}

TEST_F(EmbroideryExport, FailuresLeaveTheOldFileAndThePattern) {
  struct Case {
    const char* what;
    std::string path;
    std::int16_t stage;
    bool by_user;  // root writes into a read-only folder: an ordinary user's export, in a child process
  };
  fs::create_directory(folder_.File("taken.dst"));
  fs::create_directory(folder_.File("locked"));
  ByteBuilder().Text("plain").WriteTo(folder_.File("plain"));
  ByteBuilder().Text("old").WriteTo(folder_.File("locked/out.dst"));
  // The old file has to be in place before the folder loses its write permission. Handing the
  // folder over lets the unprivileged child run as its owner, so the owner bits set next apply to
  // it.
  ASSERT_TRUE(GiveToUnprivilegedUser(folder_.File("locked")));
  fs::permissions(folder_.File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  const Case cases[] = {
      {"folder in the target's place", folder_.File("taken.dst"), kStageDeleting, false},
      {"missing folder", folder_.File("none/out.dst"), kStageOpening, false},
      {"a file as the folder", folder_.File("plain/out.dst"), kStageOpening, false},
      {"unwritable folder", folder_.File("locked/out.dst"), kStageOpening, true},
  };
  // The three patterns cover chart conversion, quilt conversion and direct writing, so undoing the
  // preparation is checked for each of them.
  for (PatternModel pattern : {Chart(), Quilt(), Design()}) {
    const std::string before = DumpPattern(pattern);
    for (const Case& c : cases) {
      request_.OutputPath = c.path;
      // Stage and pattern check are joined in one string because the export may run in a child
      // process, whose changes to the model do not reach this one. An unchanged pattern adds
      // nothing, leaving just the stage number to compare.
      const auto stage_and_pattern = [&] {
        const std::int16_t stage = ExportEmbroidery(pattern, kDstCode, request_);
        return std::to_string(stage) + (DumpPattern(pattern) == before ? "" : ", pattern changed");
      };
      EXPECT_EQ(c.by_user ? RunUnprivileged(stage_and_pattern) : stage_and_pattern(), std::to_string(c.stage))
          << c.what;
    }
  }
  // Without write permission an ordinary user could not delete the file inside, and the temporary
  // folder could not be cleared away.
  fs::permissions(folder_.File("locked"), fs::perms::owner_all);
  EXPECT_EQ(ReadWholeFile(folder_.File("locked/out.dst")), "old");
  EXPECT_TRUE(fs::is_directory(folder_.File("taken.dst")));
  EXPECT_TRUE(fs::is_empty(folder_.File("taken.dst")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"locked", "plain", "taken.dst"}));
  // Counts the entries to show that no temporary file was left beside the old one.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.File("locked")), {}), 1);
}

// Fails while the main file's content is being produced, inside WriteWithCompanions, so neither
// that file nor its companions may be replaced.
std::int16_t ThrowingWriter(const PatternModel& pattern, const OneBasedList<std::int16_t>& blocks,
                            const std::string& path, CompanionPolicy) {
  return WriteWithCompanions(
      path, []() -> std::string { throw std::runtime_error("failed"); },
      [&] { return BuildColorCompanions(pattern, blocks, path, false); });
}

// Throws straight out of the writer after part of the data has been written. The
// ReplacingFileWriter is destroyed during unwinding without having been finished, which must leave
// the old target in place.
std::int16_t EscapingWriter(const PatternModel&, const OneBasedList<std::int16_t>&, const std::string& path,
                            CompanionPolicy) {
  ReplacingFileWriter file(path);
  file.Write("partial");
  throw std::runtime_error("failed");
}

TEST_F(EmbroideryExport, ThrowingWritersLeaveTheOldFileAndThePattern) {
  ByteBuilder().Text("old").WriteTo(request_.OutputPath);
  ByteBuilder().Text("old colours").WriteTo(folder_.File("out.edr"));
  for (EmbroideryWriter writer : {ThrowingWriter, EscapingWriter}) {
    for (PatternModel pattern : {Chart(), Quilt(), Design()}) {
      const std::string before = DumpPattern(pattern);
      // Passing a row directly skips the lookup by code, which is how a failing writer gets in.
      // Either way of throwing has to end as kStageWriting and not reach the caller as an
      // exception.
      EXPECT_EQ(ExportEmbroidery(pattern, EmbroideryWriterRow{kDstCode, kDstFormat, writer}, request_), kStageWriting);
      EXPECT_EQ(DumpPattern(pattern), before);
      EXPECT_EQ(ReadWholeFile(request_.OutputPath), "old");
      // An out.rgb or out.txt in this list would mean that companions were written although the
      // main file failed; another name would be a leftover temporary file.
      EXPECT_EQ(Names(), (std::vector<std::string>{"out.dst", "out.edr"}));
    }
  }
}

TEST_F(EmbroideryExport, CodeWithoutAWriterFailsBeforeAnyPreparation) {
  PatternModel chart = Chart();
  const std::string before = DumpPattern(chart);
  // A marker value: an export clears or refills this list once it begins preparing, so finding 7
  // afterwards shows that it stopped before that.
  Conversion().ExportColorOrder.Add(7);
  for (int code : {0, 2048, 2051, 2306}) {
    EXPECT_EQ(FindEmbroideryWriter(code), nullptr);
    EXPECT_EQ(CheckEmbroideryExport(chart, code, request_.Options), EmbroideryExportRefusal::kNoWriter);
    EXPECT_EQ(ExportEmbroidery(chart, code, request_), kStageWriting);
  }
  EXPECT_EQ(DumpPattern(chart), before);
  EXPECT_EQ(BlockOrder(), std::vector<int>{7});
  EXPECT_TRUE(Names().empty());
  ASSERT_NE(FindEmbroideryWriter(kDstCode), nullptr);
  EXPECT_EQ(FindEmbroideryWriter(kDstCode)->Format, kDstFormat);
}

TEST_F(EmbroideryExport, EmptyDesignIsNotWritten) {
  PatternModel empty = ModelBuilder().Embroidery(10, 10).AddColor(1, "CUS", "1", 0).Build();
  EXPECT_EQ(CheckEmbroideryExport(empty, kDstCode, request_.Options), EmbroideryExportRefusal::kNothingToSew);
  ByteBuilder().Text("old").WriteTo(request_.OutputPath);
  // Having nothing to sew has a stage of its own, apart from kStageWriting, and the file already
  // at the target stays as it was.
  EXPECT_EQ(ExportEmbroidery(empty, kDstCode, request_), kStageNothingToSew);
  EXPECT_EQ(ReadWholeFile(request_.OutputPath), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.dst"});
  // A new export starts afresh.
  PatternModel design = Design();
  EXPECT_EQ(ExportEmbroidery(design, kDstCode, request_), kStageIdle);
}

TEST_F(EmbroideryExport, JumpsAloneSewNothing) {
  // A design or a quilting path that only moves is refused early.
  ModelBuilder moves;
  // Styles 1 and 2 both move without sewing, so a design made of these two has a stitch count of 2
  // and still nothing to sew.
  moves.Embroidery(10, 10).AddColor(1, "CUS", "1", 0).Stitch(0, 0, 1, 1).Stitch(40, 30, 1, 2);
  PatternModel jumps = moves.Build();
  EXPECT_EQ(CheckEmbroideryExport(jumps, kDstCode, request_.Options), EmbroideryExportRefusal::kNothingToSew);
  ModelBuilder path;
  path.Quilt(10, 10).QuiltAt(0, 0, true).QuiltAt(5000, 3000, true);
  path.Model().ColorCount = 1;
  EXPECT_EQ(CheckEmbroideryExport(path.Build(), kDstCode, request_.Options), EmbroideryExportRefusal::kNothingToSew);
  EXPECT_EQ(ExportEmbroidery(jumps, kDstCode, request_), kStageNothingToSew);
  EXPECT_TRUE(Names().empty());
}

// A chart is judged by what its conversion sews, not by what its palette
// says: the check before the export and the export itself agree, and one
// that sews nothing is told as such and leaves no file.
TEST_F(EmbroideryExport, ChartsAreJudgedByWhatTheConversionSews) {
  // Returns a new builder per call, so the cases do not share stitches or palette flags.
  const auto chart = [] {
    ModelBuilder b;
    b.Chart(3, 3).AddColor(1, "DMC", "310", 0).AddColor(2, "DMC", "321", 0xFF);
    return b;
  };
  // Sets the flags after Build, replacing whatever was there, so that palette and grid can be made
  // to disagree. The pattern is taken by value and the changed copy returned.
  const auto flagged = [](PatternModel pattern, int colour, std::uint8_t flags) {
    pattern.Palette[static_cast<std::size_t>(colour)].UsageFlags = flags;
    return pattern;
  };
  struct Case {
    const char* Name;
    PatternModel Pattern;
    bool Sews;
  };
  // A cross is sewn when its cell is in the grid and its colour is also flagged for cells; either
  // one alone gives nothing. Beads and back stitches of no length do not count, and one empty
  // colour does not stop another from being sewn.
  const Case cases[] = {
      // Stitches a reader left out: the palette says crosses, the grid is empty.
      {"crosses in the palette, none in the grid", flagged(chart().Build(), 1, kUsedByCells), false},
      {"every kind in the palette, no stitch", flagged(chart().Build(), 2, kUsedByCells | kUsedByBackStitches | kUsedByKnots),
       false},
      {"a back stitch whose ends meet", chart().Back(2, 2, 2, 2, 1).Build(), false},
      {"cells of a colour not sewn as crosses", flagged(chart().Full(2, 2, 1).Build(), 1, kUsedByBackStitches), false},
      {"a bead", chart().Bead(2, 2, 1).Build(), false},
      {"one cross", chart().Full(3, 3, 2).Build(), true},
      {"one cross beside an empty colour", flagged(chart().Full(1, 1, 2).Build(), 1, kUsedByCells), true},
      {"one back stitch", chart().Back(0, 0, 2, 0, 1).Build(), true},
      {"one knot", chart().Knot(2, 2, 2).Build(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PatternModel pattern = c.Pattern;
    const std::string before = DumpPattern(pattern);
    EXPECT_EQ(CheckEmbroideryExport(pattern, kDstCode, request_.Options),
              c.Sews ? EmbroideryExportRefusal::kNone : EmbroideryExportRefusal::kNothingToSew);
    EXPECT_EQ(ExportEmbroidery(pattern, kDstCode, request_), c.Sews ? kStageIdle : kStageNothingToSew);
    EXPECT_EQ(fs::exists(request_.OutputPath), c.Sews);
    if (!c.Sews) {
      EXPECT_TRUE(Names().empty());
    }
    EXPECT_EQ(DumpPattern(pattern), before);
    // Clears the folder for the next case, whose check that no file exists would otherwise find
    // this one's output. Names returns a finished list, so deleting while looping over it is no
    // problem.
    for (const std::string& name : Names()) fs::remove(folder_.Path() / name);
  }
}

TEST_F(EmbroideryExport, ChartsThatCannotBeSewnAreRefusedEarly) {
  // A single cross in the last of 4000 columns: there is something to sew, so the refusal comes
  // from the size and not from an empty chart.
  PatternModel wide = ModelBuilder().Chart(4000, 1).AddColor(1, "DMC", "310", 0).Full(4000, 1, 1).Build();
  EXPECT_EQ(CheckEmbroideryExport(wide, kDstCode, request_.Options), EmbroideryExportRefusal::kChartTooLarge);
  EXPECT_EQ(ExportEmbroidery(wide, kDstCode, request_), kStageWriting);
  EXPECT_FALSE(fs::exists(request_.OutputPath));
  // The refused chart must not be left holding stitches from a conversion that was begun.
  EXPECT_EQ(wide.EmbroideryStitchCount(), 0);

  PatternModel blank = ModelBuilder().Chart(3, 3).AddColor(1, "DMC", "310", 0).Build();
  EXPECT_EQ(CheckEmbroideryExport(blank, kDstCode, request_.Options), EmbroideryExportRefusal::kNothingToSew);
  EXPECT_EQ(CheckEmbroideryExport(Chart(), kDstCode, request_.Options), EmbroideryExportRefusal::kNone);
  EXPECT_EQ(CheckEmbroideryExport(Design(), kDstCode, request_.Options), EmbroideryExportRefusal::kNone);
}

TEST_F(EmbroideryExport, CompanionPolicyIsPassedOn) {
  ByteBuilder().Text("my colours").WriteTo(folder_.File("out.edr"));
  ByteBuilder().Text("my notes").WriteTo(folder_.File("out.txt"));
  PatternModel design = Design();
  // Keeping applies file by file: the two that exist stay as they are, while out.rgb, which does
  // not exist yet, is still written. Its 8 bytes are four for each of the two blocks.
  request_.Companions = CompanionPolicy::kKeepExisting;
  ASSERT_EQ(ExportEmbroidery(design, kDstCode, request_), kStageIdle);
  EXPECT_EQ(ReadWholeFile(folder_.File("out.edr")), "my colours");
  EXPECT_EQ(ReadWholeFile(folder_.File("out.txt")), "my notes");
  EXPECT_EQ(ReadWholeFile(folder_.File("out.rgb")).size(), 8u);
  request_.Companions = CompanionPolicy::kReplace;
  ASSERT_EQ(ExportEmbroidery(design, kDstCode, request_), kStageIdle);
  EXPECT_EQ(ReadWholeFile(folder_.File("out.edr")).size(), 8u);
  // Replacing rewrites the colour file but still spares this text, so kReplace does not extend to
  // an out.txt holding someone's own notes.
  EXPECT_EQ(ReadWholeFile(folder_.File("out.txt")), "my notes");
}

}  // namespace
