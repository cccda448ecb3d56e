#pragma once
// What the tests of the EXP, KSM, PCS, 10O and JEF writers share: each
// format's encoder, export code and our reader of it, and the comparison of
// a written design with what our reader makes of the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/one_based_list.h"
#include "formats/pattern_file.h"
#include "kit/design_blocks.h"
#include "model/pattern_model.h"

enum class MachineFormat { kExp, kKsm, kPcs, kTenO, kJef };

struct MachineFormatRow {
  MachineFormat Format;
  std::string_view Name;
  int ExportCode;
  std::string_view Extension;  // with the dot
  PatternReadContent ReadContent;
  bool (*ReadFile)(PatternModel&);
  // The companions written beside the file, with the dot.
  std::span<const std::string_view> Companions;
};

std::span<const MachineFormatRow> MachineFormats();
const MachineFormatRow& MachineFormatOf(MachineFormat format);

// A design of 100 x 100 tenths with `colours` custom threads (colour
// 0x10 x index) and the given records (X, Y, thread block, kind).
PatternModel MachineDesign(std::initializer_list<PointStitch> stitches, int colours = 1);

// The bytes as hex pairs separated by blanks ("80 01 00 00").
std::string HexBytes(std::string_view bytes);

// The file's bytes as the format's encoder makes them.
std::string EncodeMachine(MachineFormat format, const PatternModel& design, const OneBasedList<std::int16_t>& blocks);
std::string EncodeMachine(MachineFormat format, const PatternModel& design);

// Reads the bytes with no companions beside them; expects success.
PatternModel ReadMachineBytes(MachineFormat format, const std::string& bytes);
// Reads the file with its companions; expects success.
PatternModel ReadMachineFile(MachineFormat format, const std::string& path);

// The records of `read` are those of `written`, in order, with repeated
// points and the start point left out and one translation removed:
// - relative formats: the same position in 0.1 mm (floored), the same kind
//   (stitch or jump; locks are stitches, trim markers jumps) and thread (one
//   more per block passed); the extra records a long move was split into lie
//   on its way, with its kind and thread;
// - PCS: one record per written position in 1/6 mm, each within 0.2 mm, the
//   thread its block; the first record of a thread, or the one after a
//   jump on the spot before, may come back as a jump.
::testing::AssertionResult SameReadBack(MachineFormat format, const PatternModel& written, const PatternModel& read);

// Thread n of the file read from `path` has the colour of block n
// (`blocks`: palette indices of `written`): PCS exactly (its first 16
// threads), JEF the nearest Janome chart colour, the others through the
// colour companions (a custom thread, or one whose brand the worksheet does
// not bring back, by its colour; a known brand by its number).
::testing::AssertionResult SameColoursBack(MachineFormat format, const PatternModel& written,
                                           const OneBasedList<std::int16_t>& blocks, const PatternModel& read,
                                           const std::string& path);
