// Image objects: their dictionaries, palettes and compressed samples, the
// drawing line, and the refusals.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "bmp_fixtures.h"
#include "pdf_test_support.h"
#include "printing/pdf/pdf_error.h"
#include "printing/pdf/pdf_forms.h"
#include "printing/pdf/pdf_images.h"

namespace {

// Loads images into small documents and checks the objects that come out, the drawing line and the
// refusals. Document runs a build step before any page exists, closes the file and returns its
// bytes; ImageData then cuts a stream out of an object, and Inflate unpacks it for comparison with
// the samples. An image takes a number for itself and one for its length, plus a third if it has a
// palette, and the expected object numbers follow from that.
std::string Inflate(const std::string& compressed, std::size_t size) {
  std::string out(size, '\0');
  // On entry this is the room available, on return the number of bytes written. The size passed in
  // is therefore only an upper limit: with 64, six bytes of samples still come back as six after
  // the resize.
  uLongf length = size;
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                       reinterpret_cast<const Bytef*>(compressed.data()), compressed.size()),
            Z_OK);
  out.resize(length);
  return out;
}

std::string Document(const TempFolder& folder, const std::function<void(PdfDocument&)>& build) {
  PdfDocument d;
  FixMoment(d);
  d.InitPDFFile(folder.File("a.pdf"));
  build(d);
  d.ClosePDFFile();
  return ReadWholeFile(folder.File("a.pdf"));
}

// The bytes between "stream" CR LF and CR "endstream" of an image or palette.
std::string ImageData(const std::string& file, int number) {
  // The start is the first "stream" line, which follows the dictionary. The end is searched from
  // the back, because compressed bytes may hold any value.
  const std::string object = ObjectOf(file, number);
  const std::size_t begin = object.find("stream\r\n") + 8;
  return object.substr(begin, object.rfind("\rendstream") - begin);
}

TEST(PdfImages, TwentyFourBitObjects) {
  const TempFolder folder;
  const std::string samples = "\x01\x02\x03\x04\x05\x06";
  const std::string file = Document(folder, [&](PdfDocument& d) {
    pdf::LoadImgFromArray(d, "Img1", samples, "", 2, 1, 24, pdf::kImageColor);
    // Grey images at 24 bits have one byte for each pixel instead of three, so two bytes fill a 2
    // by 1 image.
    pdf::LoadImgFromArray(d, "Img2", "\x07\x08", "", 2, 1, 24, pdf::kImageGrey);
  });
  const std::string image = ObjectOf(file, 5);
  EXPECT_EQ(image.substr(0, image.find(">>\rstream")),
            "<<\r/Type /XObject\r/Subtype /Image\r/Name /Img1\r/Width 2\r/Height 1\r/Filter /FlateDecode\r\n"
            "/BitsPerComponent 8\r/ColorSpace /DeviceRGB\r/Length 6 0 R\r\n");
  const std::string data = ImageData(file, 5);
  // The length object gives the compressed size, not the six bytes of samples.
  EXPECT_EQ(ObjectOf(file, 6), std::to_string(data.size()) + "\r\n");
  EXPECT_EQ(Inflate(data, 64), samples);
  EXPECT_NE(ObjectOf(file, 7).find("/ColorSpace /DeviceGray\r/Length 8 0 R\r\n>>\rstream\r\n"), std::string::npos);
  EXPECT_EQ(Inflate(ImageData(file, 7), 64), "\x07\x08");
  EXPECT_EQ(ObjectOf(file, 4),
            "<<\r/ProcSet [/PDF /Text /ImageB /ImageC /ImageI ]\r/XObject <<\r/Img1 5 0 R \r/Img2 7 0 R \r\r>>\r>>\r\n");
}

TEST(PdfImages, EightBitsAsObjectNine) {
  // The count is needed because the first byte is zero, and a plain literal would end there.
  const std::string samples("\x00\x01\xFF\x10", 4);
  std::string rgb(768, '\x05');
  for (const bool grey : {false, true}) {
    SCOPED_TRACE(grey ? "grey" : "colour");
    const TempFolder folder;
    // A palette has 256 entries at 8 bits: one byte each for grey, three for colour, hence 256 or
    // 768 bytes.
    const std::string table = grey ? std::string(256, '\x09') : rgb;
    const std::string file = Document(folder, [&](PdfDocument& d) {
      pdf::LoadImgFromArray(d, "A", "\x01\x02\x03", "", 1, 1, 24, pdf::kImageColor);  // objects 5 and 6
      pdf::LoadImgFromArray(d, "B", "\x01\x02\x03", "", 1, 1, 24, pdf::kImageColor);  // 7 and 8
      // Two images without palettes have used 5 to 8, so this one is object 9, its length 10 and
      // its palette 11.
      pdf::LoadImgFromArray(d, "C", samples, table, 4, 1, 8, grey ? pdf::kImageGrey : pdf::kImageColor);
    });
    const std::string image = ObjectOf(file, 9);
    const std::string space = grey ? "DeviceGray" : "DeviceRGB";
    // 255 is the highest palette index, not the number of entries.
    EXPECT_NE(image.find("\r\n/BitsPerComponent 8\r/ColorSpace [/Indexed /" + space +
                         " 255 11 0 R]\r/Length 10 0 R\r\n>>\rstream\r\n"),
              std::string::npos);
    EXPECT_EQ(Inflate(ImageData(file, 9), 64), samples);
    // The palette is stored uncompressed with its length written in place, so the table can be
    // compared directly.
    EXPECT_EQ(ObjectOf(file, 11), "<</Length " + std::to_string(table.size()) + " >>\rstream\r\n" + table +
                                      "\rendstream\r\n");
  }
}

