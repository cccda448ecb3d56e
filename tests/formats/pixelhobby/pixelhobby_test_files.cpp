/*
 * Builds board and palette files in memory and sets up the global state the PixelHobby tests run
 * in. BuildBoard writes the fields in file order without checking them, so a test can describe a
 * board that contradicts itself. PixelHobbyFixtures uses it for the checked-in boards, and
 * WritePixPalette puts the output of BuildPlx where SetUp has pointed the floss folder. ReadBoard
 * takes bytes the other way, through the reader into a model.
 */
#include "pixelhobby_test_files.h"

#include <filesystem>

#include "formats/pattern_file.h"
#include "formats/pixelhobby/pixelhobby_reader.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/language_texts.h"

std::string BuildBoard(const BoardFields& s) {
  ByteBuilder b;
  b.Bytes(s.Magic).I32(s.HeaderKind).I32(0).I32(s.VersionFirst).I32(s.VersionSecond);
  b.I32(s.PlateWidth).I32(s.PlateHeight).I32(10).I32(10);
  b.I32(s.Orientation).I32(s.Across).I32(s.Down);
  // The used size is written twice, at offsets 316 and 348.
  b.Zeros(260).I32(100).I32(1).I32(s.UsedWidth).I32(s.UsedHeight).Zeros(24).I32(s.UsedWidth).I32(s.UsedHeight);
  for (std::int32_t v : {0, 72, 14, 0, 1, 0, 460, 1}) b.I32(v);
  const auto count = static_cast<std::int32_t>(s.Colours.size());
  // A set ColourCount changes only this number, at offset 388; the records and the index list
  // still follow Colours.
  b.I32(s.ColourCount.value_or(count));
  // A record takes 4 + 1 + 61 + 4 = 70 bytes. With 2 bytes each in the index list, the pixels
  // start at 392 + 72 * colours.
  for (const BoardColour& c : s.Colours) b.I32(1).U8(1).FixedText(c.Number, 61).I32(c.Rgb);
  for (std::int32_t i = 0; i < count; ++i) b.I16(static_cast<std::int16_t>(i - 1));
  for (std::uint16_t pixel : s.Pixels) b.U16(pixel);
  if (s.Trailer) b.Zeros(1301);
  return b.Data();
}

std::vector<std::uint16_t> FabricPixels(int width, int height) {
  return std::vector<std::uint16_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0x200);
}

std::string BuildPlx(const std::vector<PlxColour>& colours) {
  ByteBuilder b;
  b.Bytes("PLX").Text8("PixelHobby").Text16("PixelHobby colours").Text16("");
  b.I16(static_cast<std::int16_t>(colours.size()));
  for (const PlxColour& c : colours) {
    // Numbers as a text when they are not a small whole number.
    const bool small = !c.Code.empty() && c.Code.size() <= 3 &&
                       c.Code.find_first_not_of("0123456789") == std::string::npos && std::stoi(c.Code) < 256 &&
                       c.Code[0] != '0';
    // "207" becomes the bytes 0x00 0xCF; "318" is over 255 and "A12" is no number, so both go out
    // as text.
    if (small) {
      b.U8(0x00).U8(static_cast<std::uint8_t>(std::stoi(c.Code)));
    } else {
      // The length shares its byte with the two top bits, so "318" starts with 0xC3. A code must
      // stay below 64 characters, or its length would run into those bits.
      b.U8(static_cast<std::uint8_t>(0xC0 | c.Code.size())).Text(c.Code);
    }
    b.Text8(c.Name).I32(c.Rgb);
  }
  return b.Data();
}

std::vector<std::pair<std::string, std::string>> PixelHobbyFixtures() {
  std::vector<std::pair<std::string, std::string>> files;
  // Header version 2: a lying plate with a fabric colour and two colours,
  // a diagonal of pixels and an empty position.
  BoardFields v2;
  v2.Colours = {{"100", 0xF0F0F0}, {"207", 0x2020C0}, {"318", 0x30A030}};
  v2.UsedWidth = 3;
  v2.UsedHeight = 3;
  v2.Pixels = FabricPixels(50, 40);
  // Steps one row down and one column right from column 20, with the values 0x201, 0x202, 0x201.
  for (int i = 0; i < 3; ++i) v2.Pixels[static_cast<std::size_t>(i * 50 + 20 + i)] = static_cast<std::uint16_t>(0x201 + i % 2);
  v2.Pixels[49] = 0;
  files.emplace_back("board_v2.phd", BuildBoard(v2));
  // Header version 1: two standing plates side by side.
  BoardFields v1;
  v1.HeaderKind = 4;
  v1.VersionFirst = 0x00010007;
  v1.VersionSecond = 0x00010001;
  v1.Orientation = 1;
  v1.Across = 2;
  v1.Colours = {{"101", 0xFFFFFF}, {"A12", 0x000080}};
  v1.UsedWidth = 41;
  v1.UsedHeight = 1;
  v1.Pixels = FabricPixels(80, 50);
  // Columns 20 to 60 of row 25 make the 41 used pixels. The line crosses from the first plate to
  // the second at column 40, as a standing plate is 40 wide.
  for (int x = 20; x < 61; ++x) v1.Pixels[static_cast<std::size_t>(25 * 80 + x)] = 0x201;
  files.emplace_back("board_v1.phd", BuildBoard(v1));
  return files;
}

void PixelHobbyTest::SetUp() {
  // The reset has to come before FlossFolder is set, or it would clear the path again.
  MainState() = MainWindowState{};
  ExportRun() = ExportRunState{};
  MainState().FlossFolder = temp_.File("Floss");
  std::filesystem::create_directories(std::filesystem::path(MainState().FlossFolder) / "Palettes");
  Languages().LanguageTexts = ParseLanguageFile("6110\nUnknown\n7328\nExported by %1\n732A\nSource: %1\n");
}

void PixelHobbyTest::TearDown() {
  MainState() = MainWindowState{};
  ExportRun() = ExportRunState{};
  Languages() = LanguageTextState{};
}

void PixelHobbyTest::WritePixPalette(const std::vector<PlxColour>& colours) const {
  ByteBuilder().Bytes(BuildPlx(colours)).WriteTo(MainState().FlossFolder + "/Palettes/PIX.plx");
}

// The model is replaced first, so one model can serve many reads. After a failed read it holds
// what the reader had stored by then.
bool PixelHobbyTest::ReadBoard(const std::string& bytes, PatternModel& model) {
  model = ModelBuilder().Build();
  return ReadPatternBytes(model, bytes, ReadPixelHobbyContent);
}
