#pragma once
// A work folder with its archive extraction folder, archives made by the
// real 7z at test time, and a stand-in tool that records how it was run.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/test_files.h"

namespace archive_test {

namespace fs = std::filesystem;

class ArchiveFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the files (relative path -> content) under a fresh source folder
  // and packs them with 7z; extra switches such as "-tzip" or "-psecret".
  std::string MakeArchive(const std::string& name, const std::map<std::string, std::string>& files,
                          const std::vector<std::string>& switches = {});
  // The usual set: A/ROSE.PAT, B/ROSE.PAT with its B/ROSE.EDR, Tree.dst with
  // Tree.edr and Tree.TXT, a nested ZIP and a file of no supported type.
  std::string MakeUsualArchive(const std::string& name, const std::vector<std::string>& switches = {});
  // A stand-in tool: records its arguments (one a line) and its input in
  // files beside it and prints the given listing.
  std::string MakeRecordingTool(const std::string& listing);
  std::string RecordedArguments() const;
  std::string RecordedInput() const;
  bool ToolRan() const;

  // Selects the file as the loader would.
  void Select(const std::string& path);
  // The names in the extraction folder, sorted; folders end in '/'.
  std::vector<std::string> Extracted() const;
  // Entries of the work folder besides the extraction folder.
  std::vector<std::string> WorkLeftovers() const;
  std::string ExtractedText(const std::string& name) const;

  TempFolder root_;
  fs::path work_;
  fs::path extraction_;

 private:
  int sources_ = 0;
};

}  // namespace archive_test