TEST(PdfImages, LowDepthsWriteTheirHighestIndex) {
  const TempFolder folder;
  const std::string file = Document(folder, [](PdfDocument& d) {
    // Rows fill whole bytes: three 4-bit pixels are 12 bits and need two bytes. The palette has 16
    // colours of three bytes, 48 in all.
    pdf::LoadImgFromArray(d, "Four", "\x12\x30", std::string(48, 'x'), 3, 1, 4, pdf::kImageColor);
    // Nine 1-bit pixels also need two bytes, and the grey palette has two one-byte entries. The
    // first image used objects 5 to 7, so this one starts at 8.
    pdf::LoadImgFromArray(d, "One", "\x80\x40", std::string(2, 'y'), 9, 1, 1, pdf::kImageGrey);
  });
  EXPECT_NE(ObjectOf(file, 5).find("/BitsPerComponent 4\r/ColorSpace [/Indexed /DeviceRGB 15 7 0 R]"),
            std::string::npos);
  EXPECT_NE(ObjectOf(file, 8).find("/BitsPerComponent 1\r/ColorSpace [/Indexed /DeviceGray 1 10 0 R]"),
            std::string::npos);
  EXPECT_EQ(Inflate(ImageData(file, 8), 8), "\x80\x40");
}

TEST(PdfImages, FromABitmapFileColourAndGrey) {
  const TempFolder folder;
  const std::string bmp = folder.File("a.bmp");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the document reads it.
  std::ofstream(bmp, std::ios::binary) << Bmp24({{0xFF0000, 0x00FF00}});
  const std::string file = Document(folder, [&](PdfDocument& d) {
    EXPECT_TRUE(pdf::LoadImgFromBMPFile(d, "Rgb", bmp, pdf::kImageColor));
    // An unreadable file is reported by the return value and leaves the document usable, unlike
    // the refusals further down, which throw.
    EXPECT_FALSE(pdf::LoadImgFromBMPFile(d, "Missing", folder.File("none.bmp"), pdf::kImageColor));
    EXPECT_TRUE(pdf::LoadImgFromBMPFile(d, "Grey", bmp, pdf::kImageGrey));
  });
  // Red comes first, then green, each as red, green, blue. The explicit length keeps the zero
  // bytes.
  EXPECT_EQ(Inflate(ImageData(file, 5), 16), std::string("\xFF\x00\x00\x00\xFF\x00", 6));
  // The file that could not be read used no object number.
  EXPECT_NE(ObjectOf(file, 7).find("/Name /Grey"), std::string::npos);
  // Pure green comes out lighter than pure red, so the channels are weighted; a plain average
  // would give 85 for both.
  EXPECT_EQ(Inflate(ImageData(file, 7), 16), "\x54\x96");  // 84, 150
  EXPECT_EQ(file.find("Missing"), std::string::npos);
}

TEST(PdfImages, DrawLine) {
  // The image is loaded in a separate step because loading is refused while a page is open.
  const std::string lines = PageLines(
      [](PdfDocument& d) {
        d.SetScaleMode(3);
        // Scale mode 3 multiplies by about 28.3465: width 10 becomes 283.465, x = 1 becomes 28.346
        // and y = 28 becomes 793.701. The height is written with its sign reversed, so 5 becomes
        // -141.732.
        pdf::DrawImg(d, "Img1", 1, 28, 10, 5);
        d.SetScaleMode(0);
        // Mode 0 leaves the numbers unscaled, and the reversed sign turns a height of -5 into 5.
        pdf::DrawImg(d, "Img1", 0, 0, 10, -5);
      },
      [](PdfDocument& d) { pdf::LoadImgFromArray(d, "Img1", "\x01\x02\x03", "", 1, 1, 24, 0); });
  EXPECT_EQ(lines,
            "q\r283.465  0 0 -141.732 28.346 793.701 cm\r/Img1 Do\rQ\r\n"
            "q\r10  0 0 5 0 0 cm\r/Img1 Do\rQ\r\n");
}

