#pragma once
// The cells of one board sorted by colour in a single pass, and the choice
// of the colours that make up each picture of that board.
#include <array>
#include <cstdint>
#include <vector>

#include "base/one_based_list.h"
#include "model/pattern_model.h"
#include "printing/pixel_boards_colours.h"
#include "printing/pixel_boards_markers.h"

class BoardCells {
 public:
  // Sorts the cells of the board whose first cell follows `first_column`
  // and `first_row` by colour, column by column and each column top down.
  // Cells beyond the pattern are empty.
  void Scan(const PatternModel& pattern, int first_column, int first_row, int columns, int rows);

  // The board's cells of a palette index, each as column j and row i of
  // the board (1-based) packed as (j << 16) | i.
  const std::vector<std::uint32_t>& CellsOf(int palette_index) const;
  static int Column(std::uint32_t cell) { return static_cast<int>(cell >> 16); }
  static int Row(std::uint32_t cell) { return static_cast<int>(cell & 0xFFFF); }

 private:
  std::array<std::vector<std::uint32_t>, 256> cells_;
};

// The colours of one picture: positions in the used-colour list, slot by slot.
struct BoardPictureColours {
  std::array<int, kBoardSlots> Entries{};
  int Count = 0;
};

// Takes, from list position `group_start` on, the next colours of the list
// that occur on the board, at most four; `group_start` moves past every
// colour looked at. No colour found: Count is 0.
BoardPictureColours NextBoardPicture(const BoardCells& cells, const OneBasedList<UsedColourEntry>& list,
                                     int& group_start);
