#pragma once
// The controls of the general options panel as its logic drives them. The
// view only shows: setting a value or a selection here raises no event (the
// logic raises the control's handler itself where the control would), and
// the window passes the user's own choices to the handlers of
// options_panel.h. The Qt panel implements it; tests fake it.
#include <string>
#include <vector>

// The lists of the panel.
enum class OptionList {
  kRendering,     // cD4Rdr
  kRelief,        // cD4Rel
  kGrid,          // cD4Grd
  kTexture,       // cD4Fil, sorted
  kExportFormat,  // cD4Iex
  kPalette,       // cD4Pal
  kBackground,    // cD4Fil2, sorted
  kArchives,      // cD4Arc
  kSlideEffect,   // cD4Sfx
  kLanguage,      // cD4Lng, sorted
};
inline constexpr int kOptionListCount = 10;

// The check boxes cD4Opt(1..22) (no 12) with their caption labels eD4Opt.
inline constexpr int kOptionBoxCount = 22;
// The label eD4Opt(12) heads the password box and has no box.
inline constexpr int kPasswordLabel = 12;

class OptionsPanelView {
 public:
  virtual ~OptionsPanelView() = default;

  // Lists: the entries in the order given (a sorted list is given them
  // sorted); index -1 selects nothing.
  virtual void SetListEntries(OptionList list, const std::vector<std::string>& texts) = 0;
  virtual void SelectListEntry(OptionList list, int index) = 0;
  virtual void SetListEnabled(OptionList list, bool enabled) = 0;
  virtual void SetListVisible(OptionList list, bool visible) = 0;
  // The focus and the mouse pointer on the list's middle.
  virtual void FocusList(OptionList list) = 0;

  // Headings eD4Lgd(0..10): dimmed or not, shown or not.
  virtual void SetHeadingEnabled(int heading, bool enabled) = 0;
  virtual void SetHeadingVisible(int heading, bool visible) = 0;

  // Check boxes and their labels (a disabled box has its label dimmed).
  virtual void SetBoxChecked(int index, bool checked) = 0;
  virtual void SetBoxEnabled(int index, bool enabled) = 0;
  virtual void SetBoxVisible(int index, bool visible) = 0;
  virtual void FocusBox(int index) = 0;

  // The password box cD4Pwd: its characters are only ever shown masked.
  virtual void SetPasswordText(const std::string& text) = 0;
  virtual void SelectAllPasswordText() = 0;

  // cSec(4), the panel's More button.
  virtual void SetMoreVisible(bool visible) = 0;
  // The panel is wider than its narrow 4260 twips.
  virtual bool PanelWide() = 0;
};
