#pragma once
// The one table from file extensions to readers. The loader, the versions
// column, the search and the test tools pick a reader here; every extension
// in it is a row of the format catalogue.
#include <cstdint>
#include <span>
#include <string_view>

struct PatternModel;

struct ExtensionReader {
  std::string_view Extension;  // upper case, without the dot
  bool (*Read)(PatternModel& pattern);
  // Containers: the reader of each member the container lists.
  bool (*ReadMember)(PatternModel& pattern) = nullptr;
  // A package test: true recognises the file without reading it; false
  // goes on to the extension's next row without resetting the model.
  bool IsProbe = false;
  // The family (LoadedFormatFamily) a success gives; family::kStoredInFile
  // when the reader sets it itself. Never 0.
  std::int16_t Family = 0;
  // The search's column: whether a size-only probe tries this row. Package
  // tests and the text page are left to the loader.
  bool Searched = true;
};

// Every reader, in the order the loader tries them; an extension that
// several products share has a row per reader. The model is reset before
// each further try, except after a package test. A reader that serves
// several extensions is given its variant by the row (ReadPfaff<2>).
std::span<const ExtensionReader> ReaderTable();

// The first reader of an extension (upper case), nullptr when none reads it.
const ExtensionReader* FindReader(std::string_view extension);
