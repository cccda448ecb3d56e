/*
 * Keeps three things in step for the export panel: the stored settings, the panel state behind
 * ExportPanel() and the controls of the view. FillExportPanel loads the settings through Select
 * and SetBox, which raise the same click handlers a user's action does, so loading and clicking
 * share one path. Changes to the format, name, name-keeping option or destination lead to
 * ExportFormatClick, which computes a choice, applies it and lets ShowExportChoice set the
 * controls from it. While events are muted, handlers may still record a selection or tick, but no
 * format choice runs and the box and destination handlers store no setting.
 */
#include "commands/export_panel.h"

#include <cstddef>

#include "base/file_helpers.h"
#include "base/text_fields.h"
#include "commands/command_dispatch.h"
#include "commands/command_state.h"
#include "commands/command_window.h"
#include "commands/export_destination.h"
#include "formats/embroidery/conversion/cross_shape_file.h"
#include "model/export_state.h"
#include "model/format_catalog.h"
#include "model/events_muted.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/skipped_folders.h"
#include "services/disk_answers.h"
#include "services/export_folder.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/settings.h"
#include "services/text_keys.h"

namespace {

namespace tk = text_key;


// The boxes and their settings (6 does not exist).
constexpr int kKeepNameBox = 0;
constexpr int kWholeLibBox = 1;
constexpr int kAllFilesBox = 2;
constexpr int kFastLoadBox = 3;
constexpr int kQuartersBox = 4;
constexpr int kCleanOutBox = 5;
constexpr int kLogoBox = 7;
constexpr int kHalvesBox = 8;
constexpr int kHiddenBackStitchesBox = 9;

// The headings of the conversion settings, dimmed with them.
constexpr int kConversionHeadings[] = {5, 6, 7, 8, 9};
constexpr ExportList kConversionLists[] = {ExportList::kShape, ExportList::kCellSize, ExportList::kPasses0,
                                           ExportList::kPasses1, ExportList::kPasses2};

// The enumerator's value is the index into Texts, Selected and ListEnabled.
std::size_t At(ExportList list) { return static_cast<std::size_t>(list); }
bool ValidBox(int index) { return index >= 0 && index < kExportBoxCount && index != 6; }

// New entries leave the list with nothing selected and raise no click, so a selection has to
// follow. The view gets the texts before they are moved into the state.
void SetEntries(ExportPanelView& view, ExportList list, std::vector<std::string> texts) {
  ExportPanelState& panel = ExportPanel();
  view.SetListEntries(list, texts);
  panel.Texts[At(list)] = std::move(texts);
  panel.Selected[At(list)] = -1;
}

// Selects an entry (none for an index outside the list) and raises the
// list's click as the control does when the selection is set.
void Select(CommandWindow& window, ExportPanelView& view, ExportList list, int index) {
  ExportPanelState& panel = ExportPanel();
  if (index < 0 || static_cast<std::size_t>(index) >= panel.Texts[At(list)].size()) index = -1;
  view.SelectListEntry(list, index);
  // Stored before the click is raised, because ExportFormatClick is called without an index and
  // reads the selection from here.
  panel.Selected[At(list)] = index;
  // With nothing selected no handler runs, so a stored setting that is out of range stays as it
  // was instead of being overwritten.
  if (index < 0) return;
  switch (list) {
    case ExportList::kFormat: ExportFormatClick(window, view); break;
    case ExportList::kOverwrite: OverwriteClick(index); break;
    case ExportList::kShape: ShapeClick(window, view, index); break;
    case ExportList::kCellSize: CellSizeClick(index); break;
    case ExportList::kPasses0: PassesClick(0, index); break;
    case ExportList::kPasses1: PassesClick(1, index); break;
    case ExportList::kPasses2: PassesClick(2, index); break;
  }
}

void EnableList(ExportPanelView& view, ExportList list, bool enabled) {
  // The state keeps its own copy because ShapeClick reads it to decide whether the shape button
  // may be used.
  ExportPanel().ListEnabled[At(list)] = enabled;
  view.SetListEnabled(list, enabled);
}

void EnableBox(ExportPanelView& view, int index, bool enabled) {
  // ExportLabelClick reads this copy to ignore the label of a disabled box.
  ExportPanel().Enabled[static_cast<std::size_t>(index)] = enabled;
  view.SetBoxEnabled(index, enabled);
}

// Setting a box raises its click when its value changes, as the control does.
void SetBox(CommandWindow& window, ExportPanelView& view, int index, bool checked) {
  ExportPanelState& panel = ExportPanel();
  // Compared before the new value is stored; afterwards the two would always be equal and no click
  // would be raised.
  const bool changed = panel.Checked[static_cast<std::size_t>(index)] != checked;
  panel.Checked[static_cast<std::size_t>(index)] = checked;
  view.SetBoxChecked(index, checked);
  if (changed) ExportBoxClick(window, view, index, checked);
}

bool StoresLogo(int code) { return code == 258 || code == 260; }

// Start export refused for a folder the program never writes into.
bool RefuseExcludedDestination(CommandWindow& window, ExportPanelView& view) {
  // Call this after ExportFormatClick, as DestinationFolderChange does: ShowExportChoice sets the
  // start button from the choice and would enable it again.
  if (!IsSkippedFolder(Setting().ExportTo, true)) return false;
  view.SetButtonEnabled(kStartButton, false);
  ShowMessage(message_code::kExportFolderRefused);
  window.MovePointerToButton(2);
  return true;
}

std::string ItemLabel(const ExportListItem& item) {
  // A code without a catalog row gets an empty label rather than being dropped, so label positions
  // keep matching FormatItems.
  const FormatCatalogRow* row = FindExportRow(item.ExportCode);
  return row != nullptr ? CatalogDescription(*row) : std::string();
}

}  // namespace

