// Items a batch cannot write for want of something to write: a chart that
// converts to nothing a machine file sews, and a PixelHobby board without
// the palette its colours come from. Each is refused with its reason, named
// in the report and counted, and the run goes on to the files after it; a
// write that fails still stops the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/export_panel.h"
#include "commands/export_run.h"
#include "commands/format_choice.h"
#include "commands/export_writers.h"
#include "export_fakes.h"
#include "formats/pattern_loader.h"
#include "formats/pixelhobby/pixelhobby_test_files.h"
#include "formats/reader_table.h"
#include "kit/byte_builder.h"
#include "mainwindow/info_pages.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/floss_palette_file.h"
#include "services/message_catalog.h"
#include "services/message_test_texts.h"
#include "services/text_keys.h"

namespace fs = std::filesystem;
namespace tk = text_key;
namespace mc = message_code;

// A namespace of its own: the test programs are built in unity batches.
namespace export_nothing_to_sew_test {
namespace {

constexpr int kDst = 2049;
constexpr int kPixelHobbyV2 = 515;
constexpr int kPixelHobbyV1 = 516;

FakeItem File(const std::string& path, PatternModel model) {
  return FakeItem{path, std::make_shared<const PatternModel>(std::move(model)), true, false, {}};
}

// Stitches a reader left out: the palette says the thread makes crosses,
// the grid holds none.
PatternModel ChartOfUnreadStitches() {
  PatternModel chart = ModelBuilder().Chart(5, 4).AddColor(1, "DMC", "310", 0x000000).Build();
  chart.Palette[1].UsageFlags = kUsedByCells;
  return chart;
}

PatternModel ChartOfOneCross() {
  return ModelBuilder().Chart(3, 3).AddColor(1, "DMC", "321", 0x2020C0).Full(2, 2, 1).Build();
}

class ExportNothingToSewTest : public testing::Test {
 protected:
  ExportNothingToSewTest() {
    UseExportFolders(source_, exports_);
    Setting().AllFiles = true;
    MainState().FlossFolder = floss_.Path().string();
  }

  // Three files, the middle one sewing nothing, exported from the first.
  std::vector<FakeItem> ThreeCharts() {
    return {File(source_.File("amber.uxs"), SmallChart()), File(source_.File("blank.uxs"), ChartOfUnreadStitches()),
            File(source_.File("coral.uxs"), ChartOfOneCross())};
  }

  void Run(int code, std::vector<FakeItem> items) {
    FakeSource source(pattern_, std::move(items));
    FakeView view(code);
    RunFormatChoice(pattern_, source, view);
    StartExportClicked(pattern_, source, view);
  }

  // The report's last lines: the count of refused items and their lines.
  std::vector<std::string> RefusedLines() const {
    const std::vector<std::string> lines = state_.Port.LastLines();
    const auto at = std::find(lines.begin(), lines.end(), Echo(tk::kSkippedCount, {"1"}));
    return at == lines.end() ? std::vector<std::string>{} : std::vector<std::string>(at, lines.end());
  }

