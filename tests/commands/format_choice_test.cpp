#include "commands/format_choice.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "commands/export_output_names.h"
#include "commands/export_writers.h"
#include "export_fakes.h"
#include "formats/embroidery/embroidery_export.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/format_catalog.h"
#include "services/message_test_texts.h"
#include "services/text_keys.h"

namespace tk = text_key;

namespace {

constexpr int kDst = 2049;
constexpr int kPcs = 2053;
constexpr int kDxf = 2305;

std::array<std::uint32_t, 17> AllVersions() {
  std::array<std::uint32_t, 17> mask{};
  mask.fill(~0u);
  return mask;
}

PatternModel ChartOf(int width, int height, int colours = 1) {
  ModelBuilder b;
  b.Chart(width, height);
  for (int c = 1; c <= colours; ++c) b.AddColor(c, "DMC", std::to_string(c), 0x010101 * c).Full(1 + c % width, 1, c);
  return b.Build();
}

PatternModel DesignOf(int width, int height) {
  ModelBuilder b;
  b.Embroidery(width, height).AddColor(1, "CUS", "1", 0).Stitch(0, 0, 1).Stitch(10, 10, 1);
  return b.Build();
}

PatternModel QuiltOf(int width, int height) {
  ModelBuilder b;
  b.Quilt(width, height).AddColor(1, "CUS", "1", 0).QuiltAt(0, 0).QuiltAt(1000, 1000);
  return b.Build();
}

class FormatChoiceTest : public testing::Test {
 protected:
  FormatChoiceTest() {
    mask_ = AllVersions();
    context_.ExportTo = folder_.Path().string();
    context_.DisplayName = "rose.pat";
    context_.DisplayBaseName = "rose";
    context_.PatternDisplayed = true;
    context_.ExportVersionMask = mask_;
  }

  FormatChoice Choose(const PatternModel& pattern, int code, int position = 3) {
    return ChooseExportFormat(pattern, ExportListItemOf(code, position), context_);
  }

  void Touch(const std::string& name) { std::ofstream(folder_.File(name)) << "x"; }

