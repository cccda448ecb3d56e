/*
 * Checks the pixel and twips arithmetic, the list scroll rule, the marks carried in control tags,
 * and the lookup of help pages and event sounds. The arithmetic and tag cases feed literal values
 * to plain functions. The help and sound cases write small files into a temporary folder and point
 * the shared program state at it. That state is global, so their fixture puts settings, window
 * state and language texts back to defaults before and after each case.
 */
#include "services/interface_helpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kit/test_files.h"
#include "model/main_state.h"
#include "services/control_tags.h"
#include "services/event_sounds.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/sound_port.h"

namespace {

TEST(InterfaceHelpers, ClientSize) {
  // One is added before the factor applies: with the flag set the result is (632 + 1) * 15 = 9495,
  // not 632 * 15 + 1 = 9481.
  EXPECT_EQ(ClientSizeValue(632, false, 15), 633);
  EXPECT_EQ(ClientSizeValue(632, true, 15), 9495);
  EXPECT_EQ(ClientSizeValue(0, false, 15), 1);
}

TEST(InterfaceHelpers, WorkAreaAndCaption) {
  const LongRect twips = PixelRectToTwips({0, 0, 1920, 1040}, 15, 15);
  EXPECT_EQ(twips.Right, 28800);
  EXPECT_EQ(twips.Bottom, 15600);
  const LongRect odd = PixelRectToTwips({1, 3, 5, 7}, 2.5f, 0.5f);
  EXPECT_EQ(odd.Left, 2);  // 2.5 to even
  EXPECT_EQ(odd.Top, 2);   // 1.5 to even
  // 12.5 goes down to 12 while the 3.5 below goes up to 4, so a tie is seen going to even in both
  // directions.
  EXPECT_EQ(odd.Right, 12);
  EXPECT_EQ(odd.Bottom, 4);
  // The results count from 18: (23 - 18) * 15 = 75, and 18 itself gives 0.
  EXPECT_FLOAT_EQ(CaptionHeightDelta(23, 15), 75);
  EXPECT_FLOAT_EQ(CaptionHeightDelta(18, 15), 0);
  EXPECT_EQ(GetWorkAreaTwips().Right, 1920 * 15);  // the desktop port's default
}

// A selected row on the edge of the view moves the list by one, so that its neighbour shows too.
// With top 3, rows 3 to 12 are visible; index 12 is the last, so the top becomes 4. Index 5 at top
// 5 is the first, so the top goes back to 4. Index 0 cannot go above the start, and an index equal
// to the count moves nothing.
TEST(InterfaceHelpers, KeptTopIndex) {
  struct Case {
    int index, top, count;
    int kept;
  };
  // Ten visible rows: 3000 twips high, 300 a row.
  for (const Case& c : {Case{9, 0, 50, 1}, Case{5, 5, 50, 4}, Case{0, 0, 50, 0}, Case{-1, 0, 50, 0},
                        Case{4, 0, 50, 0}, Case{50, 41, 50, 41}, Case{49, 40, 50, 41}, Case{12, 3, 50, 4}}) {
    SCOPED_TRACE(testing::Message() << c.index << " top " << c.top);
    EXPECT_EQ(KeptTopIndex(c.index, c.top, c.count, 3000, 300), c.kept);
  }
  // Fewer rows than one, or no row height: no selection still moves nothing.
  EXPECT_EQ(KeptTopIndex(-1, 0, 5, 100, 300), 0);
  // Index 3 is the first row in view and would move the top to 2, but without a row height the top
  // stays at 3.
  EXPECT_EQ(KeptTopIndex(3, 3, 5, 3000, 0), 3);
}

TEST(ControlTags, Marks) {
  EXPECT_TRUE(TagHasDimMark("7404*"));
  EXPECT_FALSE(TagHasDimMark("7404"));
  // False puts the star on and true takes it off; a tag that already has one does not get a
  // second.
  EXPECT_EQ(TagWithDimMark("7404", false), "7404*");
  EXPECT_EQ(TagWithDimMark("7404*", true), "7404");
  EXPECT_EQ(TagWithDimMark("7404*", false), "7404*");
  EXPECT_EQ(TagWithDimMark("*", true), "");

  // The mark is removed from the caller's own string, so a second call on it finds none.
  std::string tag = "+";
  EXPECT_TRUE(TakeAutofocusMark(tag));
  EXPECT_EQ(tag, "");
  EXPECT_FALSE(TakeAutofocusMark(tag));
  // Both plus signs go, also the one before the star, and the star stays for the dim mark.
  tag = "100B+*+";
  EXPECT_TRUE(TakeAutofocusMark(tag));
  EXPECT_EQ(tag, "100B*");

  EXPECT_EQ(TagCaptionKey("7404*"), 0x7404);
  EXPECT_EQ(TagCaptionKey("0013"), 0x0013);
  EXPECT_EQ(TagCaptionKey("100b"), 0x100B);
  EXPECT_EQ(TagCaptionKey("12345"), 0x2345);  // taken as 16 bits
  EXPECT_EQ(TagCaptionKey("xyz"), 0);         // no digits give 0
  // A tag with no text besides its mark has no key, which is not the same as the key 0 of
  // unreadable digits.
  EXPECT_EQ(TagCaptionKey("*"), std::nullopt);
  EXPECT_EQ(TagCaptionKey(""), std::nullopt);
}

class HelpAndSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    Reset();
    // A registered port is a local of the test body and is gone by now, so its pointer must not
    // stay for later tests.
    SetSoundPort(nullptr);
  }
  static void Reset() {
    Setting() = Settings{};
    MainState() = MainWindowState{};
    Languages().LanguageTexts = {};
  }
  static void UseLanguage(const std::string& code) {
    // The entry 0FFF holds the language code that picks the help page.
    Languages().LanguageTexts = ParseLanguageFile("0FFF\n" + code + "\n");
  }
};

