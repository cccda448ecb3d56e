/*
 * Fills the options panel from the settings and turns each choice made there into a changed
 * setting and the redraw, restyle or reload it needs. FillOptionsPanel mutes the events and sends
 * its selections through the same click handlers that the user's choices reach, so that the panel
 * state is recorded without redrawing anything. Unmuted, OptionBoxClick and OptionListClick also
 * write the settings and act on them. Settings kept in pairs are indexed by the output target, 0
 * for the screen and 1 for print. Typed password text waits in the panel state until
 * PasswordCommit stores it.
 */
#include "commands/options_panel.h"

#include <algorithm>
#include <cstddef>

#include "base/ascii_case.h"
#include "base/file_helpers.h"
#include "base/path_helpers.h"
#include "commands/command_window.h"
#include "commands/language_change.h"
#include "drawing/window_texture.h"
#include "model/events_muted.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/busy_port.h"
#include "services/help_file.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/password_protection.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

namespace tk = text_key;
using E = BoxEnabled;
using S = BoxShown;
using B = BoxSetting;

// The value of LoadedFormatFamily that marks an archive; a changed archive option or password acts
// on the loaded file only in that case.
constexpr std::int16_t kArchiveFamily = 16;
// The pages of an archive: not opened, not listed (and why).
constexpr int kArchiveNotOpenedPage = 9;
constexpr int kArchiveUnlistedPage = 10;

// The headings eD4Lgd(n) that the fill touches.
constexpr int kTextureHeading = 2;
constexpr int kLanguageHeading = 5;
constexpr int kExportFormatHeading = 8;
constexpr int kPaletteHeading = 9;
constexpr int kBackgroundHeading = 10;

// The order in which the opening sets the boxes (box 4 follows the
// texture list).
constexpr std::array<int, 20> kFillOrder{1, 2, 3, 5, 6, 7, 20, 22, 21, 8, 9, 19, 10, 11, 13, 14, 15, 16, 17, 18};

// Rendering entries: text key and mode (mode 6 stands between 2 and 3).
constexpr std::array<std::pair<std::uint16_t, int>, 7> kRenderings{{{tk::kRenderingColours, 0},
                                                                     {tk::kSymbolRenderingName, 1},
                                                                     {tk::kRenderingBlackAndWhite, 2},
                                                                     {tk::kRenderingOutlines, 6},
                                                                     {tk::kRenderingGreys, 3},
                                                                     {tk::kRenderingWarm, 4},
                                                                     {tk::kRenderingSepia, 5}}};

// Embroidery palettes: the program named in text 0x4033 and EmbPalID.
constexpr std::array<std::pair<const char*, int>, 5> kPalettes{{{nullptr, 0},
                                                                 {"BuzzEdit\xC2\xAE", 4},
                                                                 {"Embird\xC2\xAE", 1},
                                                                 {"SewWhat-Pro\xC2\xAE", 2},
                                                                 {"Tajima\xC2\xAE DG/ML By Pulse", 3}}};

// PPFmtPag stores the position in this list, 0 to 6, so reordering the entries would change the
// meaning of a saved setting, and a longer list needs the range check in FillOptionsPanel widened.
constexpr std::array<const char*, 7> kExportFormats{"BMP", "GIF", "JPG", "TIF", "TIF (multipage)", "HTML (multipage)",
                                                    "PDF (multipage)"};

std::size_t At(OptionList list) { return static_cast<std::size_t>(list); }
// Index into the settings kept in pairs. The mask keeps it at 0 or 1, so it cannot run past a pair
// whatever OutputTarget holds.
std::size_t Target() { return static_cast<std::size_t>(MainState().OutputTarget & 1); }
// True for the two kinds of pattern made of stitch paths; a chart gives false. The enabled state
// of the boxes marked kChartsOnly and kStitchPathsOnly hangs on this.
bool StitchPath() { return Pattern().IsEmbroideryPattern || Pattern().IsQuiltPattern; }

// Redraw as the handlers mean it: only while the pattern is on show.
void Redraw(CommandWindow& window) {
  if (MainState().PatternDisplayed) window.ShowLoadedPattern();
}

// The information page drawn again (on a new background, in a new language).
void InfoPageAgain(CommandWindow& window) {
  MainWindowState& main = MainState();
  // The mode must be read before -1 replaces it, or the call below would ask for page -1.
  const std::int16_t mode = main.InfoPageMode;
  main.InfoPageMode = -1;
  window.ShowInfoPage(mode, 0);
}

// A list's entries; the selection is gone, as after clearing a list.
void SetOptionsEntries(OptionsPanelView& view, OptionList list, std::vector<std::string> texts, std::vector<int> data = {}) {
  OptionsPanelState& panel = OptionsPanel();
  // Data left out, or of another length, is replaced by zeros, one for each text. Texts and Data
  // therefore have equal length and one index serves both.
  if (data.size() != texts.size()) {
    data.assign(texts.size(), 0);
  }
  // The view is served first, because the next line moves the texts away.
  view.SetListEntries(list, texts);
  panel.Texts[At(list)] = std::move(texts);
  panel.Data[At(list)] = std::move(data);
  // Set directly and not through OptionListClick, so clearing a list never runs its handler.
  panel.Selected[At(list)] = -1;
}

