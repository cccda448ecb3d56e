// The two binary formats: IntelliQuilter point records and Machine Quilting
// Robot words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/quilting/iqp_reader.h"
#include "formats/quilting/mqr_reader.h"
#include "kit/byte_builder.h"
#include "quilt_test_support.h"

namespace {

using Points = std::vector<PathPoint>;

class IqpReader : public QuiltReaderTest {};

TEST_F(IqpReader, Version1SkipsItsMarkerRecords) {
  ASSERT_TRUE(Read(ReadIqpContent, IqpVersion1({{0, 0}, {11000, 5}, {1, 1}})));
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 25400}, {25400, 0}}));
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 5);
  ASSERT_TRUE(Read(ReadIqpContent, IqpVersion1({{12000, 0}, {0, 0}, {1, 1}, {11000.5f, 2}})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 3);  // only the exact values mark
}

TEST_F(IqpReader, Version2SkipsItsBlocksAndReadsTheNotes) {
  ASSERT_TRUE(Read(ReadIqpContent, IqpVersion2({{0, 0}, {0.5f, 0.25f}, {1, 1}}, "Note1:\nNote2:\xC3\xA9")));
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 25400}, {12700, 19050}, {25400, 0}}));
  EXPECT_EQ(pattern_.FileVersionReal, 2);
  EXPECT_EQ(pattern_.PatternNotes, "Note1:\r\nNote2:\xC3\xA9");
}

TEST_F(IqpReader, DesignsBeyond200MillimetresAreTakenAsTenths) {
  // Ten inches across: 254 mm, so the numbers are tenths of a millimetre and
  // the design is 1 mm wide.
  ASSERT_TRUE(Read(ReadIqpContent, IqpVersion1({{0, 0}, {10, 0.5f}})));
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 50}, {1000, 0}}));
  EXPECT_EQ(pattern_.PatternWidth, 10);
  EXPECT_EQ(pattern_.PatternHeight, 1);
  // 200 mm exactly stays in inches; a micrometre more does not.
  ASSERT_TRUE(Read(ReadIqpContent, IqpVersion1({{0, 0}, {7.874015f, 1}})));
  EXPECT_EQ(pattern_.PatternWidth, 2000);
  ASSERT_TRUE(Read(ReadIqpContent, IqpVersion1({{0, 0}, {1, 7.87406f}})));
  EXPECT_EQ(pattern_.PatternHeight, 8);
}

TEST_F(IqpReader, AnUnknownSignatureShowsAQuestionMark) {
  std::string v3 = IqpVersion1({{0, 0}, {1, 1}});
  v3[7] = '3';
  EXPECT_FALSE(Read(ReadIqpContent, v3));
  EXPECT_EQ(pattern_.FileVersionText, "?");
  EXPECT_FALSE(ReadScanOnly(ReadIqpContent, v3));
  EXPECT_EQ(pattern_.FileVersionText, "?");
  EXPECT_FALSE(Read(ReadIqpContent, "Stitch"));
  EXPECT_EQ(pattern_.FileVersionText, "?");
  EXPECT_TRUE(ReadScanOnly(ReadIqpContent, "StitchV2"));
  EXPECT_EQ(pattern_.FileVersionReal, 2);
  EXPECT_TRUE(ReadSizeOnly(ReadIqpContent, IqpVersion1({{0, 0}, {1, 1}})));
  EXPECT_EQ(pattern_.QuiltPointCount(), 0);
}

TEST_F(IqpReader, HostileCountsAndBlocksFail) {
  std::string huge = IqpVersion1({{0, 0}, {1, 1}});
  ByteBuilder patch;
  patch.Bytes(huge).PatchU32(96, 0x7FFFFFFF);
  EXPECT_FALSE(Read(ReadIqpContent, patch.Data()));
  EXPECT_EQ(pattern_.QuiltPoints.Capacity(), 1u);  // nothing was reserved
  ByteBuilder one_more;
  one_more.Bytes(huge).PatchU32(96, 3);
  EXPECT_FALSE(Read(ReadIqpContent, one_more.Data()));
  ByteBuilder negative;
  negative.Bytes(huge).PatchU32(96, 0xFFFFFFFF);
  EXPECT_FALSE(Read(ReadIqpContent, negative.Data()));  // no points, no design

  // A block length that points back would read the same tag for ever.
  const std::string back = ByteBuilder().Bytes("StitchV2").Zeros(8).I32(4).I32(-8).Data();
  EXPECT_FALSE(Read(ReadIqpContent, back));
  const std::string count = ByteBuilder().Bytes("StitchV2").Zeros(8).I32(7).I32(0x7FFFFFFC).F32(0).F32(0).Data();
  EXPECT_FALSE(Read(ReadIqpContent, count));
}

