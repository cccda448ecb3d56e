/*
 * Checks how a status code and a progress count become the text on the status label. ShowStatus is
 * handed its percentage, while ShowConversionStatus works it out from the shared pattern and
 * conversion state, which the tests fill first. The recording label keeps each text and the busy
 * port counts the passes of event handling. The expected texts are the words of the English
 * language file, so the fixture loads it before each test.
 */
#include "services/status_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/test_files.h"
#include "model/conversion_state.h"
#include "model/pattern_model.h"
#include "services/busy_port.h"
#include "services/language_texts.h"
#include "services/status_line_port.h"

namespace {

class RecordingStatusLabel : public StatusLinePort {
 public:
  void SetStatusText(const std::string& text) override { texts.push_back(text); }
  std::string ShownStatusText() override { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;
};

class CountingBusy : public BusyPort {
 public:
  void ShowBusyCursor(bool) override {}
  void WaitSeconds(float) override { ++event_passes; }
  void SetRedraw(ControlHandle, bool) override {}
  int event_passes = 0;
};

class StatusLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Languages().LanguageTexts =
        ParseLanguageFile(ReadWholeFile(SourceFolder() / "resources" / "Languages" / "English.lng"));
    SetBusyPort(&busy_);
    Pattern() = PatternModel{};
    Conversion() = ConversionState{};
  }
  // A label is a local of its test and is already gone here, so the port must not keep pointing at
  // it.
  void TearDown() override {
    SetStatusLinePort(nullptr);
    SetBusyPort(nullptr);
    Languages() = LanguageTextState{};
    Pattern() = PatternModel{};
    Conversion() = ConversionState{};
  }
  CountingBusy busy_;
};

TEST(StatusPercent, WholePartOfTheQuotient) {
  // 249 of 500 is 49.8 % and 3 of 7 is 42.86 %: the fraction is cut off, not rounded.
  EXPECT_EQ(StatusPercent(249, 500), "49");
  EXPECT_EQ(StatusPercent(3, 7), "42");
  EXPECT_EQ(StatusPercent(7, 7), "100");
  EXPECT_EQ(StatusPercent(5, 0), "0");  // nothing to do: no division
  EXPECT_EQ(StatusPercent(0, 9), "0");
}

TEST_F(StatusLineTest, CodesShowTheirTextWithTheirPercentage) {
  RecordingStatusLabel label;
  SetStatusLinePort(&label);
  // Each code has its own whole: 3 of 7 stitches gives 42 %, the same 3 of 4 colours gives 75 %.
  Pattern().EmbroideryStitches.Resize(7);
  Pattern().ColorCount = 4;
  Conversion().StitchProgressCount = 3;
  ShowConversionStatus(status::kWritingStitches);
  ShowConversionStatus(status::kConvertingCrosses);
  ShowStatus(status::kReading, "49");
  ShowStatus(status::kCleaningUp, "12");
  ShowStatus(status::kLoading);
  ShowStatus(status::kClear);
  ShowStatus(15);
  EXPECT_EQ(label.texts, (std::vector<std::string>{"Writing stitches... 42%", "Converting crosses to stitches... 75%",
                                                   "Reading... 49%", "Cleaning up... 12%", "Loading...", "", ""}));
  // One pass for each of the seven calls, the two that show an empty text included.
  EXPECT_EQ(busy_.event_passes, 7);
}

TEST_F(StatusLineTest, ConvertingBackStitchesCountsColours) {
  RecordingStatusLabel label;
  SetStatusLinePort(&label);
  Pattern().EmbroideryStitches.Resize(1000);  // not the whole of this code
  Pattern().ColorCount = 8;
  // 3 of 8 colours is 37.5 %, cut to 37; measured against the 1000 stitches it would show 0 %.
  Conversion().StitchProgressCount = 3;
  ShowConversionStatus(status::kConvertingBackStitches);
  ShowStatus(110, "12");
  EXPECT_EQ(label.texts,
            (std::vector<std::string>{"Converting back stitches... 37%", "Converting back stitches... 12%"}));
}

TEST_F(StatusLineTest, WithoutALabelOnlyEventsAreProcessed) {
  ShowStatus(status::kLoading);
  EXPECT_EQ(busy_.event_passes, 1);
}

TEST_F(StatusLineTest, EmptyWholeShowsZero) {
  RecordingStatusLabel label;
  SetStatusLinePort(&label);
  ShowConversionStatus(status::kConvertingKnots);
  EXPECT_EQ(label.texts, (std::vector<std::string>{"Converting French knots... 0%"}));
}

}  // namespace