// Selecting an entry raises the list's click, as the control does.
void SelectOption(CommandWindow& window, OptionsPanelView& view, OptionList list, int index) {
  view.SelectListEntry(list, index);
  OptionListClick(window, view, list, index);
}

// Setting a box raises its click when its value changes, as the control does.
void SetOptionsBox(CommandWindow& window, OptionsPanelView& view, int index, bool checked) {
  OptionsPanelState& panel = OptionsPanel();
  // Compared before the click, since OptionBoxClick overwrites the recorded state. Setting a
  // checked box to checked again moves the view but raises nothing.
  const bool changed = panel.Checked[static_cast<std::size_t>(index)] != checked;
  view.SetBoxChecked(index, checked);
  if (changed) OptionBoxClick(window, view, index, checked);
  panel.Checked[static_cast<std::size_t>(index)] = checked;
}

void EnableOptionsBox(OptionsPanelView& view, int index, bool enabled) {
  OptionsPanel().Enabled[static_cast<std::size_t>(index)] = enabled;
  view.SetBoxEnabled(index, enabled);
}

// Sets a box while its handler must not act.
void SetBoxMuted(CommandWindow& window, OptionsPanelView& view, int index, bool checked) {
  // Under the muting OptionBoxClick still records the new state but returns before it touches a
  // setting, so code can correct a box without starting the action behind it.
  const EventsMutedScope muted;
  SetOptionsBox(window, view, index, checked);
}

// Picture files of a folder (bmp, gif, then jpg), as a sorted list holds
// them.
class NameList final : public ItemList {
 public:
  // Takes the place of a visible list, so that the folder and language listings can be collected
  // and sorted before the panel shows them.
  std::vector<std::string> names;
  void Clear() override { names.clear(); }
  int AddItem(const std::string& text) override {
    names.push_back(text);
    return static_cast<int>(names.size()) - 1;
  }
  // Item data is dropped: the names are sorted afterwards, and both users of this class return
  // nothing but the names.
  void SetItemData(int, int) override {}
};

std::vector<std::string> SortedPictures(const std::string& folder) {
  NameList list;
  if (!folder.empty()) {
    // The masks add to one list, because nothing clears it between them. With no folder set the
    // list stays empty, which the callers show as a disabled list.
    for (const char* mask : {"*.bmp", "*.gif", "*.jpg"}) FillListFromFolder(list, folder, mask, 0, 0, "");
  }
  std::stable_sort(list.names.begin(), list.names.end(),
                   [](const std::string& a, const std::string& b) { return LessWithoutCase(a, b); });
  return list.names;
}

// Empty when no language folder is set. The order ignores case, as for the pictures, while the
// later search for the current language is exact.
std::vector<std::string> SortedLanguages() {
  NameList list;
  if (!MainState().LanguagesFolder.empty()) ListLanguages(list, "");
  std::stable_sort(list.names.begin(), list.names.end(),
                   [](const std::string& a, const std::string& b) { return LessWithoutCase(a, b); });
  return list.names;
}

// An exact comparison, case included; -1 when the text is absent. Callers either pass -1 on to
// leave nothing selected or raise it to 0 to fall back on the first entry.
int IndexOf(const std::vector<std::string>& texts, const std::string& text) {
  const auto found = std::find(texts.begin(), texts.end(), text);
  return found == texts.end() ? -1 : static_cast<int>(found - texts.begin());
}

// Turns a stored value into a list position. In the rendering list, for example, mode 6 stands at
// position 3 and mode 3 at position 4, so the mode itself cannot serve as the index.
int IndexOfData(const std::vector<int>& data, int value) {
  const auto found = std::find(data.begin(), data.end(), value);
  return found == data.end() ? -1 : static_cast<int>(found - data.begin());
}

// The value a box shows for the settings of the current set.
bool BoxValue(const OptionBox& box) {
  const Settings& s = Setting();
  const std::size_t t = Target();
  switch (box.Setting) {
    case B::kTransparentBackground: return s.TransparentBackground[t];
    case B::kWideBackStitches: return s.WideBackStitches[t];
    case B::kDashedGridLines: return s.DashedGridLines[t];
    case B::kNoTexture: return s.BckImage.empty();
    case B::kInColour: return s.InColour;
    case B::kVersions: return s.Versions;
    case B::kUsdFloss: return s.UsdFloss;
    case B::kCtlFocus: return s.CtlFocus;
    case B::kQuartersAsThreeQuarters: return s.QuartersAsThreeQuarters[t];
    case B::kShwHKeys: return s.ShwHKeys;
    case B::kHelpHlp: return s.HelpHlp;
    case B::kPlaySnds: return s.PlaySnds;
    case B::kRememberPassword: return s.RememberPassword;
    case B::kFastView: return s.FastView;
    // Two boxes share this number as bits: 1 for stitch points, 2 for jumps. A value of 3 checks
    // both boxes, a value of 2 only the jumps.
    case B::kShowStitchPoints: return (s.ShowStitchMarks[t] & 1) != 0;
    case B::kShowJumps: return (s.ShowStitchMarks[t] & 2) != 0;
    case B::kEmbossEnhanced: return s.EmbossEnhanced[t];
    // The box words the setting the other way round, so it is inverted here and again when
    // OptionBoxClick stores it. Both places must change together.
    case B::kThreeQuartersAsQuarters: return !s.ThreeQuartersAsQuarters[t];
    // Bit 1 is the default unit when reading and bit 2 the override of units found in the file. A
    // value of 3 checks boxes 20 and 22, a value of 2 only box 22.
    case B::kDxfReadInches: return (s.RdUntDXF & 1) != 0;
    case B::kDxfWriteInches: return s.WrUntDXF == 1;
    case B::kDxfReadOverride: return (s.RdUntDXF & 2) != 0;
  }
  return false;
}

