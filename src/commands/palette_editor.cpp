/*
 * Edits the threads of one palette entry: a palette file is chosen, then one of its colours, which
 * becomes the entry's first or blend thread. Opening, stepping, unlocking and changing the method
 * run down one chain, from palette to colour list to selected colour to button states. The choices
 * live in one shared state, whose lists must be filled before a selection is made. Applying or
 * removing a thread writes straight into the pattern, redraws it and leaves a pending mark that
 * closing the editor consumes.
 */
#include "commands/palette_editor.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"
#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "commands/command_window.h"
#include "commands/palette_panel.h"
#include "drawing/colour_key.h"
#include "model/color_arithmetic.h"
#include "model/display_colors.h"
#include "model/events_muted.h"
#include "model/export_state.h"
#include "model/floss_palette_file.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "services/busy_cursor.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/text_keys.h"

namespace fs = std::filesystem;

namespace {

namespace ci = command_index;

// The same numbers enable the editor's buttons in the view and select the action in
// RunPaletteCommand, so both uses must agree.
constexpr int kApplyButton = 27;
constexpr int kRemoveButton = 28;
constexpr int kShowButton = 29;
// Stored in an entry whose palette file has no match in the brand table.
constexpr std::uint8_t kUnlistedMakerBrand = 253;
constexpr std::uint8_t kUnlistedCraftId = 254;

struct Channels {
  int y = 0;
  int cb = 0;
  int cr = 0;
};

Channels YCbCr(Color color) {
  const auto r = static_cast<std::int16_t>(RedOf(color));
  const auto g = static_cast<std::int16_t>(GreenOf(color));
  const auto b = static_cast<std::int16_t>(BlueOf(color));
  return {ColorChannel(kChannelY, r, g, b), ColorChannel(kChannelCb, r, g, b), ColorChannel(kChannelCr, r, g, b)};
}

// Entries count from 1, so index 0 or one past ColorCount gives nullptr. The pointer leads into
// the pattern itself: writing through it changes the pattern.
PaletteEntry* EditedEntry(PatternModel& pattern) {
  const std::int16_t index = SelectedPaletteEntry();
  if (index < 1 || index > pattern.ColorCount) return nullptr;
  return &pattern.Palette[static_cast<std::size_t>(index)];
}
// Shares the range check with the overload above; the cast is harmless because the result is const
// again and nothing is written.
const PaletteEntry* EditedEntry(const PatternModel& pattern) {
  return EditedEntry(const_cast<PatternModel&>(pattern));
}

// Points into the editor's colour list, so the pointer must not be kept across a refill of that
// list.
const PaletteListItem* ChosenColour() {
  const PaletteEditorState& editor = PaletteEditor();
  if (editor.ColourIndex < 0 || editor.ColourIndex >= static_cast<int>(editor.Colours.size())) return nullptr;
  return &editor.Colours[static_cast<std::size_t>(editor.ColourIndex)];
}

// The palette files of Floss/Palettes: regular *.plx files whose display
// name can be read, in name order.
void FindPaletteFiles(std::vector<std::string>& file_names, std::vector<PaletteChoice>& choices) {
  // Both lists are emptied before the folder is opened, so a missing folder leaves no palettes
  // rather than the previous ones.
  file_names.clear();
  choices.clear();
  const fs::path folder = FlossPalettePath("");
  std::error_code error;
  std::vector<fs::path> paths;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  if (error) return;
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    const fs::path& path = it->path();
    if (ToLowerAscii(path.extension().string()) != ".plx" || path.stem().empty()) continue;
    std::error_code status_error;
    if (!fs::is_regular_file(it->status(status_error))) continue;
    paths.push_back(path);
  }
  // Directory order is unspecified; sorting the paths first also fixes the order of palettes with
  // equal display names, since the later sort is stable.
  std::sort(paths.begin(), paths.end());
  for (const fs::path& path : paths) {
    std::string name;
    if (!ReadFlossPaletteName(path.string(), name)) continue;
    // FileIndex is the slot the next line fills: the first readable file gets 0, the second 1. The
    // link survives the sorting of the choices because the file names stay in place.
    choices.push_back({name, static_cast<int>(file_names.size())});
    file_names.push_back(path.stem().string());
  }
  SortPaletteChoices(choices);
}

// The pointer after a change: Next, else Previous, else the Palette button.
void PointAfterChange(CommandWindow& window, PalettePanelView& page) {
  if (page.PageButtonEnabled(6)) {
    window.MovePointerToButton(6);
  } else if (page.PageButtonEnabled(5)) {
    window.MovePointerToButton(5);
  } else {
    window.MovePointerToButton(ci::kPalette);
  }
}