  ExportStateScope state_;
  TempFolder source_;
  TempFolder exports_;
  TempFolder floss_;
  PatternModel& pattern_ = Pattern();
};

// With the real writers: the chart that sews nothing is refused before its
// write, named with its reason, and the charts around it are written as
// files our reader takes.
TEST_F(ExportNothingToSewTest, ABatchToDstWritesTheChartsAroundOneThatSewsNothing) {
  const ScopedExportWriters real(BuiltInExportWriters());
  Run(kDst, ThreeCharts());
  EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportReport});
  EXPECT_EQ(ExportRun().ExportedCount, 2);
  EXPECT_EQ(ExportRun().ExportSkippedCount, 1);
  EXPECT_EQ(ExportRun().ExportStage, kStageIdle);
  EXPECT_EQ(RefusedLines(), (std::vector<std::string>{Echo(tk::kSkippedCount, {"1"}),
                                                      "blank.uxs - " + Echo(tk::kNothingToSew)}));
  const std::vector<std::string> names = NamesIn(exports_.Path());
  for (const char* name : {"amber.dst", "coral.dst"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    PatternModel read;
    MainState().CurrentPatternPath = exports_.File(name);
    ResetPattern(read);
    EXPECT_NE(TryExtensionReaders(read, "DST", ReaderTable()), 0) << name;
    EXPECT_GT(read.EmbroideryStitchCount(), 0) << name;
  }
  for (const std::string& name : names) EXPECT_NE(name.rfind("blank", 0), 0u) << name;
}

// A write that finds nothing to sew (as the check before it could not
// tell) refuses its item the same way; a write that fails is listed with
// the refused items, and the run goes on.
TEST_F(ExportNothingToSewTest, AWriteThatFindsNothingToSewRefusesItsItemAndTheRunGoesOn) {
  static constexpr std::array<std::string_view, 3> kColourFiles{"edr", "rgb", "txt"};
  static constexpr std::array<ExportWriterRow, 1> kRows{{{kDst, FakeWriters::Write, kColourFiles, nullptr}}};
  const ScopedExportWriters scripted(kRows);
  FakeWriters::Reset();
  std::vector<FakeItem> items;
  for (const char* name : {"amber.uxs", "blank.uxs", "coral.uxs"}) items.push_back(File(source_.File(name), SmallChart()));

  FakeWriters::Stages = {kStageIdle, kStageNothingToSew, kStageIdle};
  Run(kDst, items);
  EXPECT_EQ(FakeWriters::Calls.size(), 3u);
  EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportReport});
  EXPECT_EQ(ExportRun().ExportedCount, 2);
  EXPECT_EQ(RefusedLines(), (std::vector<std::string>{Echo(tk::kSkippedCount, {"1"}),
                                                      "blank.uxs - " + Echo(tk::kNothingToSew)}));

  FakeWriters::Reset();
  state_.Port.Shown.clear();
  for (const std::string& name : NamesIn(exports_.Path())) fs::remove(exports_.Path() / name);
  FakeWriters::Stages = {kStageIdle, kStageWriting, kStageIdle};
  Run(kDst, items);
  EXPECT_EQ(FakeWriters::Calls.size(), 3u);
  EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportReport});
  EXPECT_EQ(RefusedLines(), (std::vector<std::string>{
                Echo(tk::kSkippedCount, {"1"}),
                "blank.uxs - " +
                    Echo(tk::kOutputNotWritten, {"\xC2\xAB" + (exports_.Path() / "blank.dst").string() + "\xC2\xBB"})}));
  FakeWriters::Reset();
}

// Without PIX.plx the board codes are not available: every item of a batch
// is listed with the palette named, nothing is written, and the run ends
// with its report; with the palette the same batch is written.
TEST_F(ExportNothingToSewTest, BoardsWithoutTheirPaletteAreListedAndTheRunEndsWithItsReport) {
  const ScopedExportWriters real(BuiltInExportWriters());
  const std::string palette = FlossPalettePath("PIX.plx");
  const auto charts = [this] {
    return std::vector<FakeItem>{File(source_.File("amber.uxs"), SmallChart()),
                                 File(source_.File("coral.uxs"), ChartOfOneCross())};
  };
  for (int code : {kPixelHobbyV2, kPixelHobbyV1}) {
    SCOPED_TRACE("export code " + std::to_string(code));
    state_.Port.Shown.clear();
    Run(code, charts());
    EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportReport});
    EXPECT_EQ(ExportRun().ExportedCount, 0);
    EXPECT_EQ(ExportRun().ExportSkippedCount, 2);
    const std::string reason = Echo(tk::kPixelPaletteMissing, {Guillemets(palette)});
    const std::vector<std::string> lines = state_.Port.LastLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"amber.uxs - " + reason, "coral.uxs - " + reason}));
    EXPECT_TRUE(NamesIn(exports_.Path()).empty());
  }

  fs::create_directories(fs::path(palette).parent_path());
  ByteBuilder().Bytes(BuildPlx({{"1", "White", 0xFFFFFF}, {"2", "Black", 0x000000}, {"3", "Red", 0x2020C0}}))
      .WriteTo(palette);
  state_.Port.Shown.clear();
  Run(kPixelHobbyV2, charts());
  EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportReport});
  EXPECT_EQ(ExportRun().ExportedCount, 2);
  EXPECT_EQ(NamesIn(exports_.Path()), (std::vector<std::string>{"amber.phd", "coral.phd"}));
}

// The format choice tells a chart that sews nothing as such, on a page of
// its own, not as a chart outside the format's limits.
TEST_F(ExportNothingToSewTest, TheFormatChoiceTellsAChartThatSewsNothing) {
  FormatChoiceContext context;
  context.ExportTo = exports_.Path().string();
  context.DisplayName = "blank.uxs";
  context.DisplayBaseName = "blank";
  context.PatternDisplayed = true;
  context.ExportVersionMask = MainState().ExportVersionMask;
  for (int code : {kDst, 2050, 2052, 2053, 2054, 2055, 2305}) {
    SCOPED_TRACE("export code " + std::to_string(code));
    FormatChoice c = ChooseExportFormat(ChartOfUnreadStitches(), ExportListItemOf(code, 4), context);
    EXPECT_TRUE(c.Fits);
    EXPECT_TRUE(c.SewsNothing);
    EXPECT_FALSE(c.Allowed);
    EXPECT_FALSE(c.StartEnabled);
    EXPECT_EQ(c.PageMode, kNothingToSewPage);
    EXPECT_EQ(c.LogLine, "blank.uxs - " + Echo(tk::kNothingToSew));
    c = ChooseExportFormat(ChartOfOneCross(), ExportListItemOf(code, 4), context);
    EXPECT_TRUE(c.Allowed);
    EXPECT_FALSE(c.SewsNothing);
  }
}