// One state for the whole program, made on first use, so references to it stay valid between
// calls.
ExportPanelState& ExportPanel() {
  static ExportPanelState state;
  return state;
}

ExportListItem ExportPanelItem(int position) {
  const std::vector<ExportListItem>& items = ExportPanel().FormatItems;
  // Also covers -1, the mark for no selection. ExportFormatClick takes an item with code 0 as
  // nothing to choose.
  if (position < 0 || static_cast<std::size_t>(position) >= items.size()) return ExportListItem{};
  return items[static_cast<std::size_t>(position)];
}

std::vector<std::string> CellSizeTexts(int width, int height, bool design) {
  // Centimetres at a scale: cells of x mm, or a design's tenths of a millimetre.
  const auto size = [width, height](float scale) {
    return FormatRounded(static_cast<float>(width) * scale, 2) + " \xC3\x97 " +
           FormatRounded(static_cast<float>(height) * scale, 2);
  };
  // A design has one fixed size: 1000 tenths of a millimetre times 0.01 is 10 cm.
  if (design) return {GetText(tk::kDesignOwnSize, size(0.01f))};
  std::vector<std::string> texts;
  // At 2 mm there are 12.7 cells to the inch and 5 to the centimetre, and 100 cells measure 20 cm.
  // Entry i stands for i + 1 mm, which CellSizeClick relies on.
  for (int mm = 1; mm <= 10; ++mm) {
    const float x = static_cast<float>(mm);
    texts.push_back(GetText(tk::kEmbroideryCellSize, std::to_string(mm), FormatRounded(25.4f / x, 1),
                            FormatRounded(10.0f / x, 1), size(x / 10.0f)));
  }
  return texts;
}

std::vector<std::string> PassesTexts(int list) {
  // Back stitches are sewn once, three times ...; crosses and knots in pairs.
  const int first = list == 1 ? 1 : 2;
  std::vector<std::string> texts;
  // List 1 offers 1, 3, 5, 7, 9 and the others 2, 4, 6, 8, 10. The setting holds the entry's
  // position counted from 1, not this number: the third entry is stored as 3, though it reads 5 or
  // 6.
  for (int i = 0; i < 5; ++i) texts.push_back(GetText(tk::kConversionPasses, std::to_string(first + 2 * i)));
  return texts;
}