// Leaves the blend's maker number alone; a caller that wants it reset must do so itself.
void ClearBlend(PaletteEntry& e) {
  e.BrandCode[1].clear();
  e.FlossNumber[1].clear();
  e.FlossName[1].clear();
  e.LineDescription[1].clear();
  e.BrandName[1].clear();
  e.Rgb[1] = kNoColor;
}

}  // namespace

PaletteEditorState& PaletteEditor() {
  static PaletteEditorState state;
  return state;
}

// Goes from the list row through its FileIndex to the file name without extension. Either index
// out of range gives an empty string, which callers take as no palette chosen.
std::string PaletteEditorState::ChosenFileName() const {
  if (PaletteIndex < 0 || PaletteIndex >= static_cast<int>(Palettes.size())) return {};
  const int file = Palettes[static_cast<std::size_t>(PaletteIndex)].FileIndex;
  if (file < 0 || file >= static_cast<int>(PaletteFileNames.size())) return {};
  return PaletteFileNames[static_cast<std::size_t>(file)];
}

// Compares squared distances in YCbCr: differences of 3, 4 and 0 give 25, which beats 26. On a tie
// the earlier item stays. An empty list, or one without any colour, also gives 0, so the caller
// must check that the list has items.
int NearestPaletteItem(Color color, std::span<const PaletteListItem> items) {
  const Channels target = YCbCr(color);
  std::int64_t best_distance = 2147483647;
  int best = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].Rgb == kNoColor) continue;
    const Channels c = YCbCr(items[i].Rgb);
    const std::int64_t d = std::int64_t{c.y - target.y} * (c.y - target.y) +
                           std::int64_t{c.cb - target.cb} * (c.cb - target.cb) +
                           std::int64_t{c.cr - target.cr} * (c.cr - target.cr);
    if (d < best_distance) {
      best_distance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void SortPaletteItems(std::vector<PaletteListItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const PaletteListItem& a, const PaletteListItem& b) {
    // The tab sorts before digits and letters, so code 31 comes ahead of 310 whatever the names
    // are. Codes compare as text: 310 precedes 32.
    return ToLowerAscii(a.Code + '\t' + a.Name) < ToLowerAscii(b.Code + '\t' + b.Name);
  });
}

void SortPaletteChoices(std::vector<PaletteChoice>& choices) {
  std::stable_sort(choices.begin(), choices.end(), [](const PaletteChoice& a, const PaletteChoice& b) {
    return ToLowerAscii(a.DisplayName) < ToLowerAscii(b.DisplayName);
  });
}

// Turns a row counted within the page into one counted from the start of the list: first 20 and
// row 3 become first 0 and row 23. The sum is unchanged, and a second call adds 0.
void PreparePaletteEditor() {
  CommandState& commands = Commands();
  commands.PaletteSelectedRow = static_cast<std::int16_t>(ExportRun().PalettePageFirst + commands.PaletteSelectedRow);
  ExportRun().PalettePageFirst = 0;
}

void FillPaletteEditor(CommandWindow&, PaletteEditorView& view, PatternModel& pattern) {
  PaletteEditorState& editor = PaletteEditor();
  // While events are muted, EditorMethodChosen and EditorLockedChanged return at once, so filling
  // the controls cannot trigger them halfway. The selection below is called directly and still
  // runs.
  const EventsMutedScope muted;
  SetBusyCursor(true);
  const bool has_row = EditedEntry(pattern) != nullptr;
  editor.Methods = {GetText(text_key::kEditFirstThread)};
  // Without this second method MethodIndex cannot become 1, so a pattern that is not a chart gets
  // no blend edits.
  if (pattern.IsChart()) editor.Methods.push_back(GetText(text_key::kEditBlendThread));
  editor.MethodIndex = 0;
  view.ShowMethods(editor.Methods, 0, pattern.IsChart() && has_row);
  FindPaletteFiles(editor.PaletteFileNames, editor.Palettes);
  editor.PaletteIndex = -1;
  editor.Colours.clear();
  editor.ColourIndex = -1;
  editor.Locked = false;
  view.ShowLocked(false, has_row && ColorKey().LegendCount() > 1);
  // All three start disabled; the selection that follows enables those that fit the entry. Without
  // an entry they stay so.
  for (int button : {kApplyButton, kRemoveButton, kShowButton}) view.SetButtonEnabled(button, false);
  if (has_row) {
    SelectEditorPalette(view, pattern, 1);
  } else {
    // No colour to edit: every control stays disabled.
    view.ShowPalettes(editor.Palettes, -1, false);
    view.ShowColours(editor.Colours, false);
    view.SwatchesChanged();
  }
  SetBusyCursor(false);
}

