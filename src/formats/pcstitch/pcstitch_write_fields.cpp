#include "formats/pcstitch/pcstitch_write_fields.h"

#include <string>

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

CellPoint PointOfHalfCells(std::int16_t x, std::int16_t y) {
  return {CellOf(x), CellOf(y), static_cast<std::int16_t>(HalfOf(x) + 1 + 3 * HalfOf(y))};
}

std::int32_t StyleCode(std::uint8_t style, std::span<const std::int32_t> table, const char* what) {
  if (style >= table.size()) throw FieldError(std::string(what) + " without a code");
  return table[style];
}

}  // namespace pcstitch
