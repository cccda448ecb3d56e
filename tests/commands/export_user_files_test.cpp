// What an export run leaves of the user's own files, with the real writers:
// every file an export code writes beside its output (a motif's or chart's
// preview picture, a stitch file's colour lists and worksheet) obeys the
// existing-file policy like the output itself; the output and those files
// are written as one, so a write that fails part-way leaves every old file
// whole and says why; the report counts only the files written; and a
// destination that has gone never has the default folder emptied instead.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "commands/export_run.h"
#include "commands/export_writers.h"
#include "export_fakes.h"
#include "formats/export_file_writer.h"
#include "kit/recording_picture_port.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "services/export_folder.h"
#include "services/message_catalog.h"
#include "services/message_test_texts.h"
#include "services/text_keys.h"

namespace fs = std::filesystem;
namespace tk = text_key;
namespace mc = message_code;
namespace qc = question_code;

namespace {

std::string Guillemets(const std::string& text) { return "\xC2\xAB" + text + "\xC2\xBB"; }

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool IsStitchFileCode(int code) { return code >= 2049 && code <= 2303; }

// The report's lines for one item: written or not, and how many files of
// each kind the code writes beside its output were written.
std::vector<std::string> ReportFor(int code, int exported, const std::map<std::string_view, int>& beside,
                                     const std::string& refused_line = "") {
  std::vector<std::string> lines{Echo(tk::kExportedCount, {std::to_string(exported)})};
  for (std::string_view kind : ExportCompanions(code)) {
    const std::string count = std::to_string(beside.count(kind) != 0 ? beside.at(kind) : 0);
    lines.push_back(IsStitchFileCode(code) ? Echo(tk::kColourFilesWritten, {count, "." + std::string(kind)})
                                        : Echo(tk::kPreviewPicturesWritten, {count}));
  }
  if (!refused_line.empty()) {
    lines.push_back(Echo(tk::kSkippedCount, {"1"}));
    lines.push_back(refused_line);
  }
  return lines;
}

class ExportUserFilesTest : public testing::Test {
 protected:
  ExportUserFilesTest() : writers_(BuiltInExportWriters()) {
    Settings& s = Setting();
    s.ReadPath = source_.Path().string();
    s.ExportTo = exports_.Path().string();
    s.KeepName = true;
    s.AllFiles = false;
    s.WholeLib = false;
    s.FastLoad = false;
    s.CleanOut = false;
    MainState().ExportVersionMask.fill(~0u);
    MainState().ExportsFolder = exports_.Path().string();
  }

  // Exports rose.uxs with the code: a chart, or a design for the machine
  // formats.
  void Run(int code) {
    FakeSource source(pattern_, {FakeItem{source_.File("rose.uxs"),
                                          std::make_shared<const PatternModel>(IsStitchFileCode(code) ? SmallDesign()
                                                                                                   : SmallChart()),
                                          true, false, {}}});
    FakeView view(code);
    RunFormatChoice(pattern_, source, view);
    StartExportClicked(pattern_, source, view);
  }

