/*
 * Encodes small designs as 10o records and compares the bytes as hex text, then checks the designs
 * the encoder refuses. Design coordinates are twice the file's units, so a step of 20 is written
 * as 0A.
 */
#include "formats/embroidery/ten_o_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "machine_read_back.h"

namespace {

struct TenOCase {
  const char* what;
  PatternModel design;
  std::string bytes;
};

TEST(TenOWriter, EdgeCases) {
  // A record is a control byte, then the Y and X distances without sign; the signs are bits of the
  // control byte. In E0 03 05, 0x20 marks X as negative and 0x40 marks Y as downward. A distance
  // over 127 is split: 600 halves to 300, written as 7F, 7F and 2E (127 + 127 + 46).
  const TenOCase cases[] = {
      {"two stitches 1 mm apart", MachineDesign({{0, 0, 1, 0}, {20, 0, 1, 0}}), "8A 00 00 80 00 00 80 00 0A 87 00 00"},
      {"a 2 mm jump to the left after a stitch", MachineDesign({{200, 0, 1, 0}, {220, 0, 1, 0}, {180, 0, 1, 1}}),
       "8A 00 00 80 00 00 80 00 0A 81 00 00 B0 00 14 80 00 00 87 00 00"},
      {"jumps before the first stitch have no markers", MachineDesign({{0, 0, 1, 1}, {20, 0, 1, 1}, {40, 0, 1, 0}}),
       "8A 00 00 90 00 00 90 00 0A 80 00 0A 87 00 00"},
      {"a jump that changes the thread", MachineDesign({{0, 0, 1, 0}, {20, 0, 2, 1}}, 2),
       "8A 00 00 80 00 00 85 00 00 90 00 0A 80 00 00 87 00 00"},
      {"-5 in X and 3 down", MachineDesign({{20, 0, 1, 0}, {10, 6, 1, 0}}), "8A 00 00 80 00 00 E0 03 05 87 00 00"},
      {"a 300 jump after a stitch is three jump records", MachineDesign({{0, 0, 1, 0}, {600, 0, 1, 1}}),
       "8A 00 00 80 00 00 81 00 00 90 00 7F 90 00 7F 90 00 2E 80 00 00 87 00 00"},
      {"127 is one record, 128 two", MachineDesign({{0, 0, 1, 0}, {254, 0, 1, 0}, {510, 0, 1, 0}}),
       "8A 00 00 80 00 00 80 00 7F 80 00 7F 80 00 01 87 00 00"},
      {"a stitch that changes the thread", MachineDesign({{0, 0, 1, 0}, {0, 20, 2, 0}}, 2),
       "8A 00 00 80 00 00 85 00 00 C0 0A 00 87 00 00"},
      {"a block without stitches is no change", MachineDesign({{0, 0, 1, 0}, {20, 0, 3, 0}}, 3),
       "8A 00 00 80 00 00 85 00 00 80 00 0A 87 00 00"},
  };
  for (const TenOCase& c : cases) EXPECT_EQ(HexBytes(EncodeTenO(c.design)), c.bytes) << c.what;
}

TEST(TenOWriter, RefusesWhatItCannotWrite) {
  // The two exception types are siblings under std::logic_error, so neither check would accept the
  // other's exception.
  EXPECT_THROW(EncodeTenO(MachineDesign({})), std::invalid_argument);
  EXPECT_THROW(EncodeTenO(MachineDesign({{0, 0, 1, 0}, {0, 32767, 1, 0}, {-4, 0, 1, 0}})), std::out_of_range);
}

}  // namespace
