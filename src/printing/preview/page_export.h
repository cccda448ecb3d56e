#pragma once
// The print preview's Export button: every page image of the run written to
// the export folder as BMP copies, GIF, JPEG or TIFF pictures, one
// multi-page TIFF, a web page with its pictures, or a PDF document.
#include <cstdint>
#include <functional>
#include <string>

#include "printing/preview/page_picture_writer.h"
#include "services/busy_port.h"

struct PageExportJob {
  std::int16_t Format = 0;  // PPFmtPag, 0..5 (the PDF goes through the PDF export)
  int PageCount = 0;
  std::string Folder;  // the export folder, ending with '/'
  std::string PatternPath;  // names the files
  std::string WebFolder;  // may hold background.png and logo.png
  std::function<std::string(int)> PageImage;  // page n's image
};

struct PageExportResult {
  bool Ok = true;
  std::string FailedPath;  // the file that could not be written
};

// Writes the files of formats 0 to 5 in page order and stops at the first
// failure, keeping what was written. The web page is written last, only
// when all its pictures were.
PageExportResult WritePageExport(const PageExportJob& job, PagePictureWriter& writer);

// The button: asks question 8, falls back to the default export folder
// (message 6) when the chosen one is gone, writes, and reports message 23,
// or the failure naming the file that could not be written.
void RunPageExport(ControlHandle owner);