// The restyle of a box (and, without the focus, of a new texture): the skin
// again, the panel's background from it, the captions the skin replaced.
void RestyleWindow(CommandWindow& window, OptionsPanelView& view) {
  Busy().ShowBusyCursor(true);
  window.ApplySkin();
  window.CopyPanelBackground(kOptionsPanel);
  Busy().ShowBusyCursor(false);
  window.SetButtonCaption(10, GetText(tk::kCloseCaption));
  // Only a widened panel has its More button reading as Less, so the narrow panel needs no caption
  // here.
  if (view.PanelWide()) window.SetMoreCaption(kOptionsPanel, GetText(tk::kLessCaption));
}

void RedrawAfterRestyle(CommandWindow& window) {
  if (MainState().PatternDisplayed) {
    // Index 0 is the screen set: its transparency decides, whichever set the panel is showing at
    // the moment.
    if (Setting().TransparentBackground[0]) window.ShowLoadedPattern();
  } else {
    InfoPageAgain(window);
  }
}

// The panel as it stands without a window texture.
void ShowNoTexture(CommandWindow& window, OptionsPanelView& view) {
  OptionsPanelState& panel = OptionsPanel();
  // Goes past OptionListClick, so the recorded selection has to be cleared by hand on the next
  // line.
  view.SelectListEntry(OptionList::kTexture, -1);
  panel.Selected[At(OptionList::kTexture)] = -1;
  view.SetListEnabled(OptionList::kTexture, false);
  SetBoxMuted(window, view, 4, true);
  // Colours that come with a texture are what locks box 5; without a texture the choice is the
  // user's again.
  EnableOptionsBox(view, 5, true);
}

// Box 4: the texture off, or back to the default texture; false when there
// is no texture to go back to.
bool SwitchTexture(CommandWindow& window, OptionsPanelView& view) {
  Settings& s = Setting();
  OptionsPanelState& panel = OptionsPanel();
  // The stored name decides the direction, not the state of the box: a name means switch off, an
  // empty one means look for a texture to switch on.
  if (!s.BckImage.empty()) {
    s.BckImage.clear();
    WindowTextureState& texture = WindowTexture();
    // UpdateTextureOptions takes any colour other than kNoColor as the texture's own, so the
    // colours of the dropped texture must not stay behind.
    texture.TextureBackColor = kNoColor;
    texture.TextureForeColor = kNoColor;
    texture.TextureGreyColor = kNoColor;
    window.LoadWindowTexture();  // lets the skin drop the picture
    ShowNoTexture(window, view);
    return true;
  }
  const std::vector<std::string>& textures = panel.Texts[At(OptionList::kTexture)];
  if (textures.empty()) {
    // Nothing to switch to: "&None" stays checked.
    SetBoxMuted(window, view, 4, true);
    return false;
  }
  view.SetListEnabled(OptionList::kTexture, true);
  const int preferred = IndexOf(textures, "_Default.jpg");
  // Goes through the list's click, so TextureChosen stores the name, loads the picture and
  // unchecks box 4. Without the default file the first texture in sorted order is taken.
  SelectOption(window, view, OptionList::kTexture, preferred >= 0 ? preferred : 0);
  return true;
}

void DxfReread(CommandWindow& window) {
  MainWindowState& main = MainState();
  // Nothing but a loaded DXF file depends on these units. The extension is put in capitals first,
  // so "dxf" and "Dxf" count too, and it is read before the path is cleared below.
  if (ToUpperAscii(SplitPath(kSplitExtension, main.CurrentPatternPath)) != "DXF") return;
  window.ClickMoreButton(kOptionsPanel);
  main.CurrentPatternPath.clear();
  window.ReloadSelectedFile();
}

void ForcedReload(CommandWindow& window) {
  MainWindowState& main = MainState();
  // The earlier value is put back afterwards, so a force that was already set outlasts this
  // reload.
  const bool force = main.ForceReload;
  main.ForceReload = true;
  window.ReloadSelectedFile();
  main.ForceReload = force;
}

