/*
 * Tests the bytes EncodeExp makes from small designs, compared as hex text. Design units are
 * halved to file units and Y is turned over, then moves are written as signed byte pairs, with 80
 * 04 ahead of a jump and 80 01 00 00 for a colour change. Designs that cannot be written must
 * throw.
 */
#include "formats/embroidery/exp_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "machine_read_back.h"

namespace {

struct Case {
  const char* what;
  PatternModel design;
  // Upper-case hex pairs with one blank between them, as HexBytes prints them.
  std::string bytes;
};

TEST(ExpWriter, EdgeCases) {
  // 600 units are 300 steps, split into 127 + 127 + 46 (7F, 7F, 2E). Positions are halved before
  // they are subtracted: 10 to 7 is 5 to 3, so -2, while 11 to 8 is 5 to 4, so -1.
  const Case cases[] = {
      {"the zero move of stitch 1 starts the file", MachineDesign({{0, 0, 1, 0}, {20, 0, 1, 0}}), "00 00 0A 00"},
      {"a first jump starts with the jump escape", MachineDesign({{40, 40, 1, 1}, {60, 40, 1, 0}}),
       "80 04 00 00 0A 00"},
      {"127 is one record", MachineDesign({{0, 0, 1, 0}, {254, 0, 1, 0}}), "00 00 7F 00"},
      {"-127 up is one record", MachineDesign({{0, 0, 1, 0}, {0, 254, 1, 0}}), "00 00 00 81"},
      {"128 is split", MachineDesign({{0, 0, 1, 0}, {256, 0, 1, 0}}), "00 00 7F 00 01 00"},
      {"every step of a long jump is a jump", MachineDesign({{0, 0, 1, 0}, {600, 0, 1, 1}}),
       "00 00 80 04 7F 00 80 04 7F 00 80 04 2E 00"},
      {"a colour change at a jump", MachineDesign({{0, 0, 1, 0}, {20, 0, 2, 1}}, 2), "00 00 80 01 00 00 80 04 0A 00"},
      {"-3 units from an even position is -2", MachineDesign({{10, 0, 1, 0}, {7, 0, 1, 0}}), "00 00 FE 00"},
      {"-3 units from an odd position is -1", MachineDesign({{11, 0, 1, 0}, {8, 0, 1, 0}}), "00 00 FF 00"},
      {"trim markers jump, lock stitches sew",
       MachineDesign({{0, 0, 1, 0}, {2, 0, 1, 2}, {4, 0, 1, 3}, {6, 0, 1, 4}, {8, 0, 1, 5}}),
       "00 00 80 04 01 00 80 04 01 00 01 00 01 00"},
      {"a block without stitches is no change", MachineDesign({{0, 0, 2, 0}, {2, 0, 2, 0}, {4, 0, 4, 0}}, 4),
       "00 00 01 00 80 01 00 00 01 00"},
      {"going back to an earlier block is one change", MachineDesign({{0, 0, 1, 0}, {2, 0, 3, 0}, {4, 0, 2, 0}}, 3),
       "00 00 80 01 00 00 01 00 80 01 00 00 01 00"},
  };
  for (const Case& c : cases) EXPECT_EQ(HexBytes(EncodeExp(c.design)), c.bytes) << c.what;
}

TEST(ExpWriter, RefusesWhatItCannotWrite) {
  EXPECT_THROW(EncodeExp(MachineDesign({})), std::invalid_argument);
  // This design and the next go below zero, one in x and one in y.
  EXPECT_THROW(EncodeExp(MachineDesign({{0, 0, 1, 0}, {-1, 0, 1, 0}})), std::out_of_range);
  EXPECT_THROW(EncodeExp(MachineDesign({{32767, 0, 1, 0}, {0, -2, 1, 0}})), std::out_of_range);
}

}  // namespace