void ClosePaletteEditor(CommandWindow& window) {
  CommandState& commands = Commands();
  if (!commands.PaletteChangesPending) return;
  // Cleared before the redraw, so closing again without a further change does nothing.
  commands.PaletteChangesPending = false;
  window.ShowLoadedPattern(-1, 0);
  MainWindowState& main = MainState();
  // The message appears once for as long as this flag stays set.
  if (!main.NoticesShown[1]) {
    ShowMessage(message_code::kPaletteSymbolsApplied);
    window.MovePointerToButton(ci::kPalette);
    main.NoticesShown[1] = true;
  }
}

// Thread is 1 or 2, one more than MethodIndex. An entry without a blend brand starts from the
// first thread's palette, and CUS is replaced by BRP or DMC according to the pattern kind. If no
// file has the brand's name, the first row is taken, or -1 when there are no palettes.
void SelectEditorPalette(PaletteEditorView& view, const PatternModel& pattern, int thread) {
  PaletteEditorState& editor = PaletteEditor();
  const PaletteEntry* e = EditedEntry(pattern);
  if (e == nullptr) return;
  std::string brand = e->BrandCode[thread == 2 ? 1 : 0];
  if (brand.empty() && thread == 2) brand = e->BrandCode[0];
  if (brand == "CUS") brand = pattern.IsEmbroideryPattern ? "BRP" : "DMC";
  int index = editor.Palettes.empty() ? -1 : 0;
  for (std::size_t i = 0; i < editor.Palettes.size(); ++i) {
    const int file = editor.Palettes[i].FileIndex;
    if (editor.PaletteFileNames[static_cast<std::size_t>(file)] == brand) {
      index = static_cast<int>(i);
      break;
    }
  }
  view.ShowPalettes(editor.Palettes, index, !editor.Palettes.empty());
  EditorPaletteChosen(view, pattern, index);
}

// Reloads the colours of the chosen palette and then selects the matching one. An index out of
// range, or a file that cannot be loaded, leaves the colour list empty and disabled.
void EditorPaletteChosen(PaletteEditorView& view, const PatternModel& pattern, int index) {
  PaletteEditorState& editor = PaletteEditor();
  editor.PaletteIndex = index >= 0 && index < static_cast<int>(editor.Palettes.size()) ? index : -1;
  editor.Colours.clear();
  editor.ColourIndex = -1;
  const std::string file = editor.ChosenFileName();
  FlossPalette palette;
  if (!file.empty() && LoadFlossPalette(FlossPalettePath(file + ".plx"), palette)) {
    editor.Colours.reserve(palette.Entries.size());
    for (FlossPaletteEntry& entry : palette.Entries) {
      editor.Colours.push_back({std::move(entry.Code), std::move(entry.Name), entry.Rgb});
    }
    // Must precede showing and selecting, because ColourIndex counts rows of the sorted list.
    SortPaletteItems(editor.Colours);
  }
  view.ShowColours(editor.Colours, !editor.Colours.empty());
  view.SwatchesChanged();
  SelectEditorColour(view, pattern);
}

// Looks for the entry's own thread in the loaded palette and otherwise takes the nearest colour. A
// blend method on an entry without a blend is matched against the first thread.
void SelectEditorColour(PaletteEditorView& view, const PatternModel& pattern) {
  PaletteEditorState& editor = PaletteEditor();
  const PaletteEntry* e = EditedEntry(pattern);
  if (e == nullptr) return;
  std::size_t t = editor.MethodIndex == 1 ? 1 : 0;
  if (e->BrandCode[t].empty() && t == 1) t = 0;
  const std::string& number = e->FlossNumber[t];
  const std::string& brand = e->BrandCode[t];
  const std::string file = editor.ChosenFileName();
  if (editor.Colours.empty()) {
    editor.ColourIndex = -1;
    view.SelectColour(-1);
    view.SetButtonEnabled(kApplyButton, false);
  } else {
    int index = -1;
    if (brand == file) {
      for (std::size_t i = 0; i < editor.Colours.size(); ++i) {
        if (editor.Colours[i].Code == number) {
          index = static_cast<int>(i);
          break;
        }
      }
    }
    // Reached when the palette is of another brand or lacks the number. The list is not empty
    // here, so the result is a valid row.
    if (index < 0) index = NearestPaletteItem(e->Rgb[t], editor.Colours);
    view.SelectColour(index);
    EditorColourChosen(view, pattern, index);
    const PaletteListItem& item = editor.Colours[static_cast<std::size_t>(index)];
    // Overrides the state EditorColourChosen just set, which compares with the edited thread
    // without the fallback. With first thread 310 and no blend, 310 is preselected and Apply stays
    // off, as blending a thread with itself gives no blend.
    view.SetButtonEnabled(kApplyButton, brand != file || number != item.Code);
  }
  view.SetButtonEnabled(kRemoveButton, e->HasBlend() && editor.MethodIndex == 1);
  view.SetButtonEnabled(kShowButton, e->UsageFlags != 0);
}

