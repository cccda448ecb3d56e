/*
 * Gives the palette tests a clean state and files to work on. SetUp resets the shared pattern,
 * legend, editor and floss table state, points the floss folder at a temporary one and installs
 * the fake message and glyph ports; TearDown clears the ports and that state again. Palette files
 * are put together as bytes in memory and then written to that folder, so SetUp has to run before
 * any palette is written.
 */
#include "palette_fakes.h"

#include <algorithm>
#include <filesystem>

#include "drawing/colour_key.h"
#include "model/export_state.h"
#include "model/floss_palette_file.h"
#include "model/floss_tables.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace palette_test {

bool HoleyGlyphs::FontHasGlyph(const std::string&, int code) {
  return code > 32 && code <= 255 && std::find(missing.begin(), missing.end(), code) == missing.end();
}

std::string PlxBytes(const std::string& display_name, std::int16_t count, const std::vector<PlxColour>& colours) {
  ByteBuilder b;
  // The count is written as given and not checked against the colours, which lets a test make a
  // file that contradicts itself.
  b.Bytes("PLX").Text8(display_name).Text16("").Text16("").I16(count);
  for (const PlxColour& c : colours) {
    // The tag holds the code's length in its low six bits, so White gives 0xC5. A code of 64 bytes
    // or more would spill into the upper bits.
    b.U8(static_cast<std::uint8_t>(0xC0 | c.code.size())).Bytes(c.code).Text8(c.name).I32(c.rgb);
  }
  return b.Data();
}

std::string PlxBytes(const std::string& display_name, const std::vector<PlxColour>& colours) {
  return PlxBytes(display_name, static_cast<std::int16_t>(colours.size()), colours);
}

void PaletteTest::SetUp() {
  WindowControlsTest::SetUp();
  ExportRun() = ExportRunState{};
  ColorKey() = ColorKeyState{};
  PaletteEditor() = PaletteEditorState{};
  Pattern() = PatternModel{};
  FlossTables() = FlossTableState{};
  MainState().FlossFolder = (temp_.Path() / "Floss").string();
  MainState().PalettePageRows = 10;
  SetMessagePort(&messages_);
  SetGlyphTestPort(&glyphs_);
}

void PaletteTest::TearDown() {
  // Both ports point at members of this fixture and must be cleared before it is destroyed.
  SetGlyphTestPort(nullptr);
  SetMessagePort(nullptr);
  ExportRun() = ExportRunState{};
  ColorKey() = ColorKeyState{};
  PaletteEditor() = PaletteEditorState{};
  Pattern() = PatternModel{};
  FlossTables() = FlossTableState{};
  WindowControlsTest::TearDown();
}

void PaletteTest::WritePalette(const std::string& file_name, const std::string& bytes) {
  std::filesystem::create_directories(temp_.Path() / "Floss" / "Palettes");
  ByteBuilder().Bytes(bytes).WriteTo(FlossPalettePath(file_name));
}

void PaletteTest::WriteStandardPalettes() {
  WritePalette("DMC.plx", PlxBytes("DMC", {{"3865", "Winter White", 0xF9FCFA},
                                           {"310", "Black", 0x000000},
                                           {"B5200", "Snow White", 0xFFFFFF},
                                           {"321", "Red", 0x3A21C7},
                                           {"White", "White", 0xFCFCFC}}));
  // 9047 and 9046 have the same colour, near DMC 321's red; 9046 stands
  // first in the sorted list though last in the file. 1 has no colour.
  WritePalette("ANC.plx", PlxBytes("Anchor", {{"403", "Black", 0x000000},
                                              {"9047", "Red too", 0x3A21C5},
                                              {"1", "No colour", kNoColor},
                                              {"9046", "Red", 0x3A21C5}}));
  WritePalette("BRP.plx", PlxBytes("Brother", {{"900", "Black", 0x000000}, {"800", "Red", 0x2020E0}}));
}

// BRP is left out on purpose of the list, so applying a Brother colour takes the path of an
// unknown brand.
void PaletteTest::WriteBrands() {
  FlossTableState& tables = FlossTables();
  tables.FlossBrands.Add({"ANC", 2, 3, 4, "Anchor Stranded Cotton", "Anchor"});
  tables.FlossBrands.Add({"DMC", 1, 5, 6, "DMC Stranded Cotton", "DMC"});
  tables.FlossBrandOrder.Add(1);
  tables.FlossBrandOrder.Add(2);
}

void PaletteTest::Load(const PatternModel& pattern) { Pattern() = pattern; }

}  // namespace palette_test
