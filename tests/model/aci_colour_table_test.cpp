/*
 * Checks the built-in table of 255 colours and the loading of a replacement from the floss folder.
 * The fixture saves the shared main state and floss tables, points the floss folder at a temporary
 * one and restores both afterwards, so a test can write its own table file and load it without
 * affecting later tests.
 */
#include "model/aci_colour_table.h"

#include <gtest/gtest.h>

#include <string>

#include "base/binary_fields.h"
#include "base/byte_reader.h"
#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/floss_tables.h"
#include "model/main_state.h"

namespace {

class AciColourFile : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_main_ = MainState();
    saved_tables_ = FlossTables();
    // Must follow the save above; it gives each test the built-in table to start from.
    FlossTables() = FlossTableState{};
    MainState().FlossFolder = folder_.Path().string();
  }
  void TearDown() override {
    MainState() = saved_main_;
    FlossTables() = saved_tables_;
  }
  TempFolder folder_;

 private:
  MainWindowState saved_main_;
  FlossTableState saved_tables_;
};

TEST(BuiltInAciColours, EqualTheGeneratedTableFile) {
  const std::string file = ReadWholeFile(ProgramFolder() / "Floss" / "AcadFls1.tbl");
  // The file holds 255 values of four bytes, 1020 in all. Entry 0 is not stored, so the first
  // value read belongs to index 1.
  ASSERT_EQ(file.size(), 4u * 255);
  ByteReader bytes(file);
  for (int i = 1; i <= 255; ++i) EXPECT_EQ(bytes.I32(), kBuiltInAciColours[static_cast<std::size_t>(i)]) << i;
}

TEST(BuiltInAciColours, KnownEntries) {
  EXPECT_EQ(kBuiltInAciColours[0], 0);
  EXPECT_EQ(kBuiltInAciColours[1], MakeColor(255, 0, 0));
  EXPECT_EQ(kBuiltInAciColours[5], MakeColor(0, 0, 255));
  EXPECT_EQ(kBuiltInAciColours[7], MakeColor(255, 255, 255));
  EXPECT_EQ(kBuiltInAciColours[21], MakeColor(255, 159, 127));
  EXPECT_EQ(kBuiltInAciColours[60], MakeColor(191, 255, 0));
  EXPECT_EQ(kBuiltInAciColours[250], MakeColor(51, 51, 51));
  EXPECT_EQ(kBuiltInAciColours[255], MakeColor(255, 255, 255));
  // The tables start out with it.
  EXPECT_EQ(FlossTableState{}.AciColourTable, kBuiltInAciColours);
}

TEST_F(AciColourFile, OnlyAWholeTableReplacesTheBuiltInOne) {
  const std::string path = folder_.File("AcadFls1.tbl");
  // Missing.
  LoadAciColourTable();
  EXPECT_EQ(FlossTables().AciColourTable, kBuiltInAciColours);
  // One byte short of 255 colours.
  ByteBuilder whole;
  for (int i = 1; i <= 255; ++i) whole.I32(i);
  // These 1019 bytes contain 254 complete colours, yet none of them may be taken over.
  ByteBuilder().Bytes(whole.Data().substr(0, 4 * 255 - 1)).WriteTo(path);
  LoadAciColourTable();
  EXPECT_EQ(FlossTables().AciColourTable, kBuiltInAciColours);
  // Whole, and with bytes after it.
  whole.I32(-1).WriteTo(path);
  LoadAciColourTable();
  // The file now has 1024 bytes. The trailing -1 must be ignored, and index 0 keeps its 0.
  for (int i = 1; i <= 255; ++i) EXPECT_EQ(FlossTables().AciColourTable[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(FlossTables().AciColourTable[0], 0);
}

}  // namespace