void TextureChosen(CommandWindow& window, OptionsPanelView& view, int index) {
  OptionsPanelState& panel = OptionsPanel();
  // While the panel is being filled the selection is only recorded by the caller; loading and
  // restyling are left to a real choice.
  if (MainState().EventsMuted || index < 0) return;
  Busy().ShowBusyCursor(true);
  // The name is stored before UpdateTextureOptions runs, because the test below reads the setting
  // afterwards to learn whether the texture was kept.
  Setting().BckImage = panel.Texts[At(OptionList::kTexture)].at(static_cast<std::size_t>(index));
  UpdateTextureOptions(window, view);
  // A texture that would not load leaves the window without one: so does
  // the panel, and "&None" then means no texture.
  if (Setting().BckImage.empty()) {
    ShowNoTexture(window, view);
  } else {
    SetBoxMuted(window, view, 4, false);
  }
  RestyleWindow(window, view);
  Busy().ShowBusyCursor(false);
  if (!MainState().PatternDisplayed) {
    InfoPageAgain(window);
  } else if (Setting().TransparentBackground[0]) {
    // Reached only with a pattern on show and a transparent screen background; with an opaque one
    // the preview is left as it is.
    window.ShowLoadedPattern();
  }
}

// Quit cannot seal a password under a key file it refuses: a password to be
// remembered is told so when it is given, rather than found gone at the
// next start.
void TellPasswordNotRemembered() {
  // All three must hold: the password is to be remembered, there is one, and the key file is
  // refused. It is asked both when box 14 is checked and when a new password is committed.
  if (!Setting().RememberPassword || Setting().Password.empty() || !PasswordKeyRefused()) return;
  MessageGlobals().MessageArgument = PasswordKeyPath();
  ShowMessage(message_code::kPasswordNotRemembered);
}

}  // namespace

// The position in this table is not the box number: 12 is left out, so box 13 stands at position
// 11 and a box must be found by its Index. The flag after the setting is true for the boxes whose
// setting is kept for each output set, which BoxValue reads with the target index. Settings and
// enabling rules here drive the loop in FillOptionsPanel.
const std::array<OptionBox, 21> kOptionBoxes{{
    {1, 150, 1125, "400A", "&Transparent background", B::kTransparentBackground, true, E::kAlways, S::kBothSets},
    {2, 150, 1410, "400B", "&Wide back stitches, french knots and beads", B::kWideBackStitches, true,
     E::kKeptByDisplay, S::kBothSets},
    {3, 150, 3690, "400D", "&Dashed lines", B::kDashedGridLines, true, E::kAlways, S::kBothSets},
    {4, 150, 4635, "4014", "&None", B::kNoTexture, false, E::kAlways, S::kScreenSet},
    {5, 2145, 4635, "4013", "&Colourize", B::kInColour, false, E::kKeptByTexture, S::kScreenSet},
    {6, 4320, 60, "4015", "Show &versions in stitch files list", B::kVersions, false, E::kAlways,
     S::kScreenSetWide},
    {7, 4320, 360, "4016", "Hide &unused floss palette entries", B::kUsdFloss, false, E::kAlways,
     S::kScreenSetWide},
    {8, 4320, 4725, "4027", "&Autofocus", B::kCtlFocus, false, E::kAlways, S::kScreenSetWide},
    {9, 150, 1695, "4029", "Render quarter stitches as &3/4 stitches", B::kQuartersAsThreeQuarters, true,
     E::kChartsOnly, S::kBothSets},
    {10, 4320, 5025, "4028", "&Show hot keys", B::kShwHKeys, false, E::kAlways, S::kScreenSetWide},
    {11, 4320, 5325, "402A", "Use .HLP &help file", B::kHelpHlp, false, E::kAlways, S::kWide},
    {13, 4320, 5625, "402C", "Enable &sounds", B::kPlaySnds, false, E::kAlways, S::kWide},
    {14, 4305, 2945, "402D", "&Remember password", B::kRememberPassword, false, E::kAlways, S::kWide},
    {15, 4320, 5925, "402E", "&Do not refresh preview progress ", B::kFastView, false, E::kAlways, S::kWide},
    {16, 150, 2265, "4030", "&Show stitch points", B::kShowStitchPoints, true, E::kStitchPathsOnly, S::kBothSets},
    {17, 150, 2550, "4035", "&Show jumps", B::kShowJumps, true, E::kStitchPathsOnly, S::kBothSets},
    {18, 150, 2835, "4036", "&Enhanced embossing effect", B::kEmbossEnhanced, true, E::kStitchPathsOnly,
     S::kBothSets},
    {19, 150, 1980, "4037", "Render &3/4 stitches as triangles", B::kThreeQuartersAsQuarters, true, E::kChartsOnly,
     S::kBothSets},
    {20, 4320, 660, "4039", "Default DXF units are inches when reading", B::kDxfReadInches, false, E::kAlways,
     S::kWide},
    {21, 4320, 1260, "403A", "Default DXF units are inches when exporting", B::kDxfWriteInches, false, E::kAlways,
     S::kWide},
    {22, 4560, 960, "403B", "Even though units are found", B::kDxfReadOverride, false, E::kAlways, S::kWide},
}};

// Gives nullptr for a number without a box, such as 12. FillOptionsPanel uses the result
// unchecked, so each number in kFillOrder must have its entry in the table.
const OptionBox* FindOptionBox(int index) {
  for (const OptionBox& box : kOptionBoxes) {
    if (box.Index == index) return &box;
  }
  return nullptr;
}

// One state for the whole program, created at the first call. Handlers read the lists and boxes
// from it and not from the controls, so it has to be updated together with the view.
OptionsPanelState& OptionsPanel() {
  static OptionsPanelState state;
  return state;
}

