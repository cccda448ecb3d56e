/*
 * Fills the printer and paper size lists and keeps the backend's current printer in step with the
 * name in PrintDev. FillPrinterList settles that name and PrinterIndex; SelectChosenPrinter
 * compares by the name but selects by the index, so the two must agree. It is called again around
 * each paper change, here and in RunPrint, because the current printer may be replaced in between.
 */
#include "printing/printer_lists.h"

#include <algorithm>

#include "base/ascii_case.h"
#include "model/print_state.h"
#include "printing/device_pattern.h"
#include "printing/paper_sizes.h"
#include "printing/print_margins.h"
#include "printing/print_window_port.h"
#include "printing/printer_backend.h"
#include "services/busy_cursor.h"
#include "services/settings.h"

namespace {

constexpr int kPrinterTries = 10;

// Sets the busy pointer for as long as it lives.
class BusyScope {
 public:
  BusyScope() { SetBusyCursor(true); }
  ~BusyScope() { SetBusyCursor(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

PlainList& PrinterList() {
  static PlainList list;
  return list;
}

void SelectChosenPrinter() {
  std::string& chosen = Setting().PrintDev;
  const PlainList& list = PrinterList();
  // PrintDev is held by reference, so the name taken from the list is stored in the settings too.
  // The range test covers a list that is empty or has no selection.
  if (chosen.empty() && list.Selected >= 0 && list.Selected < static_cast<int>(list.Entries.size()))
    chosen = list.Entries[static_cast<std::size_t>(list.Selected)].Text;
  PrinterBackend& printers = Printers();
  // The name is tested before each try, so a printer already current costs nothing. A name that
  // never matches ends after ten tries without an error, and the caller goes on with whichever
  // printer is current.
  for (int tries = 0; tries < kPrinterTries && printers.CurrentPrinterName() != chosen; ++tries) {
    printers.SelectPrinter(PrintPage().PrinterIndex);
    PrintWindow().PumpEvents();
  }
}

PlainList FillPrinterList() {
  BusyScope busy;
  PrinterBackend& printers = Printers();
  PlainList list;
  const int count = printers.PrinterCount();
  for (int i = 0; i < count; ++i) list.Entries.push_back({printers.PrinterName(i), i});
  std::string& chosen = Setting().PrintDev;
  if (chosen.empty()) chosen = printers.CurrentPrinterName();
  if (!list.Entries.empty()) {
    const auto named = std::find_if(list.Entries.begin(), list.Entries.end(),
                                    [&](const PlainListEntry& e) { return e.Text == chosen; });
    list.Selected = named != list.Entries.end() ? static_cast<int>(named - list.Entries.begin()) : 0;
    PrintPage().PrinterIndex = static_cast<std::int16_t>(list.Entries[static_cast<std::size_t>(list.Selected)].ItemData);
  }
  // Kept for SelectChosenPrinter, which reads the selected entry when PrintDev is empty.
  PrinterList() = list;
  return list;
}

PlainList FillPaperSizeList() {
  BusyScope busy;
  PrinterBackend& printers = Printers();
  PlainList list;
  SelectChosenPrinter();
  // Read before the loop, which finds the accepted sizes by setting each one and so changes the
  // printer's paper.
  const int current = printers.PaperSize();
  for (int code = kFirstPaperCode; code <= kLastPaperCode; ++code) {
    SelectChosenPrinter();
    if (printers.SetPaperSize(code)) list.Entries.push_back({FindPaperSize(code)->Text, code});
  }
  // The panel's list sorts its entries by text, without regard to case.
  std::stable_sort(list.Entries.begin(), list.Entries.end(),
                   [](const PlainListEntry& a, const PlainListEntry& b) { return LessWithoutCase(a.Text, b.Text); });
  if (list.Entries.empty()) return list;
  const auto named = std::find_if(list.Entries.begin(), list.Entries.end(),
                                  [&](const PlainListEntry& e) { return e.ItemData == current; });
  // Looked up after the sort, so the index fits the sorted order. A former size that is not
  // listed, such as code 0, gives way to the first entry.
  list.Selected = named != list.Entries.end() ? static_cast<int>(named - list.Entries.begin()) : 0;
  SelectChosenPrinter();
  // Undoes the probing, which left the printer on the last code it accepted.
  printers.SetPaperSize(list.Entries[static_cast<std::size_t>(list.Selected)].ItemData);
  SelectChosenPrinter();
  return list;
}

std::int16_t GetPrinterMinMargin() {
  const std::string device = UpperCaseName(Setting().PrintDev);
  for (const PrinterMarginEntry& entry : PrintPage().PrinterMarginTable) {
    // The first matching entry decides, so the order of the table matters. Its choice is held
    // within the valid range, -1 becoming 0, and a device without an entry gets 0 as well.
    if (MatchesDevicePattern(entry.DevicePattern, device))
      return static_cast<std::int16_t>(std::clamp<int>(entry.LeastMarginChoice, 0, kMarginChoiceCount - 1));
  }
  return 0;
}
