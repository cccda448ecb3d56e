#pragma once
// The one failure of the binary field helpers: a read past the end of the
// data, a length that is negative or larger than the bytes left, or a write
// that did not reach its file. Readers catch it and report failure; writers
// catch it and leave their export at its stage.
#include <stdexcept>
#include <string>

class FieldError : public std::runtime_error {
 public:
  explicit FieldError(const std::string& what) : std::runtime_error(what) {}
};