std::string OptionSetPrefix() {
  return GetText(MainState().OutputTarget == 0 ? tk::kScreenSetName : tk::kPrintSetName);
}

// Shows the settings of the current output set. Most handlers do nothing but record while muted;
// those for archives, slide effect and export format still store the index, which is harmless here
// because they get back the value just read from the settings. A stored number out of range
// selects -1, which they do not store.
void FillOptionsPanel(CommandWindow& window, OptionsPanelView& view) {
  MainWindowState& main = MainState();
  Settings& s = Setting();
  OptionsPanelState& panel = OptionsPanel();
  const std::size_t t = Target();
  const bool screen = main.OutputTarget == 0;
  view.SetMoreVisible(screen);
  main.EventsMuted = true;
  const std::string prefix = OptionSetPrefix() + " ";

  // Grid lines: the first entry alone, the others behind the set prefix.
  SetOptionsEntries(view, OptionList::kGrid,
             {GetText(tk::kGridNone), prefix + GetText(tk::kGridEveryStitch),
              prefix + GetText(tk::kGridEveryStitches, " 5"), prefix + GetText(tk::kGridEveryStitches, " 10"),
              prefix + GetText(tk::kGridHalfInch), prefix + GetText(tk::kGridInch),
              prefix + GetText(tk::kGridCentimetre)},
             {kGridModes.begin(), kGridModes.end()});
  SelectOption(window, view, OptionList::kGrid, IndexOfData(panel.Data[At(OptionList::kGrid)], s.GridLines[t]));

  std::vector<std::string> renderings;
  std::vector<int> modes;
  for (const auto& [key, mode] : kRenderings) {
    renderings.push_back(prefix + GetText(key));
    modes.push_back(mode);
  }
  SetOptionsEntries(view, OptionList::kRendering, std::move(renderings), std::move(modes));
  // A mode missing from the list shows the first entry, but the setting keeps its value because
  // the handler is muted. The grid list above shows no selection in the same case.
  SelectOption(window, view, OptionList::kRendering,
         std::max(0, IndexOfData(panel.Data[At(OptionList::kRendering)], s.RenderMode[t])));

  SetOptionsEntries(view, OptionList::kRelief,
             {GetText(tk::kReliefNone), GetText(tk::kReliefLight), GetText(tk::kReliefMedium),
              GetText(tk::kReliefStrong)});
  const int relief = s.EmbossEffect[t];
  SelectOption(window, view, OptionList::kRelief, relief >= 0 && relief <= 3 ? relief : -1);
  // Modes 2 and 6, black and white and outlines, are the two for which relief cannot be chosen.
  // OptionListClick repeats this test when the rendering changes.
  view.SetListEnabled(OptionList::kRelief, s.RenderMode[t] != 2 && s.RenderMode[t] != 6);

  for (int index : kFillOrder) {
    const OptionBox& box = *FindOptionBox(index);
    SetOptionsBox(window, view, index, BoxValue(box));
    bool enabled = true;
    switch (box.Enabled) {
      case E::kAlways: break;
      case E::kKeptByDisplay:
      // The enabled state of these boxes is left as it stands. For box 5 it follows the texture,
      // through UpdateTextureOptions and ShowNoTexture.
      case E::kKeptByTexture: continue;
      case E::kChartsOnly: enabled = !StitchPath(); break;
      case E::kStitchPathsOnly: enabled = StitchPath(); break;
    }
    EnableOptionsBox(view, index, enabled);
  }

  // Window texture: a name no file matches (another case included) is cleared.
  SetOptionsEntries(view, OptionList::kTexture, SortedPictures(main.TexturesFolder));
  const int texture = IndexOf(panel.Texts[At(OptionList::kTexture)], s.BckImage);
  if (texture >= 0) {
    SelectOption(window, view, OptionList::kTexture, texture);
  } else {
    s.BckImage.clear();
  }
  view.SetListEnabled(OptionList::kTexture, texture >= 0);
  // Box 4 is the reverse of having a texture, and it can be set only now that a name without a
  // file has been cleared.
  SetOptionsBox(window, view, 4, texture < 0);
  EnableOptionsBox(view, 4, true);

  // Embroidery background: the setting stays as it is when nothing matches;
  // an empty folder leaves the list empty and disabled.
  SetOptionsEntries(view, OptionList::kBackground, SortedPictures(main.MachineTexturesFolder));
  const std::vector<std::string>& backgrounds = panel.Texts[At(OptionList::kBackground)];
  if (!backgrounds.empty()) {
    SelectOption(window, view, OptionList::kBackground, std::max(0, IndexOf(backgrounds, s.EmbBckTx)));
  }
  const bool backgrounds_enabled = StitchPath() && !backgrounds.empty();
  view.SetListEnabled(OptionList::kBackground, backgrounds_enabled);
  view.SetHeadingEnabled(kBackgroundHeading, backgrounds_enabled);

  std::string previous = GetText(tk::kPreviousFolderCaption);
  // The caption belongs to a control with a hot key; within a list entry the ampersand would mark
  // nothing, so it is removed.
  previous.erase(std::remove(previous.begin(), previous.end(), '&'), previous.end());
  SetOptionsEntries(view, OptionList::kArchives,
             {GetText(tk::kArchivesClosed), GetText(tk::kArchivesAsk), GetText(tk::kArchivesOpen, previous)});
  SelectOption(window, view, OptionList::kArchives, s.Archives >= 0 && s.Archives <= 2 ? s.Archives : -1);

  panel.PasswordText = s.Password;
  view.SetPasswordText(s.Password);

  SetOptionsEntries(view, OptionList::kSlideEffect,
             {GetText(tk::kSlideNone), GetText(tk::kSlideHorizontal), GetText(tk::kSlideVertical),
              GetText(tk::kSlideBoth)});
  SelectOption(window, view, OptionList::kSlideEffect, s.ScrollFx >= 0 && s.ScrollFx <= 3 ? s.ScrollFx : -1);

  // Languages: without a language file the list stays empty and disabled.
  SetOptionsEntries(view, OptionList::kLanguage, SortedLanguages());
  const std::vector<std::string>& languages = panel.Texts[At(OptionList::kLanguage)];
  if (!languages.empty()) {
    SelectOption(window, view, OptionList::kLanguage, std::max(0, IndexOf(languages, s.Language)));
  }
  view.SetListEnabled(OptionList::kLanguage, !languages.empty());
  view.SetHeadingEnabled(kLanguageHeading, !languages.empty());

  SetOptionsEntries(view, OptionList::kExportFormat, {kExportFormats.begin(), kExportFormats.end()});
  SelectOption(window, view, OptionList::kExportFormat, s.PPFmtPag >= 0 && s.PPFmtPag <= 6 ? s.PPFmtPag : -1);

  // What each set shows.
  for (OptionList list : {OptionList::kTexture, OptionList::kBackground, OptionList::kArchives,
                          OptionList::kSlideEffect, OptionList::kLanguage, OptionList::kPalette}) {
    view.SetListVisible(list, screen);
  }
  view.SetHeadingVisible(kBackgroundHeading, screen);
  view.SetHeadingVisible(kPaletteHeading, screen);
  // Headings 2 to 5 are switched as one range, bounds included, so a heading that print should
  // show must not be numbered between them.
  for (int heading = kTextureHeading; heading <= kLanguageHeading; ++heading) view.SetHeadingVisible(heading, screen);
  // These are the boxes marked kScreenSet or kScreenSetWide in kOptionBoxes. The marks are not
  // read here, so a further box with either mark has to be added to this list.
  for (int index : {4, 5, 6, 7, 8, 10}) view.SetBoxVisible(index, screen);
  view.SetListVisible(OptionList::kExportFormat, !screen);
  view.SetHeadingVisible(kExportFormatHeading, !screen);

  const bool embroidery = Pattern().IsEmbroideryPattern;
  // A palette can be chosen for embroidery alone; quilting patterns and charts see the list
  // disabled.
  view.SetListEnabled(OptionList::kPalette, embroidery);
  view.SetHeadingEnabled(kPaletteHeading, embroidery);
  std::vector<std::string> palettes;
  std::vector<int> ids;
  for (const auto& [program, id] : kPalettes) {
    // The entry without a program name stands for the colours from the file itself and has a text
    // of its own.
    palettes.push_back(program == nullptr ? GetText(tk::kPaletteFromFile) : GetText(tk::kPaletteAsProgram, program));
    ids.push_back(id);
  }
  SetOptionsEntries(view, OptionList::kPalette, std::move(palettes), std::move(ids));
  SelectOption(window, view, OptionList::kPalette, IndexOfData(panel.Data[At(OptionList::kPalette)], s.EmbPalID));

  // Every path through the fill must reach this line. An early return added above would leave the
  // handlers muted, and the user's choices would no longer be applied.
  main.EventsMuted = false;
}

