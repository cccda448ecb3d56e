// Bitmap files into image samples: each depth and width, colour and grey,
// top-down files, our own bitmap writer's files, and the files refused.
#include <gtest/gtest.h>

#include "bmp_fixtures.h"
#include "drawing/bitmap_file.h"
#include "drawing/recording_surface.h"
#include "kit/test_files.h"
#include "model/color.h"
#include "printing/pdf/pdf_bmp_reader.h"

namespace {

PdfImageSamples Read(const std::string& bytes, bool grey) {
  PdfImageSamples image;
  EXPECT_TRUE(ReadBmpBytes(bytes, grey, image));
  return image;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s += static_cast<char>(v);
  return s;
}

TEST(PdfBmpReader, GreyOfColours) {
  // The expected values fit weights of 0.33, 0.59 and 0.11 for red, green and blue. These add up
  // to 1.03, so white comes to 262.65 and has to be capped at 255.
  EXPECT_EQ(GreyOf(255, 255, 255), 255);  // 262.65 limited
  EXPECT_EQ(GreyOf(255, 0, 0), 84);
  EXPECT_EQ(GreyOf(0, 255, 0), 150);
  EXPECT_EQ(GreyOf(0, 0, 255), 28);
  EXPECT_EQ(GreyOf(0, 0, 50), 6);   // 5.5: halves to the even neighbour
  EXPECT_EQ(GreyOf(0, 0, 150), 16);  // 16.5
  EXPECT_EQ(GreyOf(0, 0, 0), 0);
}

TEST(PdfBmpReader, TwentyFourBitsThreeWide) {
  // Rows of 9 bytes stored in 12; bottom row first in the file and in the samples.
  const std::string file = Bmp24({{0xFFFFFF, 0xFF0000, 0x00FF00}, {0x0000FF, 0x000000, 0x0A141E}});
  // 14 + 40 header bytes, then two rows of 9 bytes padded to 12.
  ASSERT_EQ(file.size(), 54u + 2 * 12);
  const PdfImageSamples colour = Read(file, false);
  EXPECT_EQ(colour.Width, 3);
  EXPECT_EQ(colour.Height, 2);
  EXPECT_EQ(colour.BitsPerPixel, 24);
  EXPECT_EQ(colour.ColorTable, "");
  // The stored blue, green, red order is turned into red, green, blue, and the padding is dropped,
  // so 18 bytes remain of 24.
  EXPECT_EQ(colour.Samples, Bytes({0, 0, 255, 0, 0, 0, 10, 20, 30, 255, 255, 255, 255, 0, 0, 0, 255, 0}));
  const PdfImageSamples grey = Read(file, true);
  // Grey takes one byte a pixel. The third, 0x0A141E, is 10 * 0.33 + 20 * 0.59 + 30 * 0.11 = 18.4,
  // so 18.
  EXPECT_EQ(grey.Samples, Bytes({28, 0, 18, 255, 84, 150}));
}

struct PaletteCase {
  const char* what;
  std::uint16_t bits;
  std::int32_t width;
  std::size_t kept;    // bytes of each row in the samples
  std::size_t stride;  // bytes of each row in the file
};

TEST(PdfBmpReader, PaletteDepthsAndWidths) {
  // Kept bytes are width times bits rounded up to whole bytes, and the stride rounds that up to a
  // multiple of 4. 33 pixels of 1 bit need 5 bytes and take 8; 5 pixels of 4 bits need 3 and take
  // 4.
  const PaletteCase cases[] = {
      {"1 bit, 33 wide", 1, 33, 5, 8}, {"1 bit, 25 wide", 1, 25, 4, 4}, {"4 bits, 7 wide", 4, 7, 4, 4},
      {"4 bits, 5 wide", 4, 5, 3, 4},  {"8 bits, 6 wide", 8, 6, 6, 8},
  };
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(c.what);
    BmpFields fields;
    fields.Bits = c.bits;
    fields.Width = c.width;
    fields.Height = 2;
    for (int i = 0; i < (1 << c.bits); ++i)
      fields.Palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 2), 255});
    for (int r = 0; r < 2; ++r) {
      std::string row;
      // Each byte differs within its row and from the other row, so swapped rows or a shifted
      // start would show.
      for (std::size_t i = 0; i < c.kept; ++i) row += static_cast<char>(0x10 * r + i + 1);
      fields.Rows.push_back(row);
    }
    const std::string file = BmpFile(fields);
    // Palette entries take 4 bytes in the file: for 1 bit and 33 pixels, 54 + 8 + 2 * 8 = 78.
    ASSERT_EQ(file.size(), 54 + (4u << c.bits) + 2 * c.stride);
    const PdfImageSamples colour = Read(file, false);
    EXPECT_EQ(colour.BitsPerPixel, c.bits);
    // Palette indices stay packed as they are in the file; only the padding goes.
    EXPECT_EQ(colour.Samples, fields.Rows[0] + fields.Rows[1]);
    ASSERT_EQ(colour.ColorTable.size(), 3u << c.bits);
    // Entry 1 is stored blue 1, green 2, red 255.
    EXPECT_EQ(colour.ColorTable.substr(3, 3), Bytes({255, 2, 1}));
    const PdfImageSamples grey = Read(file, true);
    // Turning to grey changes the colour table alone, to one byte an entry. The indices in the
    // samples stay valid for both tables.
    EXPECT_EQ(grey.Samples, colour.Samples);
    ASSERT_EQ(grey.ColorTable.size(), 1u << c.bits);
    EXPECT_EQ(static_cast<std::uint8_t>(grey.ColorTable[1]), GreyOf(255, 2, 1));
  }
}

