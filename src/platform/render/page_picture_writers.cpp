/*
 * Turns saved bitmap pages into GIF, JPEG or TIFF files. ReadPageImage loads and checks a page,
 * EncodePagePicture picks the encoder and returns the whole file as a string, and the writer class
 * hands that string to the replacing file writer. An empty string stands for failure along this
 * path, so nothing is written for a page that cannot be read or encoded. Multi-page TIFF takes
 * another path: libtiff writes each page straight into the replacing writer's temporary file,
 * which is committed only when the pages have succeeded.
 */
#include "platform/render/page_picture_writers.h"

#include <gif_lib.h>
#include <tiffio.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cstdlib>
#include <future>
#include <unordered_map>

#include "base/file_bytes.h"
#include "base/replacement/replacing_file_writer.h"

namespace {

// giflib calls this for each piece of output; UserData is the string passed to EGifOpen. The full
// length is returned because giflib takes a smaller count as a failed write.
int WriteToString(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}

// The picture as 8-bit indexes: its own colours when it has at most 256,
// else a quantised table.
QImage IndexedPicture(const QImage& rgb) {
  std::unordered_map<QRgb, int> colours;
  QList<QRgb> table;
  for (int y = 0; y < rgb.height() && table.size() <= 256; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      // The top byte of a 32-bit RGB pixel carries no colour, so it is forced to one value;
      // otherwise equal colours could take two table entries. The second pass must apply the same
      // mask to find them.
      const QRgb colour = line[x] | 0xFF000000u;
      // A new colour gets the table's present size as its index, and a repeated one changes
      // nothing: red, blue, red gives indexes 0, 1, 0. The 257th colour ends both loops, as the
      // exact table can no longer be used.
      if (colours.emplace(colour, static_cast<int>(table.size())).second) {
        table.push_back(colour);
        if (table.size() > 256) break;
      }
    }
  }
  if (table.size() > 256) return rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
  QImage indexed(rgb.size(), QImage::Format_Indexed8);
  indexed.setColorTable(table);
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uchar* out = indexed.scanLine(y);
    for (int x = 0; x < rgb.width(); ++x) out[x] = static_cast<uchar>(colours[line[x] | 0xFF000000u]);
  }
  return indexed;
}

// A negative quality or compression leaves the writer's own default in place. On failure bytes is
// left as it was, so callers clear it themselves.
bool EncodeQt(const QImage& image, const char* format, int quality, int compression, std::string& bytes) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (compression >= 0) writer.setCompression(compression);
  if (!writer.write(image)) return false;
  bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
  return true;
}

// Writes one page as a directory of its own within the open file. number counts from 0, and count
// is the total stored with each page.
bool WriteTiffPage(TIFF* tiff, const QImage& page, int number, int count) {
  const QImage rgb = page.convertToFormat(QImage::Format_RGB888);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(rgb.width()));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(rgb.height()));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  // libtiff works out the strip size from the width, sample and layout tags, so those have to be
  // set before this line.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
  TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
  TIFFSetField(tiff, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(number), static_cast<uint16_t>(count));
  for (int y = 0; y < rgb.height(); ++y)
    if (TIFFWriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(y)), static_cast<uint32_t>(y), 0) < 0)
      return false;
  // Closes this page's directory and starts an empty one, which is why the next page sets its tags
  // again.
  return TIFFWriteDirectory(tiff) == 1;
}

// True when an uncompressed bitmap holds all the rows its header promises;
// Qt would fill a cut file's missing rows instead of failing.
bool BitmapComplete(const std::string& bytes) {
  // 54 bytes are the 14-byte file header and the 40-byte information header, so the fixed offsets
  // read below are within the string.
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return true;  // Qt judges the rest
  auto u32 = [&bytes](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
  };
  const std::uint32_t compression = u32(30);
  if (compression != 0) return true;
  const long long width = static_cast<std::int32_t>(u32(18));
  // A negative height marks a bitmap stored from the top row down; the row count is its absolute
  // value.
  const long long height = std::llabs(static_cast<std::int32_t>(u32(22)));
  const long long bits = static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
  // Bitmap rows are padded to four bytes. Three pixels of 24 bits make 72 bits: (72 + 31) / 32 is
  // 3, times 4 gives 12 bytes for 9 bytes of colour.
  const long long stride = ((width * bits + 31) / 32) * 4;
  return static_cast<long long>(u32(10)) + stride * height <= static_cast<long long>(bytes.size());
}

}  // namespace

QImage ReadPageImage(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, kMaxPageImageBytes, bytes) || !BitmapComplete(bytes)) return {};
  // fromRawData does not copy, so bytes must stay alive and unchanged until the reader is done.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  // The size comes from the header, so a small file that claims huge dimensions is turned away
  // before its pixels are decoded. The limit counts four bytes per pixel, as in the 32-bit result.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() ||
      static_cast<long long>(size.width()) * size.height() * 4 > kMaxPageImageBytes)
    return {};
  QImage image;
  if (!reader.read(&image)) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