// Records the box first, muted or not, so that the panel state always follows the control. Past
// the muted test it stores the setting and does no more work than that setting needs, from nothing
// further up to a full restyle.
void OptionBoxClick(CommandWindow& window, OptionsPanelView& view, int index, bool state) {
  OptionsPanelState& panel = OptionsPanel();
  if (index >= 1 && index <= kOptionBoxCount) panel.Checked[static_cast<std::size_t>(index)] = state;
  MainWindowState& main = MainState();
  if (main.EventsMuted) return;
  Settings& s = Setting();
  const std::size_t t = Target();
  switch (index) {
    case 1:
      s.TransparentBackground[t] = state;
      Redraw(window);
      break;
    case 2:
      s.WideBackStitches[t] = state;
      if (main.PatternDisplayed) {
        // Marked before the redraw, since the width of the back stitches has just changed.
        ExportRun().BackStitchWidthsStale = true;
        window.ShowLoadedPattern();
      }
      break;
    case 3:
      s.DashedGridLines[t] = state;
      // Without grid lines there is nothing to dash, so the setting is stored and the preview left
      // alone.
      if (s.GridLines[t] != 0 && main.PatternDisplayed) window.RefreshPreviewGrid();
      break;
    case 4:
      // The new state is not passed on, because SwitchTexture works from the stored name. When it
      // finds no texture it has checked the box again itself, and no restyle follows.
      if (SwitchTexture(window, view)) {
        RestyleWindow(window, view);
        RedrawAfterRestyle(window);
        view.FocusBox(index);
      }
      break;
    case 5:
    case 10:
      (index == 5 ? s.InColour : s.ShwHKeys) = state;
      RestyleWindow(window, view);
      RedrawAfterRestyle(window);
      view.FocusBox(index);
      break;
    case 6:
      s.Versions = state;
      window.ShowVersionsColumn(state);
      break;
    case 7: s.UsdFloss = state; break;
    case 8: s.CtlFocus = state; break;
    case 9:
      s.QuartersAsThreeQuarters[t] = state;
      Redraw(window);
      break;
    case 11:
      s.HelpHlp = state;
      // Worked out again after the setting has changed, so that the application's help path
      // follows the choice.
      ApplicationHelpFile() = GetHelpFilePath();
      break;
    case 13: s.PlaySnds = state; break;
    case 14:
      s.RememberPassword = state;
      if (state) TellPasswordNotRemembered();
      break;
    case 15: s.FastView = state; break;
    case 16:
    case 17: {
      const std::int16_t bit = index == 16 ? 1 : 2;
      // Clears this box's bit and keeps the other. With 3 stored, unchecking box 16 gives 3 & 254
      // = 2, so the jumps stay shown; with 1 stored, checking box 17 gives 1 | 2 = 3.
      const std::int16_t kept = static_cast<std::int16_t>(s.ShowStitchMarks[t] & (0xFF ^ bit));
      s.ShowStitchMarks[t] = static_cast<std::int16_t>(state ? kept | bit : kept);
      Redraw(window);
      break;
    }
    case 18:
      s.EmbossEnhanced[t] = state;
      // Enhanced embossing needs a relief to work on, so with none chosen the light one is set.
      // The list is moved while muted, which leaves the single redraw below. Clearing the flag
      // afterwards is right because this point is never reached while muted.
      if (state && s.EmbossEffect[t] == 0) {
        s.EmbossEffect[t] = 1;
        main.EventsMuted = true;
        SelectOption(window, view, OptionList::kRelief, 1);
        main.EventsMuted = false;
      }
      Redraw(window);
      break;
    case 19:
      s.ThreeQuartersAsQuarters[t] = !state;
      Redraw(window);
      break;
    case 20:
      // Replaces bit 1 and keeps bit 2: with 3 stored, unchecking gives 2 + 0 = 2. Box 22 does the
      // reverse, so neither box disturbs the other.
      s.RdUntDXF = static_cast<std::int16_t>((s.RdUntDXF & 2) + (state ? 1 : 0));
      DxfReread(window);
      break;
    case 21: s.WrUntDXF = state ? 1 : 0; break;
    case 22:
      s.RdUntDXF = static_cast<std::int16_t>((state ? 2 : 0) | (s.RdUntDXF & 1));
      DxfReread(window);
      break;
    default: break;
  }
}

