#pragma once
// Size-only probes that read a prefix of the file first against probes of
// the whole file: the search may only take the shortcut where it changes no
// verdict, size or version.
#include <filesystem>
#include <string>
#include <vector>

namespace search_test {

// One disagreement per line ("file, prefix: what differs"); empty when every
// file of a search type under `folder` reads the same with each prefix.
// `checked` counts the files compared.
std::vector<std::string> ComparePrefixProbes(const std::filesystem::path& folder, int& checked);

}  // namespace search_test
