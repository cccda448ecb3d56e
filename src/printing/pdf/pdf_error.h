#pragma once
// The one failure of the PDF writer: a refused argument or call, a number it
// cannot write, a file it cannot create or write. Once thrown, the document
// refuses every further call and leaves no file behind.
#include <stdexcept>
#include <string>

class PdfError : public std::runtime_error {
 public:
  explicit PdfError(const std::string& what) : std::runtime_error(what) {}
};
