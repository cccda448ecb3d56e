/*
 * Embeds pictures as image objects and draws them by name. Both loaders check the calling order
 * and the name inside Run, then hand their samples to WriteImage, which checks the sizes,
 * compresses the samples and writes the image with its length and, below 24 bits, its colour
 * table. DrawImg later finds the name among the shared resources and writes only a matrix and a Do
 * operator, so drawing a picture again does not repeat its samples.
 */
#include "printing/pdf/pdf_images.h"

#include <zlib.h>

#include <memory>
#include <new>

#include "printing/pdf/pdf_bmp_reader.h"
#include "printing/pdf/pdf_document.h"

namespace pdf {
namespace {

void WriteImage(PdfObjectService& objects, std::string_view name, std::string_view samples,
                std::string_view color_table, std::int32_t width, std::int32_t height, int bits,
                std::int32_t color_space) {
  const bool grey = color_space != kImageColor;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) PdfObjectService::Refuse("an image of 1, 4, 8 or 24 bits");
  if (width < 1 || height < 1) PdfObjectService::Refuse("an image without pixels");
  // At 24 bits the samples are direct and take one byte per pixel in grey or three in colour: a
  // row of 10 pixels is 10 or 30 bytes. Smaller depths hold indexes into the colour table.
  const std::int64_t row = bits == 24 ? std::int64_t{width} * (grey ? 1 : 3) : SampleRowBytes(width, bits);
  // Divides instead of multiplying because row times height can overflow 64 bits for extreme
  // sizes. The remainder check catches a buffer with a partial extra row.
  if (static_cast<std::int64_t>(samples.size()) / height != row || static_cast<std::int64_t>(samples.size()) % height != 0)
    PdfObjectService::Refuse("image samples that do not fit its size");
  // One entry for each index the depth can hold: 4 bits in colour need 16 * 3 = 48 bytes, 8 bits
  // in grey 256. At 24 bits the table must be empty.
  const std::int64_t table = bits == 24 ? 0 : (std::int64_t{1} << bits) * (grey ? 1 : 3);
  if (static_cast<std::int64_t>(color_table.size()) != table)
    PdfObjectService::Refuse("a colour table that does not fit the image's depth");

  const std::string compressed = DeflateBytes(samples);
  const std::string space = grey ? "DeviceGray" : "DeviceRGB";
  // The dictionary refers to objects that come later: image + 1 is the length and image + 2 the
  // colour table. The OpenObject calls below must keep this order, with no other object between
  // them, or the references point at the wrong ones.
  const std::int32_t image = objects.OpenObject();
  const std::string length = "/Length " + std::to_string(image + 1) + " 0 R";
  objects.WriteLine("<<\r/Type /XObject\r/Subtype /Image\r/Name /" + std::string(name) + "\r/Width " +
                    std::to_string(width) + "\r/Height " + std::to_string(height) + "\r/Filter /FlateDecode");
  if (bits == 24) {
    objects.WriteLine("/BitsPerComponent 8\r/ColorSpace /" + space + "\r" + length);
  } else {
    objects.WriteLine("/BitsPerComponent " + std::to_string(bits) + "\r/ColorSpace [/Indexed /" + space + " " +
                      std::to_string((1 << bits) - 1) + " " + std::to_string(image + 2) + " 0 R]\r" + length);
  }
  objects.WriteBytes(">>\rstream\r\n");
  objects.WriteBytes(compressed);
  // The CR before endstream is not part of the data, so the length object below counts the
  // compressed bytes alone.
  objects.WriteLine("\rendstream");
  objects.CloseObject();
  objects.AddResource(PdfResourceKind::kImage, name, image);
  objects.OpenObject();
  objects.WriteLine(std::to_string(compressed.size()));
  objects.CloseObject();
  if (bits != 24) {
    objects.OpenObject();
    objects.WriteBytes("<</Length " + std::to_string(color_table.size()) + " >>\rstream\r\n");
    objects.WriteBytes(color_table);
    objects.WriteLine("\rendstream");
    objects.CloseObject();
  }
}

}  // namespace

std::string DeflateBytes(std::string_view bytes) {
  // The bound is the worst case for this input. compress then overwrites size with the bytes
  // really produced, and only those are copied out.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  // Left unfilled: only the pages the compressed bytes reach are touched.
  const std::unique_ptr<Bytef[]> out(new (std::nothrow) Bytef[size]);
  if (!out || compress(out.get(), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                       static_cast<uLong>(bytes.size())) != Z_OK)
    PdfObjectService::Refuse("the image samples could not be compressed");
  return std::string(reinterpret_cast<const char*>(out.get()), size);
}

bool LoadImgFromBMPFile(PdfDocument& document, std::string_view name, const std::string& path,
                        std::int32_t color_space) {
  PdfObjectService& objects = document.Objects();
  return objects.Run([&] {
    objects.RequireOutsideStreams("an image made");
    objects.RequireNewResourceName(PdfResourceKind::kImage, name);
    PdfImageSamples image;
    // Returning false is not a failure to Run: the document stays usable, and the same name can be
    // tried again.
    if (!ReadBmpFile(path, color_space != kImageColor, image)) return false;
    WriteImage(objects, name, image.Samples, image.ColorTable, image.Width, image.Height, image.BitsPerPixel,
               color_space);
    return true;
  });
}

void LoadImgFromArray(PdfDocument& document, std::string_view name, std::string_view samples,
                      std::string_view color_table, std::int32_t width, std::int32_t height,
                      std::uint8_t bits_per_pixel, std::int32_t color_space) {
  PdfObjectService& objects = document.Objects();
  objects.Run([&] {
    objects.RequireOutsideStreams("an image made");
    objects.RequireNewResourceName(PdfResourceKind::kImage, name);
    WriteImage(objects, name, samples, color_table, width, height, bits_per_pixel, color_space);
  });
}

// The matrix stretches the unit square an image occupies to the given size. With points as the
// unit, width 100 and height 50 at (10, 20) give the matrix 100 0 0 -50 10 20. The q and Q around
// it keep the matrix from changing what is drawn afterwards.
void DrawImg(PdfDocument& document, std::string_view name, float x, float y, float width, float height) {
  PdfObjectService& objects = document.Objects();
  objects.Run([&] {
    objects.RequireStream("an image drawn");
    PdfObjectService::RequireFinite({x, y, width, height});
    if (!objects.FindResource(PdfResourceKind::kImage, name))
      PdfObjectService::Refuse("no image is named " + std::string(name));
    const float h = objects.ToPoints(height);
    // The matrix flips the height; a negative one must not become "--".
    const std::string flipped = h < 0 ? objects.Number(-h) : "-" + objects.Number(h);
    objects.WriteLine("q\r" + objects.Points(width) + "  0 0 " + flipped + " " + objects.Points(x) + " " +
                      objects.Points(y) + " cm\r/" + std::string(name) + " Do\rQ");
  });
}

}  // namespace pdf
