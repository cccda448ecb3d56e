// What a start does with the copy an ended instance was making when it was
// killed: it removes the copy at a name the user sees only where the record
// is of a copy of ours (its source a hidden name of ours beside it) and the
// name holds a beginning of the source's bytes; anything else stays.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/replacement/hidden_names.h"
#include "journal_folder_fixture.h"
#include "kit/other_instance.h"

namespace fs = std::filesystem;

namespace journal_copy_test {

struct Case {
  const char* what;
  bool hidden_source;     // the record's source is a hidden name of ours
  const char* copy_text;  // what the copy's name holds, against "whole rose"
  bool removed;
};

class JournalCopy : public JournalFolderTest, public testing::WithParamInterface<Case> {};

TEST_P(JournalCopy, AStartRemovesOnlyAHalfMadeCopyOfOurs) {
  const Case& c = GetParam();
  TempFolder folder;
  const std::string target = folder.File("rose.exp");
  const std::string source = c.hidden_source ? FreshHiddenNameBeside(target, kHiddenTemporarySuffix)
                                             : folder.File("rose.bak");
  std::ofstream(source, std::ios::binary) << "whole rose";
  // Killed while its bytes went in.
  RunAsOtherInstance([&] {
    ASSERT_TRUE(NoteCopyNamed(source, target));
    const int copy = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(copy, 0);
    ASSERT_TRUE(NoteCopyMade(source, target, copy));
    const std::string text = c.copy_text;
    ASSERT_EQ(::write(copy, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    std::raise(SIGKILL);
  });
  StartAnotherInstance();
  EXPECT_EQ(!fs::exists(target), c.removed);
  EXPECT_EQ(ReadWholeFile(source), "whole rose");
}

INSTANTIATE_TEST_SUITE_P(
    Records, JournalCopy,
    testing::Values(Case{"HalfMade", true, "whole", true},
                    // Written into since by another program: not the source's bytes.
                    Case{"ChangedSince", true, "other", false},
                    // A record naming a user's file as its source is none of ours.
                    Case{"SourceNotOurs", false, "whole", false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace journal_copy_test