  ExportStateScope state_;
  TempFolder folder_;
  std::array<std::uint32_t, 17> mask_{};
  FormatChoiceContext context_;
};

TEST_F(FormatChoiceTest, SizeFactorAndMarginByPatternAndCode) {
  struct Case {
    const char* Name;
    PatternModel Pattern;
    int Code;
    float Factor;
    int Margin;
  };
  const std::vector<Case> cases = {
      {"quilt to DST", QuiltOf(10, 10), kDst, 0.001f, 0},
      {"chart to DST", ChartOf(10, 10), kDst, 10.0f, 0},
      {"chart to JEF", ChartOf(10, 10), 2055, 10.0f, 0},
      {"design to PCStitch", DesignOf(10, 10), 257, 0.1f, 2},
      {"design to DXF", DesignOf(10, 10), kDxf, 0.1f, 2},
      {"design to DST", DesignOf(10, 10), kDst, 1.0f, 0},
      {"chart to PCStitch", ChartOf(10, 10), 257, 1.0f, 0},
      {"chart to DXF", ChartOf(10, 10), kDxf, 1.0f, 0},
      {"quilt to a picture", QuiltOf(10, 10), 1281, 1.0f, 0},
  };
  for (const Case& c : cases) {
    const SizeFactor size = ExportSizeFactor(c.Pattern, c.Code);
    EXPECT_EQ(size.Factor, c.Factor) << c.Name;
    EXPECT_EQ(size.Margin, c.Margin) << c.Name;
  }
}

TEST_F(FormatChoiceTest, AWideChartFitsOnlyTheFormatsThatTakeItsSide) {
  const PatternModel chart = ChartOf(1000, 10);
  for (int code : {257, 258, 260, 513, 514, 515, 516, 1025, 1537, 1538, 1539, 1540, 1793, 1794}) {
    const FormatChoice c = Choose(chart, code);
    EXPECT_FALSE(c.Fits) << code;
    EXPECT_EQ(c.PageMode, kFormatLimitsPage) << code;
    EXPECT_EQ(c.ReasonText, tk::kOutsideFormatLimits) << code;
  }
  for (int code : {769, 1281, 1282}) EXPECT_TRUE(Choose(chart, code).Allowed) << code;
}

TEST_F(FormatChoiceTest, ChartSidesAgainstTheStitchCoordinates) {
  // 3277 x 10 passes 32767 units: refused by the limits.
  EXPECT_FALSE(Choose(ChartOf(3277, 10), kDst).Fits);
  // 3276 x 10 = 32760 passes the limits, but no cell size holds it: a cell is
  // at least 1 mm, 20 units. Refused before the run, not in the middle of it.
  const FormatChoice wide = Choose(ChartOf(3276, 10), kDst);
  EXPECT_FALSE(wide.Fits);
  EXPECT_EQ(wide.PageMode, kFormatLimitsPage);
  EXPECT_FALSE(Choose(ChartOf(1700, 10), kDst).Fits);
  // DXF has no size limit of its own; the same sewing limit applies once
  // its writer is built (until then the item is not available).
  const FormatChoice dxf = Choose(ChartOf(3276, 10), kDxf);
  if (FindEmbroideryWriter(kDxf) != nullptr) {
    EXPECT_FALSE(dxf.Fits);
  } else {
    EXPECT_EQ(dxf.PageMode, kFormatUnavailablePage);
  }
  EXPECT_TRUE(Choose(ChartOf(100, 10), kDst).Allowed);
}

TEST_F(FormatChoiceTest, DesignSizesInTenthsOfAMillimetreForCrossStitchFormats) {
  mask_[1] = ~0u;
  // 1000 mm: Int(10000 x 0.1 + 0.5) + 2 = 1002 > 999.
  EXPECT_FALSE(Choose(DesignOf(10000, 100), 257).Fits);
  // 997 mm: 999.
  EXPECT_TRUE(Choose(DesignOf(9970, 100), 257).Fits);
  EXPECT_FALSE(Choose(DesignOf(9975, 100), 257).Fits);
}

TEST_F(FormatChoiceTest, AChartGoingToEmbroideryCountsOneBlockPerColourAndStitchKind) {
  ModelBuilder b;
  b.Chart(20, 20);
  for (int c = 1; c <= 10; ++c) b.AddColor(c, "DMC", std::to_string(c), 0x010101 * c).Full(c, 1, c);
  for (int c = 1; c <= 3; ++c) b.Back(2 * c, 4, 2 * c + 2, 4, c);
  const PatternModel thirteen = b.Build();
  const FormatChoice pcs = Choose(thirteen, kPcs);
  EXPECT_EQ(pcs.ColorCount, 13);
  EXPECT_TRUE(pcs.Fits);
  EXPECT_TRUE(pcs.Allowed);
  for (int c = 1; c <= 6; ++c) b.Knot(2 * c, 10, c);
  const FormatChoice nineteen = Choose(b.Build(), kPcs);
  EXPECT_EQ(nineteen.ColorCount, 19);
  EXPECT_FALSE(nineteen.Fits);
  EXPECT_EQ(nineteen.PageMode, kFormatLimitsPage);
  // Other formats count colours.
  EXPECT_EQ(Choose(b.Build(), 257).ColorCount, 10);
  // So does DXF for a chart now: it is sewn in blocks too.
  EXPECT_EQ(Choose(b.Build(), kDxf).ColorCount, 19);
}

TEST_F(FormatChoiceTest, AChartOf256BlocksIsRefusedByEveryConversionFormat) {
  ModelBuilder b;
  b.Chart(128, 4);
  for (int c = 1; c <= 128; ++c) b.AddColor(c, "DMC", std::to_string(c), 0x010101 * c).Full(c, 1, c).Back(2 * c - 2, 6, 2 * c, 6, c);
  const PatternModel chart = b.Build();
  for (int code : {kDst, kDxf}) {
    const FormatChoice c = Choose(chart, code);
    EXPECT_EQ(c.ColorCount, 256) << code;
    EXPECT_FALSE(c.Allowed) << code;
    EXPECT_EQ(c.PageMode, kFormatLimitsPage) << code;
  }
  EXPECT_TRUE(Choose(chart, 1281).Allowed);
}

TEST_F(FormatChoiceTest, AChartWithoutColoursFitsOnlyTheFormatsThatAcceptNone) {
  const PatternModel empty = ChartOf(10, 10, 0);
  for (int code : {1, 2, 513, 514, 515, 516, 769, 1025}) EXPECT_TRUE(Choose(empty, code).Fits) << code;
  for (int code : {257, 1281, 1537, 1793, 2561}) EXPECT_FALSE(Choose(empty, code).Fits) << code;
  // Converted to stitches it sews nothing: that is its reason, not the
  // number of its colours.
  for (int code : {kDst, kDxf}) {
    const FormatChoice c = Choose(empty, code);
    EXPECT_TRUE(c.SewsNothing) << code;
    EXPECT_FALSE(c.Allowed) << code;
    EXPECT_EQ(c.PageMode, kNothingToSewPage) << code;
    EXPECT_EQ(c.ReasonText, tk::kNothingToSew) << code;
  }
}

TEST_F(FormatChoiceTest, ReasonsInTheirOrder) {
  const PatternModel chart = ChartOf(1000, 10);
  context_.ArchiveSkipped = true;
  context_.PatternDisplayed = false;
  FormatChoice c = Choose(chart, 257);
  EXPECT_EQ(c.PageMode, kArchiveSkippedPage);
  EXPECT_EQ(c.LogLine, "rose.pat - " + Echo(tk::kArchiveInExport));
  context_.ArchiveSkipped = false;
  c = Choose(chart, 257);
  EXPECT_EQ(c.PageMode, kNothingDisplayedPage);
  EXPECT_EQ(c.ReasonText, tk::kNothingDisplayed);
  context_.PatternDisplayed = true;
  EXPECT_EQ(Choose(chart, 257).PageMode, kFormatLimitsPage);
  // A code whose writer is not built is not available; nothing is named.
  if (FindExportWriter(257) == nullptr) {
    c = Choose(ChartOf(10, 10), 257);
    EXPECT_EQ(c.PageMode, kFormatUnavailablePage);
    EXPECT_EQ(c.ReasonText, 0);
    EXPECT_EQ(c.LogLine, "rose.pat - ");
  }
  // Without the DMC table the Velmorin chart is not available.
  mask_[4] = 0;
  c = Choose(ChartOf(10, 10), 1025, 5);
  EXPECT_FALSE(c.Allowed);
  EXPECT_EQ(c.PageMode, kFormatUnavailablePage);
  EXPECT_EQ(c.PagePosition, 5);
  EXPECT_FALSE(c.StartEnabled);
}

// A file not shown is listed for the reason the window's page gives it, one
// home for both: larger than any pattern file, past a limit, damaged.
TEST_F(FormatChoiceTest, AFileNotShownIsListedForTheReasonItsPageGives) {
  const PatternModel chart = ChartOf(10, 10);
  const std::string saved_path = MainState().CurrentPatternPath;
  MainState().CurrentPatternPath = "/patterns/rose.pat";
  const struct {
    bool too_large;
    bool not_finished;
    std::string line;
  } cases[] = {{true, false, Echo(tk::kPageFileTooLarge, {"256"})}, {false, true, Echo(tk::kPageDamagedFile)},
               {false, false, Echo(tk::kPageNotRecognised)}};
  for (const auto& c : cases) {
    MainState().ReadTooLarge = c.too_large;
    MainState().ReadNotFinished = c.not_finished;
    FormatChoiceContext from_state = FormatChoiceContextFromState(chart, false, false);
    EXPECT_EQ(from_state.UnshownReason, c.line);
    context_.PatternDisplayed = false;
    context_.UnshownReason = from_state.UnshownReason;
    const FormatChoice choice = Choose(chart, 1281);
    EXPECT_EQ(choice.PageMode, kNothingDisplayedPage);
    EXPECT_EQ(choice.LogLine, "rose.pat - " + c.line);
  }
  MainState().ReadTooLarge = false;
  MainState().ReadNotFinished = false;
  EXPECT_TRUE(FormatChoiceContextFromState(chart, true, false).UnshownReason.empty());
  MainState().CurrentPatternPath = saved_path;
}

TEST_F(FormatChoiceTest, AllowedItemsRestoreThePreviewOutsideARun) {
  FormatChoice c = Choose(ChartOf(10, 10), 1281);
  EXPECT_TRUE(c.Allowed);
  EXPECT_TRUE(c.RestorePreview);
  EXPECT_TRUE(c.StartEnabled);
  EXPECT_EQ(c.LogLine, "");
  EXPECT_EQ(c.PageMode, kNoInfoPage);
  context_.ExportRunning = true;
  EXPECT_FALSE(Choose(ChartOf(10, 10), 1281).RestorePreview);
  // A pending cancel keeps Start export off.
  context_.CancelRequested = true;
  c = Choose(ChartOf(10, 10), 1281);
  EXPECT_TRUE(c.Allowed);
  EXPECT_FALSE(c.StartEnabled);
}

TEST_F(FormatChoiceTest, AFastBatchShowsItsOwnPageButListsTheReason) {
  context_.ExportRunning = true;
  context_.FastLoad = true;
  const FormatChoice c = Choose(ChartOf(1000, 10), 257);
  EXPECT_EQ(c.PageMode, kFastBatchPage);
  EXPECT_EQ(c.LogLine, "rose.pat - " + Echo(tk::kOutsideFormatLimits));
}

TEST_F(FormatChoiceTest, OptionsThatApplyToTheFormatAndPattern) {
  const PatternModel chart = ChartOf(10, 10);
  const PatternModel design = DesignOf(100, 100);
  for (int code : {257, 258, 260, 1537, 1538, 1539, 1540, 1793, 1794}) {
    EXPECT_TRUE(Choose(chart, code).StitchOptionsEnabled) << code;
    EXPECT_FALSE(Choose(design, code).StitchOptionsEnabled) << code;
  }
  EXPECT_FALSE(Choose(chart, 769).StitchOptionsEnabled);
  EXPECT_TRUE(Choose(chart, 258).LogoEnabled);
  EXPECT_TRUE(Choose(chart, 260).LogoEnabled);
  EXPECT_FALSE(Choose(chart, 257).LogoEnabled);
  EXPECT_FALSE(Choose(chart, 258).LogoButtonEnabled);
  context_.LogoPCS8 = "internal";
  EXPECT_TRUE(Choose(chart, 258).LogoButtonEnabled);
  EXPECT_TRUE(Choose(chart, kDst).ConversionEnabled);
  EXPECT_TRUE(Choose(chart, kDxf).ConversionEnabled);
  EXPECT_FALSE(Choose(design, kDst).ConversionEnabled);
  EXPECT_FALSE(Choose(QuiltOf(10, 10), kDst).ConversionEnabled);
  EXPECT_FALSE(Choose(chart, 1281).ConversionEnabled);
  EXPECT_FALSE(Choose(chart, kDst).ShapeButtonEnabled);
  context_.EmbStyle = 5;
  EXPECT_TRUE(Choose(chart, kDst).ShapeButtonEnabled);
  EXPECT_FALSE(Choose(chart, kDst).FastLoadEnabled);
  context_.WholeLib = true;
  EXPECT_TRUE(Choose(chart, kDst).FastLoadEnabled);
}

TEST_F(FormatChoiceTest, OutputNames) {
  const PatternModel chart = ChartOf(10, 10);
  context_.KeepName = true;
  FormatChoice c = Choose(chart, 2562);
  EXPECT_EQ(c.OutputPath, folder_.File("rose-A3.pdf"));
  EXPECT_EQ(c.NameBoxText, "rose-A3.pdf");
  EXPECT_FALSE(c.NameBoxEnabled);
  context_.KeepName = false;
  c = Choose(chart, 2562);
  EXPECT_EQ(c.OutputPath, folder_.File("Adobe.pdf"));
  EXPECT_TRUE(c.NameBoxEnabled);
  context_.FileName = "Flowers";
  EXPECT_EQ(Choose(chart, kDst).NameBoxText, "Flowers.dst");
  Touch("Flowers.dst");
  EXPECT_EQ(Choose(chart, kDst).NameBoxText, "Flowers (2).dst");
  // A companion alone takes the name too.
  Touch("Flowers (2).rgb");
  EXPECT_EQ(Choose(chart, kDst).NameBoxText, "Flowers (3).dst");
  // Formats without companions do not look at them.
  Touch("Flowers.edr");
  EXPECT_EQ(Choose(chart, 1281).NameBoxText, "Flowers.bmp");
}

TEST_F(FormatChoiceTest, KeptNamesNeverLeaveTheExportFolder) {
  const PatternModel chart = ChartOf(10, 10);
  context_.KeepName = true;
  struct Case {
    const char* Name;
    const char* Expected;
  };
  for (const Case& c : {Case{"../../etc/passwd", "etcpasswd.dst"}, Case{"a/b\\c", "abc.dst"},
                        Case{"..", "Machine.dst"}, Case{"/", "Machine.dst"}, Case{"\x01\x1F\x7F", "Machine.dst"},
                        Case{"Rose..v2", "Rose..v2.dst"}, Case{"\n.hidden", "hidden.dst"}}) {
    context_.DisplayBaseName = c.Name;
    const FormatChoice choice = Choose(chart, kDst);
    EXPECT_EQ(choice.OutputPath, folder_.File(c.Expected)) << c.Name;
    EXPECT_TRUE(choice.Allowed) << c.Name;
  }
  // A name longer than a file name may be is cut to fit.
  context_.DisplayBaseName = std::string(300, 'x');
  const FormatChoice long_name = Choose(chart, kDst);
  EXPECT_TRUE(long_name.Allowed);
  EXPECT_EQ(long_name.OutputPath, folder_.File(std::string(251, 'x') + ".dst"));
  // So is a fixed file name of that length, to room for its numbers.
  context_.KeepName = false;
  context_.FileName = std::string(300, 'y');
  const FormatChoice long_fixed = Choose(chart, kDst);
  EXPECT_TRUE(long_fixed.Allowed);
  EXPECT_EQ(long_fixed.OutputPath, folder_.File(std::string(243, 'y') + ".dst"));
  context_.FileName = "../../elsewhere";
  EXPECT_EQ(Choose(chart, kDst).OutputPath, folder_.File("elsewhere.dst"));
}

TEST_F(FormatChoiceTest, WithEveryNumberTakenThereIsNoNameAndNoExport) {
  for (int n = 1; n <= 10000; ++n) Touch(n == 1 ? "Picture.bmp" : "Picture (" + std::to_string(n) + ").bmp");
  const FormatChoice c = Choose(ChartOf(10, 10), 1281);
  EXPECT_EQ(c.OutputPath, "");
  EXPECT_FALSE(c.Allowed);
  EXPECT_FALSE(c.StartEnabled);
  EXPECT_EQ(c.ReasonText, tk::kNoFreeOutputName);
  EXPECT_EQ(c.LogLine, "rose.pat - " + Echo(tk::kNoFreeOutputName));
  EXPECT_EQ(c.NameBoxText, "Picture.bmp");
}

TEST(NameBox, TrailingNumbersAndDefaultNames) {
  struct Case {
    const char* Text;
    const char* FileName;
  };
  for (const Case& c : {Case{"Flowers (12).dst", "Flowers"}, Case{"A (999)", "A"}, Case{"A (1000)", "A (1000)"},
                        Case{"A (01)", "A (01)"}, Case{"Machine.dst", ""}, Case{"Machine (7).dst", ""},
                        Case{"A (0)", "A (0)"}, Case{"A(5)", "A(5)"}, Case{"Rose.v2.pat", "Rose.v2"},
                        Case{"Adobe", ""}, Case{"machine.dst", "machine"}, Case{"", ""}})
    EXPECT_EQ(NameBoxFileName(c.Text), c.FileName) << c.Text;
}

}  // namespace
