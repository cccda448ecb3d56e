/*
 * Keeps one shared pointer to the installed picture writer and falls back to one that fails each
 * call.
 */
#include "printing/preview/page_picture_writer.h"

namespace {

class NoWriter : public PagePictureWriter {
 public:
  bool WritePicture(PagePictureFormat, const std::string&, const OldFileSeen&) override { return false; }
  bool WriteMultiPageTiff(const std::vector<std::string>&, const OldFileSeen&) override { return false; }
};

NoWriter no_writer;
PagePictureWriter* installed_picture_writer = nullptr;

}  // namespace

PagePictureWriter& PagePictureWriters() { return installed_picture_writer ? *installed_picture_writer : no_writer; }

// The object must outlive its installation, because later calls use it through this pointer.
void SetPagePictureWriter(PagePictureWriter* writer) { installed_picture_writer = writer; }
