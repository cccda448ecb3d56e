#pragma once
// The fixed text fields of the Velmorin headers (author, copyright, library
// title, member names), NUL-filled to their width.
#include <string>
#include <string_view>

#include "base/text_fields.h"

// The text without NULs and blanks at its ends, cut at its first inner NUL;
// with `empty_when_nul_first` a field that starts with NUL is empty.
inline std::string VelmorinFieldText(std::string_view field, bool empty_when_nul_first) {
  return std::string(TrimBlanks(TrimNuls(field, empty_when_nul_first)));
}
