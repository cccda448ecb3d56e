#pragma once
// The general options panel (side panel 4): filled from the settings each
// time it opens, for the screen set or, opened over the print panel, for
// the print set; and the handlers of its check boxes, lists and password
// box, each storing its value in the program-wide setting at once and
// applying it (a redraw, a restyle, a reload). The panel's controls are
// reached through OptionsPanelView, the window through CommandWindow.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/options_panel_view.h"

class CommandWindow;

// One check box of the panel: where it stands and what it edits.
enum class BoxSetting : std::uint8_t {
  kTransparentBackground,
  kWideBackStitches,
  kDashedGridLines,
  kNoTexture,  // no setting of its own: BckImage empty
  kInColour,
  kVersions,
  kUsdFloss,
  kCtlFocus,
  kQuartersAsThreeQuarters,
  kShwHKeys,
  kHelpHlp,
  kPlaySnds,
  kRememberPassword,
  kFastView,
  kShowStitchPoints,  // bit 0 of ShowStitchMarks
  kShowJumps,         // bit 1 of ShowStitchMarks
  kEmbossEnhanced,
  kThreeQuartersAsQuarters,  // shown inverted
  kDxfReadInches,            // bit 0 of RdUntDXF
  kDxfWriteInches,           // WrUntDXF 1
  kDxfReadOverride,          // bit 1 of RdUntDXF
};

// When a box is enabled on opening.
enum class BoxEnabled : std::uint8_t {
  kAlways,
  kKeptByDisplay,    // box 2: the display keeps it
  kKeptByTexture,    // box 5: UpdateTextureOptions keeps it
  kChartsOnly,       // neither an embroidery design nor a quilt
  kStitchPathsOnly,  // an embroidery design or a quilt
};

// Which opening shows a box.
enum class BoxShown : std::uint8_t {
  kBothSets,
  kScreenSet,
  kScreenSetWide,  // screen set, and only the wide panel has room for it
  kWide,           // only the wide panel has room for it
};

struct OptionBox {
  int Index;       // cD4Opt(Index)
  float Left;      // twips in the panel
  float Top;
  const char* Tag;  // the caption label's text key
  const char* Caption;  // the English caption as designed
  BoxSetting Setting;
  bool PerSet;  // element OutputTarget of a pair
  BoxEnabled Enabled;
  BoxShown Shown;
};

// The 21 boxes in index order.
extern const std::array<OptionBox, 21> kOptionBoxes;
// The box of an index, nullptr for 12 and any index outside 1..22.
const OptionBox* FindOptionBox(int index);

// What the panel shows now; the handlers read their lists' and boxes'
// values from here (a user's choice is passed to its handler, which records
// it first).
struct OptionsPanelState {
  std::array<std::vector<std::string>, kOptionListCount> Texts;
  std::array<std::vector<int>, kOptionListCount> Data;  // ItemData
  std::array<int, kOptionListCount> Selected{};         // ListIndex, -1 none
  std::array<bool, kOptionBoxCount + 1> Checked{};
  std::array<bool, kOptionBoxCount + 1> Enabled{};  // false: the label is dimmed
  std::string PasswordText;  // the text of the password box
  bool PasswordHasFocus = false;
};
OptionsPanelState& OptionsPanel();

// The set prefix of a rendering or grid entry: text 0x4002 or 0x4003.
std::string OptionSetPrefix();

// Step 5 of the options command: the panel's width, then every list and box
// from the settings of the current output target.
void FillOptionsPanel(CommandWindow& window, OptionsPanelView& view);

// Main.cD4Opt_Click: box index now checked or not.
void OptionBoxClick(CommandWindow& window, OptionsPanelView& view, int index, bool checked);
// Main.eD4Opt_Click: the label toggles its box unless it is dimmed.
void OptionLabelClick(CommandWindow& window, OptionsPanelView& view, int index);

// The lists' handlers: an entry chosen (index into the list).
void OptionListClick(CommandWindow& window, OptionsPanelView& view, OptionList list, int index);

// The password box: gaining the focus selects its text; Enter and leaving
// store the trimmed text in Password. Another password takes back the page
// of an archive that could not be listed: it is shown as not opened, and
// its row, clicked again, lists it with the password now set.
void PasswordGotFocus(OptionsPanelView& view);
void PasswordTextChanged(const std::string& text);
void PasswordCommit(CommandWindow& window, OptionsPanelView& view);

// Main.UpdateTextureOptions: loads the texture BckImage names; a texture
// that brings its own colours checks and disables "&Colourize".
void UpdateTextureOptions(CommandWindow& window, OptionsPanelView& view);