// The order of the steps matters. Lists must have entries before they are selected, and the format
// choice enables or disables boxes and lists that later steps adjust again. Apart from the muted
// parts, the handlers run for real and write the settings back.
void FillExportPanel(CommandWindow& window, ExportPanelView& view) {
  ExportPanelState& panel = ExportPanel();
  Settings& s = Setting();
  // 1. The panel keeps the form it had.
  window.SetPanelWide(window.PanelWidth(kExportPanel) == kNarrowPanelWidth ? -kExportPanel : kExportPanel);

  // 2, 3. The formats the pattern may go to, in table order.
  ExportRun().ExportOutputPath.clear();
  CatalogState().TypeLabelSeparator = " - ";
  panel.FormatItems = CompatibleExportItems(Pattern(), MainState().CurrentPatternPath);
  std::vector<std::string> labels;
  labels.reserve(panel.FormatItems.size());
  for (const ExportListItem& item : panel.FormatItems) labels.push_back(ItemLabel(item));
  SetEntries(view, ExportList::kFormat, std::move(labels));

  // 4. The stored code, or the first item; selecting runs the choice.
  int selected = 0;
  for (std::size_t i = 0; i < panel.FormatItems.size(); ++i) {
    if (panel.FormatItems[i].ExportCode == s.ExportAs) {
      selected = static_cast<int>(i);
      break;
    }
  }
  // With no compatible format, 0 lies outside the empty list: Select clears the selection and no
  // choice runs.
  Select(window, view, ExportList::kFormat, selected);

  // 5. The destination; a folder that is gone gives way to the exports folder.
  bool replaced = false;
  // Showing the folder may raise the view's change events. Muted, DestinationFolderChange and
  // DestinationDriveChange return at once instead of treating this as the user's choice.
  Muted([&] {
    if (SettleExportFolder() == ExportFolderCheck::kReplaced) {
      window.MovePointerToButton(2);
      replaced = true;
    }
    view.ShowDestination(s.ExportTo);
  });
  // Step 4 made its choice with the folder that has now been replaced, so it is made again. This
  // has to stand outside the muted part, where ExportFormatClick would return without choosing.
  if (replaced) ExportFormatClick(window, view);

  // 6. The check boxes.
  SetBox(window, view, kKeepNameBox, s.KeepName);
  SetBox(window, view, kWholeLibBox, s.WholeLib);
  SetBox(window, view, kAllFilesBox, s.AllFiles);
  SetBox(window, view, kFastLoadBox, s.FastLoad);
  // Set explicitly because the click of the two boxes above does it only when a value changed, and
  // the format choice may have set it otherwise.
  EnableBox(view, kFastLoadBox, s.WholeLib || s.AllFiles);
  SetBox(window, view, kQuartersBox, s.CvQuaPCS);
  SetBox(window, view, kCleanOutBox, s.CleanOut);
  // The option agrees with what the run will do: the run empties only a
  // destination that is not the source folder, compared as canonical paths.
  EnableBox(view, kCleanOutBox, SourceDiffersFromExport(s.ReadPath, s.ExportTo));
  // The logo setting doubles as the tick. Ticking the box here leaves a chosen picture in place,
  // as its click fills the setting only when it is empty.
  SetBox(window, view, kLogoBox, !s.LogoPCS8.empty());
  SetBox(window, view, kHalvesBox, s.CvHlfPCS);
  EnableBox(view, kLogoBox, StoresLogo(s.ExportAs));
  view.SetButtonEnabled(kLogoButton, !s.LogoPCS8.empty() && StoresLogo(s.ExportAs));

  // 7. The name box's tool tip.
  view.SetNameToolTip(GetText(tk::kExportNameToolTip));

  // 8. The existing-file policies.
  SetEntries(view, ExportList::kOverwrite,
             {GetText(tk::kOverwriteRefuse), GetText(tk::kOverwriteAsk), GetText(tk::kOverwriteReplace),
              GetText(tk::kOverwriteNumbered)});
  Select(window, view, ExportList::kOverwrite, s.OverWrit);

  // 9. The cross shapes; choosing the user shape here opens no dialog.
  SetEntries(view, ExportList::kShape,
             {GetText(tk::kCrossShapeClassic), GetText(tk::kCrossShapeRows), GetText(tk::kCrossShapeDiagonals),
              GetText(tk::kCrossShapeCounterDiagonals), GetText(tk::kCrossShapeColumns),
              GetText(tk::kCrossShapeUser)});
  Muted([&] { Select(window, view, ExportList::kShape, s.EmbStyle); });

  // 10. The cell sizes with the design's size at each; a machine design's
  // one entry is shown chosen and leaves the chart's cell size as it was.
  const PatternModel& pattern = Pattern();
  SetEntries(view, ExportList::kCellSize,
             CellSizeTexts(pattern.PatternWidth, pattern.PatternHeight, !pattern.IsChart()));
  if (pattern.IsChart()) {
    // The setting counts from 1 and the list from 0: 3 selects entry 2, the 3 mm one, and
    // CellSizeClick stores 3 again.
    Select(window, view, ExportList::kCellSize, s.EmbLarge - 1);
  } else {
    // Select would raise CellSizeClick(0) and overwrite the chart's cell size with 1, so the view
    // and the state are set directly.
    view.SelectListEntry(ExportList::kCellSize, 0);
    panel.Selected[At(ExportList::kCellSize)] = 0;
  }

  // 11. The repetitions per stitch kind.
  const ExportList passes[] = {ExportList::kPasses0, ExportList::kPasses1, ExportList::kPasses2};
  for (int i = 0; i < 3; ++i) SetEntries(view, passes[i], PassesTexts(i));
  for (int i = 0; i < 3; ++i) {
    // Same shift as the cell size: a stored 1 selects the first entry.
    Select(window, view, passes[i], s.ConversionPasses[static_cast<std::size_t>(i)] - 1);
  }

  // 12, 13.
  SetBox(window, view, kHiddenBackStitchesBox, s.EmbHidBS);
  window.SetFocusCuePanel(kExportPanel);
}

