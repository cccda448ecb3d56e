#pragma once
// The page export's picture writers: JPEG (quality 90) and single TIFF
// through QImageWriter, GIF through giflib (exact up to 256 colours,
// quantised above), multi-page TIFF through libtiff. Every file goes
// through a ReplacingFileWriter that replaces only the file seen at its
// target; page images are read with a size limit.
#include <QImage>
#include <string>
#include <vector>

#include "printing/preview/page_picture_writer.h"

// A page image as a 32-bit picture; null when it is missing, unreadable,
// larger than kMaxPageImageBytes on disk or decoded.
QImage ReadPageImage(const std::string& path);

// The bytes of the page image at source in the format; empty on failure.
std::string EncodePagePicture(PagePictureFormat format, const std::string& source);

// The bytes of a GIF of the picture; empty on failure.
std::string EncodeGif(const QImage& image);

class QtPagePictureWriter : public PagePictureWriter {
 public:
  bool WritePicture(PagePictureFormat format, const std::string& source, const OldFileSeen& target) override;
  // Encodes the next page on a worker thread while one is written.
  std::size_t WritePictures(PagePictureFormat format, const std::vector<std::string>& sources,
                            const std::vector<OldFileSeen>& targets) override;
  bool WriteMultiPageTiff(const std::vector<std::string>& sources, const OldFileSeen& target) override;
};