void EditorColourChosen(PaletteEditorView& view, const PatternModel& pattern, int index) {
  PaletteEditorState& editor = PaletteEditor();
  const PaletteEntry* e = EditedEntry(pattern);
  // Stored unchecked; ChosenColour tests the range, so -1 or a row past the end just disables
  // Apply.
  editor.ColourIndex = index;
  const PaletteListItem* item = ChosenColour();
  if (e == nullptr || item == nullptr) {
    view.SetButtonEnabled(kApplyButton, false);
    return;
  }
  const std::size_t t = editor.MethodIndex == 1 ? 1 : 0;
  view.SetButtonEnabled(kApplyButton, item->Code != e->FlossNumber[t] || editor.ChosenFileName() != e->BrandCode[t]);
}

void EditorMethodChosen(PaletteEditorView& view, const PatternModel& pattern, int index) {
  if (MainState().EventsMuted) return;
  PaletteEditorState& editor = PaletteEditor();
  // With one method the upper bound is 0, so a blend index falls back to the first thread.
  editor.MethodIndex = std::clamp(index, 0, std::max(0, static_cast<int>(editor.Methods.size()) - 1));
  // A locked palette stays loaded, and the colour is matched within it instead.
  if (!editor.Locked) SelectEditorPalette(view, pattern, editor.MethodIndex + 1);
  SelectEditorColour(view, pattern);
}

void EditorLockedChanged(PaletteEditorView& view, const PatternModel& pattern, bool checked) {
  if (MainState().EventsMuted) return;
  PaletteEditorState& editor = PaletteEditor();
  editor.Locked = checked;
  // Locking keeps what is shown; unlocking returns to the palette of the edited thread.
  if (checked) return;
  SelectEditorPalette(view, pattern, editor.MethodIndex + 1);
  SelectEditorColour(view, pattern);
}

void EditorStep(CommandWindow& window, PaletteEditorView& editor, PalettePanelView& page, PatternModel& pattern,
                int step) {
  std::int16_t& row = Commands().PaletteSelectedRow;
  const int count = ColorKey().LegendCount();
  // Also protects the clamp below, whose upper bound may not be less than 1.
  if (count < 1) return;
  // A step past either end stays there: row 1 with step -1 remains 1. The row is a reference, so
  // the shared selection changes before the page is drawn.
  row = static_cast<std::int16_t>(std::clamp(row + step, 1, count));
  DrawPalettePage(page, pattern, false);
  if (!PaletteEditor().Locked) SelectEditorPalette(editor, pattern, PaletteEditor().MethodIndex + 1);
  SelectEditorColour(editor, pattern);
  const int clicked = step < 0 ? 5 : 6;
  // When the step has reached an end, the pointer goes to the opposite button.
  if (!page.PageButtonEnabled(clicked)) window.MovePointerToButton(clicked == 5 ? 6 : 5);
}

