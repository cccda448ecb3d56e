#pragma once
// The lines of a DXF drawing, as ReadTextLine reads them: up to a line feed
// or 256 bytes with it, CR LF or LF dropped, a line cut off by the limit or
// by the end trimmed of blanks and NULs, Windows-1252 made UTF-8. Drawings
// run to millions of lines, so plain ASCII lines are not copied.
#include <string>
#include <string_view>

class DxfLineScanner {
 public:
  // The text is not copied and must outlive the scanner.
  explicit DxfLineScanner(std::string_view text) : text_(text) {}
  bool AtEnd() const { return at_ >= text_.size(); }
  // Bytes of the text taken so far.
  std::size_t Offset() const { return at_; }
  // The next line; it stays valid until the buffer is used again. Throws
  // FieldError at the end of the text.
  std::string_view Next(std::string& buffer);

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};
