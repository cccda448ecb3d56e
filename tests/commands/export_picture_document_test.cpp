// The chart picture and PDF exports through the export run, with their real
// writers on Qt pictures: like the other writers of an export they replace
// only the file the item's check saw. A file another program saves at the
// output name while the overwrite question is open, or at a name the check
// found free while the export draws, stays whole, nothing of the export is
// left beside it, and the message names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../printing/pdf/pdf_export_support.h"
#include "commands/export_run.h"
#include "commands/export_writers.h"
#include "export_fakes.h"
#include "kit/test_files.h"
#include "services/message_catalog.h"
#include "services/message_test_texts.h"
#include "services/text_keys.h"

namespace fs = std::filesystem;
namespace tk = text_key;
namespace mc = message_code;
namespace qc = question_code;

namespace {

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Saved as an editor saves: a new file renamed over the name.
void SaveAsAnotherProgram(const std::string& path, const std::string& bytes) {
  std::ofstream(path + "~", std::ios::binary) << bytes;
  fs::rename(path + "~", path);
}

// Qt pictures; the first picture asked for first runs `Meanwhile` (once):
// the export is drawing, after its check and before its file's writer.
class PicturesWithAHook : public PictureSurfacePort {
 public:
  std::function<void()> Meanwhile;
  std::unique_ptr<DrawingSurface> CreatePicture(int width, int height, Color back) override {
    if (Meanwhile) std::exchange(Meanwhile, nullptr)();
    return pictures_.CreatePicture(width, height, back);
  }

 private:
  QImagePicturePort pictures_;
};

class ExportPictureDocumentTest : public PdfExportTest {
 protected:
  void SetUp() override {
    PdfExportTest::SetUp();
    UseEchoTexts();  // the print fixture's few texts give way to every key
    UseExportFolders(source_, exports_);
    SetPictureSurfacePort(&hooked_);
  }

  // Exports a small chart, rose.uxs, with the code.
  void Run(int code) {
    FakeSource source(Pattern(), {FakeItem{source_.File("rose.uxs"), std::make_shared<const PatternModel>(SmallChart()),
                                           true, false, {}}});
    FakeView view(code);
    RunFormatChoice(Pattern(), source, view);
    StartExportClicked(Pattern(), source, view);
  }

  // The output's name for the code, from an export into the empty folder.
  std::string OutputName(int code) {
    Run(code);
    EXPECT_EQ(ExportRun().ExportedCount, 1) << "export code " << code;
    const std::vector<std::string> names = NamesIn(exports_.Path());
    EXPECT_EQ(names.size(), 1u) << "export code " << code;
    for (const std::string& name : names) fs::remove(exports_.File(name));
    return names.empty() ? "" : names.front();
  }

  ExportStateScope state_;
  ScopedExportWriters writers_{BuiltInExportWriters()};
  PicturesWithAHook hooked_;
  TempFolder source_;
  TempFolder exports_;
};

constexpr int kCodes[] = {1281, 1282, 2561, 2562};  // pictures at 8 and 16, PDF on A4 and A3

TEST_F(ExportPictureDocumentTest, AFileAnotherProgramSavesAtTheNameIsNeverReplaced) {
  struct Case {
    const char* what;
    bool old_file;  // an old file at the name, and the question asked
  };
  for (const Case c : {Case{"saved while the question is open", true},
                       Case{"saved while the export draws, at a name found free", false}}) {
    for (const int code : kCodes) {
      SCOPED_TRACE(std::string(c.what) + ", export code " + std::to_string(code));
      const std::string name = OutputName(code);
      const std::string path = exports_.File(name);
      const std::string theirs = "another program's " + name;
      Setting().OverWrit = c.old_file ? 1 : 0;  // ask, or refuse a name taken
      state_.Port.Answers[qc::kOverwriteExport] = kAnswerYes;
      state_.Port.Asked.clear();
      state_.Port.WhileAsking.clear();
      if (c.old_file) {
        std::ofstream(path, std::ios::binary) << "the old " << name;
        state_.Port.WhileAsking[qc::kOverwriteExport] = [&] { SaveAsAnotherProgram(path, theirs); };
      } else {
        hooked_.Meanwhile = [&] { SaveAsAnotherProgram(path, theirs); };
      }
      Run(code);
      EXPECT_EQ(state_.Port.Asked, c.old_file ? std::vector<int>{qc::kOverwriteExport} : std::vector<int>{});
      EXPECT_EQ(ExportRun().ExportedCount, 0);
      EXPECT_EQ(state_.Port.Shown.back(), mc::kExportFailed);
      EXPECT_EQ(state_.Port.LastLines(),
                std::vector<std::string>{Echo(tk::kNameTakenMeanwhile, {"\xC2\xAB" + path + "\xC2\xBB"})});
      EXPECT_TRUE(ReadWholeFile(path) == theirs) << "the other program's file was replaced";
      EXPECT_EQ(NamesIn(exports_.Path()), std::vector<std::string>{name});
      fs::remove(path);
    }
  }
}

}  // namespace
