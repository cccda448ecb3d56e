// An export run over several items of one output name never replaces or
// asks about what it wrote itself: one design saved as DST, EXP and KSM
// exported to 10O, and three pattern names as long as a file name may be
// that the cut to fit ".motif" makes one, each run twice over the same
// destination (the second run over the first one's output) under every
// existing-file policy, with the real writers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/export_output_names.h"
#include "commands/export_run.h"
#include "commands/export_writers.h"
#include "export_fakes.h"
#include "formats/embroidery/conversion/conversion_settings.h"
#include "formats/export_file_writer.h"
#include "kit/model_builder.h"
#include "kit/recording_picture_port.h"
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

namespace export_own_files_test {

constexpr int kTenOCode = 2054;
constexpr int kMotifCode = 1537;

std::vector<std::string> FolderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Three items of one output name, in the order the run takes them (the
// first selected), each its own design so that every file tells whose it is.
struct OneNameItems {
  const char* Name;
  int Code;
  std::vector<std::string> Files;  // the items' file names in the source folder
  std::vector<PatternModel> Designs;
  std::string Plain;     // the output's base name every item is given
  std::string Numbered;  // the base name its numbered copies carry
};

PatternModel DesignNumber(int n) {
  ModelBuilder b;
  b.Embroidery(300, 300).AddColor(1, "CUS", "1", 0x112233 * (n + 1)).AddColor(2, "CUS", "2", 0x445566);
  b.Stitch(0, 0, 1, 1).Stitch(100 + 10 * n, 40, 1).Stitch(400, 300 + n, 2).Stitch(20, 600, 2);
  b.Identity(18, 3, 0, 0, "");
  return b.Build();
}

PatternModel ChartNumber(int n) {
  ModelBuilder b;
  b.Chart(4, 3).AddColor(1, "DMC", "310", 0x000000).Full(1, 1, 1).Full(n + 2, 2, 1);
  return b.Build();
}

// One design saved as DST, EXP and KSM, exported to 10O.
OneNameItems StitchFilesOfOneDesign() {
  return {"shamrockin.dst, .exp, .ksm to 10O",
          kTenOCode,
          {"shamrockin.dst", "shamrockin.exp", "shamrockin.ksm"},
          {DesignNumber(0), DesignNumber(1), DesignNumber(2)},
          "shamrockin",
          "shamrockin"};
}

// Names of 255 bytes that differ after the cut a base name takes to fit
// ".motif" (249 bytes); their numbered copies are cut to 241.
OneNameItems LongNamesCutAlike() {
  const std::string a249(249, 'a');
  return {"three 255-byte names to .motif",
          kMotifCode,
          {a249 + "xa.uxs", a249 + "xb.uxs", a249 + "xc.uxs"},
          {ChartNumber(0), ChartNumber(1), ChartNumber(2)},
          a249,
          std::string(241, 'a')};
}

// Why the items a run refuses are refused.
enum class Refusal { kNone, kWrittenForTheFirstItem, kExists, kDeclined };

// What one run does: per item in run order the number of the name it is
// written under (1 the plain name, 0 not written), the numbers of the sets
// question 5 names, why refused items are refused, and whether the sets
// written replaced the first run's.
struct RunOutcome {
  std::vector<int> Numbers;
  std::vector<int> AskedAbout;
  Refusal Reason = Refusal::kNone;
  bool Replaced = false;
};

struct OwnWorkCase {
  const char* Name;
  std::int16_t OverWrit;
  int Answer;
  RunOutcome First;
  RunOutcome Second;
};

// A later item never takes a name under which the run wrote: refused with
// the item written there, or numbered; a file there before the run (the
// first run's) meets the policy, so a second run keeps the names.
const OwnWorkCase kOwnWorkCases[] = {
    {"do not export", 0, kAnswerNo,
     {{1, 0, 0}, {}, Refusal::kWrittenForTheFirstItem, false},
     {{0, 0, 0}, {}, Refusal::kExists, false}},
    {"ask, Yes", 1, kAnswerYes, {{1, 2, 3}, {}, Refusal::kNone, false}, {{1, 2, 3}, {1, 2, 3}, Refusal::kNone, true}},
    {"ask, No", 1, kAnswerNo, {{1, 2, 3}, {}, Refusal::kNone, false}, {{0, 0, 0}, {1, 1, 1}, Refusal::kDeclined, false}},
    {"overwrite", 2, kAnswerNo, {{1, 2, 3}, {}, Refusal::kNone, false}, {{1, 2, 3}, {}, Refusal::kNone, true}},
    {"numbered", 3, kAnswerNo, {{1, 2, 3}, {}, Refusal::kNone, false}, {{4, 5, 6}, {}, Refusal::kNone, false}},
};

class ExportOwnFilesTest : public testing::Test {
 protected:
  ExportOwnFilesTest() : writers_(BuiltInExportWriters()) {
    UseExportFolders(source_, exports_);
    Setting().AllFiles = true;
  }

  // The name numbered n of the items' output (1 the plain name), with the
  // extension given.
  static std::string NameOf(const OneNameItems& items, int n, std::string_view extension) {
    const std::string base = n == 1 ? items.Plain : items.Numbered + " (" + std::to_string(n) + ")";
    return base + "." + std::string(extension);
  }

  // The output and the files beside it under the name numbered n.
  static std::vector<std::string> SetOf(const OneNameItems& items, int n) {
    std::vector<std::string> names{NameOf(items, n, GetExportExtension(static_cast<std::int16_t>(items.Code)))};
    for (std::string_view kind : ExportCompanions(items.Code)) names.push_back(NameOf(items, n, kind));
    return names;
  }

  void RunOver(const OneNameItems& items) {
    std::vector<FakeItem> loaded;
    for (std::size_t i = 0; i < items.Files.size(); ++i) {
      std::ofstream(source_.File(items.Files[i])) << "the user's own " << items.Files[i];
      loaded.push_back(FakeItem{source_.File(items.Files[i]), std::make_shared<const PatternModel>(items.Designs[i]),
                                true, false, {}});
    }
    FakeSource source(pattern_, loaded);
    FakeView view(items.Code);
    RunFormatChoice(pattern_, source, view);
    StartExportClicked(pattern_, source, view);
  }

  // The report's lines for a run of the items.
  static std::vector<std::string> ReportOf(const OneNameItems& items, const RunOutcome& run) {
    const std::string output_extension = GetExportExtension(static_cast<std::int16_t>(items.Code));
    const std::string plain_output = Guillemets(NameOf(items, 1, output_extension));
    int written = 0;
    for (int n : run.Numbers) written += n != 0 ? 1 : 0;
    const int refused = static_cast<int>(run.Numbers.size()) - written;
    std::vector<std::string> lines{Echo(tk::kExportedCount, {std::to_string(written)})};
    if (!run.Replaced && written != 0) {
      for (std::string_view kind : ExportCompanions(items.Code)) {
        lines.push_back(kind == "bmp" ? Echo(tk::kPreviewPicturesWritten, {std::to_string(written)})
                                      : Echo(tk::kColourFilesWritten, {std::to_string(written), "." + std::string(kind)}));
      }
    }
    if (refused != 0) lines.push_back(Echo(tk::kSkippedCount, {std::to_string(refused)}));
    for (std::size_t i = 0; i < run.Numbers.size(); ++i) {
      if (run.Numbers[i] != 0) continue;
      std::string reason;
      switch (run.Reason) {
        case Refusal::kWrittenForTheFirstItem:
          reason = Echo(tk::kOutputWrittenForItem, {plain_output, Guillemets(items.Files.front())});
          break;
        case Refusal::kExists: reason = Echo(tk::kOutputExists, {plain_output}); break;
        case Refusal::kDeclined: reason = Echo(tk::kOutputNotOverwritten); break;
        case Refusal::kNone: break;
      }
      lines.push_back(items.Files[i] + " - " + reason);
    }
    if (run.Replaced)
      for (int n : run.Numbers)
        for (const std::string& name : SetOf(items, n)) lines.push_back(Echo(tk::kFileReplaced, {Guillemets(name)}));
    for (int n : run.Numbers)
      if (n > 1)
        lines.push_back(Echo(tk::kOutputWrittenAs, {plain_output, Guillemets(NameOf(items, n, output_extension))}));
    return lines;
  }

  // The texts of question 5 naming the sets numbered in `asked` in the folder.
  static std::vector<std::string> QuestionsAbout(const OneNameItems& items, const std::vector<int>& asked,
                                                 const fs::path& folder) {
    std::vector<std::string> texts;
    for (int n : asked) {
      std::string listed;
      for (const std::string& name : SetOf(items, n)) listed += (listed.empty() ? "" : "\n") + Guillemets(name);
      texts.push_back(Echo(tk::kOverwriteFilesQuestion, {Guillemets(folder.string()), listed}));
    }
    return texts;
  }

  // The files the items' own export of design `design` makes under the
  // name numbered n, written straight into an empty folder.
  std::map<std::string, std::string> DirectExport(const OneNameItems& items, int design, int n) {
    TempFolder direct;
    PatternModel model = items.Designs[static_cast<std::size_t>(design)];
    const std::vector<std::string> set = SetOf(items, n);
    const ExportWriterRow* row = FindExportWriter(items.Code);
    EXPECT_NE(row, nullptr);
    if (row == nullptr) return {};
    EXPECT_EQ(CallExportWriter(*row, model,
                               MakeExportRequest(items.Code, direct.File(set.front()), ConversionOptionsFromSettings(false))),
              kStageIdle);
    std::map<std::string, std::string> files;
    for (const std::string& name : set) files[name] = ReadWholeFile(direct.File(name));
    return files;
  }

  ExportStateScope state_;
  ScopedExportWriters writers_;
  RecordingPicturePort pictures_;
  TempFolder source_;
  TempFolder exports_;
  PatternModel& pattern_ = Pattern();
};

TEST_F(ExportOwnFilesTest, ARunNeverReplacesOrAsksAboutWhatItWroteItself) {
  for (const OneNameItems& items : {StitchFilesOfOneDesign(), LongNamesCutAlike()}) {
    for (const OwnWorkCase& policy : kOwnWorkCases) {
      TempFolder out;
      Setting().ExportTo = out.Path().string();
      MainState().ExportsFolder = out.Path().string();
      Setting().OverWrit = policy.OverWrit;
      state_.Port.Answers[qc::kOverwriteExport] = policy.Answer;
      // Which design each name numbered n holds, over both runs.
      std::map<int, int> holds;
      int run_number = 0;
      for (const RunOutcome* run : {&policy.First, &policy.Second}) {
        ++run_number;
        SCOPED_TRACE(std::string(items.Name) + ", " + policy.Name + ", run " + std::to_string(run_number));
        state_.Port.Asked.clear();
        state_.Port.QuestionTexts.clear();
        RunOver(items);

        ASSERT_EQ(state_.Port.Shown.back(), mc::kExportReport);
        EXPECT_EQ(state_.Port.QuestionTexts, QuestionsAbout(items, run->AskedAbout, out.Path()));
        EXPECT_EQ(state_.Port.LastLines(), ReportOf(items, *run));
        for (std::size_t i = 0; i < run->Numbers.size(); ++i)
          if (run->Numbers[i] != 0) holds[run->Numbers[i]] = static_cast<int>(i);
        std::vector<std::string> expected;
        for (const auto& [n, design] : holds)
          for (const std::string& name : SetOf(items, n)) expected.push_back(name);
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(FolderNames(out.Path()), expected);
        for (const auto& [n, design] : holds)
          for (const auto& [name, bytes] : DirectExport(items, design, n))
            EXPECT_TRUE(ReadWholeFile(out.File(name)) == bytes) << name << " holds design " << design;
      }
    }
  }
}

// A disk that ignores case gives "rose.10o" the file the run wrote as
// "Rose.10o"; a second name of the same file stands in for it here.
TEST(FilesWrittenByRunTest, AFileTheRunWroteUnderAnotherSpellingIsTheRuns) {
  TempFolder out;
  std::ofstream(out.File("Rose.10o")) << "written by the run";
  std::ofstream(out.File("rose.00o")) << "the user's own";
  FilesWrittenByRun written;
  written.Add(out.File("Rose.10o"), "Rose.dst");
  fs::create_hard_link(out.File("Rose.10o"), out.File("rose.10o"));
  const std::string_view companions[] = {"00o"};

  const auto own = written.FirstWritten(out.File("rose.10o"), companions);
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->Path, out.File("rose.10o"));
  EXPECT_EQ(own->Item, "Rose.dst");
  // A file the run did not write is the user's, whatever its name.
  EXPECT_FALSE(written.FirstWritten(out.File("rose.00o"), {}).has_value());
}

}  // namespace export_own_files_test