// Copies the chosen colour into the first or blend thread, completes the brand data, then redraws.
// Without an entry, colour or palette file nothing is changed.
void ApplyPaletteChange(CommandWindow& window, PaletteEditorView& editor, PalettePanelView& page,
                        PatternModel& pattern) {
  PaletteEntry* e = EditedEntry(pattern);
  const PaletteListItem* item = ChosenColour();
  const std::string file = PaletteEditor().ChosenFileName();
  if (e == nullptr || item == nullptr || file.empty()) return;
  const bool blend = PaletteEditor().MethodIndex == 1;
  const std::size_t t = blend ? 1 : 0;
  e->BrandCode[t] = file;
  e->FlossNumber[t] = item->Code;
  e->FlossName[t] = item->Name;
  e->Rgb[t] = item->Rgb & 0xFFFFFF;
  FlossTableState& tables = FlossTables();
  const int brand = FindInSortedTable(kFlossBrandKind, file, 1, tables.FlossBrandCount());
  // A reference, so both branches below write the maker number of the thread being edited.
  std::uint8_t& maker = blend ? e->BlendMakerBrandId() : e->MakerBrandId;
  if (brand != 0) {
    const FlossBrand& b = tables.FlossBrands[brand];
    maker = b.MakerBrandId;
    e->LineDescription[t] = b.Description;
    e->BrandName[t] = b.ShortName;
    // An entry has one pair of craft numbers, and it follows the first thread.
    if (!blend) {
      e->CraftProductId = b.CraftProductId;
      e->CraftBrandId = b.CraftBrandId;
    }
  } else {
    maker = kUnlistedMakerBrand;
    e->LineDescription[t] = GetText(text_key::kUnknownBrand);
    e->BrandName[t] = "Unknown";
    if (!blend) {
      e->CraftProductId = kUnlistedCraftId;
      e->CraftBrandId = kUnlistedCraftId;
    }
  }
  // A blend of the first thread itself is no blend.
  if (e->BrandCode[0] == e->BrandCode[1] && e->FlossNumber[0] == e->FlossNumber[1]) {
    // Covers both directions: a blend set to the first thread, and a first thread changed to match
    // an existing blend.
    ClearBlend(*e);
    e->BlendMakerBrandId() = 0;
  }
  window.ShowLoadedPattern(-1, 0);
  DrawPalettePage(page, pattern, false);
  PointAfterChange(window, page);
  editor.SetButtonEnabled(kApplyButton, false);
  // Asks HasBlend again, since the blend may just have been cleared above.
  editor.SetButtonEnabled(kRemoveButton, e->HasBlend() && blend);
  Commands().PaletteChangesPending = true;
}

void RemoveBlendColour(CommandWindow& window, PaletteEditorView& editor, PalettePanelView& page,
                       PatternModel& pattern) {
  PaletteEntry* e = EditedEntry(pattern);
  if (e == nullptr) return;
  ClearBlend(*e);  // the blend's maker number stays
  window.ShowLoadedPattern(-1, 0);
  DrawPalettePage(page, pattern, false);
  PointAfterChange(window, page);
  // With the blend gone, a chosen colour can be applied as a new one.
  editor.SetButtonEnabled(kApplyButton, ChosenColour() != nullptr);
  editor.SetButtonEnabled(kRemoveButton, false);
  Commands().PaletteChangesPending = true;
}

// Redraws the pattern with the edited entry highlighted, holds it for a second, then resets the
// display colours and restores the preview. Drawing progress is suppressed during the highlighted
// redraw alone.
void ShowEditedColour(CommandWindow& window, PaletteEditorView& editor, PatternModel& pattern) {
  const std::int16_t highlight = SelectedPaletteEntry();
  if (highlight < 1 || highlight > pattern.ColorCount) return;
  PrintPage().SuppressDrawProgress = true;
  window.ShowLoadedPattern(-1, highlight);
  PrintPage().SuppressDrawProgress = false;
  editor.WaitSeconds(1);
  Commands().PreviewReplaced = true;
  UpdateDisplayColors(pattern, -1, 0);
  RestorePreviewPlacement(window);
}

// False means the index belongs to another command. True means it was claimed, even if a missing
// page or editor left nothing to do.
bool RunPaletteCommand(CommandWindow& window, std::int16_t index) {
  if (index != 5 && index != 6 && index != kApplyButton && index != kRemoveButton && index != kShowButton) {
    return false;
  }
  PalettePanelView* page = window.PaletteView();
  PaletteEditorView* editor = window.EditorView();
  if (page == nullptr) return true;
  PatternModel& pattern = Pattern();
  // With panel 8 open the arrows step through colours for editing; otherwise they step the palette
  // page.
  const bool editing = editor != nullptr && window.PanelVisible(8);
  if (index == 5 || index == 6) {
    const int step = index == 5 ? -1 : 1;
    if (editing) {
      EditorStep(window, *editor, *page, pattern, step);
    } else {
      PalettePageStep(window, *page, pattern, step);
    }
    return true;
  }
  if (editor == nullptr) return true;
  if (index == kApplyButton) ApplyPaletteChange(window, *editor, *page, pattern);
  if (index == kRemoveButton) RemoveBlendColour(window, *editor, *page, pattern);
  if (index == kShowButton) ShowEditedColour(window, *editor, pattern);
  return true;
}
