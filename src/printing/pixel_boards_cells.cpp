/*
 * Sorts the cells of one board into a list per palette index, then walks the used-colour list to
 * choose the colours of each picture. Scan has to run for a board before NextBoardPicture, which
 * only asks whether a colour's list is empty. The caller keeps group_start between calls, so
 * repeated calls go through the list once.
 */
#include "printing/pixel_boards_cells.h"

#include <algorithm>

void BoardCells::Scan(const PatternModel& pattern, int first_column, int first_row, int columns, int rows) {
  for (std::vector<std::uint32_t>& cells : cells_) cells.clear();
  const StitchGrid& grid = pattern.Grid;
  if (grid.IsVirtual()) return;
  // Only the part of the board inside the stored grid holds cells.
  const int width = std::min<int>(pattern.PatternWidth, grid.Width());
  const int height = std::min<int>(pattern.PatternHeight, grid.Height());
  // Column and row get 16 bits each in the packed value, hence the cap at 0xFFFF. In a pattern 120
  // wide, 50 columns after first_column 100 give last_j 20; a board wholly past the edge gives a
  // negative room, clamped to 0.
  const int last_j = std::clamp(width - first_column, 0, std::min(columns, 0xFFFF));
  const int last_i = std::clamp(height - first_row, 0, std::min(rows, 0xFFFF));
  for (int j = 1; j <= last_j; ++j) {
    for (int i = 1; i <= last_i; ++i) {
      const std::uint8_t colour = grid(first_column + j, first_row + i).TopLeft;
      if (colour != 0)
        cells_[colour].push_back((static_cast<std::uint32_t>(j) << 16) | static_cast<std::uint32_t>(i));
    }
  }
}

const std::vector<std::uint32_t>& BoardCells::CellsOf(int palette_index) const {
  static const std::vector<std::uint32_t> kNone;
  if (palette_index < 1 || palette_index > 255) return kNone;
  return cells_[static_cast<std::size_t>(palette_index)];
}

BoardPictureColours NextBoardPicture(const BoardCells& cells, const OneBasedList<UsedColourEntry>& list,
                                     int& group_start) {
  BoardPictureColours colours;
  if (group_start < 1) group_start = 1;
  while (group_start <= list.Count() && colours.Count < kBoardSlots) {
    // A colour absent from the board uses up no slot: if position 2 of 6 is absent, the picture
    // takes 1, 3, 4 and 5 and leaves group_start at 6.
    if (!cells.CellsOf(list[group_start].PaletteIndex).empty())
      colours.Entries[static_cast<std::size_t>(colours.Count++)] = group_start;
    ++group_start;
  }
  return colours;
}
