// The start finishes or undoes the set of files an export was replacing
// when the program was killed, before the window takes input, and names a
// file the user changed since.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/replacement_journal.h"
#include "base/replacing_file_writer.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "services/message_catalog.h"
#include "startup_fixture.h"

namespace fs = std::filesystem;

namespace {

class InterruptedReplacementTest : public StartupTest {
 protected:
  // A set written in the destination as an export writes it, stopped after
  // its first rename as a killed program stops, under the journal the start
  // will read.
  void KillDuringReplacement(const std::vector<std::string>& names) {
    const fs::path data = UserData() / "Tolvarenne";
    fs::create_directories(data);
    fs::create_directories(Destination());
    SetReplacementJournal((data / "Tolvarenne.jnl").string());
    for (const char* version : {"old", "new"}) {
      std::vector<std::unique_ptr<ReplacingFileWriter>> writers;
      std::vector<ReplacingFileWriter*> all;
      for (const std::string& name : names) {
        writers.push_back(std::make_unique<ReplacingFileWriter>((Destination() / name).string()));
        writers.back()->Write(std::string(version) + " " + name);
        all.push_back(writers.back().get());
      }
      if (std::string(version) == "new") StopCommitsAfterRenames(1);
      CommitAll(all);
      StopCommitsAfterRenames(-1);
    }
    SetReplacementJournal("");
  }
  fs::path Destination() const { return temp_.Path() / "stick"; }
  std::vector<std::string> FilesIn() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(Destination()))
      files.push_back(entry.path().filename().string() + "=" + ReadWholeFile(entry.path()));
    std::sort(files.begin(), files.end());
    return files;
  }
};

TEST_F(InterruptedReplacementTest, TheStartFinishesTheSetAndNamesAFileChangedSince) {
  WriteDmcTables();
  KillDuringReplacement({"a.exp", "a.edr", "a.rgb"});
  RunStartup(window_, Inputs());
  EXPECT_EQ(FilesIn(), (std::vector<std::string>{"a.edr=new a.edr", "a.exp=new a.exp", "a.rgb=new a.rgb"}));
  EXPECT_TRUE(messages_->shown.empty());
}

TEST_F(InterruptedReplacementTest, AFileChangedSinceIsNamedOnceTheWindowShows) {
  WriteDmcTables();
  KillDuringReplacement({"a.exp", "a.edr", "a.rgb"});
  const fs::path changed = Destination() / "a.exp";
  // Saved as an editor saves: a new file renamed over the name.
  std::ofstream(Destination() / "edited") << "the user's";
  fs::rename(Destination() / "edited", changed);
  RunStartup(window_, Inputs());
  // Undone: the renamed file is the user's now, and its old version stays
  // under the hidden name the message gives.
  const std::vector<std::string> files = FilesIn();
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].rfind(".tolvarenne-", 0), 0u);
  EXPECT_EQ(files[0].substr(files[0].find('=')), "=old a.exp");
  EXPECT_EQ(std::vector<std::string>(files.begin() + 1, files.end()),
            (std::vector<std::string>{"a.edr=old a.edr", "a.exp=the user's", "a.rgb=old a.rgb"}));
  EXPECT_EQ(messages_->shown, std::vector<int>{message_code::kReplacementLeft});
  EXPECT_GT(window_.IndexOf("Message " + std::to_string(message_code::kReplacementLeft)), window_.IndexOf("ShowWindow"));
  const std::string text = ComposeMessage(message_code::kReplacementLeft,
                                          GatherMessageInputs(message_code::kReplacementLeft, false)).Text;
  EXPECT_NE(text.find("\xC2\xAB" + changed.string() + "\xC2\xBB\n\xC2\xAB" + (Destination() / files[0].substr(0, files[0].find('='))).string()),
            std::string::npos)
      << text;
}

}  // namespace
