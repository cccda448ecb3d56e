#pragma once
// One PDF 1.3 document written front to back into one file: the
// information dictionary and catalogue at the start, each page's object and
// content stream as it is made, and the shared resources, page tree,
// cross-reference table and trailer at the end. Nothing but the offsets and
// the resource lists is held in memory.
//
// Order of calls: set the properties, InitPDFFile, make fonts, images and
// forms, then BeginPage, drawing (pdf_path_graphics.h, pdf_forms.h ...),
// EndPage for each page, and ClosePDFFile. The page size, margin and
// orientation may change until ClosePDFFile; the title and author are
// written by InitPDFFile.
//
// Any refused call or failure throws PdfError; the document then refuses
// everything and no file is left (an old file at the path stays whole). A
// document dropped before ClosePDFFile leaves no file either.
#include <cstdint>
#include <functional>
#include <string>

#include "printing/pdf/pdf_clock.h"
#include "printing/pdf/pdf_object_service.h"

class PdfDocument {
 public:
  PdfDocument();

  // Lengths in the current unit (SetScaleMode).
  void SetMargin(float value);
  void SetPaperWidth(float value);  // also makes the paper a size of its own
  float PaperWidth() const;
  void SetPaperHeight(float value);
  float PaperHeight() const;
  std::int32_t Pages() const { return objects_.PageCount; }
  void SetScaleMode(std::int32_t mode);  // PdfScaleMode
  // 0 A4, 1 A3, 2 US Letter, 3 8.5 x 12 inches; other codes keep the size.
  void SetPaperSize(std::int32_t code);
  void SetOrientation(std::int32_t orientation);  // 1 = pages turned by 90 degrees
  void SetTitle(std::string title);
  const std::string& Title() const { return title_; }
  void SetAuthor(std::string author);

  // Starts the document at the path (refused when empty).
  void InitPDFFile(const std::string& path);
  // Writes the resources, page tree, cross-reference table and trailer and
  // puts the file in place.
  void ClosePDFFile();
  // Starts a page; returns its number (1 for the first).
  std::int32_t BeginPage();
  void EndPage();

  // The creation date's clock and the creator's version; tests set them.
  std::function<PdfMoment()> Clock = CurrentLocalMoment;
  std::int32_t CreatorVersion;

  // For the writer's own parts.
  PdfObjectService& Objects() { return objects_; }
  const PdfObjectService& Objects() const { return objects_; }

 private:
  std::string InfoDictionary() const;

  PdfObjectService objects_;
  std::string title_ = "(no title)";
  std::string author_;
  std::string page_kids_;
};