// FillExportPanel does not test for an excluded folder. The stored destination is tested here, and
// a changed one in DestinationFolderChange.
void ExportPanelShown(CommandWindow& window, ExportPanelView& view) { RefuseExcludedDestination(window, view); }

FormatChoice ExportFormatClick(CommandWindow& window, ExportPanelView& view, int index) {
  ExportPanelState& panel = ExportPanel();
  // A negative index keeps the current selection and only runs the choice again, as is needed
  // after a change of name or folder. The selection is recorded even while events are muted.
  if (index >= 0) panel.Selected[At(ExportList::kFormat)] = index;
  if (MainState().EventsMuted) return FormatChoice{};
  view.KeepSelectionVisible(ExportList::kFormat);
  const ExportListItem item = ExportPanelItem(panel.Selected[At(ExportList::kFormat)]);
  if (item.ExportCode == 0) return FormatChoice{};
  const MainWindowState& main = MainState();
  const FormatChoice choice = ChooseExportFormat(
      Pattern(), item, FormatChoiceContextFromState(Pattern(), main.PatternDisplayed, main.ArchiveSkippedInExport));
  // Applied before it is shown, since ShowExportChoice reads the settings as well as the choice.
  ApplyFormatChoice(choice);
  ShowExportChoice(window, view, choice);
  return choice;
}