std::string EncodeGif(const QImage& image) {
  if (image.isNull()) return {};
  const QImage indexed = IndexedPicture(image.convertToFormat(QImage::Format_RGB32));
  const QList<QRgb> table = indexed.colorTable();
  // A GIF colour table has a power of two entries. Five colours need 3 bits and so 8 entries, the
  // last three filled with black; a single colour still gets 1 bit and 2 entries.
  int bits = 1;
  while ((1 << bits) < table.size()) ++bits;
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  if (!map) return {};
  for (int i = 0; i < (1 << bits); ++i) {
    const QRgb colour = i < table.size() ? table[i] : 0;
    map->Colors[i] = GifColorType{static_cast<GifByteType>(qRed(colour)), static_cast<GifByteType>(qGreen(colour)),
                                  static_cast<GifByteType>(qBlue(colour))};
  }
  std::string bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToString, &error);
  bool ok = gif != nullptr;
  if (ok) {
    EGifSetGifVersion(gif, false);
    ok = EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
      ok = EGifPutLine(gif, const_cast<GifByteType*>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    // The close comes first in the condition so that it runs after a failed line too: it frees gif
    // and writes the trailer, and its own failure also counts.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
  }
  GifFreeMapObject(map);
  return ok ? bytes : std::string();
}

std::string EncodePagePicture(PagePictureFormat format, const std::string& source) {
  const QImage page = ReadPageImage(source);
  if (page.isNull()) return {};
  std::string bytes;
  switch (format) {
    case PagePictureFormat::kGif: bytes = EncodeGif(page); break;
    case PagePictureFormat::kJpeg:
      if (!EncodeQt(page, "jpeg", 90, -1, bytes)) bytes.clear();
      break;
    case PagePictureFormat::kTiff:
      if (!EncodeQt(page, "tiff", -1, 1, bytes)) bytes.clear();  // 1: LZW
      break;
  }
  return bytes;
}

bool QtPagePictureWriter::WritePicture(PagePictureFormat format, const std::string& source,
                                       const OldFileSeen& target) {
  const std::string bytes = EncodePagePicture(format, source);
  return !bytes.empty() && WriteFileReplacingSeen(target.Path, bytes, target.Old);
}

// Returns how many pages were written from the start, which is also the index of the first that
// failed. Sources and targets are paired by index, and extras in the longer list are ignored.
std::size_t QtPagePictureWriter::WritePictures(PagePictureFormat format, const std::vector<std::string>& sources,
                                               const std::vector<OldFileSeen>& targets) {
  const std::size_t count = std::min(sources.size(), targets.size());
  if (count == 0) return 0;
  // Files are still written one after the other, in page order; only the
  // encoding of the next page overlaps the writing (and syncing) of this one.
  auto encode = [format, &sources](std::size_t i) { return EncodePagePicture(format, sources[i]); };
  std::future<std::string> next = std::async(std::launch::async, encode, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string bytes = next.get();
    // get has emptied next, so it can take the following page's encoding before this page is
    // written. After a failed encoding none is started, and next stays invalid.
    if (i + 1 < count && !bytes.empty()) next = std::async(std::launch::async, encode, i + 1);
    if (bytes.empty() || !WriteFileReplacingSeen(targets[i].Path, bytes, targets[i].Old)) {
      // The running task reads sources by reference, so it has to finish before the caller gets
      // control back.
      if (next.valid()) next.wait();
      return i;
    }
  }
  return count;
}

bool QtPagePictureWriter::WriteMultiPageTiff(const std::vector<std::string>& sources, const OldFileSeen& target) {
  if (sources.empty()) return false;
  ReplacingFileWriter file(target.Path);
  file.ReplaceOnly(target.Old);
  if (!file.IsOpen()) return false;
  // libtiff seeks back while it writes, so it fills the writer's temporary
  // file itself; the writer then commits it.
  TIFFSetWarningHandler(nullptr);
  TIFF* tiff = TIFFOpen(file.TemporaryPath().c_str(), "w");
  if (!tiff) return false;
  bool ok = true;
  const int count = static_cast<int>(sources.size());
  for (int i = 0; ok && i < count; ++i) {
    const QImage page = ReadPageImage(sources[static_cast<std::size_t>(i)]);
    ok = !page.isNull() && WriteTiffPage(tiff, page, i, count);
  }
  // Closing writes out what libtiff still holds, so it comes before the commit; on failure it also
  // releases the file before the writer abandons it.
  TIFFClose(tiff);
  if (!ok) {
    file.Abandon();
    return false;
  }
  return file.Commit();
}
