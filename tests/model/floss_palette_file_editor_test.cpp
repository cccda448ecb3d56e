// The floss palette files as the palette editor reads them: the display
// name alone, or the name with every colour; a count beyond the bytes ends
// the list where they end, a negative one lists nothing, names arrive in
// Windows-1252, and only regular files are read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/byte_builder.h"
#include "kit/test_files.h"
#include "model/floss_palette_file.h"
#include "model/main_state.h"

namespace {

// The lead is three bytes, a name with a one-byte length, two texts with two-byte lengths and a
// 16-bit count. The count is written as given, so a test can make it disagree with the colours
// that follow.
ByteBuilder Lead(const std::string& name, std::int16_t count) {
  ByteBuilder b;
  b.Bytes("PLX").Text8(name).Text16("one block").Text16("").I16(count);
  return b;
}

// The top two bits of the tag mark a text code and the low six hold its length, so 310 is tagged
// 0xC3 and a code must stay below 64 characters. The builder is changed in place and returned,
// which lets calls nest: the inner colour is written first.
ByteBuilder& Colour(ByteBuilder& b, const std::string& code, const std::string& name, Color rgb) {
  return b.U8(static_cast<std::uint8_t>(0xC0 | code.size())).Bytes(code).Text8(name).I32(rgb);
}

// When read is false the reader must throw, and the name and codes of the row are not looked at.
struct PaletteFileCase {
  const char* what;
  std::string bytes;
  bool read;  // the lead is whole
  std::string name;
  std::vector<std::string> codes;
};

std::vector<PaletteFileCase> Fixtures() {
  ByteBuilder dmc = Lead("DMC", 2);
  Colour(Colour(dmc, "310", "Black", 0), "B5200", "Snow White", 0xFFFFFF);
  ByteBuilder anc = Lead("Anchor", 2);
  Colour(Colour(anc, "9046", "Red", 0x3A21C5), "9047", "Red too", 0x3A21C5);
  ByteBuilder brp = Lead("Brother", 1);
  Colour(brp, "900", "Black", 0);
  // A colour of kNoColor is still listed. Its code must not be dropped.
  ByteBuilder none = Lead("No colours", 1);
  Colour(none, "1", "Nothing", kNoColor);
  ByteBuilder beyond = Lead("Beyond", 30000);
  Colour(Colour(beyond, "1", "One", 1), "2", "Two", 2);
  // One whole colour follows the negative count, so an empty list shows that the count decides and
  // not the bytes left.
  ByteBuilder negative = Lead("Negative", -2);
  Colour(negative, "1", "One", 1);
  // Taken after both colours are written. Cutting two bytes splits the last colour value, so B5200
  // is dropped and 310 stays. The lead named Short has 3 + 6 + 11 + 2 bytes before its count: cut
  // at 22 it loses just the count and reads as empty, cut at 20 it loses the second text and
  // throws.
  const std::string whole = dmc.Data();
  return {
      {"DMC", dmc.Data(), true, "DMC", {"310", "B5200"}},
      {"ANC", anc.Data(), true, "Anchor", {"9046", "9047"}},
      {"BRP", brp.Data(), true, "Brother", {"900"}},
      {"colour -1", none.Data(), true, "No colours", {"1"}},
      {"no colours", Lead("Empty", 0).Data(), true, "Empty", {}},
      {"a count beyond the bytes", beyond.Data(), true, "Beyond", {"1", "2"}},
      {"a negative count", negative.Data(), true, "Negative", {}},
      {"cut inside the last colour", whole.substr(0, whole.size() - 2), true, "DMC", {"310"}},
      {"cut before the count", Lead("Short", 0).Data().substr(0, 22), true, "Short", {}},
      {"cut inside a block", Lead("Short", 0).Data().substr(0, 20), false, "", {}},
      {"cut inside the name", whole.substr(0, 5), false, "", {}},
      {"nothing", "", false, "", {}},
  };
}

TEST(FlossPaletteFileEditor, EveryFixtureGivesItsNameAndTheColoursItHolds) {
  for (const PaletteFileCase& c : Fixtures()) {
    ByteReader in(c.bytes);
    // Damage in the lead throws, while damage after it merely shortens the list.
    if (!c.read) {
      EXPECT_THROW(ReadFlossPaletteEntries(in), FieldError) << c.what;
      continue;
    }
    const FlossPalette palette = ReadFlossPaletteEntries(in);
    EXPECT_EQ(palette.DisplayName, c.name) << c.what;
    std::vector<std::string> codes;
    for (const FlossPaletteEntry& e : palette.Entries) codes.push_back(e.Code);
    EXPECT_EQ(codes, c.codes) << c.what;
  }
}

TEST(FlossPaletteFileEditor, ColoursAndWindows1252Names) {
  ByteBuilder b;
  b.Bytes("PLX").U8(4).Bytes(std::string("Caf\xE9", 4)).Text16("").Text16("").I16(2);
  // The tag 0xC4 announces a four-byte code. The literal is split after the escape because the c
  // of cru is a hex digit and would otherwise be read as part of it.
  b.U8(0xC4).Bytes("Ecru").U8(4).Bytes(std::string("\xC9" "cru", 4)).I32(0x00D0E0F0);
  Colour(b, "x", "none", kNoColor);
  ByteReader in(b.Data());
  const FlossPalette palette = ReadFlossPaletteEntries(in);
  // The single byte 0xE9 becomes two bytes in UTF-8, so names may grow when they are read.
  EXPECT_EQ(palette.DisplayName, "Caf\xC3\xA9");
  ASSERT_EQ(palette.Entries.size(), 2u);
  EXPECT_EQ(palette.Entries[0].Name, "\xC3\x89" "cru");
  EXPECT_EQ(palette.Entries[0].Rgb, 0x00D0E0F0);
  EXPECT_EQ(palette.Entries[1].Rgb, kNoColor);
}

TEST(FlossPaletteFileEditor, OnlyRegularFilesAreRead) {
  TempFolder folder;
  // FlossPalettePath builds on this global folder, so it is set before any path is made and the
  // state is reset at the end.
  MainState().FlossFolder = folder.File("Floss");
  // This makes the Palettes folder as well as a folder that bears a palette file's name.
  std::filesystem::create_directories(folder.Path() / "Floss" / "Palettes" / "DIR.plx");
  ByteBuilder dmc = Lead("DMC", 1);
  Colour(dmc, "310", "Black", 0);
  dmc.WriteTo(FlossPalettePath("DMC.plx"));
  std::string name;
  FlossPalette palette;
  EXPECT_TRUE(ReadFlossPaletteName(FlossPalettePath("DMC.plx"), name));
  EXPECT_EQ(name, "DMC");
  ASSERT_TRUE(LoadFlossPalette(FlossPalettePath("DMC.plx"), palette));
  EXPECT_EQ(palette.Entries.size(), 1u);
  EXPECT_FALSE(ReadFlossPaletteName(FlossPalettePath("DIR.plx"), name));
  EXPECT_FALSE(LoadFlossPalette(FlossPalettePath("DIR.plx"), palette));
  EXPECT_FALSE(ReadFlossPaletteName(FlossPalettePath("GONE.plx"), name));
  // Opening a pipe for reading normally waits for a writer. Without a check of the file type
  // first, the next calls would hang instead of failing.
  ASSERT_EQ(::mkfifo(FlossPalettePath("FIFO.plx").c_str(), 0600), 0);
  EXPECT_FALSE(ReadFlossPaletteName(FlossPalettePath("FIFO.plx"), name));
  EXPECT_FALSE(LoadFlossPalette(FlossPalettePath("FIFO.plx"), palette));
  // The earlier load left one entry here, so an empty list shows that a failed load clears its
  // output.
  EXPECT_TRUE(palette.Entries.empty());
  // A file cut inside its name has none.
  ByteBuilder().Bytes(std::string("PLX\x09" "DM", 6)).WriteTo(FlossPalettePath("CUT.plx"));
  // The length byte says nine characters but two follow.
  EXPECT_FALSE(ReadFlossPaletteName(FlossPalettePath("CUT.plx"), name));
  MainState() = MainWindowState{};
}

}  // namespace
