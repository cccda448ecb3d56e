#pragma once
// The controls of the print panel as its logic drives them. The view only
// shows: setting a value or a selection here raises no event (the logic
// runs the control's handler itself where the control would), and the
// window passes the user's own choices to the handlers of print_panel.h.
// The Qt panel implements it; tests fake it.
#include <string>
#include <vector>

#include "printing/printer_lists.h"

// The lists of the panel.
enum class PrintList {
  kPrinter,      // cD5Dev, a list box
  kPaperSize,    // cD5Siz, sorted
  kOrientation,  // cD5Ori
  kDensity,      // cD5Mth
  kMinimum,      // cD5Min
  kPageCount,    // cD5Pag, no handler
  kMargin,       // cD5Mrg
  kNotebook,     // cD5Mnb
};
inline constexpr int kPrintListCount = 8;

// The content check boxes cD5Opt(0..7) with their caption labels eD5Opt.
inline constexpr int kPrintBoxCount = 8;
// The headings eD5Lgd(0..8); 3 is the progress label of a run.
inline constexpr int kPrintHeadingCount = 9;
inline constexpr int kPrintStatusHeading = 3;

// The command buttons that stand on the panel.
inline constexpr int kStartPrintingButton = 12;
inline constexpr int kPrintPreviewButton = 17;

class PrintPanelView {
 public:
  virtual ~PrintPanelView() = default;

  // Lists: the entries (text and item data) in the order given, a sorted
  // list given them sorted; index -1 selects nothing.
  virtual void SetListEntries(PrintList list, const std::vector<PlainListEntry>& entries) = 0;
  virtual void SelectListEntry(PrintList list, int index) = 0;
  virtual void SetListEnabled(PrintList list, bool enabled) = 0;
  // The mouse pointer onto the list's centre.
  virtual void PointAtList(PrintList list) = 0;

  // Headings eD5Lgd(n): dimmed or not.
  virtual void SetHeadingEnabled(int heading, bool enabled) = 0;

  // Check boxes and their labels (a disabled box has its label dimmed).
  virtual void SetBoxChecked(int index, bool checked) = 0;
  virtual void SetBoxEnabled(int index, bool enabled) = 0;
  virtual void FocusBox(int index) = 0;
  // The dotted cue around the label of box index; cleared.
  virtual void ShowBoxFocusCue(int index) = 0;
  virtual void ClearBoxFocusCue() = 0;

  // The buttons on the panel: cBtn(12), cBtn(17).
  virtual void SetButtonEnabled(int index, bool enabled) = 0;

  // The progress label: moved level with a button of the panel (its top
  // 60 twips below the button's), and its text.
  virtual void PlaceStatusBeside(int button) = 0;
  virtual void SetStatusText(const std::string& text) = 0;

  // Every control of the panel at once: a print run holds them still while
  // it lets the event loop turn. Each control keeps its own state under it.
  // The More button, of no use during the run, steps aside meanwhile, so
  // that the progress label has its row to the panel's edge.
  virtual void SetPanelEnabled(bool enabled) = 0;
};
