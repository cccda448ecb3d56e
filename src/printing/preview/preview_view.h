#pragma once
// Where the print preview puts its page pictures, which buttons it enables
// and which pages a view shows. Pure: sizes in twips, no window.
#include <array>
#include <cstdint>

#include "base/twips_geometry.h"

// The fixed parts of the window, from the desktop work area's size.
struct PreviewFrame {
  float ButtonColumnLeft = 0;  // X: W - 1650
  float PageAreaWidth = 0;     // X - 300
  float PageAreaHeight = 0;    // H - 300
  float GlassBaseSize = 0;     // 0.15 x the smaller of the two
};
PreviewFrame MakePreviewFrame(float work_area_width, float work_area_height);

// Pages per view the window opens with: the stored 1, 2 or 4 (anything else
// counts as 1), halved while it exceeds the pages of the run.
std::int16_t ReducePagesPerView(std::int16_t stored, std::int16_t page_count);

// The scale and the places of the page pictures of one view.
struct PreviewLayout {
  float Scale = 0;          // PreviewScale, at most 1
  float PictureWidth = 0;   // w
  float PictureHeight = 0;  // h
  std::array<TwipsRect, 4> Places{};  // pictures 1..pages_per_view
};
PreviewLayout LayoutPreview(float page_area_width, float page_area_height, float page_width, float page_height,
                            std::int16_t pages_per_view);

// The top left corner of the red page tag of picture i (1..4) whose text is
// text_width x text_height; `landscape` is PH < PW.
TwipsPoint PageLabelCorner(int picture, std::int16_t pages_per_view, bool landscape, float picture_width,
                           float picture_height, float text_width, float text_height);
// Whether the pages carry tags at all: only when the run has several.
inline bool PagesHaveLabels(std::int16_t page_count) { return page_count > 1; }

// Enabled states of the paging buttons.
struct PagingButtons {
  bool OnePage = false;
  bool TwoPages = false;
  bool FourPages = false;
  bool Previous = false;
  bool Next = false;
};
PagingButtons PagingButtonStates(std::int16_t page_count, std::int16_t first_shown_page,
                                 std::int16_t pages_per_view);

// The page picture i (1..4) shows, or 0 when it stays hidden.
std::int16_t ShownPage(int picture, std::int16_t first_shown_page, std::int16_t pages_per_view,
                       std::int16_t page_count);

// The first page after Previous and Next (unchanged at either end).
std::int16_t PreviousFirstPage(std::int16_t first_shown_page, std::int16_t pages_per_view);
std::int16_t NextFirstPage(std::int16_t first_shown_page, std::int16_t pages_per_view, std::int16_t page_count);
