/*
 * Works out the content flags of a printout as pure functions of the flags passed in, so the
 * caller must store the result.
 */
#include "commands/print_content.h"

namespace {

constexpr int kKeptBits = 0x0FFF;     // 1..2048
constexpr int kOptionBits = 0x0FF8;   // 8..2048

}  // namespace

PrintContentTick ApplyPrintContentTick(std::int16_t flags, int index, bool ticked, bool board) {
  int value = flags & kKeptBits;
  if (index >= 0 && index < 12) {
    const int bit = 1 << index;
    value = ticked ? (value | bit) : (value & ~bit);
  }
  const int kinds = board ? (kPrintChart | kPrintPalette) : (kPrintChart | kPrintPalette | kPrintNotes);
  PrintContentTick result;
  if ((value & kinds) == 0) {
    // With a board, flags 5 and box 0 unticked leave 4, which has no kind that counts, so the
    // result is 1: the notes bit goes too.
    value = (value & kOptionBits) | kPrintChart;
    result.ChartReticked = true;
  }
  result.Flags = static_cast<std::int16_t>(value);
  return result;
}

std::int16_t PrintFlagsOnOpening(std::int16_t flags, bool board) {
  if (board && (flags & (kPrintChart | kPrintPalette)) == 0) {
    return static_cast<std::int16_t>(flags | kPrintChart);
  }
  return flags;
}

bool PrintContentBoxTicked(std::int16_t flags, int index) {
  return index >= 0 && index < 8 && (flags & (1 << index)) != 0;
}