// A click on the label acts as one on its box. The view is set and the handler called separately,
// and the focus goes to the box last. The lookup comes first, so the state arrays are not indexed
// with a number that has no box.
void OptionLabelClick(CommandWindow& window, OptionsPanelView& view, int index) {
  if (FindOptionBox(index) == nullptr) return;  // the password heading has no box
  if (!OptionsPanel().Enabled[static_cast<std::size_t>(index)]) return;
  const bool checked = !OptionsPanel().Checked[static_cast<std::size_t>(index)];
  view.SetBoxChecked(index, checked);
  OptionBoxClick(window, view, index, checked);
  view.FocusBox(index);
}

// An index past the end becomes -1, no selection, and the result is recorded even while muted.
// Each case then tests for a negative index before using it, because the lookups in Texts and Data
// would throw on one.
void OptionListClick(CommandWindow& window, OptionsPanelView& view, OptionList list, int index) {
  OptionsPanelState& panel = OptionsPanel();
  const std::vector<std::string>& texts = panel.Texts[At(list)];
  if (index >= static_cast<int>(texts.size())) index = -1;
  panel.Selected[At(list)] = index;
  MainWindowState& main = MainState();
  Settings& s = Setting();
  const std::size_t t = Target();
  const bool muted = main.EventsMuted;
  const auto data = [&] { return panel.Data[At(list)].at(static_cast<std::size_t>(index)); };
  switch (list) {
    case OptionList::kRendering:
      if (muted || index < 0) return;
      s.RenderMode[t] = static_cast<std::int16_t>(data());
      view.SetListEnabled(OptionList::kRelief, s.RenderMode[t] != 2 && s.RenderMode[t] != 6);
      Redraw(window);
      return;
    case OptionList::kRelief:
      if (muted || index < 0) return;
      s.EmbossEffect[t] = static_cast<std::int16_t>(index);
      // In modes 2 and 6 the relief is stored but not drawn, so a redraw is spared.
      if (s.RenderMode[t] != 2 && s.RenderMode[t] != 6) Redraw(window);
      return;
    case OptionList::kGrid: {
      if (muted || index < 0) return;
      const std::int16_t old = s.GridLines[t];
      s.GridLines[t] = static_cast<std::int16_t>(data());
      if (!main.PatternDisplayed) return;
      // A full redraw is made only when the grid appears or disappears and wide back stitches are
      // off, for example from mode 0 to any other mode. Changing between two kinds of grid
      // refreshes the grid alone.
      if ((old == 0) != (s.GridLines[t] == 0) && !s.WideBackStitches[t]) {
        window.ShowLoadedPattern();
      } else {
        window.RefreshPreviewGrid();
      }
      return;
    }
    case OptionList::kTexture: TextureChosen(window, view, index); return;
    case OptionList::kBackground:
      if (muted || index < 0) return;
      s.EmbBckTx = texts.at(static_cast<std::size_t>(index));
      if (!main.PatternDisplayed) {
        InfoPageAgain(window);
      } else if (!s.TransparentBackground[0]) {
        window.ShowLoadedPattern();
      }
      return;
    case OptionList::kPalette:
      if (muted || index < 0) return;
      s.EmbPalID = static_cast<std::int16_t>(data());
      ForcedReload(window);
      return;
    case OptionList::kArchives: {
      if (index < 0) return;
      const std::int16_t old = s.Archives;
      s.Archives = static_cast<std::int16_t>(index);
      // Choosing the same entry again reloads nothing. That also keeps the fill of the panel
      // quiet, since this case does not test for muting.
      if (old != s.Archives && Pattern().LoadedFormatFamily == kArchiveFamily) {
        main.ForceReload = true;
        window.ReloadSelectedFile();
        main.ForceReload = false;
        view.FocusList(OptionList::kArchives);
      }
      return;
    }
    case OptionList::kSlideEffect:
      if (index >= 0) s.ScrollFx = static_cast<std::int16_t>(index);
      return;
    case OptionList::kExportFormat:
      if (index >= 0) s.PPFmtPag = static_cast<std::int16_t>(index);
      return;
    case OptionList::kLanguage:
      if (muted || index < 0) return;
      // The name passed on lives in the panel's list, which reopening the panel may replace, so
      // nothing here uses it after the call.
      ChangeLanguage(window, view, texts.at(static_cast<std::size_t>(index)));
      return;
  }
}

