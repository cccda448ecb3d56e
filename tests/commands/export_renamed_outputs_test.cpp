// Wherever a run writes an item under another name than its own, the
// report names the file that took the name and why, with the real writers:
// a name typed into the name box is numbered whenever it is taken, under
// every policy, past another design's colour files (which stay as they
// were), past an old output and past a user's notes; the numbered policy
// says the same of the item's own name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/export_run.h"
#include "commands/export_writers.h"
#include "export_fakes.h"
#include "kit/test_files.h"
#include "model/export_names.h"
#include "model/export_state.h"
#include "services/message_catalog.h"
#include "services/message_test_texts.h"
#include "services/text_keys.h"

namespace fs = std::filesystem;
namespace tk = text_key;
namespace mc = message_code;
namespace qc = question_code;

namespace export_renamed_outputs_test {

constexpr int kExpCode = 2050;
constexpr int kKsmCode = 2052;
constexpr int kTenOCode = 2054;

std::string Quoted(const std::string& text) { return "\xC2\xAB" + text + "\xC2\xBB"; }

// The names and bytes of every file of the folder.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadWholeFile(entry.path().string());
  return files;
}

// An export before the one tried: its code and the name typed.
struct EarlierExport {
  int Code;
  const char* Typed;
};

struct RenamedCase {
  const char* Name;
  std::vector<EarlierExport> Before;
  bool UsersNotes = false;  // "my clover.txt" holds a user's own notes
  int Code = kKsmCode;
  // The name typed into the name box; nullptr: the item's own (my clover.dst).
  const char* Typed = "my clover";
  std::vector<int> Policies;
  const char* Written;
  const char* Taken;  // the file that took the name
  bool OtherDesignsColours;
};

constexpr int kRefuse = 0;
constexpr int kAsk = 1;
constexpr int kOverwrite = 2;
constexpr int kNumbered = 3;

const RenamedCase kCases[] = {
    {"a 10O design's colours, KSM", {{kTenOCode, "my clover"}}, false, kKsmCode, "my clover",
     {kRefuse, kAsk, kOverwrite, kNumbered}, "my clover (2).ksm", "my clover.edr", true},
    {"a 10O design's and a KSM design's colours, EXP", {{kTenOCode, "my clover"}, {kKsmCode, "my clover"}}, false,
     kExpCode, "my clover", {kOverwrite}, "my clover (3).exp", "my clover.edr", true},
    {"an old output of the name", {{kKsmCode, "my clover"}}, false, kKsmCode, "my clover", {kOverwrite, kAsk},
     "my clover (2).ksm", "my clover.ksm", false},
    {"a user's notes", {}, true, kKsmCode, "my clover", {kOverwrite}, "my clover (2).ksm", "my clover.txt", false},
    {"the item's own name, numbered", {{kTenOCode, "my clover"}}, false, kKsmCode, nullptr, {kNumbered},
     "my clover (2).ksm", "my clover.edr", true},
};

class ExportRenamedOutputsTest : public testing::Test {
 protected:
  ExportRenamedOutputsTest() : writers_(BuiltInExportWriters()) { UseExportFolders(source_, exports_); }

  // Exports the design `item` (a file of the source folder) with the code
  // under the name typed (nullptr: the item's own name).
  void Export(int code, const char* typed, int policy, const std::string& item) {
    Setting().KeepName = typed == nullptr;
    Setting().FileName = typed != nullptr ? typed : "";
    Setting().OverWrit = static_cast<std::int16_t>(policy);
    state_.Port.Answers[qc::kOverwriteExport] = kAnswerYes;
    state_.Port.Shown.clear();
    state_.Port.Asked.clear();
    FakeSource source(pattern_, {FakeItem{source_.File(item), std::make_shared<const PatternModel>(SmallDesign()),
                                          true, false, {}}});
    FakeView view(code);
    RunFormatChoice(pattern_, source, view);
    StartExportClicked(pattern_, source, view);
  }

  ExportStateScope state_;
  ScopedExportWriters writers_;
  TempFolder source_;
  TempFolder exports_;
  PatternModel& pattern_ = Pattern();
};

TEST_F(ExportRenamedOutputsTest, TheReportSaysWhichFileTookTheNameAndWhy) {
  for (const RenamedCase& c : kCases) {
    for (int policy : c.Policies) {
      SCOPED_TRACE(std::string(c.Name) + ", policy " + std::to_string(policy));
      for (const auto& entry : fs::directory_iterator(exports_.Path())) fs::remove(entry.path());
      for (const EarlierExport& earlier : c.Before) {
        Export(earlier.Code, earlier.Typed, kRefuse, "shamrockin.dst");
        ASSERT_EQ(ExportRun().ExportedCount, 1);
      }
      if (c.UsersNotes) std::ofstream(exports_.File("my clover.txt")) << "my notes on this clover";
      const std::map<std::string, std::string> before = FolderFiles(exports_.Path());

      Export(c.Code, c.Typed, policy, c.Typed != nullptr ? "shamrockin.dst" : "my clover.dst");

      ASSERT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportReport});
      EXPECT_TRUE(state_.Port.Asked.empty());
      EXPECT_EQ(ExportRun().ExportedCount, 1);
      EXPECT_TRUE(fs::exists(exports_.File(c.Written)));
      // What stood there stays as it was.
      std::map<std::string, std::string> after = FolderFiles(exports_.Path());
      for (const auto& [name, bytes] : before) EXPECT_EQ(after[name], bytes) << name;
      // The last line of the report says which file took the name and why.
      const std::vector<std::string> lines = state_.Port.LastLines();
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), Echo(c.OtherDesignsColours ? tk::kOtherDesignsColoursWrittenAs : tk::kOutputWrittenAs,
                                   {Quoted(c.Taken), Quoted(c.Written)}));
    }
  }
}

}  // namespace export_renamed_outputs_test
