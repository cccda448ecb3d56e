/*
 * Keeps a full copy of the print state but writes back just the four fields it changes, so nested
 * scopes unwind correctly when destroyed in reverse order.
 */
#include "drawing/output_page_scope.h"

OutputPageScope::OutputPageScope(std::int16_t first_column, std::int16_t first_row) : saved_(PrintPage()) {
  PrintPage().DrawingOutputPage = true;
  PrintPage().SuppressDrawProgress = true;
  SetPage(first_column, first_row);
}

OutputPageScope::~OutputPageScope() {
  PrintPageState& page = PrintPage();
  // Changes made meanwhile to other fields of the page state stay.
  page.DrawingOutputPage = saved_.DrawingOutputPage;
  page.SuppressDrawProgress = saved_.SuppressDrawProgress;
  page.PageFirstColumn = saved_.PageFirstColumn;
  page.PageFirstRow = saved_.PageFirstRow;
}

void OutputPageScope::SetPage(std::int16_t first_column, std::int16_t first_row) {
  PrintPage().PageFirstColumn = first_column;
  PrintPage().PageFirstRow = first_row;
}