void PasswordGotFocus(OptionsPanelView& view) {
  OptionsPanel().PasswordHasFocus = true;
  view.SelectAllPasswordText();
}

// Typing changes only the panel state. The password in the settings stays as it was until
// PasswordCommit.
void PasswordTextChanged(const std::string& text) { OptionsPanel().PasswordText = text; }

namespace {

// The page of the archive shown says why the tool could not list it, which
// the password may have been: under another password it might list. The
// page no longer says what it found; it says the archive was not opened,
// and no file is shown, so that a click on its row loads it again (and
// asks, where archives are asked about) with the password now set.
void TakeBackUnlistedArchivePage(CommandWindow& window) {
  MainWindowState& main = MainState();
  // All four conditions pick out one situation: no pattern on show, an archive loaded, marked
  // unreadable, and its unlisted page the last one shown. In any other the new password leaves the
  // display alone.
  if (main.PatternDisplayed || Pattern().LoadedFormatFamily != kArchiveFamily || !main.ArchiveUnreadable ||
      main.LastInfoPageMode != kArchiveUnlistedPage)
    return;
  main.CurrentPatternPath.clear();
  window.ShowInfoPage(kArchiveNotOpenedPage, 0);
}

}  // namespace

// Stores the typed password without the blanks around it, keeping those inside: "  ab c " starts
// at 2 and ends at 5, so 5 - 2 + 1 = 4 characters remain, "ab c". Text of blanks alone becomes the
// empty password. The trimmed text is also written back to the panel and the view.
void PasswordCommit(CommandWindow& window, OptionsPanelView& view) {
  OptionsPanelState& panel = OptionsPanel();
  const std::string& text = panel.PasswordText;
  const std::size_t first = text.find_first_not_of(' ');
  const std::string trimmed = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
  // Compared before the setting is overwritten. Committing an unchanged password then neither
  // repeats the message nor touches the archive page.
  const bool given = trimmed != Setting().Password;
  Setting().Password = trimmed;
  panel.PasswordText = trimmed;
  view.SetPasswordText(trimmed);
  view.SelectAllPasswordText();
  if (!given) return;
  TellPasswordNotRemembered();
  TakeBackUnlistedArchivePage(window);
}

// Loads the texture named in the settings and then decides who controls box 5. The load has to
// come first, because the colours tested below are read from the texture state it works on.
void UpdateTextureOptions(CommandWindow& window, OptionsPanelView& view) {
  window.LoadWindowTexture();
  const WindowTextureState& texture = WindowTexture();
  // One colour of its own is enough: the texture then dictates the colouring.
  const bool own_colours = texture.TextureBackColor != kNoColor || texture.TextureForeColor != kNoColor ||
                           texture.TextureGreyColor != kNoColor;
  EnableOptionsBox(view, 5, !own_colours);
  if (own_colours) {
    // The setting is written directly because the muted click on the next line only records the
    // box. Box 5 ends up checked and disabled.
    Setting().InColour = true;
    SetBoxMuted(window, view, 5, true);
  }
}
