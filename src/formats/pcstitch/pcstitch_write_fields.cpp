#include "formats/pcstitch/pcstitch_write_fields.h"

#include <algorithm>
#include <string>

#include "model/cell_classification.h"

#include "base/field_error.h"

namespace pcstitch {

namespace {
// Floor division and its remainder, so that a point left of or above the
// grid still names the cell it lies in.
std::int16_t CellOf(std::int16_t half_cells) {
  return static_cast<std::int16_t>(half_cells >= 0 ? half_cells / 2 : (half_cells - 1) / 2);
}
int HalfOf(std::int16_t half_cells) { return half_cells & 1; }
}  // namespace

void CellStitchCache::Fill(Slot& slot, std::uint64_t key, const StitchCell& cell) {
  slot.key = key;
  CellStitches& s = slot.stitches;
  s.kind = ClassifyCellStitches(cell, flags_);
  const CellParts& list = CellPartList();
  s.part_count = s.kind == 0 ? 0 : std::min(list[-1] - 1, 4);
  for (int k = 0; k < s.part_count; ++k) s.parts[static_cast<std::size_t>(k)] = list[k + 1];
}

CellPoint PointOfHalfCells(std::int16_t x, std::int16_t y) {
  return {CellOf(x), CellOf(y), static_cast<std::int16_t>(HalfOf(x) + 1 + 3 * HalfOf(y))};
}

std::int32_t StyleCode(std::uint8_t style, std::span<const std::int32_t> table, const char* what) {
  if (style >= table.size()) throw FieldError(std::string(what) + " without a code");
  return table[style];
}

}  // namespace pcstitch
