#pragma once
// Our documents as outside readers see them: qpdf's structure check,
// poppler's information and its rendering of a page.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/run_program.h"

// qpdf --check; status 0 when the document is sound.
ProgramResult QpdfCheck(const std::string& path);
// pdfinfo's lines "Key: value" of the document, pages first to last.
ProgramResult PdfInfo(const std::string& path, int first_page = 1, int last_page = 1);
// The value pdfinfo gives for the key ("Pages", "Page    1 size" ...), trimmed.
std::string InfoValue(const std::string& info, const std::string& key);

// A page drawn by pdftoppm at 72 pixels per inch: a pixel per point,
// row 0 at the top.
struct RenderedPage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Rgb;
  std::string Problem;  // why there is no picture
  // The pixel under point (x, y) of the page (y from the bottom).
  std::uint32_t At(double x, double y) const;
  bool IsWhite(double x, double y) const { return At(x, y) == 0xFFFFFF; }
};
RenderedPage RenderPage(const std::string& path, int page);

// Copies the document into the folder TOLVARENNE_KEEP_OUTPUT names, when set,
// for a person to look at.
void KeepForViewing(const std::string& path);
