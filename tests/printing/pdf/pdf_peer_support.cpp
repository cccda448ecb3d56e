/*
 * Runs qpdf and poppler's tools on a finished PDF and turns their answers into values a test can
 * compare. RenderPage has pdftoppm write a picture to a temporary folder and reads it into a
 * RenderedPage, whose At then looks up pixels by page coordinates. Failures come back as a status,
 * a Problem text or a marker value, so callers check those first.
 */
#include "pdf_peer_support.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "base/text_fields.h"
#include "kit/test_files.h"

ProgramResult QpdfCheck(const std::string& path) { return RunProgram({"qpdf", "--check", path}); }

ProgramResult PdfInfo(const std::string& path, int first_page, int last_page) {
  return RunProgram({"pdfinfo", "-f", std::to_string(first_page), "-l", std::to_string(last_page), path});
}

std::string InfoValue(const std::string& info, const std::string& key) {
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);) {
    // The key must start the line and be followed at once by the colon, so "Page" does not match
    // "Pages:".
    if (line.rfind(key + ":", 0) == 0) return std::string(TrimBlanks(line.substr(key.size() + 1)));
  }
  return "(no " + key + ")";
}

std::uint32_t RenderedPage::At(double x, double y) const {
  const int column = static_cast<int>(x);
  // Page y grows upwards, picture rows downwards: with a height of 800, y = 780 is row 19.
  const int row = Height - 1 - static_cast<int>(y);
  // Wider than any 24-bit colour, so a point off the page never counts as white.
  if (column < 0 || column >= Width || row < 0 || row >= Height) return 0xFFFFFFFF;
  const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(column)) * 3;
  return (static_cast<std::uint32_t>(Rgb[i]) << 16) | (static_cast<std::uint32_t>(Rgb[i + 1]) << 8) | Rgb[i + 2];
}

RenderedPage RenderPage(const std::string& path, int page) {
  RenderedPage picture;
  const TempFolder folder;
  const std::string prefix = folder.File("page");
  const std::string number = std::to_string(page);
  // With -singlefile the name is exactly the prefix plus ".ppm", without a page number.
  const ProgramResult drawn =
      RunProgram({"pdftoppm", "-r", "72", "-f", number, "-l", number, "-singlefile", path, prefix});
  if (drawn.Status != 0) {
    picture.Problem = "pdftoppm: " + std::to_string(drawn.Status) + " " + drawn.Errors;
    return picture;
  }
  const std::string ppm = ReadWholeFile(prefix + ".ppm");
  std::istringstream header(ppm);
  std::string magic;
  int maximum = 0;
  header >> magic >> picture.Width >> picture.Height >> maximum;
  // A single blank character separates the maximum from the pixels.
  const auto data = static_cast<std::size_t>(header.tellg()) + 1;
  const std::size_t size = static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height) * 3;
  if (magic != "P6" || maximum != 255 || ppm.size() < data + size) {
    picture.Problem = "not a P6 picture";
    picture.Width = picture.Height = 0;
    return picture;
  }
  picture.Rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(data), ppm.begin() + static_cast<std::ptrdiff_t>(data + size));
  return picture;
}

void KeepForViewing(const std::string& path) {
  const char* folder = std::getenv("TOLVARENNE_KEEP_OUTPUT");
  if (folder == nullptr || *folder == '\0') return;
  // A failed copy must not fail the test.
  std::error_code ignored;
  std::filesystem::copy_file(path, std::filesystem::path(folder) / std::filesystem::path(path).filename(),
                             std::filesystem::copy_options::overwrite_existing, ignored);
}