TEST(PdfBmpReader, EightBitsPaletteOfSixteenHundredBytesAndRedEntry) {
  BmpFields fields;
  fields.Bits = 8;
  fields.Width = 2;
  fields.Rows = {Bytes({0, 255})};
  fields.Palette.assign(256, {0, 0, 0});
  fields.Palette[0] = {0, 0, 255};  // blue 0, green 0, red 255
  fields.Palette[255] = {255, 255, 255};
  const PdfImageSamples colour = Read(BmpFile(fields), false);
  ASSERT_EQ(colour.ColorTable.size(), 768u);
  EXPECT_EQ(colour.ColorTable.substr(0, 3), Bytes({255, 0, 0}));
  EXPECT_EQ(colour.ColorTable.substr(765), Bytes({255, 255, 255}));
  const PdfImageSamples grey = Read(BmpFile(fields), true);
  ASSERT_EQ(grey.ColorTable.size(), 256u);
  // The cast matters where char is signed: 255 has to be compared as the same byte value, not as
  // an int.
  EXPECT_EQ(grey.ColorTable.front(), static_cast<char>(84));
  EXPECT_EQ(grey.ColorTable.back(), static_cast<char>(255));
}

TEST(PdfBmpReader, AShortPaletteLeavesTheRestBlack) {
  BmpFields fields;
  fields.Bits = 8;
  fields.Width = 4;
  fields.Rows = {Bytes({0, 1, 2, 200})};
  fields.Palette = {{1, 2, 3}, {4, 5, 6}};
  // The file really holds two entries, and its pixels follow them directly. The table is still
  // filled up to 256, so an index such as 200 in the row above has an entry.
  fields.ColoursUsed = 2;
  const PdfImageSamples image = Read(BmpFile(fields), false);
  ASSERT_EQ(image.ColorTable.size(), 768u);
  EXPECT_EQ(image.ColorTable.substr(0, 6), Bytes({3, 2, 1, 6, 5, 4}));
  EXPECT_EQ(image.ColorTable.substr(6), std::string(762, '\0'));
  // A count beyond 2^bits means a whole palette.
  fields.ColoursUsed = 300;
  PdfImageSamples whole;
  EXPECT_FALSE(ReadBmpBytes(BmpFile(fields), false, whole));  // two entries are not 256
  // Resizing keeps the two old entries and adds 254 new ones. Entry 2, at byte 6 of the table, is
  // the first of the new ones.
  fields.Palette.resize(256, {7, 7, 7});
  EXPECT_TRUE(ReadBmpBytes(BmpFile(fields), false, whole));
  EXPECT_EQ(whole.ColorTable.substr(6, 3), Bytes({7, 7, 7}));
}

