/*
 * Checks the KSM encoder byte for byte, one small design per case. MachineDesign builds the
 * design, EncodeKsm turns it into a string, and HexBytes makes what follows the 512-byte header
 * comparable as text. In the expected text a record is three bytes: the distance in Y, the
 * distance in X and a control byte. A second test covers designs that the encoder must refuse by
 * throwing.
 */
#include "formats/embroidery/ksm_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "machine_read_back.h"

namespace {

struct KsmCase {
  const char* what;
  PatternModel design;
  std::string records;  // after the 512 zero bytes
};

TEST(KsmWriter, EdgeCases) {
  // Positions are in 1/20 mm and distances in 0.1 mm, so X 0 to 20 is written 00 0A 80. The move
  // from 20,0 to 10,6 gives 03 05 E0: the distances carry no sign, the control byte holds the
  // direction. One record reaches 121 (79), so 122 becomes 79 and 01. 97 opens a run of jumps and
  // 99 closes it; the start (87) and a thread change (9B, 9C) open one without a 97.
  const KsmCase cases[] = {
      {"two stitches 1 mm apart", MachineDesign({{0, 0, 1, 0}, {20, 0, 1, 0}}),
       "00 00 87 00 00 99 00 00 80 00 0A 80 00 00 88 00 00 00"},
      {"a first jump stands in the start's run", MachineDesign({{0, 0, 1, 1}, {20, 0, 1, 1}, {40, 0, 1, 0}}),
       "00 00 87 00 00 80 00 0A 80 00 00 99 00 0A 80 00 00 88 00 00 00"},
      {"-5 in X and 3 down", MachineDesign({{20, 0, 1, 0}, {10, 6, 1, 0}}),
       "00 00 87 00 00 99 00 00 80 03 05 E0 00 00 88 00 00 00"},
      {"121 is one record", MachineDesign({{0, 0, 1, 0}, {242, 0, 1, 0}}),
       "00 00 87 00 00 99 00 00 80 00 79 80 00 00 88 00 00 00"},
      {"122 is split", MachineDesign({{0, 0, 1, 0}, {244, 0, 1, 0}}),
       "00 00 87 00 00 99 00 00 80 00 79 80 00 01 80 00 00 88 00 00 00"},
      {"ending in jumps closes the run", MachineDesign({{0, 0, 1, 0}, {20, 0, 1, 1}}),
       "00 00 87 00 00 99 00 00 80 00 00 97 00 0A 80 00 00 99 00 00 88 00 00 00"},
      {"a jump between stitches", MachineDesign({{0, 0, 1, 0}, {20, 0, 1, 1}, {40, 0, 1, 0}}),
       "00 00 87 00 00 99 00 00 80 00 00 97 00 0A 80 00 00 99 00 0A 80 00 00 88 00 00 00"},
      {"a thread change directly after a stitch", MachineDesign({{0, 0, 1, 0}, {20, 0, 2, 0}}, 2),
       "00 00 87 00 00 99 00 00 80 00 00 9B 00 00 9C 00 00 99 00 0A 80 00 00 88 00 00 00"},
      {"a new thread starting with jumps", MachineDesign({{0, 0, 1, 0}, {20, 0, 2, 1}, {40, 0, 2, 0}}, 2),
       "00 00 87 00 00 99 00 00 80 00 00 9B 00 00 9C 00 0A 80 00 00 99 00 0A 80 00 00 88 00 00 00"},
      {"a last thread of jumps only ends after its run",
       MachineDesign({{0, 0, 1, 0}, {20, 0, 2, 1}, {40, 0, 2, 1}}, 2),
       "00 00 87 00 00 99 00 00 80 00 00 9B 00 00 9C 00 0A 80 00 0A 80 00 00 99 00 00 88 00 00 00"},
      {"an empty block between two is no thread", MachineDesign({{0, 0, 1, 0}, {20, 0, 3, 0}}, 3),
       "00 00 87 00 00 99 00 00 80 00 00 9B 00 00 9C 00 00 99 00 0A 80 00 00 88 00 00 00"},
      {"a run of jumps ends at a thread change",
       MachineDesign({{0, 0, 1, 0}, {20, 0, 1, 1}, {40, 0, 2, 1}, {60, 0, 2, 0}}, 2),
       "00 00 87 00 00 99 00 00 80 00 00 97 00 0A 80 00 00 99 00 00 9B 00 00 9C 00 0A 80 00 00 99 00 0A 80 00 00 "
       "88 00 00 00"},
      {"a first thread that is not block 1", MachineDesign({{0, 0, 2, 0}, {20, 0, 2, 0}}, 2),
       "00 00 87 00 00 99 00 00 80 00 0A 80 00 00 88 00 00 00"},
  };
  for (const KsmCase& c : cases) {
    const std::string file = EncodeKsm(c.design);
    // substr(512) throws on a shorter string, so a short file has to end the test here.
    ASSERT_GE(file.size(), 512u) << c.what;
    EXPECT_EQ(file.substr(0, 512), std::string(512, '\0')) << c.what;
    EXPECT_EQ(HexBytes(file.substr(512)), c.records) << c.what;
  }
}

TEST(KsmWriter, RefusesWhatItCannotWrite) {
  EXPECT_THROW(EncodeKsm(MachineDesign({})), std::invalid_argument);
  // The first record is valid on its own, as the cases above show, so the throw must come from the
  // Y of -1.
  EXPECT_THROW(EncodeKsm(MachineDesign({{0, 0, 1, 0}, {0, -1, 1, 0}})), std::out_of_range);
}

}  // namespace
