#pragma once
// How the page export turns page images (Windows bitmaps) into GIF, JPEG and
// TIFF pictures. The platform installs the writers; each writes through a
// ReplacingFileWriter, so a failure leaves an older file whole, and replaces
// only the file its target says was seen there before the export's question
// (a file saved at the name since stays, and the write fails).
#include <algorithm>
#include <string>
#include <vector>

#include "model/export_state.h"

enum class PagePictureFormat { kGif, kJpeg, kTiff };

// Page images larger than this are not read: a cut or huge file fails cleanly.
inline constexpr long long kMaxPageImageBytes = 256LL * 1024 * 1024;

class PagePictureWriter {
 public:
  virtual ~PagePictureWriter() = default;
  // One picture of the page image at source; JPEG at quality 90. False when
  // the page cannot be read or the picture not written.
  virtual bool WritePicture(PagePictureFormat format, const std::string& source, const OldFileSeen& target) = 0;
  // Pictures of sources[i] at targets[i], in order, stopping at the first
  // failure; returns how many were written. Writers may prepare the next
  // page while one is being written.
  virtual std::size_t WritePictures(PagePictureFormat format, const std::vector<std::string>& sources,
                                    const std::vector<OldFileSeen>& targets) {
    for (std::size_t i = 0; i < sources.size() && i < targets.size(); ++i)
      if (!WritePicture(format, sources[i], targets[i])) return i;
    return std::min(sources.size(), targets.size());
  }
  // Every page, in order, as the directories of one TIFF file.
  virtual bool WriteMultiPageTiff(const std::vector<std::string>& sources, const OldFileSeen& target) = 0;
};

// The installed writers; never null (the default writes nothing and fails).
PagePictureWriter& PagePictureWriters();
// Installs writers (nullptr restores the default); the caller keeps ownership.
void SetPagePictureWriter(PagePictureWriter* writer);