TEST(PdfBmpReader, LongerHeaderAndAGapBeforeThePixels) {
  BmpFields fields;
  fields.Width = 1;
  fields.Height = 1;
  fields.Rows = {Bytes({1, 2, 3})};
  fields.HeaderBytes = 124;
  // The headers end at 14 + 124 = 138, and 62 zero bytes follow. A reader that took the pixels
  // from right after the header would return zeros instead of this pixel.
  fields.PixelOffset = 200;
  EXPECT_EQ(Read(BmpFile(fields), false).Samples, Bytes({3, 2, 1}));
}

TEST(PdfBmpReader, TopDownTwinEqualsItsBottomUpFile) {
  const std::vector<std::vector<std::uint32_t>> pixels = {
      {0x112233, 0x445566}, {0x778899, 0xAABBCC}, {0xDDEEFF, 0x010203}};
  for (const bool grey : {false, true}) {
    const PdfImageSamples up = Read(Bmp24(pixels), grey);
    const PdfImageSamples down = Read(Bmp24(pixels, true), grey);
    EXPECT_EQ(down.Samples, up.Samples);
    // The file stores -3; the sign says only which row comes first and does not reach the result.
    EXPECT_EQ(down.Height, 3);
  }
  // The samples start with the bottom row.
  EXPECT_EQ(Read(Bmp24(pixels, true), false).Samples.substr(0, 3), Bytes({0xDD, 0xEE, 0xFF}));

  // A palette file of three rows, odd and even row counts alike.
  for (const int rows : {3, 4}) {
    BmpFields up;
    up.Bits = 4;
    up.Width = 5;
    up.Height = rows;
    up.Palette.assign(16, {1, 2, 3});
    for (int r = 0; r < rows; ++r) up.Rows.push_back(Bytes({r, r + 16, r + 32}));
    // Negating the height and reversing the stored rows describes the same picture, so the samples
    // must agree. With three rows the middle one stays in place, with four none does.
    BmpFields down = up;
    down.Height = -rows;
    down.Rows.assign(up.Rows.rbegin(), up.Rows.rend());
    EXPECT_EQ(Read(BmpFile(down), false).Samples, Read(BmpFile(up), false).Samples) << rows;
  }
}

// A surface whose every pixel differs.
class GradientSurface : public RecordingSurface {
 public:
  // 7 by 5 pixels, given in twips at 15 a pixel. Red depends only on the column and green only on
  // the row, so a mirrored or shifted picture cannot match.
  GradientSurface() : RecordingSurface(7 * 15, 5 * 15, 15) {}
  Color PixelAt(int px, int py) const override { return MakeColor(px * 30, py * 50, 200 - px - py); }
};

TEST(PdfBmpReader, ReadsWhatTheBitmapWriterWrites) {
  const TempFolder folder;
  const GradientSurface surface;
  ASSERT_TRUE(WriteBitmapFile(folder.File("a.bmp"), surface));
  PdfImageSamples image;
  ASSERT_TRUE(ReadBmpFile(folder.File("a.bmp"), false, image));
  ASSERT_EQ(image.Width, 7);
  ASSERT_EQ(image.Height, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      const Color c = surface.PixelAt(x, 4 - y);  // samples bottom row first
      // The samples have no padding, though the file pads each 21-byte row to 24. Pixel x = 2 of
      // row y = 1 starts at (7 + 2) * 3 = 27.
      const std::size_t at = static_cast<std::size_t>((y * 7 + x) * 3);
      EXPECT_EQ(image.Samples.substr(at, 3), Bytes({RedOf(c), GreenOf(c), BlueOf(c)})) << x << "," << y;
    }
  }
}

