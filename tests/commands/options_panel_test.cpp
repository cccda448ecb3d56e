// The general options panel over plain values: the opening for either set,
// the check boxes, the lists, the password box and the language change.
#include <filesystem>
#include <fstream>

#include "commands/command_state.h"
#include "drawing/window_texture.h"
#include "formats/loader_ports.h"
#include "kit/model_builder.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "options_fakes.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/settings.h"
#include "services/settings_file.h"

namespace {

namespace fs = std::filesystem;
using OL = OptionList;

// Records the redraws SetOutputTarget asks of the loader's window.
class RecordingLoaderWindow final : public LoaderWindowPort {
 public:
  // Counts the ShowLoadedPattern calls, so a test can compare the number before and after one
  // step. The other overrides do nothing.
  int redraws = 0;
  void ShowLoadedPattern() override { ++redraws; }
  void BuildPatternInfo() override {}
  void ShowInfoPage(int, int) override {}
  void EnablePreview(bool) override {}
  void ShowMemberList(const std::vector<MemberRow>&) override {}
  void SetMemberLabel(const std::string&) override {}
  void ClearPreviewLabel() override {}
  void SetPreviousFolderCaption(const std::string&) override {}
};

// Searching backwards from position 0 can match only at the very start, so this is a prefix test
// that doesn't scan the whole text. A start longer than the text gives false.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// --- Opening ---

TEST_F(OptionsPanelTest, OpenedOverThePrintPanelShowsThePrintSet) {
  // Each pair holds the screen value first and the print value second, indexed by OutputTarget.
  // The two halves differ in every pair here, so reading the wrong one fails an expectation below.
  Setting().RenderMode = {0, 3};
  Setting().GridLines = {0, 5};
  Setting().EmbossEffect = {0, 2};
  Setting().TransparentBackground = {false, true};
  Setting().ShowStitchMarks = {0, 2};
  win_.panels[4].width = 9360;  // left wide for the screen set
  // The command has to come before the panel opens, because the panel takes its set from
  // OutputTarget. If the target were still 0, the rest of the test would check the wrong set,
  // hence the assertion.
  ClickCommand(9);
  ASSERT_EQ(MainState().OutputTarget, 1);
  OpenPanel();
  ASSERT_TRUE(win_.panels[4].shown);
  EXPECT_EQ(MainState().OutputTarget, 1);
  EXPECT_EQ(win_.panels[4].width, 4260);
  EXPECT_FALSE(view().more_visible);
  for (const std::string& text : view().List(OL::kRendering).texts) EXPECT_TRUE(StartsWith(text, "Print: ")) << text;
  const std::vector<std::string>& grid = view().List(OL::kGrid).texts;
  // Entry 0 means no grid and carries no prefix, which is why the prefix loop starts at 1.
  ASSERT_EQ(grid.size(), 7u);
  EXPECT_EQ(grid[0], "No grid lines");
  for (std::size_t i = 1; i < grid.size(); ++i) EXPECT_TRUE(StartsWith(grid[i], "Print: ")) << grid[i];
  // A selection is the position in the list, not the stored value: mode 3 stands at index 4, and a
  // grid of 5 stitches at index 2.
  EXPECT_EQ(view().List(OL::kRendering).selected, 4);  // mode 3
  EXPECT_EQ(view().List(OL::kGrid).selected, 2);
  EXPECT_EQ(view().List(OL::kRelief).selected, 2);
  // The print value of ShowStitchMarks is 2, so the bit for box 16 (1) is clear and the bit for
  // box 17 (2) is set.
  EXPECT_TRUE(view().Box(1).checked);
  EXPECT_FALSE(view().Box(16).checked);
  EXPECT_TRUE(view().Box(17).checked);
  // The export format list stands where the texture list stands for the screen.
  EXPECT_TRUE(view().List(OL::kExportFormat).visible);
  EXPECT_TRUE(view().heading_visible[8]);
  EXPECT_FALSE(view().List(OL::kTexture).visible);
  EXPECT_FALSE(view().heading_visible[2]);
  EXPECT_FALSE(view().Box(4).visible);
  EXPECT_TRUE(view().Box(1).visible);
}

TEST_F(OptionsPanelTest, ScreenSetAndClosingBackToIt) {
  RecordingLoaderWindow loader;
  // The port now points at a local object, so it must be set back to null before the test returns.
  // Only EXPECT checks are used in between, as a failed ASSERT would leave early and keep a
  // dangling pointer.
  SetLoaderWindowPort(&loader);
  MainState().PatternDisplayed = true;
  ClickCommand(9);
  OpenPanel();  // the print set
  // Taken after the switch to the print set, so a redraw made by that switch isn't counted as the
  // one closing must cause.
  const int redraws = loader.redraws;
  OpenPanel();  // closes
  EXPECT_FALSE(win_.panels[4].shown);
  EXPECT_EQ(MainState().OutputTarget, 0);
  EXPECT_EQ(loader.redraws, redraws + 1);
  // Closing has put OutputTarget back to 0, so this opening fills the lists with the screen set.
  OpenPanel();
  EXPECT_TRUE(view().more_visible);
  for (const std::string& text : view().List(OL::kRendering).texts) EXPECT_TRUE(StartsWith(text, "Screen: ")) << text;
  EXPECT_EQ(view().List(OL::kGrid).texts[2], "Screen: A line every 5 stitches");
  EXPECT_EQ(view().List(OL::kGrid).texts[3], "Screen: A line every 10 stitches");
  EXPECT_TRUE(view().List(OL::kTexture).visible);
  EXPECT_FALSE(view().List(OL::kExportFormat).visible);
  SetLoaderWindowPort(nullptr);
}

TEST_F(OptionsPanelTest, EnablingFollowsTheLoadedPattern) {
  // One row for each kind of pattern: the two flags that are set, then the groups of controls
  // expected to be enabled. A chart is the row where both flags are false.
  struct Case {
    const char* name;
    bool embroidery;
    bool quilt;
    bool charts_boxes;  // 9, 19
    bool path_boxes;    // 16, 17, 18, background list
    bool palette;
  };
  // The rows keep the groups apart: a quilt shares the stitch path boxes with an embroidery design
  // but not the palette, and a chart has just boxes 9 and 19.
  const Case cases[] = {{"design", true, false, false, true, true},
                        {"quilt", false, true, false, true, false},
                        {"chart", false, false, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pattern().IsEmbroideryPattern = c.embroidery;
    Pattern().IsQuiltPattern = c.quilt;
    OpenPanel();
    for (int box : {9, 19}) EXPECT_EQ(view().Box(box).enabled, c.charts_boxes) << box;
    for (int box : {16, 17, 18}) EXPECT_EQ(view().Box(box).enabled, c.path_boxes) << box;
    EXPECT_EQ(view().List(OL::kBackground).enabled, c.path_boxes);
    EXPECT_EQ(view().heading_enabled[10], c.path_boxes);
    EXPECT_EQ(view().List(OL::kPalette).enabled, c.palette);
    EXPECT_EQ(view().heading_enabled[9], c.palette);
    // OpenPanel toggles, so without this call the next pass would close the panel instead of
    // filling it for the new flags.
    OpenPanel();  // closes
  }
}

TEST_F(OptionsPanelTest, BoxValuesFromTheSettings) {
  Setting().ThreeQuartersAsQuarters = {false, true};
  // The value is read as two bits, 1 for box 20 and 2 for box 22. So 3 ticks both, and the 2 set
  // further down ticks box 22 alone.
  Setting().RdUntDXF = 3;
  OpenPanel();
  EXPECT_TRUE(view().Box(19).checked);  // inverted
  EXPECT_TRUE(view().Box(20).checked);
  EXPECT_TRUE(view().Box(22).checked);
  // The boxes are filled on opening, so the panel is closed here and opened again after the
  // setting has changed.
  OpenPanel();
  Setting().RdUntDXF = 2;
  OpenPanel();
  EXPECT_FALSE(view().Box(20).checked);
  EXPECT_TRUE(view().Box(22).checked);
}

TEST_F(OptionsPanelTest, TextureNameWithoutItsFileIsCleared) {
  // The second name differs from the existing file in case alone, so the match must be exact even
  // where the file system ignores case.
  for (const char* name : {"", "_default.jpg", "gone.jpg"}) {
    SCOPED_TRACE(name);
    Setting().BckImage = name;
    OpenPanel();
    // Opening writes this setting back, unlike an unknown background or language, which the fill
    // leaves as stored.
    EXPECT_EQ(Setting().BckImage, "");
    EXPECT_TRUE(view().Box(4).checked);
    EXPECT_EQ(view().List(OL::kTexture).selected, -1);
    EXPECT_FALSE(view().List(OL::kTexture).enabled);
    OpenPanel();
  }
  Setting().BckImage = "_Default.jpg";
  OpenPanel();
  EXPECT_FALSE(view().Box(4).checked);
  EXPECT_EQ(view().SelectedText(OL::kTexture), "_Default.jpg");
  EXPECT_TRUE(view().List(OL::kTexture).enabled);
}

TEST_F(OptionsPanelTest, ListsHoldOnlyPictureFilesSortedWithoutCase) {
  OpenPanel();
  // Case is folded to lower for sorting: "_" comes before "b", so "_Default.jpg" leads. Plain byte
  // order would put "Linen.gif" first, since capitals sort before "_". The unloadable "broken.jpg"
  // is listed too, as filling the list goes by file and not by whether the picture loads.
  EXPECT_EQ(view().List(OL::kTexture).texts,
            (std::vector<std::string>{"_Default.jpg", "broken.jpg", "Linen.gif", "marble.bmp"}));
  EXPECT_EQ(view().List(OL::kBackground).texts, (std::vector<std::string>{"Aida.bmp", "denim.jpg"}));
  // Language names are shown without their ".lng" extension.
  EXPECT_EQ(view().List(OL::kLanguage).texts, (std::vector<std::string>{"Capitals", "English"}));
  EXPECT_EQ(view().SelectedText(OL::kLanguage), "English");
}

// The screen set keeps the width it was closed with, whereas opening for the print set narrows the
// panel.
TEST_F(OptionsPanelTest, AWidePanelReopensWide) {
  OpenPanel();
  EXPECT_EQ(win_.panels[4].width, 4260);
  MoreButtonClick(win_, 4);
  EXPECT_EQ(win_.panels[4].width, 9360);
  OpenPanel();
  OpenPanel();
  EXPECT_EQ(win_.panels[4].width, 9360);
}

TEST_F(OptionsPanelTest, ValuesOutsideTheTablesSelectNothing) {
  // Neither value has an entry in its table. The list shows no selection, and the odd value stays
  // stored until the user picks something.
  Setting().GridLines[0] = 7;
  Setting().EmbPalID = 9;
  OpenPanel();
  EXPECT_EQ(view().List(OL::kGrid).selected, -1);
  EXPECT_EQ(view().List(OL::kPalette).selected, -1);
  EXPECT_EQ(Setting().GridLines[0], 7);
  EXPECT_EQ(Setting().EmbPalID, 9);
}

TEST_F(OptionsPanelTest, TheFillStoresNothingThroughTheMutedHandlers) {
  // The values below either match no entry or would have side effects if their handlers took the
  // fill for a user's choice. Opening the panel must leave all of them as they are.
  MainState().PatternDisplayed = true;
  Pattern().IsEmbroideryPattern = true;
  Setting().RenderMode[0] = 9;  // selects the first entry
  Setting().EmbBckTx = "missing.jpg";
  Setting().Language = "Nowhere";
  Setting().Archives = 2;
  Setting().ScrollFx = 0;
  Setting().PPFmtPag = 4;
  Setting().EmbPalID = 3;
  // Family 16 stands for an open archive, so a changed archive choice would reload it. The zero
  // reloads expected below show that filling in the stored value 2 doesn't count as a change.
  Pattern().LoadedFormatFamily = 16;
  OpenPanel();
  // An unknown rendering mode falls back to the first entry, while an unknown grid value selects
  // nothing. In both cases the setting keeps its value.
  EXPECT_EQ(view().List(OL::kRendering).selected, 0);
  EXPECT_EQ(Setting().RenderMode[0], 9);
  EXPECT_EQ(view().SelectedText(OL::kBackground), "Aida.bmp");
  EXPECT_EQ(Setting().EmbBckTx, "missing.jpg");
  EXPECT_EQ(view().SelectedText(OL::kLanguage), "Capitals");
  EXPECT_EQ(Setting().Language, "Nowhere");
  // The three handlers that run store what they were given.
  EXPECT_EQ(Setting().Archives, 2);
  EXPECT_EQ(Setting().PPFmtPag, 4);
  EXPECT_EQ(view().List(OL::kExportFormat).selected, 4);
  EXPECT_EQ(win_.Redraws(), 0);
  EXPECT_EQ(win_.Reloads(), 0);
  EXPECT_EQ(win_.Count("ApplySkin"), 0);
  // The fill mutes the handlers for a while, and the flag has to be down again afterwards or later
  // choices would still be treated as muted.
  EXPECT_FALSE(MainState().EventsMuted);
}

TEST_F(OptionsPanelTest, EmptyFoldersLeaveTheirListsEmptyAndDisabled) {
  // The folders go before the panel opens, because that is when the lists are read from them.
  fs::remove_all(languages_);
  fs::remove_all(machine_);
  // With an embroidery pattern the background list would normally be enabled, so its being
  // disabled here comes from the empty folder alone.
  Pattern().IsEmbroideryPattern = true;
  Setting().EmbBckTx = "denim.jpg";
  OpenPanel();
  EXPECT_TRUE(view().List(OL::kLanguage).texts.empty());
  EXPECT_EQ(view().List(OL::kLanguage).selected, -1);
  EXPECT_FALSE(view().List(OL::kLanguage).enabled);
  EXPECT_FALSE(view().heading_enabled[5]);
  EXPECT_TRUE(view().List(OL::kBackground).texts.empty());
  EXPECT_FALSE(view().List(OL::kBackground).enabled);
  EXPECT_FALSE(view().heading_enabled[10]);
  // An empty list has nothing to offer in place of the stored names, so both survive the opening.
  EXPECT_EQ(Setting().Language, "English");
  EXPECT_EQ(Setting().EmbBckTx, "denim.jpg");
}

// --- Check boxes ---

TEST_F(OptionsPanelTest, APrintSetBoxChangesOnlyThePrintValue) {
  MainState().PatternDisplayed = true;
  ClickCommand(9);
  OpenPanel();
  // Drops the calls made while switching and opening, so the single redraw below belongs to the
  // click.
  win_.ClearCalls();
  ClickBox(1);
  EXPECT_TRUE(Setting().TransparentBackground[1]);
  EXPECT_FALSE(Setting().TransparentBackground[0]);
  EXPECT_EQ(win_.Redraws(), 1);
}

TEST_F(OptionsPanelTest, EmbossingRaisesAFlatRelief) {
  Pattern().IsEmbroideryPattern = true;
  OpenPanel();
  // Ticking the box with a relief of 0 lifts the relief to 1 and moves the list along with it.
  // Unticking doesn't lower it again, as the last expectation shows.
  ClickBox(18);
  EXPECT_TRUE(Setting().EmbossEnhanced[0]);
  EXPECT_EQ(Setting().EmbossEffect[0], 1);
  EXPECT_EQ(view().List(OL::kRelief).selected, 1);
  ClickBox(18);
  EXPECT_FALSE(Setting().EmbossEnhanced[0]);
  EXPECT_EQ(Setting().EmbossEffect[0], 1);
}

TEST_F(OptionsPanelTest, StitchMarksAreTwoBits) {
  Pattern().IsEmbroideryPattern = true;
  // Starts with a bit that belongs to neither box. After both clicks the value is exactly 1 + 2 =
  // 3, so the stray 0x100 is gone. Clearing box 16 then leaves 2.
  Setting().ShowStitchMarks[0] = 0x100;
  OpenPanel();
  ClickBox(16);
  ClickBox(17);
  EXPECT_EQ(Setting().ShowStitchMarks[0], 3);
  ClickBox(16);
  EXPECT_EQ(Setting().ShowStitchMarks[0], 2);
}

TEST_F(OptionsPanelTest, DashedLinesRefreshOnlyAShownGrid) {
  MainState().PatternDisplayed = true;
  OpenPanel();
  // With no grid shown the choice is stored and nothing is drawn. Once the grid is 5, the same
  // click refreshes the grid without redrawing the pattern.
  ClickBox(3);
  EXPECT_TRUE(Setting().DashedGridLines[0]);
  EXPECT_EQ(win_.Count("RefreshPreviewGrid"), 0);
  EXPECT_EQ(win_.Redraws(), 0);
  Setting().GridLines[0] = 5;
  ClickBox(3);
  EXPECT_EQ(win_.Count("RefreshPreviewGrid"), 1);
  EXPECT_EQ(win_.Redraws(), 0);
}

TEST_F(OptionsPanelTest, DxfUnitsReadAnOpenDxfFileAgain) {
  Setting().RdUntDXF = 2;
  MainState().CurrentPatternPath = "/patterns/rose.dxf";
  OpenPanel();
  MoreButtonClick(win_, 4);
  ASSERT_EQ(win_.panels[4].width, 9360);
  // Box 20 adds 1 to the stored 2, giving 3. As the open file is a .dxf, its path is emptied and a
  // reload requested, and the wide panel is narrowed.
  ClickBox(20);
  EXPECT_EQ(Setting().RdUntDXF, 3);
  EXPECT_EQ(win_.panels[4].width, 4260);  // narrowed
  EXPECT_EQ(MainState().CurrentPatternPath, "");
  EXPECT_EQ(win_.Reloads(), 1);

  // With another file type the units still change, 3 losing the 2 of box 22 and leaving 1, but the
  // file stays open and the reload count stays at 1.
  MainState().CurrentPatternPath = "/patterns/rose.dst";
  ClickBox(22);
  EXPECT_EQ(Setting().RdUntDXF, 1);
  EXPECT_EQ(win_.Reloads(), 1);
  EXPECT_EQ(MainState().CurrentPatternPath, "/patterns/rose.dst");
  // Box 21 belongs to the units for writing, which are held in a setting apart from those for
  // reading.
  ClickBox(21);
  EXPECT_EQ(Setting().WrUntDXF, 1);
}

TEST_F(OptionsPanelTest, NoneSwitchesTheTextureOffAndBack) {
  Setting().BckImage = "marble.bmp";
  OpenPanel();
  // The texture's own back colour is known only once the picture has been loaded.
  // UpdateTextureOptions then reads it and disables box 5, which a texture with its own colour
  // leaves no choice about.
  win_.LoadWindowTexture();
  ASSERT_NE(WindowTexture().TextureBackColor, kNoColor);
  UpdateTextureOptions(win_, view());
  EXPECT_FALSE(view().Box(5).enabled);
  win_.ClearCalls();

  // Ticking "&None" must also clear the back colour left by the old texture, otherwise box 5 would
  // stay disabled with no texture in use.
  ClickBox(4);
  EXPECT_EQ(Setting().BckImage, "");
  EXPECT_EQ(WindowTexture().TextureBackColor, kNoColor);
  EXPECT_EQ(view().List(OL::kTexture).selected, -1);
  EXPECT_FALSE(view().List(OL::kTexture).enabled);
  EXPECT_TRUE(view().Box(5).enabled);
  EXPECT_EQ(win_.Count("ApplySkin"), 1);
  EXPECT_EQ(win_.captions[10], "&Close");
  EXPECT_EQ(view().focus.back(), "box 4");

  // Unticking goes to the default texture. The earlier "marble.bmp" isn't remembered.
  ClickBox(4);
  EXPECT_EQ(Setting().BckImage, "_Default.jpg");
  EXPECT_EQ(view().SelectedText(OL::kTexture), "_Default.jpg");
  EXPECT_TRUE(view().List(OL::kTexture).enabled);
  EXPECT_FALSE(view().Box(4).checked);
}

TEST_F(OptionsPanelTest, NoneStaysCheckedWithoutAnyTexture) {
  fs::remove_all(textures_);
  OpenPanel();
  ASSERT_TRUE(view().Box(4).checked);
  win_.ClearCalls();
  // There is no default texture to go back to, so the box ticks itself again and the window isn't
  // called at all.
  ClickBox(4);  // unticked
  EXPECT_TRUE(view().Box(4).checked);
  EXPECT_EQ(Setting().BckImage, "");
  EXPECT_TRUE(win_.calls.empty());
}

TEST_F(OptionsPanelTest, ATextureThatDoesNotLoadShowsNoTexture) {
  OpenPanel();
  ClickBox(4);  // the default texture
  ASSERT_EQ(Setting().BckImage, "_Default.jpg");
  // The name is in the list but its picture can't be loaded. The panel ends in the same state as
  // after "&None", with the setting emptied rather than naming an unusable file.
  Choose(OL::kTexture, IndexOf(OL::kTexture, "broken.jpg"));
  EXPECT_EQ(Setting().BckImage, "");
  EXPECT_TRUE(view().Box(4).checked);
  EXPECT_EQ(view().List(OL::kTexture).selected, -1);
  EXPECT_FALSE(view().List(OL::kTexture).enabled);
  EXPECT_TRUE(view().Box(5).enabled);
  // "&None" now brings the default texture back rather than nothing.
  ClickBox(4);
  EXPECT_EQ(Setting().BckImage, "_Default.jpg");
}

TEST_F(OptionsPanelTest, DimmedAndPasswordLabelsAreInert) {
  OpenPanel();  // a chart: the stitch path boxes are dimmed
  ASSERT_FALSE(view().Box(17).enabled);
  // A label acts for its box, so it must respect the box being dimmed: neither the tick nor the
  // setting may change.
  OptionLabelClick(win_, view(), 17);
  EXPECT_FALSE(view().Box(17).checked);
  EXPECT_EQ(Setting().ShowStitchMarks[0], 0);
  // A copy of all the settings, so that a change to any compared value is caught, not just one to
  // the password.
  const Settings before = Setting();
  OptionLabelClick(win_, view(), kPasswordLabel);
  EXPECT_EQ(Setting(), before);
  OptionLabelClick(win_, view(), 7);  // an enabled label toggles its box
  EXPECT_TRUE(view().Box(7).checked);
  EXPECT_TRUE(Setting().UsdFloss);
  EXPECT_EQ(view().focus.back(), "box 7");
}

TEST_F(OptionsPanelTest, VersionsColumnFollowsItsBox) {
  OpenPanel();
  ClickBox(6);
  EXPECT_TRUE(Setting().Versions);
  EXPECT_EQ(win_.calls.back(), "Versions on");
  ClickBox(6);
  EXPECT_EQ(win_.calls.back(), "Versions off");
}

TEST_F(OptionsPanelTest, HotKeysOffRenewsTheCaptionsWithoutMarks) {
  MainState().InfoPageMode = 5;
  OpenPanel();
  MoreButtonClick(win_, 4);
  win_.ClearCalls();
  // The captions are built with or without "&" from this setting, so switching it off means
  // renewing them all. The panel is wide at this point, hence "< Less" on its button.
  ClickBox(10);
  EXPECT_FALSE(Setting().ShwHKeys);
  EXPECT_EQ(win_.Count("ApplySkin"), 1);
  EXPECT_EQ(win_.captions[10], "Close");
  EXPECT_EQ(win_.more_captions[4], "< Less");
  // The old page number, 5, is passed on to draw the page again, while InfoPageMode itself is left
  // at -1.
  EXPECT_EQ(win_.Count("ShowInfoPage 5 0"), 1);
  EXPECT_EQ(MainState().InfoPageMode, -1);
  EXPECT_EQ(view().focus.back(), "box 10");
}

TEST_F(OptionsPanelTest, HelpFormatChoosesTheHelpAgain) {
  OpenPanel();
  // A planted value, so the test fails if the click leaves the old path in place.
  ApplicationHelpFile() = "stale";
  ClickBox(11);
  EXPECT_TRUE(Setting().HelpHlp);
  EXPECT_EQ(ApplicationHelpFile(), GetHelpFilePath());
}

// --- Lists ---

TEST_F(OptionsPanelTest, FlatRenderingsDisableTheRelief) {
  MainState().PatternDisplayed = true;
  OpenPanel();
  // The modes run in the order of the list, where 6 stands between 2 and 3. The index is looked up
  // in Data[0], which holds the mode behind each entry.
  for (int mode : {0, 1, 2, 6, 3, 4, 5}) {
    SCOPED_TRACE(mode);
    const int index = static_cast<int>(std::find(OptionsPanel().Data[0].begin(), OptionsPanel().Data[0].end(), mode) -
                                       OptionsPanel().Data[0].begin());
    Choose(OL::kRendering, index);
    EXPECT_EQ(Setting().RenderMode[0], mode);
    // Modes 2 and 6 draw flat, so a relief would have no effect in them.
    EXPECT_EQ(view().List(OL::kRelief).enabled, mode != 2 && mode != 6);
  }
  const int redraws = win_.Redraws();
  Choose(OL::kRelief, 2);  // mode 5: drawn again
  EXPECT_EQ(Setting().EmbossEffect[0], 2);
  EXPECT_EQ(win_.Redraws(), redraws + 1);
  // The change to mode 2 gives the second redraw. The relief chosen next is still stored but adds
  // none, so the total stays at two.
  Choose(OL::kRendering, 2);  // mode 2
  Choose(OL::kRelief, 3);
  EXPECT_EQ(win_.Redraws(), redraws + 2);
}

TEST_F(OptionsPanelTest, GridChangesRedrawWhatTheyMust) {
  MainState().PatternDisplayed = true;
  Setting().GridLines[0] = 5;
  OpenPanel();
  win_.ClearCalls();
  // Going from one spacing to another needs only the grid refreshed. Switching the grid off or on,
  // as in the next two choices, redraws the whole pattern.
  Choose(OL::kGrid, 3);  // 5 to 10
  EXPECT_EQ(Setting().GridLines[0], 10);
  EXPECT_EQ(win_.Count("RefreshPreviewGrid"), 1);
  EXPECT_EQ(win_.Redraws(), 0);
  Choose(OL::kGrid, 0);  // off
  EXPECT_EQ(win_.Redraws(), 1);
  Choose(OL::kGrid, 2);  // 0 to 5
  EXPECT_EQ(win_.Redraws(), 2);
  // With wide back stitches even switching off and on needs just a grid refresh: the redraws stay
  // at 2 and the refreshes go from 1 to 3.
  Setting().WideBackStitches[0] = true;
  Choose(OL::kGrid, 0);
  Choose(OL::kGrid, 2);
  EXPECT_EQ(win_.Redraws(), 2);
  EXPECT_EQ(win_.Count("RefreshPreviewGrid"), 3);
  MainState().PatternDisplayed = false;
  // With no pattern displayed the choice is stored without any drawing. The last entry stands for
  // -3, so a grid value can be negative.
  Choose(OL::kGrid, 6);
  EXPECT_EQ(Setting().GridLines[0], -3);
  EXPECT_EQ(win_.Count("RefreshPreviewGrid"), 3);
}

TEST_F(OptionsPanelTest, ATextureWithItsOwnColoursTakesColourize) {
  Setting().BckImage = "Linen.gif";
  Setting().InColour = false;
  OpenPanel();
  // This texture brings its own colour, so box 5 is ticked and locked, and the setting is switched
  // on to match.
  Choose(OL::kTexture, IndexOf(OL::kTexture, "marble.bmp"));
  EXPECT_EQ(Setting().BckImage, "marble.bmp");
  EXPECT_TRUE(view().Box(5).checked);
  EXPECT_FALSE(view().Box(5).enabled);
  EXPECT_TRUE(Setting().InColour);
  // Set back by hand to show that a texture without its own colour frees box 5 but leaves the
  // stored value alone.
  Setting().InColour = false;
  Choose(OL::kTexture, IndexOf(OL::kTexture, "_Default.jpg"));
  EXPECT_TRUE(view().Box(5).enabled);
  EXPECT_FALSE(Setting().InColour);
}

TEST_F(OptionsPanelTest, TextureAndBackgroundRedrawRules) {
  MainState().PatternDisplayed = true;
  Pattern().IsEmbroideryPattern = true;
  Setting().BckImage = "Linen.gif";
  OpenPanel();
  win_.ClearCalls();
  // The window texture doesn't show behind an opaque pattern, so the skin is applied and the
  // pattern isn't redrawn.
  Choose(OL::kTexture, IndexOf(OL::kTexture, "_Default.jpg"));
  EXPECT_EQ(win_.Redraws(), 0);
  EXPECT_EQ(win_.Count("ApplySkin"), 1);
  Choose(OL::kBackground, IndexOf(OL::kBackground, "denim.jpg"));
  EXPECT_EQ(Setting().EmbBckTx, "denim.jpg");
  EXPECT_EQ(win_.Redraws(), 1);
  // Transparency swaps the two rules: the window texture now shows behind the pattern and forces a
  // redraw, and the fabric background no longer does.
  Setting().TransparentBackground[0] = true;
  Choose(OL::kTexture, IndexOf(OL::kTexture, "Linen.gif"));
  EXPECT_EQ(win_.Redraws(), 2);
  Choose(OL::kBackground, IndexOf(OL::kBackground, "Aida.bmp"));
  EXPECT_EQ(win_.Redraws(), 2);
  // Without a pattern both draw the information page again.
  MainState().PatternDisplayed = false;
  MainState().InfoPageMode = 2;
  Choose(OL::kBackground, IndexOf(OL::kBackground, "denim.jpg"));
  EXPECT_EQ(win_.Count("ShowInfoPage 2 0"), 1);
}

TEST_F(OptionsPanelTest, ArchiveHandlingReloadsOnlyAChangedArchive) {
  OpenPanel();
  Choose(OL::kArchives, 1);
  EXPECT_EQ(Setting().Archives, 1);
  EXPECT_EQ(win_.Reloads(), 0);  // not an archive
  Pattern().LoadedFormatFamily = 16;
  // Choosing the entry already in force must not read the archive again, even with an archive
  // open.
  Choose(OL::kArchives, 1);
  EXPECT_EQ(win_.Reloads(), 0);  // the same choice
  Choose(OL::kArchives, 2);
  EXPECT_EQ(win_.Reloads(), 1);
  // ForceReload has to be up while the reload runs and down afterwards, so the window notes
  // whether it saw the flag during the call.
  EXPECT_TRUE(win_.force_reload_seen);
  EXPECT_FALSE(MainState().ForceReload);
  EXPECT_EQ(view().focus.back(), "list 7");
}

TEST_F(OptionsPanelTest, PaletteReloadsWithForceReloadPutBack) {
  Pattern().IsEmbroideryPattern = true;
  OpenPanel();
  // The entries stand one place after their values: index 2 stores 1, and index 4 stores 3.
  Choose(OL::kPalette, 2);
  EXPECT_EQ(Setting().EmbPalID, 1);
  EXPECT_EQ(win_.Reloads(), 1);
  EXPECT_TRUE(win_.force_reload_seen);
  EXPECT_FALSE(MainState().ForceReload);
  // With the flag already up beforehand, the handler must restore that earlier value and not
  // simply clear it.
  MainState().ForceReload = true;
  Choose(OL::kPalette, 4);
  EXPECT_EQ(Setting().EmbPalID, 3);
  EXPECT_TRUE(MainState().ForceReload);
}

TEST_F(OptionsPanelTest, SlideEffectAndExportFormat) {
  OpenPanel();
  Choose(OL::kSlideEffect, 3);
  EXPECT_EQ(Setting().ScrollFx, 3);
  Choose(OL::kExportFormat, 6);
  EXPECT_EQ(Setting().PPFmtPag, 6);
  // The quotation marks inside the text must reach the list unchanged.
  EXPECT_EQ(view().List(OL::kArchives).texts[2], "List an archive's pattern files (open it with \"Open archive\")");
}

TEST_F(OptionsPanelTest, PasswordIsTrimmedOnEnterAndOnLeaving) {
  Setting().Password = "old";
  OpenPanel();
  EXPECT_EQ(view().password, "old");
  PasswordGotFocus(view());
  EXPECT_EQ(view().password_selections, 1);
  // Typed text is held aside until PasswordCommit trims and stores it. The commit also writes the
  // trimmed text back into the box and selects it again, which makes the second selection.
  PasswordTextChanged("  s3cret  ");
  EXPECT_EQ(Setting().Password, "old");  // typing alone stores nothing
  PasswordCommit(win_, view());  // Enter
  EXPECT_EQ(Setting().Password, "s3cret");
  EXPECT_EQ(view().password, "s3cret");
  EXPECT_EQ(view().password_selections, 2);
  PasswordTextChanged(" other ");
  PasswordCommit(win_, view());  // leaving
  EXPECT_EQ(Setting().Password, "other");
}

// The page of an archive the tool could not list (for want of its
// password, or of another) says so no longer once another password is
// set: the archive is shown as not opened and no file as shown, so that a
// click on its row lists it again. Any other page, the same password, or
// a pattern on show stay as they are.
TEST_F(OptionsPanelTest, AnotherPasswordTakesBackThePageOfAnUnlistedArchive) {
  // The page is taken back only when three things hold together: the archive was unlisted, page 10
  // was the last one shown, and the typed password differs from the stored one. Each of the other
  // rows breaks one or more of them.
  const struct {
    const char* name;
    bool unlisted;
    std::int16_t page;
    const char* typed;
    bool taken_back;
  } cases[] = {
      {"unlisted, another password", true, 10, "s3cret", true},
      {"unlisted, the same password", true, 10, "old", false},
      {"listed", false, 10, "s3cret", false},
      {"not opened", false, 9, "s3cret", false},
      {"unlisted, but another page since", true, 12, "s3cret", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again on each pass, because the commit at the end of the pass before may have replaced
    // it.
    Setting().Password = "old";
    Pattern().LoadedFormatFamily = 16;
    MainState().PatternDisplayed = false;
    MainState().CurrentPatternPath = "/patterns/locked.7z";
    MainState().ArchiveUnreadable = c.unlisted;
    MainState().LastInfoPageMode = c.page;
    OpenPanel();
    win_.ClearCalls();
    PasswordTextChanged(c.typed);
    PasswordCommit(win_, view());
    // Page 9 is the one for an archive that isn't opened. The path is emptied along with it, so a
    // click on the same row counts as opening a new file.
    EXPECT_EQ(win_.Count("ShowInfoPage 9 0"), c.taken_back ? 1 : 0);
    EXPECT_EQ(MainState().CurrentPatternPath, c.taken_back ? "" : "/patterns/locked.7z");
    OpenPanel();  // closed
  }
  // A pattern on show has no such page.
  MainState().PatternDisplayed = true;
  // All the other conditions are met here, including a new password, so the displayed pattern
  // alone must prevent the page from being taken back.
  MainState().ArchiveUnreadable = true;
  MainState().LastInfoPageMode = 10;
  MainState().CurrentPatternPath = "/patterns/rose.uxs";
  win_.ClearCalls();
  PasswordTextChanged("third");
  PasswordCommit(win_, view());
  EXPECT_EQ(win_.Count("ShowInfoPage 9 0"), 0);
  EXPECT_EQ(MainState().CurrentPatternPath, "/patterns/rose.uxs");
}

TEST_F(OptionsPanelTest, ARememberedPasswordIsSealedInTheSettingsFile) {
  MainState().SettingsFilePath = (temp_.Path() / "Tolvarenne.ini").string();
  OpenPanel();
  PasswordTextChanged("  s3cret  ");
  PasswordCommit(win_, view());
  ClickBox(14);
  ASSERT_TRUE(Setting().RememberPassword);
  ASSERT_TRUE(SaveSettings());
  const std::string saved = ReadWholeFile(MainState().SettingsFilePath);
  // The key must be in the file while the readable password must not. Checking both rules out a
  // pass caused by the password not being saved at all.
  EXPECT_EQ(saved.find("s3cret"), std::string::npos);
  EXPECT_NE(saved.find("Password="), std::string::npos);
  // Both values are wiped from memory, so what is found after loading can only have come from the
  // file.
  Setting().Password.clear();
  Setting().RememberPassword = false;
  LoadSettings();
  EXPECT_EQ(Setting().Password, "s3cret");
  EXPECT_TRUE(Setting().RememberPassword);

  // The first call closes the panel still open from above, and the second fills it from the loaded
  // settings, so the next click starts from a ticked box.
  OpenPanel();
  OpenPanel();
  ClickBox(14);  // no longer remembered
  ASSERT_FALSE(Setting().RememberPassword);
  ASSERT_TRUE(SaveSettings());
  // Once it is no longer remembered, the key is left out of the file altogether, not written with
  // an empty value.
  EXPECT_EQ(ReadWholeFile(MainState().SettingsFilePath).find("Password="), std::string::npos);
}

// --- Language change ---

TEST_F(OptionsPanelTest, ANewLanguageRenewsEverythingAndReopensThePanel) {
  MainState().InfoPageMode = 3;
  // Starting from the print set shows that the change really closes the panel and opens it again:
  // closing returns OutputTarget to 0, so the new lists begin with "SCREEN: ".
  ClickCommand(9);
  OpenPanel();  // the print set
  ASSERT_EQ(MainState().OutputTarget, 1);
  MainState().SearchResultsShown = true;
  win_.ClearCalls();
  Choose(OL::kLanguage, IndexOf(OL::kLanguage, "Capitals"));
  EXPECT_EQ(Setting().Language, "Capitals");
  EXPECT_EQ(GetText(0x000F), "&GENERAL OPTIONS");
  EXPECT_EQ(win_.caption, "Tolvarenne");
  EXPECT_EQ(win_.tooltips["cD0Prv"], " CLICK FOR THE FULL-SCREEN VIEW ");
  EXPECT_EQ(win_.tooltips.size(), 6u);
  EXPECT_EQ(win_.Count("FocusButton 10"), 1);
  EXPECT_EQ(win_.Count("ApplySkin"), 1);
  EXPECT_EQ(win_.Count("ShowInfoPage 3 0"), 1);
  EXPECT_FALSE(MainState().SearchResultsShown);
  EXPECT_TRUE(win_.panels[4].shown);
  EXPECT_EQ(MainState().OutputTarget, 0);
  EXPECT_EQ(win_.captions[10], "&CLOSE");
  EXPECT_TRUE(StartsWith(view().List(OL::kRendering).texts[0], "SCREEN: "));
  EXPECT_EQ(view().SelectedText(OL::kLanguage), "Capitals");
  // The focus goes back to the language list of the reopened panel, where the user made the
  // choice.
  EXPECT_EQ(view().focus.back(), "list 9");
}

TEST_F(OptionsPanelTest, TheSameLanguageRunsTheWholeSequence) {
  MainState().PatternDisplayed = true;
  Setting().ShwHKeys = false;
  OpenPanel();
  win_.ClearCalls();
  // Empties the loaded texts, so the expected text can appear only if choosing the current
  // language reads its file again.
  Languages() = LanguageTextState{};
  Choose(OL::kLanguage, IndexOf(OL::kLanguage, "English"));
  EXPECT_EQ(GetText(0x000F), "General options");
  EXPECT_EQ(win_.Redraws(), 1);
  EXPECT_EQ(win_.Count("ApplySkin"), 1);
  EXPECT_TRUE(win_.panels[4].shown);
  EXPECT_EQ(win_.captions[10], "Close");  // no hot-key marks
  EXPECT_EQ(view().focus.back(), "list 9");
}

TEST_F(OptionsPanelTest, AnUnreadableLanguageFallsBackToEnglish) {
  OpenPanel();
  // The index is taken while the file exists. The open panel's list keeps the entry after the file
  // is removed, so a language that can't be read can still be chosen.
  const int index = IndexOf(OL::kLanguage, "Capitals");
  fs::remove(fs::path(languages_) / "Capitals.lng");
  Choose(OL::kLanguage, index);
  // The fallback is stored in the settings as well, so the setting, the texts and the list's
  // selection agree on English.
  EXPECT_EQ(Setting().Language, "English");
  EXPECT_EQ(GetText(0x000F), "&General options");
  EXPECT_EQ(view().SelectedText(OL::kLanguage), "English");
}

}  // namespace
