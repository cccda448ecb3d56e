#pragma once
// Marks the drawings made while it lives as output (a printed or PDF chart
// page, a picture inside a written file): DrawPattern then saves no layer
// picture, the grid and the colour key lay out for the page, and the chart is
// shifted so that the page's first column and row land at the origin. The
// previous values come back when it goes, also when the drawing fails.
#include <cstdint>

#include "model/print_state.h"

class OutputPageScope {
 public:
  explicit OutputPageScope(std::int16_t first_column = 0, std::int16_t first_row = 0);
  ~OutputPageScope();
  OutputPageScope(const OutputPageScope&) = delete;
  OutputPageScope& operator=(const OutputPageScope&) = delete;

  // Moves to the page starting at this column and row.
  void SetPage(std::int16_t first_column, std::int16_t first_row);

 private:
  PrintPageState saved_;
};
