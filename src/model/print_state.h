#pragma once
// Where the chart page being printed starts and how output is drawn.
#include <cstdint>

struct PrintPageState {
  std::int16_t PageFirstColumn = 0;  // 0 for every screen drawing
  std::int16_t PageFirstRow = 0;
  std::int16_t PageStitchesAcross = 0;
  std::int16_t PageStitchesDown = 0;
  bool DrawingOutputPage = false;
  bool SuppressDrawProgress = false;
  std::int16_t PrintErrorState = 0;  // 1..4: which printing failure to report
  std::int16_t PageCounter = 0;
};

PrintPageState& PrintPage();
