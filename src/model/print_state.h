#pragma once
// The print state the print panel, the print command, the page routines, the
// preview and the PDF export share: where the chart page being printed
// starts, how output is drawn, and the working values of a print run. The
// saved choices (PrintFlags, PrintDev, PrintSpi, PrintMin, PrMargin,
// PrExtMrg) live in Setting().
#include <cstdint>
#include <string>

#include "base/one_based_list.h"

// One row of the printer margin table (Margins.txt).
struct PrinterMarginEntry {
  std::string DevicePattern;  // wildcard pattern for device names, upper case
  std::int16_t LeastMarginChoice = 0;  // 0-based margin choice, as read
};

struct PrintPageState {
  std::int16_t PageFirstColumn = 0;  // 0 for every screen drawing
  std::int16_t PageFirstRow = 0;
  std::int16_t PageStitchesAcross = 0;
  std::int16_t PageStitchesDown = 0;
  bool DrawingOutputPage = false;
  bool SuppressDrawProgress = false;
  std::int16_t PrintErrorState = 0;  // 1..4: which printing failure to report
  std::int16_t PageCounter = 0;

  // --- The print run (the target itself is printing/print_target.h's) ---
  bool PrintToPageImages = false;  // pages become Prn<n>.bmp instead of paper
  std::int16_t PrinterIndex = 0;  // 0-based index of the chosen printer
  std::int16_t PaperSizeCode = 0;  // 1..13
  std::int16_t PrintStitchesPerInch = 0;
  float PageWidthTwips = 0;
  float PageHeightTwips = 0;
  float TargetTwipsPerPixelX = 15;
  float TargetTwipsPerPixelY = 15;

  // --- Margins, from PrMargin and PrExtMrg (SetupPrintMargins) ---
  float MarginTwips = 0;  // the right and bottom margin
  float LeftMarginTwips = 0;
  float TopMarginTwips = 0;
  OneBasedList<PrinterMarginEntry> PrinterMarginTable;  // Count() is PrinterMarginCount
};

PrintPageState& PrintPage();