TEST(PdfImages, Refusals) {
  using Step = std::function<void(PdfDocument&)>;
  const auto img = [](PdfDocument& d) { pdf::LoadImgFromArray(d, "Img", "\x01\x02\x03", "", 1, 1, 24, 0); };
  // Most inputs break a single rule. Two bytes are the right size for one 16-bit pixel, so there
  // the depth itself is refused; 767 is one byte short of a full colour palette. Forms and images
  // share one set of names, yet a form cannot be drawn as an image. An empty name throws even when
  // it comes with a file path, rather than returning false.
  const std::pair<const char*, std::vector<Step>> cases[] = {
      {"16 bits", {[](PdfDocument& d) { pdf::LoadImgFromArray(d, "A", "\x01\x02", "", 1, 1, 16, 0); }}},
      {"samples too short", {[](PdfDocument& d) { pdf::LoadImgFromArray(d, "A", "\x01\x02", "", 1, 1, 24, 0); }}},
      {"samples too long", {[](PdfDocument& d) { pdf::LoadImgFromArray(d, "A", "\x01\x02\x03\x04", "", 1, 1, 24, 0); }}},
      {"grey samples of a colour size", {[](PdfDocument& d) { pdf::LoadImgFromArray(d, "A", "\x01\x02\x03", "", 1, 1, 24, 1); }}},
      {"a palette too short", {[](PdfDocument& d) { pdf::LoadImgFromArray(d, "A", "\x01", std::string(767, 'x'), 1, 1, 8, 0); }}},
      {"a palette for 24 bits", {[](PdfDocument& d) { pdf::LoadImgFromArray(d, "A", "\x01\x02\x03", "xyz", 1, 1, 24, 0); }}},
      {"width 0", {[](PdfDocument& d) { pdf::LoadImgFromArray(d, "A", "", "", 0, 1, 24, 0); }}},
      {"a bad name", {[](PdfDocument& d) { pdf::LoadImgFromArray(d, "A B", "\x01\x02\x03", "", 1, 1, 24, 0); }}},
      {"a repeated name", {img, img}},
      {"a form's name", {[](PdfDocument& d) { pdf::StartObject(d, "Img", 0), pdf::EndObject(d); }, img}},
      {"a bad name from a file", {[](PdfDocument& d) { pdf::LoadImgFromBMPFile(d, "", "/none.bmp", 0); }}},
      {"inside a page", {[](PdfDocument& d) { d.BeginPage(); }, img}},
      {"inside a form", {[](PdfDocument& d) { pdf::StartObject(d, "F", 0); }, img}},
      {"drawn unknown", {[](PdfDocument& d) { d.BeginPage(), pdf::DrawImg(d, "Img", 0, 0, 1, 1); }}},
      {"drawn under a form's name", {[](PdfDocument& d) { pdf::StartObject(d, "F", 0), pdf::EndObject(d); },
                                     [](PdfDocument& d) { d.BeginPage(), pdf::DrawImg(d, "F", 0, 0, 1, 1); }}},
      {"drawn outside a page", {img, [](PdfDocument& d) { pdf::DrawImg(d, "Img", 0, 0, 1, 1); }}},
      {"drawn with NaN", {img, [](PdfDocument& d) { d.BeginPage(), pdf::DrawImg(d, "Img", NAN, 0, 1, 1); }}},
  };
  for (const auto& [what, steps] : cases) {
    SCOPED_TRACE(what);
    const TempFolder folder;
    PdfDocument d;
    d.InitPDFFile(folder.File("a.pdf"));
    // Runs all steps but the last, which must be the one that throws. With a single step the loop
    // does nothing.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) steps[i](d);
    EXPECT_THROW(steps.back()(d), PdfError);
    EXPECT_EQ(d.Objects().State(), PdfState::kFailed);
    EXPECT_FALSE(std::filesystem::exists(folder.File("a.pdf")));
  }
}

TEST(PdfImages, DeflateRoundTrip) {
  std::string samples(100000, '\0');
  // Gives the values 0 to 250 in a pattern that repeats every 251 bytes, so lost or shifted bytes
  // would show.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<char>(i * 7 % 251);
  EXPECT_EQ(Inflate(pdf::DeflateBytes(samples), samples.size()), samples);
  // Empty input must still give a complete zlib stream. The limit of 1 leaves room in which an
  // unexpected byte would be noticed.
  EXPECT_EQ(Inflate(pdf::DeflateBytes(""), 1), "");
}

}  // namespace