void ShowExportChoice(CommandWindow& window, ExportPanelView& view, const FormatChoice& c) {
  const Settings& s = Setting();
  // Muted so that clicks raised by these changes do not write settings or start another format
  // choice. The tick is put into the state directly for the same reason, not through SetBox.
  Muted([&] {
    EnableBox(view, kWholeLibBox, true);
    ExportPanel().Checked[kWholeLibBox] = s.WholeLib;
    view.SetBoxChecked(kWholeLibBox, s.WholeLib);
    EnableBox(view, kFastLoadBox, c.FastLoadEnabled);
    EnableBox(view, kQuartersBox, c.StitchOptionsEnabled);
    EnableBox(view, kHalvesBox, c.StitchOptionsEnabled);
    EnableBox(view, kLogoBox, c.LogoEnabled);
    view.SetButtonEnabled(kLogoButton, c.LogoButtonEnabled);
    for (int heading : kConversionHeadings) view.SetHeadingEnabled(heading, c.ConversionEnabled);
    for (ExportList list : kConversionLists) EnableList(view, list, c.ConversionEnabled);
    EnableBox(view, kHiddenBackStitchesBox, c.ConversionEnabled);
    view.SetButtonEnabled(kShapeButton, c.ShapeButtonEnabled);
  });
  // TakeTypedName compares the box with this text to see whether the user has typed something
  // since.
  ExportPanel().NameShown = c.NameBoxText;
  ExportPanel().NameEnabled = c.NameBoxEnabled;
  view.SetNameText(c.NameBoxText);
  view.SetNameEnabled(c.NameBoxEnabled);
  if (c.Allowed) {
    if (c.RestorePreview) RestorePreviewPlacement(window);
  } else {
    // Set for a refused format even when there is no info page to show; InfoPageItem then keeps
    // its former value.
    Commands().PreviewReplaced = true;
    if (c.PageMode != kNoInfoPage) {
      ExportPanel().InfoPageItem = c.PagePosition;
      window.ShowInfoPage(c.PageMode, c.PagePosition);
    }
  }
  view.SetButtonEnabled(kStartButton, c.StartEnabled);
}

void NameBoxGotFocus(ExportPanelView& view) { view.SelectAllNameText(); }

void NameBoxCommit(CommandWindow& window, ExportPanelView& view) {
  Setting().FileName = NameBoxFileName(view.NameText());
  // The choice makes the name unique in the folder and shows it.
  ExportFormatClick(window, view);
}

bool TakeTypedName(CommandWindow& window, ExportPanelView& view) {
  const ExportPanelState& panel = ExportPanel();
  // A disabled name box, or one still showing the text of the last choice, holds nothing to take.
  if (!panel.NameEnabled || view.NameText() == panel.NameShown) return true;
  NameBoxCommit(window, view);
  // The commit has run the choice again, so the start button now tells whether the export may go
  // on under the typed name.
  return view.ButtonEnabled(kStartButton);
}

void OverwriteClick(int index) {
  ExportPanel().Selected[At(ExportList::kOverwrite)] = index;
  // Stored counting from 0, unlike the cell size and the passes.
  Setting().OverWrit = static_cast<std::int16_t>(index);
}

void CellSizeClick(int index) {
  ExportPanel().Selected[At(ExportList::kCellSize)] = index;
  Setting().EmbLarge = static_cast<std::int16_t>(index + 1);
}

void PassesClick(int kind, int index) {
  if (kind < 0 || kind > 2) return;
  // Relies on kPasses0, kPasses1 and kPasses2 being consecutive: kind 2 lands on kPasses2.
  ExportPanel().Selected[At(ExportList::kPasses0) + static_cast<std::size_t>(kind)] = index;
  Setting().ConversionPasses[static_cast<std::size_t>(kind)] = static_cast<std::int16_t>(index + 1);
}

void ShapeClick(CommandWindow& window, ExportPanelView& view, int index) {
  ExportPanelState& panel = ExportPanel();
  panel.Selected[At(ExportList::kShape)] = index;
  Setting().EmbStyle = static_cast<std::int16_t>(index);
  // The style is stored either way, but the shape button and its command need the list enabled
  // too, so a format without conversion opens no dialog.
  const bool select = index == kUserCrossStyle && panel.ListEnabled[At(ExportList::kShape)];
  view.SetButtonEnabled(kShapeButton, select);
  // Choosing the user shape asks for its file at once.
  if (!MainState().EventsMuted && select) {
    std::int16_t command = kShapeButton;
    RunCommand(window, command);
  }
}