  ExportStateScope state_;
  ScopedExportWriters writers_;
  RecordingPicturePort pictures_;
  TempFolder source_;
  TempFolder exports_;
  PatternModel& pattern_ = Pattern();
};

// The existing-file policies: OverWrit and the answer to question 5.
struct PolicyCase {
  const char* Name;
  std::int16_t OverWrit;
  int Answer;
};
constexpr PolicyCase kRefuse{"refuse", 0, kAnswerNo};
constexpr PolicyCase kAskNo{"ask, No", 1, kAnswerNo};
constexpr PolicyCase kAskYes{"ask, Yes", 1, kAnswerYes};
constexpr PolicyCase kOverwrite{"overwrite", 2, kAnswerNo};
constexpr PolicyCase kNumbered{"numbered", 3, kAnswerNo};

// Every code with every file it writes beside its output, under every
// policy, with the user's own file of that name in the destination: under
// the refusing, asking (No) and numbering policies it survives, and the
// refusal and the question name it; a user's own notes (a .txt that is no
// worksheet) survive even an overwrite; the report counts only what was
// written.
TEST_F(ExportUserFilesTest, EveryFileBesideAnOutputObeysThePolicy) {
  int cases = 0;
  for (const ExportWriterRow& row : BuiltInExportWriters()) {
    if (FindExportWriter(row.ExportCode) == nullptr) continue;
    const int code = row.ExportCode;
    const std::string extension = GetExportExtension(static_cast<std::int16_t>(code));
    for (std::string_view kind : row.Companions) {
      for (const PolicyCase* policy : {&kRefuse, &kAskNo, &kAskYes, &kOverwrite, &kNumbered}) {
        ++cases;
        SCOPED_TRACE("export code " + std::to_string(code) + ", rose." + std::string(kind) + ", " + policy->Name);
        TempFolder out;
        Setting().ExportTo = out.Path().string();
        Setting().OverWrit = policy->OverWrit;
        state_.Port.Answers[qc::kOverwriteExport] = policy->Answer;
        state_.Port.Asked.clear();
        const std::string users_name = "rose." + std::string(kind);
        const std::string users_file = out.File(users_name);
        const std::string own = "the user's own " + users_name;
        std::ofstream(users_file) << own;
        Run(code);
        ASSERT_EQ(state_.Port.Shown.back(), mc::kExportReport);

        const bool asked = policy->OverWrit == 1;
        ASSERT_EQ(state_.Port.Asked.size(), asked ? 1u : 0u);
        if (asked) EXPECT_EQ(state_.Port.QuestionTexts.back(), Echo(tk::kOverwriteQuestion, {Guillemets(users_file)}));
        std::map<std::string_view, int> written;
        for (std::string_view k : row.Companions) written[k] = 1;
        if (policy == &kRefuse || policy == &kAskNo) {
          EXPECT_EQ(NamesIn(out.Path()), std::vector<std::string>{users_name});
          const std::string reason = policy == &kRefuse ? Echo(tk::kOutputExists, {Guillemets(users_name)})
                                                         : Echo(tk::kOutputNotOverwritten);
          EXPECT_EQ(state_.Port.LastLines(), ReportFor(code, 0, {}, "rose.uxs - " + reason));
        } else if (policy == &kNumbered) {
          // The output and every file beside it under one free number.
          EXPECT_FALSE(fs::exists(out.File("rose." + extension)));
          EXPECT_TRUE(fs::exists(out.File("rose (2)." + extension)));
          for (std::string_view k : row.Companions)
            EXPECT_TRUE(fs::exists(out.File("rose (2)." + std::string(k)))) << k;
          EXPECT_EQ(state_.Port.LastLines(), ReportFor(code, 1, written));
        } else {
          EXPECT_TRUE(fs::exists(out.File("rose." + extension)));
          // Only a worksheet of ours would be replaced by a worksheet.
          if (kind == "txt") written[kind] = 0;
          EXPECT_EQ(state_.Port.LastLines(), ReportFor(code, 1, written));
        }
        const bool replaced = (policy == &kAskYes || policy == &kOverwrite) && written[kind] == 1;
        EXPECT_EQ(ReadWholeFile(users_file) == own, !replaced);
      }
    }
  }
  // The charts and motifs with their preview, three stitch formats with
  // three colour files, the 10O designs with four.
  EXPECT_EQ(cases, 5 * (4 * 1 + 3 * 3 + 4));
}

// Library members of one name, numbered, in a folder holding pictures of
// the user's under two of their names: each motif and its preview take one
// free number together, the user's pictures stay, and the report counts
// every preview.
TEST_F(ExportUserFilesTest, MembersOfOneNameAreNumberedWithTheirPreviews) {
  Setting().OverWrit = 3;
  Setting().WholeLib = true;
  for (const char* name : {"rose.bmp", "rose (3).bmp"}) std::ofstream(exports_.File(name)) << "the user's own";
  FakeItem library{source_.File("flowers.xsd"), nullptr, true, false, {}};
  for (int i = 0; i < 3; ++i) {
    library.Members.push_back(SmallChart());
    library.Members.back().LibraryMemberName = "rose";
  }
  FakeSource source(pattern_, {library});
  FakeView view(1537);
  RunFormatChoice(pattern_, source, view);
  StartExportClicked(pattern_, source, view);
  EXPECT_EQ(NamesIn(exports_.Path()),
            (std::vector<std::string>{"rose (2).bmp", "rose (2).motif", "rose (3).bmp", "rose (4).bmp", "rose (4).motif",
                                      "rose (5).bmp", "rose (5).motif", "rose.bmp"}));
  for (const char* name : {"rose.bmp", "rose (3).bmp"}) EXPECT_TRUE(ReadWholeFile(exports_.File(name)) == "the user's own") << name;
  EXPECT_EQ(state_.Port.LastLines(), ReportFor(1537, 3, {{"bmp", 3}}));
}

// A preview picture that may not be replaced stops the write before
// anything is replaced, and the message names the picture.
TEST_F(ExportUserFilesTest, AReadOnlyPreviewKeepsTheOldMotifWhole) {
  Setting().OverWrit = 2;
  std::ofstream(exports_.File("rose.motif")) << "old motif";
  std::ofstream(exports_.File("rose.bmp")) << "old picture";
  ::chmod(exports_.File("rose.bmp").c_str(), 0444);
  Run(1537);
  EXPECT_EQ(state_.Port.Shown, std::vector<int>{mc::kExportFailed});
  EXPECT_EQ(state_.Port.LastLines(), std::vector<std::string>{Echo(tk::kOutputNotDeleted, {Guillemets(exports_.File("rose.bmp"))}) +
                                                              " " + Echo(tk::kReadOnlyMark)});
  EXPECT_TRUE(ReadWholeFile(exports_.File("rose.motif")) == "old motif");
  EXPECT_TRUE(ReadWholeFile(exports_.File("rose.bmp")) == "old picture");
  EXPECT_EQ(NamesIn(exports_.Path()), (std::vector<std::string>{"rose.bmp", "rose.motif"}));
}

// A disk that takes the new chart or motif but not its preview (here the
// file-size limit, as a disk that fills up): the old file and picture stay
// whole, and the message tells the write failed (the system's reason is
// kept for it), not that memory ran out.
TEST_F(ExportUserFilesTest, AWriteThatFailsAtThePreviewKeepsTheOldFileWhole) {
  for (int code : {1537, 1538, 1539, 1540}) {
    SCOPED_TRACE("export code " + std::to_string(code));
    const std::string name = "rose." + GetExportExtension(static_cast<std::int16_t>(code));
    // The sizes the two files have when written in full.
    TempFolder scratch;
    Setting().ExportTo = scratch.Path().string();
    Run(code);
    ASSERT_EQ(ExportRun().ExportedCount, 1);
    const auto file_size = fs::file_size(scratch.File(name));
    const auto picture_size = fs::file_size(scratch.File("rose.bmp"));
    ASSERT_LT(file_size, picture_size);

    TempFolder out;
    Setting().ExportTo = out.Path().string();
    Setting().OverWrit = 2;
    std::ofstream(out.File(name)) << "old file";
    std::ofstream(out.File("rose.bmp")) << "old picture";
    ASSERT_TRUE(RunWithFileSizeLimit((file_size + picture_size) / 2, [&] { Run(code); }));
    EXPECT_EQ(state_.Port.Shown.back(), mc::kExportFailed);
    EXPECT_EQ(ExportRun().ExportStage, kStageWriting);
    EXPECT_EQ(ExportRun().ExportSystemError, EFBIG);
    EXPECT_EQ(state_.Port.LastLines(), std::vector<std::string>{Echo(
                                           tk::kOutputNotWrittenWhy,
                                           {Guillemets(ExportRun().ExportOutputPath), Echo(tk::kReasonFileTooLarge)})});
    EXPECT_TRUE(ReadWholeFile(out.File(name)) == "old file");
    EXPECT_TRUE(ReadWholeFile(out.File("rose.bmp")) == "old picture");
    EXPECT_EQ(NamesIn(out.Path()), (std::vector<std::string>{"rose.bmp", name}));
  }
}

// A chosen folder that has gone gives way to the default exports folder
// (as the panel settles it when it opens): the emptying ticked for the
// folder that has gone does not reach the default one.
TEST_F(ExportUserFilesTest, TheFallbackForAFolderThatHasGoneIsNotEmptied) {
  TempFolder usb;
  Setting().CleanOut = true;
  Setting().ExportTo = usb.File("patterns");
  std::ofstream(exports_.File("printed.pdf")) << "a user's file";
  SettleExportFolder();
  ASSERT_EQ(Setting().ExportTo, MainState().ExportsFolder);
  Run(1281);
  EXPECT_EQ(state_.Port.Shown, (std::vector<int>{mc::kExportFolderMissing, mc::kExportReport}));
  EXPECT_TRUE(state_.Port.Asked.empty());
  EXPECT_EQ(NamesIn(exports_.Path()), (std::vector<std::string>{"printed.pdf", "rose.bmp"}));
}

}  // namespace
