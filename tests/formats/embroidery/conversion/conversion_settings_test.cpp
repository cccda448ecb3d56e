/*
 * Checks how stored sewing settings become conversion options and how an outcome is written back
 * to them. Both directions work on program-wide state, so the fixture saves the settings and
 * folders before each test and restores them afterwards.
 */
#include "formats/embroidery/conversion/conversion_settings.h"

#include <gtest/gtest.h>

#include "model/main_state.h"
#include "services/settings.h"

namespace {

class ConversionSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_settings_ = Setting();
    saved_shapes_ = MainState().ShapesFolder;
    saved_data_ = MainState().DataFolder;
  }
  // Runs even after a failed assertion, so changed settings do not leak into other tests.
  void TearDown() override {
    Setting() = saved_settings_;
    MainState().ShapesFolder = saved_shapes_;
    MainState().DataFolder = saved_data_;
  }
  Settings saved_settings_;
  std::string saved_shapes_;
  std::string saved_data_;
};

TEST_F(ConversionSettingsTest, OptionsComeFromTheSewSettingsAndTheFolders) {
  Settings& s = Setting();
  s.EmbLarge = 0;
  // The outer entries lie below the minimum of one pass and must come back as 1, while the valid 3
  // stays.
  s.ConversionPasses = {0, 3, -2};
  s.EmbStyle = 5;
  s.EmbHidBS = true;
  s.EmbCurve = "2:Star";
  MainState().ShapesFolder = "/opt/tolvarenne/Shapes";
  MainState().DataFolder = "/home/u/.tolvarenne";
  const ConversionOptions options = ConversionOptionsFromSettings(true);
  EXPECT_EQ(options.SizeIndex, 1);
  EXPECT_EQ(options.Passes, (std::array<int, 3>{1, 3, 1}));
  EXPECT_EQ(options.CrossStyle, 5);
  EXPECT_TRUE(options.RemoveHiddenBackStitches);
  EXPECT_EQ(options.UserShape, "2:Star");
  EXPECT_EQ(options.ShapesFolder, "/opt/tolvarenne/Shapes");
  EXPECT_EQ(options.DataFolder, "/home/u/.tolvarenne");
  EXPECT_TRUE(options.AddTrimMarkers);
  // The raised values are kept, as the conversion sews them.
  EXPECT_EQ(s.EmbLarge, 1);
  EXPECT_EQ(s.ConversionPasses, (std::array<std::int16_t, 3>{1, 3, 1}));
  // Trim markers follow the argument, not a stored setting.
  EXPECT_FALSE(ConversionOptionsFromSettings(false).AddTrimMarkers);
}

TEST_F(ConversionSettingsTest, AUserShapeThatFailedResetsTheStyle) {
  Setting().EmbStyle = 5;
  // A result without a fallback must leave the chosen style alone.
  KeepConversionOutcome(ConversionResult{});
  EXPECT_EQ(Setting().EmbStyle, 5);
  ConversionResult fell_back;
  fell_back.UserShapeFellBack = true;
  KeepConversionOutcome(fell_back);
  // Style 0 is the shape that was sewn instead, so the setting now agrees with the result.
  EXPECT_EQ(Setting().EmbStyle, 0);
}

}  // namespace
