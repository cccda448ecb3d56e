#pragma once
// The controls of the export panel as its logic drives them. The view only
// shows: setting a value or a selection here raises no event (the logic
// runs the control's handler itself where the control would), and the
// window passes the user's own choices to the handlers of export_panel.h.
// The Qt panel implements it; tests fake it.
#include <string>
#include <vector>

// The lists of the panel.
enum class ExportList {
  kFormat,     // cD1Fmt
  kOverwrite,  // cD1Ovr
  kShape,      // cD1Sew
  kCellSize,   // cD1Ewd
  kPasses0,    // cD1Estr(0): crosses
  kPasses1,    // cD1Estr(1): back stitches
  kPasses2,    // cD1Estr(2): French knots
};
inline constexpr int kExportListCount = 7;

// The check boxes cD1Opt(0..9) (no 6) with their caption labels eD1Opt.
inline constexpr int kExportBoxCount = 10;
// The headings eD1Lgd(0..9); 3 is "Exporting file...".
inline constexpr int kExportHeadingCount = 10;

// The command buttons that stand on the panel.
inline constexpr int kLogoButton = 3;
inline constexpr int kStartButton = 7;
inline constexpr int kShapeButton = 30;

class ExportPanelView {
 public:
  virtual ~ExportPanelView() = default;

  // Lists: the entries in the order given; index -1 selects nothing.
  virtual void SetListEntries(ExportList list, const std::vector<std::string>& texts) = 0;
  virtual void SelectListEntry(ExportList list, int index) = 0;
  virtual void SetListEnabled(ExportList list, bool enabled) = 0;
  // Scrolls the open list so that a row beyond the selection stays visible.
  virtual void KeepSelectionVisible(ExportList list) = 0;

  // Headings eD1Lgd(n): dimmed or not.
  virtual void SetHeadingEnabled(int heading, bool enabled) = 0;

  // Check boxes and their labels (a disabled box has its label dimmed).
  virtual void SetBoxChecked(int index, bool checked) = 0;
  virtual void SetBoxEnabled(int index, bool enabled) = 0;
  virtual void FocusBox(int index) = 0;
  // The dotted cue around the label of box index; cleared.
  virtual void ShowBoxFocusCue(int index) = 0;
  virtual void ClearBoxFocusCue() = 0;

  // The name box cD1Fil.
  virtual void SetNameText(const std::string& text) = 0;
  virtual std::string NameText() = 0;
  virtual void SetNameEnabled(bool enabled) = 0;
  virtual void SetNameToolTip(const std::string& text) = 0;
  virtual void SelectAllNameText() = 0;

  // The buttons on the panel: cBtn(3), cBtn(7), cBtn(30).
  virtual void SetButtonEnabled(int index, bool enabled) = 0;
  virtual bool ButtonEnabled(int index) = 0;

  // The destination lists: the drive list on the volume holding the folder
  // and the folder list on the folder, with no handler raised; false when
  // the folder cannot be listed.
  virtual bool ShowDestination(const std::string& folder) = 0;
  // The volume's root of the drive list's choice.
  virtual std::string SelectedDriveRoot() = 0;

  // The panel is wider than its narrow 4260 twips.
  virtual bool PanelWide() = 0;
  // The focus to Export (cBtn(2)); the pointer onto a control's centre.
  virtual void FocusExportButton() = 0;
  virtual void PointAtDriveList() = 0;
};
