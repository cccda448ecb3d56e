#include <gtest/gtest.h>

#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/pattern_dump.h"

namespace {

TEST(TestKit, ByteBuilderLaysOutLittleEndianFieldsAndAnsiTexts) {
  ByteBuilder b;
  b.U8(1).U16(0x0302).U32(0x07060504).Text16("\xC3\xA9").FixedText("ab", 4).U16BE(0x0102);
  const std::string expected("\x01\x02\x03\x04\x05\x06\x07\x01\x00\xE9" "ab\x00\x00\x01\x02", 16);
  EXPECT_EQ(b.Data(), expected);
  b.PatchU16(1, 0xBEEF);
  EXPECT_EQ(static_cast<unsigned char>(b.Data()[1]), 0xEF);
}

TEST(TestKit, DumpShowsEveryPartOfTheModel) {
  ModelBuilder b;
  b.Chart(4, 2).AddColor(1, "DMC", "310", 0x000000, "Black").Blend(1, "ANC", "403", 0x010101);
  b.Full(1, 1, 1).Full(2, 1, 1).Back(0, 0, 4, 2, 1, 2).Knot(3, 1, 1).Bead(5, 3, 1);
  b.Mark(1, 1, 3, 3, 2).Block("Area", 0x0000FF, 0, 0, 8, 4).Texts("T\"x", "A", "line1\r\nline2");
  const std::string dump = DumpPattern(b.Build());
  for (const char* expected :
       {"size 4 x 2 fabric 13 x 13", "1: DMC \"DMC\" \"310\" \"Black\" rgb 000000", "   blend ANC",
        "1: 2*1,1,1,1/0 2*-", "2: 4*-", "[back-stitches 1]\n1: 0,0 - 4,2 colour 1 style 2", "[knots 1]",
        "[beads 1]\n1: 5,3", "[marks 1]", "[blocks 1]\n1: \"Area\" rgb 0000FF", "title \"T\\\"x\"",
        "notes \"line1\\r\\nline2\""})
    EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n---\n" << dump;
  EXPECT_EQ(dump, DumpPattern(b.Build()));
}

}  // namespace
