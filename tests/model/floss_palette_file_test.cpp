/*
 * Checks the strict reading of floss palette files, which gives the whole list or none.
 * ReadFlossPalette works on bytes in memory and throws FieldError on damage, while
 * LoadFlossPaletteFile opens a file and reports failure as false with an empty list. The palette
 * bytes are built by hand, so each test controls the count and every field after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/floss_palette_file.h"
#include "model/main_state.h"

namespace {

// The lead of a palette file: 3 bytes, the brand code, two texts.
ByteBuilder Lead(std::int16_t count) {
  ByteBuilder b;
  b.Bytes("PLX").Text8("DMC").Text16("DMC Stranded Cotton").Text16("").I16(count);
  return b;
}

// The top two bits of the tag choose how the number is stored: 0x00 one unsigned byte, 0x40 a
// signed 16-bit value, 0x80 a 32-bit value, and 0xC0 a text with its length in the low bits. Codes
// come out as text in each case, so 0310 keeps its leading zero.
TEST(FlossPaletteFile, NumbersOfEveryTaggedKindWithNamesAndColours) {
  ByteBuilder b = Lead(4);
  b.U8(0x00).U8(147).Text8("Blue").I32(0x0A0B0C);
  b.U8(0x40).I16(-2).Text8("").I32(1);
  b.U8(0x80).I32(70000).Text8("Wide").I32(2);
  b.U8(0xC4).Text("0310").Text8("Black").I32(0x010203);
  ByteReader in(b.Data());
  const std::vector<FlossPaletteEntry> entries = ReadFlossPalette(in);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Code, "147");
  EXPECT_EQ(entries[0].Name, "Blue");
  EXPECT_EQ(entries[0].Rgb, 0x0A0B0C);
  EXPECT_EQ(entries[1].Code, "-2");
  EXPECT_EQ(entries[2].Code, "70000");
  EXPECT_EQ(entries[3].Code, "0310");
  EXPECT_EQ(entries[3].Name, "Black");
  EXPECT_TRUE(in.AtEnd());
}

TEST(FlossPaletteFile, DamagedFilesGiveNoEntries) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::string sound = Lead(1).U8(0x00).U8(1).Text8("One").I32(5).Data();
  const Case cases[] = {
      {"a count beyond the bytes left", Lead(30000).U8(0x00).U8(1).Text8("").I32(5).Data()},
      {"a name beyond the end", Lead(1).U8(0x00).U8(1).U8(200).Text("x").I32(5).Data()},
      {"a cut colour", sound.substr(0, sound.size() - 1)},
      {"a cut lead", sound.substr(0, 10)},
  };
  // Unlike ReadFlossPaletteEntries, this reader does not keep the colours before the damage.
  for (const Case& c : cases) {
    ByteReader in(c.bytes);
    EXPECT_THROW(ReadFlossPalette(in), FieldError) << c.what;
  }
  // A negative count is not treated as damage. It simply lists nothing.
  const std::string negative = Lead(-5).Data();
  ByteReader none(negative);
  EXPECT_TRUE(ReadFlossPalette(none).empty());
}

TEST(FlossPaletteFile, FilesOfThePalettesFolder) {
  TempFolder folder;
  MainState().FlossFolder = folder.File("Floss");
  std::filesystem::create_directories(folder.Path() / "Floss" / "Palettes");
  EXPECT_EQ(FlossPalettePath("PIX.plx"), folder.File("Floss") + "/Palettes/PIX.plx");
  // The stale entry shows that a failed load empties the list rather than leaving old colours in
  // it.
  std::vector<FlossPaletteEntry> entries{{"stale", "", 0}};
  EXPECT_FALSE(LoadFlossPaletteFile(FlossPalettePath("PIX.plx"), entries));
  EXPECT_TRUE(entries.empty());
  ByteBuilder().Bytes(Lead(1).U8(0x00).U8(7).Text8("Seven").I32(7).Data()).WriteTo(FlossPalettePath("PIX.plx"));
  ASSERT_TRUE(LoadFlossPaletteFile(FlossPalettePath("PIX.plx"), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Code, "7");
  // The count promises two colours and none follow, so the load fails and the entry from the good
  // load must go too.
  ByteBuilder().Bytes(Lead(2).Data()).WriteTo(FlossPalettePath("PIX.plx"));
  EXPECT_FALSE(LoadFlossPaletteFile(FlossPalettePath("PIX.plx"), entries));
  EXPECT_TRUE(entries.empty());
  MainState() = MainWindowState{};
}

}  // namespace
