#pragma once
// A set of files replaced together, as an export writes a design and the
// files beside it: each file holds its version's word and its own name, so
// that a test tells from the folder which version every name holds.
#include <filesystem>
#include <string>
#include <vector>

// Writes the set's version into the folder through one CommitAll; true
// when the commit went through.
bool WriteReplacedSet(const std::filesystem::path& folder, const std::string& version,
                      const std::vector<std::string>& names);

// The version the whole set holds: "old", "new", "none" (no file at any
// name), "other" (a file of neither version), or "mixed".
std::string ReplacedSetVersion(const std::filesystem::path& folder, const std::vector<std::string>& names);

// The hidden files of the program's in the folder (full paths, sorted).
std::vector<std::string> HiddenFilesIn(const std::filesystem::path& folder);

// The sets under way or waiting in every journal of the data folder.
std::size_t OpenJournalSetsIn(const std::filesystem::path& data_folder);