void ExportBoxClick(CommandWindow& window, ExportPanelView& view, int index, bool checked) {
  if (!ValidBox(index)) return;
  // Recorded before the muted test, so the state follows the box even when the setting is to stay
  // unchanged.
  ExportPanel().Checked[static_cast<std::size_t>(index)] = checked;
  if (MainState().EventsMuted) return;
  Settings& s = Setting();
  switch (index) {
    case kKeepNameBox:
      s.KeepName = checked;
      // Whether the name is kept bears on the format choice, so it is made again.
      ExportFormatClick(window, view);
      break;
    case kWholeLibBox:
    case kAllFilesBox:
      (index == kWholeLibBox ? s.WholeLib : s.AllFiles) = checked;
      // Either box is enough: unticking one while the other stays ticked leaves fast loading
      // available.
      EnableBox(view, kFastLoadBox, s.WholeLib || s.AllFiles);
      break;
    case kFastLoadBox: s.FastLoad = checked; break;
    case kQuartersBox: s.CvQuaPCS = checked; break;
    case kCleanOutBox: s.CleanOut = checked; break;
    case kLogoBox:
      // Ticking again gives the built-in logo; a picture chosen since stays.
      if (!checked) {
        // An empty setting is what FillExportPanel reads as an unticked box.
        s.LogoPCS8.clear();
      } else if (s.LogoPCS8.empty()) {
        s.LogoPCS8 = "internal";
      }
      view.SetButtonEnabled(kLogoButton, checked);
      break;
    case kHalvesBox: s.CvHlfPCS = checked; break;
    case kHiddenBackStitchesBox: s.EmbHidBS = checked; break;
    default: break;
  }
}

void ExportLabelClick(CommandWindow& window, ExportPanelView& view, int index) {
  if (!ValidBox(index)) return;
  ExportPanelState& panel = ExportPanel();
  if (!panel.Enabled[static_cast<std::size_t>(index)]) return;
  // The new value comes from the stored tick, which ExportBoxClick updates afterwards.
  const bool checked = !panel.Checked[static_cast<std::size_t>(index)];
  view.SetBoxChecked(index, checked);
  ExportBoxClick(window, view, index, checked);
  view.FocusBox(index);
}

void ExportBoxFocus(ExportPanelView& view, int index, bool focused) {
  if (!ValidBox(index)) return;
  if (focused) {
    view.ShowBoxFocusCue(index);
  } else {
    view.ClearBoxFocusCue();
  }
}

void ExportPanelClick(ExportPanelView& view) { view.FocusExportButton(); }

void DestinationFolderChange(CommandWindow& window, ExportPanelView& view, const std::string& folder) {
  if (MainState().EventsMuted) return;
  Settings& s = Setting();
  // Stored first, because the comparison, the format choice and the refusal below all read the
  // setting.
  s.ExportTo = folder;
  // The same place is the same folder whatever its spelling; two names
  // that differ in case are two folders.
  const bool differs = SourceDiffersFromExport(s.ReadPath, s.ExportTo);
  Commands().SourceDiffersFromExport = differs;
  // Only the box's availability changes. The tick and the CleanOut setting stay, so they count
  // again once the folders differ.
  EnableBox(view, kCleanOutBox, differs);
  ExportFormatClick(window, view);
  RefuseExcludedDestination(window, view);
}

void DestinationDriveChange(CommandWindow& window, ExportPanelView& view, const std::string& root) {
  if (MainState().EventsMuted) return;
  std::string folder = root;
  bool listed = false;
  // Muted, as the view may report the new folder itself; the change is handled once, at the end.
  Muted([&] { listed = view.ShowDestination(folder); });
  if (!listed) {
    // A volume without a medium, or gone: back to the exports folder, which
    // the emptying ticked for another folder must not reach.
    ShowDriveUnreadable(root);
    view.PointAtDriveList();
    MakeFolderQuiet(MainState().ExportsFolder);
    folder = MainState().ExportsFolder;
    Muted([&] { view.ShowDestination(folder); });
    // Cleared directly as well, because SetBox raises the click that stores the value only when
    // the tick changes.
    Setting().CleanOut = false;
    SetBox(window, view, kCleanOutBox, false);
  }
  // Both ways end here: the folder was shown muted, so nothing has stored it or run the format
  // choice yet.
  DestinationFolderChange(window, view, folder);
}

void CrossShapeDialogClosed(CommandWindow& window, ExportPanelView& view) {
  // Muted because ShapeClick would otherwise start the shape command again for the user shape and
  // reopen the dialog that has just closed. The style is read from the setting, and the list is
  // brought back in line with it.
  Muted([&] {
    const int style = Setting().EmbStyle;
    view.SelectListEntry(ExportList::kShape, style);
    ShapeClick(window, view, style);
  });
}
