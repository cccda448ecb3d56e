#pragma once
// The one table from file extensions to readers. The loader, the versions
// column, the search and the test tools pick a reader here; every extension
// in it is a row of the format catalogue.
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
};

// Every reader, in the order the loader tries them; an extension that
// several products share has a row per reader.
std::span<const ExtensionReader> ReaderTable();

// The first reader of an extension (upper case), nullptr when none reads it.
const ExtensionReader* FindReader(std::string_view extension);
