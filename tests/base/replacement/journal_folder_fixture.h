#pragma once
// The fixture of the tests of replaced sets and their journals: a data
// folder of its own for the journals, and commits that run to their end
// unless a test stops them; every seam a test may set is given back at its
// end.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <vector>

#include "base/replacement/crash_points.h"
#include "base/replacement/file_identity.h"
#include "base/replacement/rename_without_replacing.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacing_file_writer.h"
#include "kit/replaced_sets.h"
#include "kit/test_files.h"

class JournalFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { SetReplacementJournalFolder(data_.Path().string()); }
  void TearDown() override {
    StopCommitsAfterRenames(-1);
    KillAtCrashPoint(-1);
    AnswerFileSystemOfFolderForTests({});
    AnswerModeChangesForTests(0);
    RenameTestSeams() = {};
    TryJournalNamesForTests({});
    SetReplacementJournalFolder("");
  }

  // The journals in the data folder other than this instance's own.
  std::vector<std::filesystem::path> OtherJournals() const {
    std::vector<std::filesystem::path> journals;
    for (const auto& entry : std::filesystem::directory_iterator(data_.Path()))
      if (IsInstanceJournalName(entry.path().filename().string()) && entry.path() != ReplacementJournalPath())
        journals.push_back(entry.path());
    return journals;
  }

  // The sets under way or waiting in every journal of the data folder.
  std::size_t OpenSets() const { return OpenJournalSetsIn(data_.Path()); }

  TempFolder data_;
};