TEST(PdfBmpReader, RefusesWhatItCannotRead) {
  // A sound file of one 24-bit pixel. Each case below starts from a fresh copy and changes what
  // its label names, together with the rows where the depth needs other ones.
  const auto pixel = [] {
    BmpFields s;
    s.Rows = {Bytes({1, 2, 3})};
    return s;
  };
  struct Refused {
    const char* what;
    std::string bytes;
  };
  std::vector<Refused> cases;
  const auto add = [&](const char* what, const std::function<void(BmpFields&)>& change) {
    BmpFields s = pixel();
    change(s);
    cases.push_back({what, BmpFile(s)});
  };
  add("a wrong signature", [](BmpFields& s) { s.Signature = "MB"; });
  add("a 12-byte header", [](BmpFields& s) { s.HeaderBytes = 12; });
  add("16 bits", [](BmpFields& s) { s.Bits = 16, s.Rows = {Bytes({1, 2})}; });
  add("32 bits", [](BmpFields& s) { s.Bits = 32, s.Rows = {Bytes({1, 2, 3, 4})}; });
  add("2 bits", [](BmpFields& s) { s.Bits = 2; });
  add("compression 1", [](BmpFields& s) { s.Compression = 1; });
  add("width 0", [](BmpFields& s) { s.Width = 0; });
  add("height 0", [](BmpFields& s) { s.Height = 0; });
  add("a negative width", [](BmpFields& s) { s.Width = -1; });
  add("40,000 pixels wide", [](BmpFields& s) { s.Width = 40000; });
  add("40,000 pixels high", [](BmpFields& s) { s.Height = 40000; });
  add("40,000 pixels high top-down", [](BmpFields& s) { s.Height = -40000; });
  add("more pixels than a picture holds", [](BmpFields& s) { s.Width = 20000, s.Height = 20000; });
  add("rows beyond the file", [](BmpFields& s) { s.Height = 2; });
  add("pixels before the header's end", [](BmpFields& s) { s.PixelOffset = 50; });
  // The palette takes 256 * 4 = 1024 bytes and ends at 1078, but the header places the pixels at
  // 1054, inside it.
  add("a palette over the pixels", [](BmpFields& s) {
    s.Bits = 8, s.Rows = {Bytes({0})}, s.Palette.assign(256, {0, 0, 0}), s.PixelOffset = 54 + 1000;
  });
  // Fields patched into a sound file.
  const auto patched = [](std::size_t at, std::uint32_t value) {
    std::string file = Bmp24({{1, 2, 3}});
    // Writes the value low byte first, as the format stores numbers. The offsets used below are 10
    // for the pixel offset, 14 for the header size and 18 for the width.
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
    return file;
  };
  cases.push_back({"pixels beyond the file", patched(10, 0x7FFFFFFF)});
  // The file is 54 + 12 = 66 bytes long, so this offset is exactly its end and leaves no byte for
  // the row.
  cases.push_back({"pixels at the very end", patched(10, 54 + 12)});
  cases.push_back({"a header larger than the file", patched(14, 0x7FFFFFF0)});
  // Added to the 14 bytes before it in 32 bits, this size would wrap round to 13 and look small.
  cases.push_back({"a header of 4 GiB", patched(14, 0xFFFFFFFF)});
  // As a signed number this is the lowest one, which has no positive counterpart.
  cases.push_back({"a width of 2^31", patched(18, 0x80000000)});
  std::string cut = Bmp24({{1, 2, 3}, {4, 5, 6}});
  // Only a padding byte of the last row is lost, and the file is refused all the same.
  cut.pop_back();
  cases.push_back({"a cut file", cut});
  cases.push_back({"an empty file", ""});
  cases.push_back({"only the file header", Bmp24({{1}}).substr(0, 20)});
  for (const Refused& c : cases) {
    PdfImageSamples image;
    // A marker: a refused file must leave the caller's image as it was.
    image.Width = 99;
    EXPECT_FALSE(ReadBmpBytes(c.bytes, false, image)) << c.what;
    EXPECT_EQ(image.Width, 99) << c.what;  // untouched
  }
  PdfImageSamples image;
  EXPECT_FALSE(ReadBmpFile("/no/such/file.bmp", false, image));
}

}  // namespace