TEST_F(IqpReader, TruncatedFilesFail) {
  for (const std::string& file : {IqpVersion1({{0, 0}, {1, 1}}), IqpVersion2({{0, 0}, {1, 1}}, "notes")}) {
    for (std::size_t size = 1; size < file.size(); ++size)
      EXPECT_FALSE(Read(ReadIqpContent, file.substr(0, size))) << size;
    EXPECT_TRUE(Read(ReadIqpContent, file));
  }
}

class MqrReader : public QuiltReaderTest {};

TEST_F(MqrReader, WordsAreSigned24BitUnitsOf4096thsOfAnInch) {
  EXPECT_EQ(SignExtend24(0x00FFF000u), -4096);
  EXPECT_EQ(SignExtend24(0xFF001000u), 4096);
  EXPECT_EQ(SignExtend24(0x00800000u), -8388608);
  EXPECT_EQ(SignExtend24(0x007FFFFFu), 8388607);
  // x -1 inch, then x 1 inch with a high byte; y 1 inch up, then 0.
  ASSERT_TRUE(Read(ReadMqrContent, MqrFile({{0x00FFF000u, 0x00001000u}, {0x01001000u, 0xFF000000u}, {0, 0}})));
  // Before the normalisation: (-25400, -25400), (25400, 0), (0, 0) jump.
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 0}, {50800, 25400}, {25400, 25400, true}}));
  EXPECT_EQ(pattern_.QuiltJumpCount, 0);
  EXPECT_EQ(pattern_.LoadedFormatVariant, 9);
  EXPECT_EQ(pattern_.FileVersionReal, 1);
  EXPECT_EQ(pattern_.FileVersionText, "");
}

TEST_F(MqrReader, AJumpFollowsTheHighByteOfThePointBefore) {
  ASSERT_TRUE(Read(ReadMqrContent, MqrFile({{0x05000000u, 0}, {0x00000100u, 0x100}, {0x00000200u, 0}})));
  // 256 units are 1587.5 micrometres: X 1588 (the half added), Y -1587;
  // 512 units 3175.5, whose half goes to the even 3176.
  EXPECT_EQ(PathPoints(pattern_), (Points{{0, 1587}, {1588, 0, true}, {3176, 1587}}));
}

TEST_F(MqrReader, TheExtraBlockIsSkipped) {
  ASSERT_TRUE(Read(ReadMqrContent, MqrFile({{0, 0}, {0x1000, 0x1000}}, 12)));
  EXPECT_EQ(pattern_.PatternWidth, 254);
  // A negative length skips blocks whose lengths come first: -1 one block of
  // a 16-bit length.
  ByteBuilder b;
  b.U32(0).Bytes(".PUQ").I32(-1).Zeros(4).I32(2).Zeros(28).U16(3).Bytes("abc");
  b.U32(0).U32(0).U32(0x1000).U32(0x1000);
  ASSERT_TRUE(Read(ReadMqrContent, b.Data()));
  EXPECT_EQ(pattern_.PatternWidth, 254);
  // Beyond the data, or blocks that are not there, fail.
  EXPECT_FALSE(Read(ReadMqrContent, MqrFile({{0, 0}, {0x1000, 0x1000}}, 12).replace(8, 4, "\xFF\xFF\xFF\x7F", 4)));
  ByteBuilder blocks;
  blocks.U32(0).Bytes(".PUQ").I32(-999).Zeros(4).I32(0).Zeros(28).U32(1).U8(0);
  EXPECT_FALSE(Read(ReadMqrContent, blocks.Data()));
}

TEST_F(MqrReader, RecognisesItsMarkOnly) {
  std::string file = MqrFile({{0, 0}, {0x1000, 0x1000}});
  EXPECT_TRUE(ReadScanOnly(ReadMqrContent, file));
  EXPECT_TRUE(ReadSizeOnly(ReadMqrContent, file));
  EXPECT_EQ(pattern_.QuiltPointCount(), 0);
  file[5] = 'Q';
  EXPECT_FALSE(Read(ReadMqrContent, file));
  EXPECT_FALSE(ReadScanOnly(ReadMqrContent, file));
  EXPECT_FALSE(Read(ReadMqrContent, "1234.PU"));
}

TEST_F(MqrReader, HostileCountsAndTruncationFail) {
  const std::string file = MqrFile({{0, 0}, {0x1000, 0x1000}});
  std::string huge = file;
  huge.replace(16, 4, "\xFF\xFF\xFF\x7F", 4);
  EXPECT_FALSE(Read(ReadMqrContent, huge));
  EXPECT_EQ(pattern_.QuiltPoints.Capacity(), 1u);
  std::string none = file;
  none.replace(16, 4, "\x00\x00\x00\x80", 4);
  EXPECT_FALSE(Read(ReadMqrContent, none));
  for (std::size_t size = 1; size < file.size(); ++size)
    EXPECT_FALSE(Read(ReadMqrContent, file.substr(0, size))) << size;
}

}  // namespace