// A board code is available exactly while PIX.plx reads; its page and line
// name the palette. The other codes do not ask for it.
TEST_F(ExportNothingToSewTest, TheFormatChoiceNamesTheMissingBoardPalette) {
  FormatChoiceContext context;
  context.ExportTo = exports_.Path().string();
  context.DisplayName = "amber.uxs";
  context.DisplayBaseName = "amber";
  context.PatternDisplayed = true;
  context.ExportVersionMask = MainState().ExportVersionMask;
  const std::string palette = FlossPalettePath("PIX.plx");
  const auto choose = [&](int code) { return ChooseExportFormat(SmallChart(), ExportListItemOf(code, 2), context); };
  for (int code : {kPixelHobbyV2, kPixelHobbyV1}) {
    SCOPED_TRACE("export code " + std::to_string(code));
    EXPECT_EQ(MissingExportPalette(code), palette);
    const FormatChoice c = choose(code);
    EXPECT_FALSE(c.Available);
    EXPECT_FALSE(c.Allowed);
    EXPECT_EQ(c.PageMode, kFormatUnavailablePage);
    EXPECT_EQ(c.PagePosition, 2);
    EXPECT_EQ(c.LogLine, "amber.uxs - " + Echo(tk::kPixelPaletteMissing, {Guillemets(palette)}));
  }
  for (int code : {1, 513, 514, 1025, kDst}) {
    EXPECT_EQ(MissingExportPalette(code), "") << code;
    EXPECT_TRUE(choose(code).Allowed) << code;
  }
  // A damaged palette is no palette.
  fs::create_directories(fs::path(palette).parent_path());
  ByteBuilder().Text("PIX").WriteTo(palette);
  EXPECT_EQ(MissingExportPalette(kPixelHobbyV2), palette);
  ByteBuilder().Bytes(BuildPlx({{"1", "White", 0xFFFFFF}, {"2", "Black", 0x000000}})).WriteTo(palette);
  for (int code : {kPixelHobbyV2, kPixelHobbyV1}) {
    EXPECT_EQ(MissingExportPalette(code), "") << code;
    EXPECT_TRUE(choose(code).Allowed) << code;
  }
}

// The pages the choice shows: the board's names its palette while it is
// missing; the chart's that sews nothing says so.
TEST_F(ExportNothingToSewTest, ThePagesNameWhatIsMissing) {
  const ExportPanelState saved = ExportPanel();
  ExportPanel().FormatItems = {ExportListItemOf(1025, 0), ExportListItemOf(kPixelHobbyV2, 1)};
  const auto texts = [](int mode) {
    std::vector<std::string> lines;
    for (const InfoLine& line : InfoPageLines(mode, 10000)) lines.push_back(line.Text);
    return lines;
  };
  const std::string palette = FlossPalettePath("PIX.plx");
  ExportPanel().InfoPageItem = 1;
  EXPECT_EQ(texts(kFormatUnavailablePage),
            (std::vector<std::string>{Echo(tk::kPageFormatDisabled), "",
                                      Echo(tk::kPagePixelPaletteMissing, {Guillemets("PIX.plx")})}));
  ExportPanel().InfoPageItem = 0;
  EXPECT_EQ(texts(kFormatUnavailablePage), std::vector<std::string>{Echo(tk::kPageFormatDisabled)});
  EXPECT_EQ(texts(kNothingToSewPage), std::vector<std::string>{Echo(tk::kPageNothingToSew)});
  fs::create_directories(fs::path(palette).parent_path());
  ByteBuilder().Bytes(BuildPlx({{"1", "White", 0xFFFFFF}})).WriteTo(palette);
  ExportPanel().InfoPageItem = 1;
  EXPECT_EQ(texts(kFormatUnavailablePage), std::vector<std::string>{Echo(tk::kPageFormatDisabled)});
  ExportPanel() = saved;
}

}  // namespace
}  // namespace export_nothing_to_sew_test