TEST_F(HelpAndSoundsTest, HelpPageOfTheLanguageElseEnglishElseNone) {
  TempFolder folder;
  MainState().HelpFolder = folder.Path().string();
  UseLanguage("fr");
  EXPECT_EQ(GetHelpFilePath(), "");

  std::ofstream(folder.File("Tolvarenne-en.html")) << "<html></html>";
  EXPECT_EQ(GetHelpFilePath(), folder.File("Tolvarenne-en.html"));
  Setting().HelpHlp = true;  // either setting gives the page
  EXPECT_EQ(GetHelpFilePath(), folder.File("Tolvarenne-en.html"));

  std::ofstream(folder.File("tolvarenne-FR.HTML")) << "<html></html>";
  EXPECT_EQ(GetHelpFilePath(), folder.File("tolvarenne-FR.HTML"));  // any case, path as it is

  UseLanguage("../fr");  // a code never leads out of the folder
  EXPECT_EQ(GetHelpFilePath(), folder.File("Tolvarenne-en.html"));
  Languages().LanguageTexts = {};  // no language code at all
  EXPECT_EQ(GetHelpFilePath(), folder.File("Tolvarenne-en.html"));
}

class RecordingSoundPort : public SoundPort {
 public:
  void PlaySound(const std::string& path, bool wait) override { played.emplace_back(path, wait); }
  std::vector<std::pair<std::string, bool>> played;
};

TEST_F(HelpAndSoundsTest, EventSounds) {
  TempFolder folder;
  MainState().SoundsFolder = folder.Path().string();
  std::ofstream(folder.File("Tolvarenne1.wav")) << "RIFF";
  std::ofstream(folder.File("TOLVARENNE2.WAV")) << "RIFF";
  RecordingSoundPort player;
  SetSoundPort(&player);

  // The file for event 1 exists, so an empty list here is due to the setting alone.
  Setting().PlaySnds = false;
  PlayEventSound(1, false);
  EXPECT_TRUE(player.played.empty());

  Setting().PlaySnds = true;
  PlayEventSound(1, false);
  PlayEventSound(2, true);
  PlayEventSound(3, false);  // no file: nothing
  // The port's wait flag is the opposite of the second argument: false for event 1 arrives as
  // true. The paths keep the spelling found on disk.
  const std::vector<std::pair<std::string, bool>> expected{{folder.File("Tolvarenne1.wav"), true},
                                                           {folder.File("TOLVARENNE2.WAV"), false}};
  EXPECT_EQ(player.played, expected);
}

}  // namespace
