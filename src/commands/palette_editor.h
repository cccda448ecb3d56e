#pragma once
// The floss palette editor (side panel 8): steps through the colours of
// the colour key and replaces the first or the blend thread of one by a
// thread of a floss palette of Floss/Palettes, proposing the thread of the
// same number or else the nearest colour. Only the palette entry changes,
// never cells, stitches or palette indexes. The controls are reached
// through PaletteEditorView, which only shows: the lists are kept sorted
// here, so that "first in list order" is this program's own order.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/color.h"

class CommandWindow;
class PalettePanelView;
struct PatternModel;

// One colour of the chosen palette as the list shows it.
struct PaletteListItem {
  std::string Code;
  std::string Name;
  Color Rgb = kNoColor;  // ItemData: -1 none
};

// One palette of the palette combo.
struct PaletteChoice {
  std::string DisplayName;
  int FileIndex = 0;  // ItemData: index into PaletteFileNames
};

struct PaletteEditorState {
  // Names without extension of the palette files found (regular *.plx).
  std::vector<std::string> PaletteFileNames;
  std::vector<std::string> Methods;       // cD8Wht
  int MethodIndex = 0;
  std::vector<PaletteChoice> Palettes;    // cD8Pal, sorted by name
  int PaletteIndex = -1;
  std::vector<PaletteListItem> Colours;   // cD8Lst, sorted by code
  int ColourIndex = -1;
  bool Locked = false;
  // The palette file of PaletteIndex, "" for none.
  std::string ChosenFileName() const;
};
PaletteEditorState& PaletteEditor();

class PaletteEditorView {
 public:
  virtual ~PaletteEditorView() = default;
  // Each shows the list, its selection (-1 none) and its enabled state
  // (with its label); no event is raised.
  virtual void ShowMethods(const std::vector<std::string>& texts, int selected, bool enabled) = 0;
  virtual void ShowPalettes(const std::vector<PaletteChoice>& palettes, int selected, bool enabled) = 0;
  virtual void ShowColours(const std::vector<PaletteListItem>& colours, bool enabled) = 0;
  // Selects a colour and scrolls it into view.
  virtual void SelectColour(int index) = 0;
  virtual void ShowLocked(bool checked, bool enabled) = 0;
  // cBtn(27), cBtn(28), cBtn(29).
  virtual void SetButtonEnabled(int index, bool enabled) = 0;
  virtual bool ButtonEnabled(int index) = 0;
  // The swatches beside the list are drawn again by the heartbeat.
  virtual void SwatchesChanged() = 0;
  // Waits, letting the window draw and answer.
  virtual void WaitSeconds(float seconds) = 0;
};

// The position (0-based) of the item nearest to `color` by squared Y, Cb,
// Cr distance; items of colour -1 are skipped, of equal distances the first
// wins, and 0 when no item has a colour.
int NearestPaletteItem(Color color, std::span<const PaletteListItem> items);

// Sorts as the sorted lists do: without regard to ASCII case, stably.
void SortPaletteItems(std::vector<PaletteListItem>& items);
void SortPaletteChoices(std::vector<PaletteChoice>& choices);

// Before the panel is widened on opening: the selected row becomes a legend
// position on a page starting at 0.
void PreparePaletteEditor();
// After widening: the method, palette and lock controls and the proposal.
void FillPaletteEditor(CommandWindow& window, PaletteEditorView& view, PatternModel& pattern);
// On closing, before the slide: a pending change drawn, notice 26 once.
void ClosePaletteEditor(CommandWindow& window);

// Main.SelPalIdx (thread 1 or 2) and Main.SelLstIdx.
void SelectEditorPalette(PaletteEditorView& view, const PatternModel& pattern, int thread);
void SelectEditorColour(PaletteEditorView& view, const PatternModel& pattern);

// The user's choices.
void EditorPaletteChosen(PaletteEditorView& view, const PatternModel& pattern, int index);  // cD8Pal_Click
void EditorColourChosen(PaletteEditorView& view, const PatternModel& pattern, int index);   // cD8Lst_Click
void EditorMethodChosen(PaletteEditorView& view, const PatternModel& pattern, int index);   // cD8Wht_Click
void EditorLockedChanged(PaletteEditorView& view, const PatternModel& pattern, bool checked);  // cD8Opt_Click

// cBtn(5) (-1) and cBtn(6) (+1) while the editor is shown.
void EditorStep(CommandWindow& window, PaletteEditorView& editor, PalettePanelView& page, PatternModel& pattern,
                int step);
// cBtn(27) Apply change, cBtn(28) Remove colour, cBtn(29) Show.
void ApplyPaletteChange(CommandWindow& window, PaletteEditorView& editor, PalettePanelView& page,
                        PatternModel& pattern);
void RemoveBlendColour(CommandWindow& window, PaletteEditorView& editor, PalettePanelView& page,
                       PatternModel& pattern);
void ShowEditedColour(CommandWindow& window, PaletteEditorView& editor, PatternModel& pattern);

// The palette commands of the dispatcher: 5 and 6 (a page or, while the
// editor is shown, a colour), 27, 28 and 29; false for any other index.
bool RunPaletteCommand(CommandWindow& window, std::int16_t index);
