// The side panels: the slide, wide and narrow, the help contexts, the
// browsing page shown and hidden.
#include "mainwindow/side_panels.h"

#include "commands/command_state.h"
#include "model/main_state.h"
#include "services/settings.h"
#include "window_controls_fixture.h"

namespace {

using SidePanelsTest = WindowControlsTest;

// The state names panel 5, but no fake panel is shown: the number alone must not start a
// slide-out, so there are no moves and no pauses even with ScrollFx at 3. The state and the help
// context are still reset.
TEST_F(SidePanelsTest, SlideInNothingWithNoPanelShown) {
  Setting().ScrollFx = 3;
  MainState().OpenPanelState = 5;
  SlideInPanel(window_, 0);
  EXPECT_EQ(MainState().OpenPanelState, 0);
  EXPECT_EQ(window_.help_context, 3);
  EXPECT_EQ(window_.pauses, 0);
  for (const FakePanel& panel : window_.panels) {
    EXPECT_FALSE(panel.shown);
    EXPECT_TRUE(panel.moves.empty());
  }
}

// With ScrollFx 3 the panel moves on both axes. It starts its own width and height outside the
// window, and 21 positions make 20 equal steps: 4260 / 20 = 213 across and 6000 / 20 = 300 down,
// so position 10 is halfway, at -2130, -3000.
TEST_F(SidePanelsTest, SlideTakesTwentyOnePositionsFromTheCorner) {
  Setting().ScrollFx = 3;
  window_.panels[3].height = 6000;
  SlideInPanel(window_, 3);
  const auto& moves = window_.panels[3].moves;
  ASSERT_EQ(moves.size(), 21u);
  EXPECT_EQ(moves.front(), std::make_pair(-4260.0F, -6000.0F));
  EXPECT_EQ(moves[10], std::make_pair(-2130.0F, -3000.0F));
  EXPECT_EQ(moves.back(), std::make_pair(0.0F, 0.0F));
  EXPECT_EQ(window_.pauses, 21);
  EXPECT_TRUE(window_.panels[3].shown);
  EXPECT_EQ(MainState().OpenPanelState, 3);
  EXPECT_EQ(window_.help_context, 9);

  // The slide-out adds its own 21 positions to the same list, hence 42, and ends where the
  // slide-in began. The panel is hidden only as a result of this second call.
  SlideInPanel(window_, 0);  // slides out
  EXPECT_EQ(window_.panels[3].moves.size(), 42u);
  EXPECT_EQ(window_.panels[3].moves.back(), std::make_pair(-4260.0F, -6000.0F));
  EXPECT_FALSE(window_.panels[3].shown);
}

// ScrollFx 1 moves the panel along x only and ScrollFx 2 along y only. The first slide fills
// indexes 0 to 20, so index 21 is where the second one starts.
TEST_F(SidePanelsTest, SlideDirectionFollowsScrollFx) {
  Setting().ScrollFx = 1;
  SlideInPanel(window_, 1);
  EXPECT_EQ(window_.panels[1].moves.front(), std::make_pair(-4260.0F, 0.0F));
  Setting().ScrollFx = 2;
  SlideInPanel(window_, 1);
  EXPECT_EQ(window_.panels[1].moves.back(), std::make_pair(0.0F, 0.0F));
  EXPECT_EQ(window_.panels[1].moves[21], std::make_pair(0.0F, -5805.0F));
}

// Without a slide the panel must still end up at left 0, and neither opening nor closing may
// pause.
TEST_F(SidePanelsTest, ScrollFxZeroShowsAtOnce) {
  Setting().ScrollFx = 0;
  SlideInPanel(window_, 6);
  EXPECT_TRUE(window_.panels[6].shown);
  EXPECT_EQ(window_.pauses, 0);
  EXPECT_EQ(window_.panels[6].left, 0);
  SlideInPanel(window_, 0);
  EXPECT_FALSE(window_.panels[6].shown);
  EXPECT_EQ(window_.pauses, 0);
}

// A positive number widens the panel and a negative one narrows it. Panels 3, 7 and 8 change width
// like the rest but must leave the captions untouched; panel 5 then shows the contrast, its
// caption and wide controls following both calls.
TEST_F(SidePanelsTest, PanelsWithoutMoreButtonKeepNoCaption) {
  for (int panel : {3, 7, 8}) {
    SetPanelWide(window_, panel);
    EXPECT_EQ(window_.panels[static_cast<std::size_t>(panel)].width, 9360) << panel;
    SetPanelWide(window_, -panel);
    EXPECT_EQ(window_.panels[static_cast<std::size_t>(panel)].width, 4260) << panel;
  }
  EXPECT_TRUE(window_.more_captions.empty());
  SetPanelWide(window_, 5);
  EXPECT_EQ(window_.more_captions[5], "< &Less");
  EXPECT_TRUE(window_.panels[5].wide_controls);
  SetPanelWide(window_, -5);
  EXPECT_EQ(window_.more_captions[5], "&More >");
  EXPECT_FALSE(window_.panels[5].wide_controls);
}

// Wide is kept as 128 added to the panel number, so 4 becomes 132 and narrowing gives back a plain
// 4.
TEST_F(SidePanelsTest, WidthBitFollowsSetPanelWide) {
  MainState().OpenPanelState = 4;
  SetPanelWide(window_, 4);
  EXPECT_EQ(MainState().OpenPanelState, 128 + 4);
  SetPanelWide(window_, -4);
  EXPECT_EQ(MainState().OpenPanelState, 4);
}

// The same options panel has two help contexts, chosen by what was open when its button was
// clicked: 11 with OutputTarget 1 over the print panel, 4 with OutputTarget 0 from nothing.
TEST_F(SidePanelsTest, OptionsFromThePrintPanelHaveThePrintHelp) {
  Setting().ScrollFx = 0;
  Click(9);   // print panel
  EXPECT_EQ(window_.help_context, 10);
  Click(10);  // options while the print panel is the active panel
  EXPECT_EQ(MainState().OutputTarget, 1);
  EXPECT_EQ(window_.help_context, 11);
  Click(10);  // closed
  Click(10);  // opened again from nothing
  EXPECT_EQ(MainState().OutputTarget, 0);
  EXPECT_EQ(window_.help_context, 4);
}

TEST_F(SidePanelsTest, PageButtonsInThePanelSetUpLast) {
  SetPanelWide(window_, 2);
  EXPECT_EQ(window_.page_buttons_panel, 2);
  SetPanelWide(window_, 8);
  EXPECT_EQ(window_.page_buttons_panel, 8);
  EXPECT_EQ(window_.Count("FocusButton 4"), 1);
  // Narrowing counts as setting up too, so the page buttons go back to panel 2.
  SetPanelWide(window_, -2);
  EXPECT_EQ(window_.page_buttons_panel, 2);
}

// Each call reads the Versions setting afresh, so the column appears as soon as the setting is on.
// Hiding takes it away even then.
TEST_F(SidePanelsTest, VersionsOffKeepsTheVersionsColumnHidden) {
  Setting().Versions = false;
  ShowBrowsingControls(window_, kShowWithPreview);
  EXPECT_TRUE(window_.browsing.Browser);
  EXPECT_FALSE(window_.browsing.Versions);
  EXPECT_TRUE(window_.browsing.Preview);
  Setting().Versions = true;
  ShowBrowsingControls(window_, kShowWithoutPreview);
  EXPECT_TRUE(window_.browsing.Versions);
  EXPECT_FALSE(window_.browsing.Preview);
  EXPECT_EQ(MainState().InfoPageMode, -1);
  ShowBrowsingControls(window_, kHideBrowsing);
  EXPECT_FALSE(window_.browsing.Browser);
  EXPECT_FALSE(window_.browsing.Versions);
  EXPECT_TRUE(window_.browsing.HidePreviousFolder);
}

// A pattern or a page drawn while a panel is open shows the preview and the
// command row, but leaves the browser hidden under the panel, narrow or
// wide; closed, the panel gives it back.
TEST_F(SidePanelsTest, ADrawUnderAnOpenPanelLeavesTheBrowserHidden) {
  Setting().ScrollFx = 0;
  Setting().Versions = true;
  for (const int state : {1, 128 + 1}) {
    Click(2);  // the export panel opens
    // The state is overwritten after the click, so that the wide case, 129, is reached without the
    // More button. The closing click below must recognise panel 1 in both forms.
    MainState().OpenPanelState = static_cast<std::int16_t>(state);
    ShowBrowsingControls(window_, kShowWithPreview);
    EXPECT_FALSE(window_.browsing.Browser) << state;
    EXPECT_FALSE(window_.browsing.Versions) << state;
    EXPECT_TRUE(window_.browsing.Preview) << state;
    EXPECT_TRUE(window_.browsing.CommandRow) << state;
    Click(2);  // closed
    ShowBrowsingControls(window_, kShowWithPreview);
    EXPECT_TRUE(window_.browsing.Browser) << state;
    EXPECT_TRUE(window_.browsing.Versions) << state;
  }
}

// The width outlives closing: a panel closed wide opens wide, and one narrowed by More opens
// narrow.
TEST_F(SidePanelsTest, MoreButtonNarrowsAWidePanelAndItOpensNarrowNext) {
  Setting().ScrollFx = 0;
  Click(2);  // export panel, narrow as designed... widened by More
  MoreButtonClick(window_, 1);
  EXPECT_EQ(window_.panels[1].width, 9360);
  EXPECT_EQ(MainState().OpenPanelState, 128 + 1);
  Click(2);  // closed wide
  Click(2);  // opens wide
  EXPECT_EQ(window_.panels[1].width, 9360);
  MoreButtonClick(window_, 1);  // narrowed
  EXPECT_EQ(window_.panels[1].width, 4260);
  EXPECT_EQ(window_.more_captions[1], "&More >");
  Click(2);
  Click(2);  // the next opening stays narrow
  EXPECT_TRUE(window_.panels[1].shown);
  EXPECT_EQ(window_.panels[1].width, 4260);
  // The last 15 characters are exactly the file name, whatever folder comes before it. The sound
  // is that of the closing and opening clicks, not the one the More button plays.
  EXPECT_EQ(sounds_.played.back().substr(sounds_.played.back().size() - 15), "Tolvarenne1.wav");
}

TEST_F(SidePanelsTest, MoreButtonPlaysItsSound) {
  MoreButtonClick(window_, 4);
  ASSERT_EQ(sounds_.played.size(), 1u);
  EXPECT_NE(sounds_.played[0].find("Tolvarenne3.wav"), std::string::npos);
}

}  // namespace
