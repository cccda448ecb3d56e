#pragma once
// The print panel's printer and paper lists, and the chosen printer: the
// lists come back as plain entries (text, item data, selection) for the panel
// to show; which printer is chosen is PrintDev (a setting) and PrinterIndex.
#include <cstdint>
#include <string>
#include <vector>

struct PlainListEntry {
  std::string Text;
  int ItemData = 0;
};

struct PlainList {
  std::vector<PlainListEntry> Entries;
  int Selected = -1;  // -1: nothing selected (an empty list)
};

// The printer list last filled; the panel keeps its Selected up to date, and
// SelectChosenPrinter falls back on that entry when PrintDev is empty.
PlainList& PrinterList();

// Makes the chosen printer the current printer object: while the current
// printer's name differs from PrintDev (case counting), entry PrinterIndex
// replaces it, at most 10 times, with an event-loop turn after each.
void SelectChosenPrinter();

// Lists the printers in collection order (item data: the index), takes the
// current printer's name for an empty PrintDev, selects the entry named
// PrintDev, else entry 0 (PrintDev is kept), and sets PrinterIndex. Remembered
// as PrinterList().
PlainList FillPrinterList();

// Lists, sorted by text, the paper sizes 1..13 the chosen printer accepts
// (item data: the code), selects the printer's current size, else the first
// entry, and sets the printer to the selected size. The panel mutes its
// events while it shows the list.
PlainList FillPaperSizeList();

// The least margin choice (0-based, 0 = 0.25 in) of the chosen printer: the
// first entry of the printer margin table whose pattern matches PrintDev,
// without regard to case; 0 without one. Kept within the seven choices, as
// the panel indexes its margin list with it.
std::int16_t GetPrinterMinMargin();
