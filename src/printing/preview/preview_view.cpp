/*
 * Does the arithmetic of the preview window: the page area, the scale and places of up to four
 * pictures, their tags and the paging. MakePreviewFrame yields the area LayoutPreview fits pages
 * into, while the paging functions work from the first shown page and the pages per view. Pictures
 * count from 1 in the tag and paging functions, but Places is indexed from 0.
 */
#include "printing/preview/preview_view.h"

#include <algorithm>

PreviewFrame MakePreviewFrame(float work_area_width, float work_area_height) {
  PreviewFrame frame;
  frame.ButtonColumnLeft = work_area_width - 1650;
  frame.PageAreaWidth = frame.ButtonColumnLeft - 300;
  frame.PageAreaHeight = work_area_height - 300;
  frame.GlassBaseSize = 0.15f * std::min(frame.PageAreaWidth, frame.PageAreaHeight);
  return frame;
}

std::int16_t ReducePagesPerView(std::int16_t stored, std::int16_t page_count) {
  // A stored 4 becomes 2 for a run of three pages and 1 for a single page; an empty run also ends
  // at 1.
  std::int16_t pages = (stored == 2 || stored == 4) ? stored : 1;
  while (pages > 1 && pages > page_count) pages = static_cast<std::int16_t>(pages / 2);
  return pages;
}

PreviewLayout LayoutPreview(float area_w, float area_h, float page_w, float page_h, std::int16_t pages_per_view) {
  PreviewLayout layout;
  // Guards the divisions below; the layout returned has scale 0 and empty places.
  if (page_w <= 0 || page_h <= 0) return layout;
  // The page area is 300 twips less than the space it lies in, so the centre moves by 150 to leave
  // an equal border on both sides.
  const float cx = area_w * 0.5f + 150;
  const float cy = area_h * 0.5f + 150;
  float candidate = 0;
  const bool portrait = page_h > page_w;
  switch (pages_per_view) {
    case 2:
      // Portrait pages stand side by side and landscape pages one above the other, with 150 twips
      // between them. An area of 10000 x 8000 with pages of 8000 x 16000 gives min(0.5, 0.616) =
      // 0.5.
      candidate = portrait ? std::min(area_h / page_h, (area_w - 150) / (2 * page_w))
                           : std::min((area_h - 150) / (2 * page_h), area_w / page_w);
      break;
    case 4: candidate = std::min((area_h - 150) / (2 * page_h), (area_w - 150) / (2 * page_w)); break;
    default: candidate = std::min(area_h / page_h, area_w / page_w); break;
  }
  // An area smaller than the gap gives a negative candidate, which becomes 0; the upper limit
  // keeps small pages from being enlarged.
  layout.Scale = std::max(0.0f, std::min(candidate, 1.0f));
  const float w = page_w * layout.Scale;
  const float h = page_h * layout.Scale;
  layout.PictureWidth = w;
  layout.PictureHeight = h;
  auto place = [&](int i, float left, float top) { layout.Places[i] = TwipsRect{left, top, w, h}; };
  switch (pages_per_view) {
    case 2:
      if (portrait) {
        place(0, cx - w - 75, cy - h / 2);
        place(1, cx + 75, cy - h / 2);
      } else {
        place(0, cx - w / 2, cy - h - 75);
        place(1, cx - w / 2, cy + 75);
      }
      break;
    case 4:
      place(0, cx - w - 75, cy - h - 75);
      place(1, cx + 75, cy - h - 75);
      place(2, cx - w - 75, cy + 75);
      place(3, cx + 75, cy + 75);
      break;
    default: place(0, cx - w / 2, cy - h / 2); break;
  }
  return layout;
}

TwipsPoint PageLabelCorner(int picture, std::int16_t pages_per_view, bool landscape, float w, float h, float tw,
                           float th) {
  // The second landscape page lies below the first, so its tag goes to the top right, facing the
  // gap, instead of the bottom left.
  if (landscape && pages_per_view == 2 && picture == 2) return {w - tw - 60, 0};
  TwipsPoint corner;
  corner.X = (picture % 2 == 1) ? w - tw - 60 : 0;
  corner.Y = picture <= 2 ? h - th - 60 : 0;
  return corner;
}

PagingButtons PagingButtonStates(std::int16_t count, std::int16_t first, std::int16_t per_view) {
  PagingButtons buttons;
  buttons.OnePage = count > 1;
  buttons.TwoPages = count > 1;
  buttons.FourPages = count >= 4;
  buttons.Previous = count > 1 && first > 1;
  buttons.Next = count > 1 && first + per_view - 1 < count;
  return buttons;
}

std::int16_t ShownPage(int picture, std::int16_t first, std::int16_t per_view, std::int16_t count) {
  if (picture < 1 || picture > per_view) return 0;
  const int page = first + picture - 1;
  return page > count ? 0 : static_cast<std::int16_t>(page);
}

// Expects first to be 1 plus a multiple of per_view, as stepping from page 1 leaves it; otherwise
// the result can drop below 1.
std::int16_t PreviousFirstPage(std::int16_t first, std::int16_t per_view) {
  return first > 1 ? static_cast<std::int16_t>(first - per_view) : first;
}

// Moves under the same condition that enables the Next button: with 5 pages in twos, 3 goes to 5
// and 5 stays.
std::int16_t NextFirstPage(std::int16_t first, std::int16_t per_view, std::int16_t count) {
  return first + per_view <= count ? static_cast<std::int16_t>(first + per_view) : first;
}
