// What an export run leaves of the user's own files, with the real writers:
// every file an export code writes beside its output (a motif's or chart's
// preview picture, a stitch file's colour lists and worksheet) obeys the
// existing-file policy like the output itself, and the overwrite question
// names every file its Yes replaces; the output and those files are written
// as one, so a write that fails part-way leaves every old file whole and
// says why; the report counts the files written where none was and names
// those replaced; and a destination that has gone never has the default
// folder emptied instead.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/replacement/crash_points.h"
#include "base/replacement/replacement_journal.h"
#include "commands/export_run.h"
#include "commands/export_writers.h"
#include "export_fakes.h"
#include "formats/embroidery/companion_writer.h"
#include "formats/export_file_writer.h"
#include "kit/other_instance.h"
#include "kit/recording_picture_port.h"
#include "kit/replaced_sets.h"
#include "kit/started_with_home.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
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

// The report's lines for one item: written or not, how many files of each
// kind beside its output (`kinds`, in the order the report gives them) were
// written where none was, the refused item's line and the lines of the files
// replaced and of those kept beside.
std::vector<std::string> ReportFor(int code, const std::vector<std::string>& kinds, int exported,
                                   const std::map<std::string, int>& beside, const std::string& refused_line = "",
                                   const std::vector<std::string>& replaced = {},
                                   const std::vector<std::string>& kept = {}) {
  std::vector<std::string> lines{Echo(tk::kExportedCount, {std::to_string(exported)})};
  // A kind with none written has no line.
  for (const std::string& kind : kinds) {
    const int written = beside.count(kind) != 0 ? beside.at(kind) : 0;
    if (written == 0) continue;
    const std::string count = std::to_string(written);
    lines.push_back(IsStitchFileCode(code) ? Echo(tk::kColourFilesWritten, {count, "." + kind})
                                        : Echo(tk::kPreviewPicturesWritten, {count}));
  }
  if (!refused_line.empty()) {
    lines.push_back(Echo(tk::kSkippedCount, {"1"}));
    lines.push_back(refused_line);
  }
  for (const std::string& name : replaced) lines.push_back(Echo(tk::kFileReplaced, {Guillemets(name)}));
  for (const std::string& name : kept) lines.push_back(Echo(tk::kFileKeptBeside, {Guillemets(name)}));
  return lines;
}

// The lines in sorted order: the report's lines of the files beside an
// output follow the export table, the expected ones the files written.
std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

class ExportUserFilesTest : public testing::Test {
 protected:
  ExportUserFilesTest() : writers_(BuiltInExportWriters()) { UseExportFolders(source_, exports_); }

  // Exports rose.uxs with the code: a chart, or a design for the machine
  // formats.
  void Run(int code) {
    RunItems(code, {FakeItem{source_.File("rose.uxs"),
                             std::make_shared<const PatternModel>(IsStitchFileCode(code) ? SmallDesign() : SmallChart()),
                             true, false, {}}});
  }

  void RunItems(int code, std::vector<FakeItem> items) {
    FakeSource source(pattern_, std::move(items));
    FakeView view(code);
    RunFormatChoice(pattern_, source, view);
    StartExportClicked(pattern_, source, view);
  }

  // The extensions of the files the code's writer puts beside rose.<ext>
  // in an empty folder; nullopt when this run writes nothing for the code
  // (the own format takes no chart of another format's; the boards want
  // their palette and the PDF documents the print machinery's pictures,
  // which this test does not give them).
  std::optional<std::vector<std::string>> FilesBesideTheOutput(int code) {
    TempFolder empty;
    Setting().ExportTo = empty.Path().string();
    Setting().OverWrit = 0;
    Run(code);
    if (ExportRun().ExportedCount != 1) return std::nullopt;
    const std::string output = "rose." + GetExportExtension(static_cast<std::int16_t>(code));
    std::vector<std::string> kinds;
    for (const std::string& name : NamesIn(empty.Path())) {
      if (name == output) continue;
      EXPECT_EQ(name.substr(0, 5), "rose.") << "export code " << code;
      kinds.push_back(name.substr(5));
    }
    return kinds;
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

// Every code with every file its writer puts beside its output in an empty
// folder, under every policy, with the user's own file of that name in the
// destination: under the refusing, asking (No) and numbering policies it
// survives, and the refusal and the question name it; a user's own notes (a
// .txt that is no worksheet), which the writers keep, are neither asked
// about nor a reason to refuse, survive every policy and are named in the
// report; the report counts only what was written.
TEST_F(ExportUserFilesTest, EveryFileBesideAnOutputObeysThePolicy) {
  bool stitch_file_tried = false;
  bool preview_tried = false;
  for (const ExportWriterRow& row : BuiltInExportWriters()) {
    const int code = row.ExportCode;
    if (FindExportWriter(code) == nullptr) continue;
    const std::optional<std::vector<std::string>> beside = FilesBesideTheOutput(code);
    if (!beside) continue;
    const std::string extension = GetExportExtension(static_cast<std::int16_t>(code));
    for (const std::string& kind : *beside) {
      (IsStitchFileCode(code) ? stitch_file_tried : preview_tried) = true;
      for (const PolicyCase* policy : {&kRefuse, &kAskNo, &kAskYes, &kOverwrite, &kNumbered}) {
        SCOPED_TRACE("export code " + std::to_string(code) + ", rose." + kind + ", " + policy->Name);
        TempFolder out;
        Setting().ExportTo = out.Path().string();
        Setting().OverWrit = policy->OverWrit;
        state_.Port.Answers[qc::kOverwriteExport] = policy->Answer;
        state_.Port.Asked.clear();
        const std::string users_name = "rose." + kind;
        const std::string users_file = out.File(users_name);
        const std::string own = "the user's own " + users_name;
        std::ofstream(users_file) << own;
        Run(code);
        ASSERT_EQ(state_.Port.Shown.back(), mc::kExportReport);

        // Notes the writer keeps are in nobody's way but the numbered set's.
        const bool notes = kind == "txt";
        const bool asked = policy->OverWrit == 1 && !notes;
        ASSERT_EQ(state_.Port.Asked.size(), asked ? 1u : 0u);
        if (asked) EXPECT_EQ(state_.Port.QuestionTexts.back(), Echo(tk::kOverwriteQuestion, {Guillemets(users_file)}));
        std::map<std::string, int> written;
        for (const std::string& k : *beside) written[k] = 1;
        if (!notes && (policy == &kRefuse || policy == &kAskNo)) {
          EXPECT_EQ(NamesIn(out.Path()), std::vector<std::string>{users_name});
          const std::string reason = policy == &kRefuse ? Echo(tk::kOutputExists, {Guillemets(users_name)})
                                                         : Echo(tk::kOutputNotOverwritten);
          EXPECT_EQ(Sorted(state_.Port.LastLines()), Sorted(ReportFor(code, *beside, 0, {}, "rose.uxs - " + reason)));
        } else if (policy == &kNumbered) {
          // The output and every file beside it under one free number.
          EXPECT_FALSE(fs::exists(out.File("rose." + extension)));
          EXPECT_TRUE(fs::exists(out.File("rose (2)." + extension)));
          for (const std::string& k : *beside) EXPECT_TRUE(fs::exists(out.File("rose (2)." + k))) << k;
          // The report names the file that took the name and the one written,
          // and a colour file beside the free output name as another design's.
          std::vector<std::string> expected = ReportFor(code, *beside, 1, written);
          const auto why = IsStitchFileCode(code) && !notes ? tk::kOtherDesignsColoursWrittenAs : tk::kOutputWrittenAs;
          expected.push_back(Echo(why, {Guillemets(users_name), Guillemets("rose (2)." + extension)}));
          EXPECT_EQ(Sorted(state_.Port.LastLines()), Sorted(expected));
        } else {
          EXPECT_TRUE(fs::exists(out.File("rose." + extension)));
          // Only a worksheet of ours would be replaced by a worksheet; the
          // user's file replaced is named, not counted as written.
          written[kind] = 0;
          const std::vector<std::string> user = {users_name};
          EXPECT_EQ(Sorted(state_.Port.LastLines()),
                    Sorted(ReportFor(code, *beside, 1, written, "", notes ? std::vector<std::string>{} : user,
                                     notes ? user : std::vector<std::string>{})));
        }
        const bool replaced = (policy == &kAskYes || policy == &kOverwrite) && !notes;
        EXPECT_EQ(ReadWholeFile(users_file) == own, !replaced);
      }
    }
  }
  EXPECT_TRUE(stitch_file_tried);
  EXPECT_TRUE(preview_tried);
}

// The files of an export's set in the user's destination: the output (when
// given) and the files beside it, by extension.
struct ReplacedSetCase {
  int Code;
  std::vector<std::string> Present;
};

// Question 5 names every file its Yes replaces: the stitch file with its
// colour lists, design worksheet and 10O colours, the motif or chart with
// its preview picture, all of the user's in the destination; or the one
// file beside the output that is there, in the words for one file. Yes
// replaces each file named and the report names each as replaced (none is
// counted as written); No leaves every one byte for byte and refuses the
// item.
TEST_F(ExportUserFilesTest, QuestionFiveNamesEveryFileItsYesReplaces) {
  std::vector<ReplacedSetCase> cases;
  for (int code : {2049, 2050, 2052, 2054, 1537, 1538, 1539, 1540}) {
    ReplacedSetCase all{code, {GetExportExtension(static_cast<std::int16_t>(code))}};
    for (std::string_view kind : ExportCompanions(code)) all.Present.emplace_back(kind);
    cases.push_back(std::move(all));
  }
  cases.push_back({2054, {"00o"}});
  for (const ReplacedSetCase& set : cases) {
    for (const PolicyCase* policy : {&kAskYes, &kAskNo}) {
      std::vector<std::string> names;
      for (const std::string& extension : set.Present) names.push_back("rose." + extension);
      SCOPED_TRACE("export code " + std::to_string(set.Code) + ", " + std::to_string(names.size()) + " files, " +
                   policy->Name);
      TempFolder out;
      Setting().ExportTo = out.Path().string();
      Setting().OverWrit = policy->OverWrit;
      state_.Port.Answers[qc::kOverwriteExport] = policy->Answer;
      state_.Port.Asked.clear();
      // A worksheet the user filled with their own thread choices is still a
      // worksheet: the export's own would replace it.
      auto own = [](const std::string& name) {
        return name.ends_with(".txt") ? "Product Name: rose\r\nmy own thread choices\r\n" : "the user's own " + name;
      };
      for (const std::string& name : names) std::ofstream(out.File(name), std::ios::binary) << own(name);
      Run(set.Code);

      ASSERT_EQ(state_.Port.Shown.back(), mc::kExportReport);
      ASSERT_EQ(state_.Port.Asked, std::vector<int>{qc::kOverwriteExport});
      std::string listed;
      for (const std::string& name : names) listed += (listed.empty() ? "" : "\n") + Guillemets(name);
      EXPECT_EQ(state_.Port.QuestionTexts.back(),
                names.size() == 1 ? Echo(tk::kOverwriteQuestion, {Guillemets(out.File(names.front()))})
                                  : Echo(tk::kOverwriteFilesQuestion, {Guillemets(out.Path().string()), listed}));

      const bool yes = policy == &kAskYes;
      std::vector<std::string> kinds;
      std::map<std::string, int> written;
      for (std::string_view kind : ExportCompanions(set.Code)) {
        kinds.emplace_back(kind);
        const bool there = std::find(set.Present.begin(), set.Present.end(), kind) != set.Present.end();
        written[std::string(kind)] = yes && !there ? 1 : 0;
      }
      EXPECT_EQ(state_.Port.LastLines(),
                yes ? ReportFor(set.Code, kinds, 1, written, "", names)
                    : ReportFor(set.Code, kinds, 0, written, "rose.uxs - " + Echo(tk::kOutputNotOverwritten)));
      for (const std::string& name : names) EXPECT_EQ(ReadWholeFile(out.File(name)) == own(name), !yes) << name;
      EXPECT_EQ(NamesIn(out.Path()).size(), yes ? 1 + kinds.size() : names.size());
    }
  }
}

// What an item reads that an output of it would replace: the pattern
// itself (rose.xsd written again as a Pattern Maker chart), the library of
// a member of the library's name, or the colour list of a design (rose.dst
// written as EXP, with colour lists of its own). The refused item's line
// starts with its display name.
struct ReadFileCase {
  const char* Name;
  int Code;
  const char* Item;
  const char* Read;
  const char* Member;  // the library member loaded, or nullptr
  const char* Shown;
};
constexpr ReadFileCase kThePatternItself{"the pattern itself", 514, "rose.xsd", "rose.xsd", nullptr, "rose.xsd"};
constexpr ReadFileCase kItsLibrary{"its library", 514, "rose.xsd", "rose.xsd", "rose", "rose.xsd:rose"};
constexpr ReadFileCase kItsColourList{"its colour list", 2050, "rose.dst", "rose.edr", nullptr, "rose.dst"};

// Where the destination finds the file read: in the source folder itself,
// as a hard link of its own, or through a link to the source folder.
enum class ReadFileAt { kSamePath, kHardLink, kLinkedFolder };

// An export of an item into its own folder (or onto another name of its
// files) replaces none of the files it reads, under any policy: the item is
// refused, naming the file, without a question, or the numbered policy takes
// the next free number; the files read stay byte for byte as they were.
TEST_F(ExportUserFilesTest, AnExportNeverReplacesAFileItReads) {
  const std::pair<ReadFileAt, const char*> places[] = {
      {ReadFileAt::kSamePath, "the same path"}, {ReadFileAt::kHardLink, "a hard link"},
      {ReadFileAt::kLinkedFolder, "a linked folder"}};
  for (const ReadFileCase* read : {&kThePatternItself, &kItsLibrary, &kItsColourList}) {
    for (const auto& [at, place] : places) {
      for (const PolicyCase* policy : {&kRefuse, &kAskNo, &kAskYes, &kOverwrite, &kNumbered}) {
        SCOPED_TRACE(std::string(read->Name) + ", " + place + ", " + policy->Name);
        TempFolder folder;
        TempFolder other;
        const std::string item = folder.File(read->Item);
        const std::string read_file = folder.File(read->Read);
        std::ofstream(item) << "the user's own " << read->Item;
        if (read_file != item) std::ofstream(read_file) << "the user's own " << read->Read;
        const std::vector<std::string> before = NamesIn(folder.Path());
        std::string destination = folder.Path().string();
        if (at == ReadFileAt::kHardLink) {
          fs::create_hard_link(read_file, other.File(read->Read));
          destination = other.Path().string();
        } else if (at == ReadFileAt::kLinkedFolder) {
          fs::create_directory_symlink(folder.Path(), other.File("linked"));
          destination = other.File("linked");
        }
        Setting().ReadPath = folder.Path().string();
        Setting().ExportTo = destination;
        Setting().OverWrit = policy->OverWrit;
        state_.Port.Answers[qc::kOverwriteExport] = policy->Answer;
        state_.Port.Asked.clear();
        PatternModel model = IsStitchFileCode(read->Code) ? SmallDesign() : SmallChart();
        if (read_file != item) model.ColourFilesRead = {read_file};
        FakeItem loaded{item, std::make_shared<const PatternModel>(model), true, false, {}};
        if (read->Member != nullptr) {
          model.LibraryMemberName = read->Member;
          loaded.Members = {model};
        }
        RunItems(read->Code, {loaded});

        ASSERT_EQ(state_.Port.Shown.back(), mc::kExportReport);
        EXPECT_TRUE(state_.Port.Asked.empty());
        EXPECT_TRUE(ReadWholeFile(item) == "the user's own " + std::string(read->Item));
        EXPECT_TRUE(ReadWholeFile(read_file) == "the user's own " + std::string(read->Read));
        const std::string extension = GetExportExtension(static_cast<std::int16_t>(read->Code));
        if (policy == &kNumbered) {
          EXPECT_EQ(ExportRun().ExportedCount, 1);
          EXPECT_TRUE(fs::exists(fs::path(destination) / ("rose (2)." + extension)));
        } else {
          EXPECT_EQ(ExportRun().ExportedCount, 0);
          EXPECT_EQ(state_.Port.LastLines().back(),
                    std::string(read->Shown) + " - " + Echo(tk::kOutputIsRead, {Guillemets(read->Read)}));
          EXPECT_EQ(NamesIn(folder.Path()), before);
        }
      }
    }
  }
}

// In a run over all files of a folder, no output replaces a file of the
// list, read before or still to be read: rose.uxs written as rose.xsd would
// replace the next item.
TEST_F(ExportUserFilesTest, NoOutputOfARunOverAllFilesReplacesAFileOfItsList) {
  for (const PolicyCase* policy : {&kRefuse, &kAskYes, &kOverwrite, &kNumbered}) {
    SCOPED_TRACE(policy->Name);
    TempFolder folder;
    for (const char* name : {"rose.uxs", "rose.xsd"}) std::ofstream(folder.File(name)) << "the user's own " << name;
    Setting().ReadPath = folder.Path().string();
    Setting().ExportTo = folder.Path().string();
    Setting().AllFiles = true;
    Setting().OverWrit = policy->OverWrit;
    state_.Port.Answers[qc::kOverwriteExport] = policy->Answer;
    state_.Port.Asked.clear();
    const auto chart = std::make_shared<const PatternModel>(SmallChart());
    RunItems(514, {FakeItem{folder.File("rose.uxs"), chart, true, false, {}},
                   FakeItem{folder.File("rose.xsd"), chart, true, false, {}}});

    ASSERT_EQ(state_.Port.Shown.back(), mc::kExportReport);
    EXPECT_TRUE(state_.Port.Asked.empty());
    for (const char* name : {"rose.uxs", "rose.xsd"})
      EXPECT_TRUE(ReadWholeFile(folder.File(name)) == "the user's own " + std::string(name)) << name;
    if (policy == &kNumbered) {
      EXPECT_EQ(NamesIn(folder.Path()),
                (std::vector<std::string>{"rose (2).xsd", "rose (3).xsd", "rose.uxs", "rose.xsd"}));
    } else {
      const std::string reason = " - " + Echo(tk::kOutputIsRead, {Guillemets("rose.xsd")});
      EXPECT_EQ(state_.Port.LastLines(),
                (std::vector<std::string>{Echo(tk::kExportedCount, {"0"}), Echo(tk::kSkippedCount, {"2"}),
                                          "rose.uxs" + reason, "rose.xsd" + reason}));
      EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"rose.uxs", "rose.xsd"}));
    }
  }
}

// A name that comes to stand for a file the export reads after the check
// (here while the overwrite question is open) is found again at the write:
// nothing is replaced, the item is refused naming the file, and the run goes
// on with the next item.
TEST_F(ExportUserFilesTest, AFileReadThatTakesTheOutputsNameAfterTheCheckIsKept) {
  TempFolder folder;
  TempFolder out;
  for (const char* name : {"rose.xsd", "tulip.xsd"}) std::ofstream(folder.File(name)) << "the user's own " << name;
  std::ofstream(out.File("rose.xsd")) << "an older copy";
  Setting().ReadPath = folder.Path().string();
  Setting().ExportTo = out.Path().string();
  Setting().AllFiles = true;
  Setting().OverWrit = 1;
  state_.Port.Answers[qc::kOverwriteExport] = kAnswerYes;
  state_.Port.WhileAsking[qc::kOverwriteExport] = [&] {
    fs::remove(out.File("rose.xsd"));
    fs::create_hard_link(folder.File("rose.xsd"), out.File("rose.xsd"));
  };
  const auto chart = std::make_shared<const PatternModel>(SmallChart());
  RunItems(514, {FakeItem{folder.File("rose.xsd"), chart, true, false, {}},
                 FakeItem{folder.File("tulip.xsd"), chart, true, false, {}}});

  EXPECT_EQ(state_.Port.Asked, std::vector<int>{qc::kOverwriteExport});
  EXPECT_EQ(state_.Port.LastLines(),
            (std::vector<std::string>{Echo(tk::kExportedCount, {"1"}), Echo(tk::kSkippedCount, {"1"}),
                                      "rose.xsd - " + Echo(tk::kOutputIsRead, {Guillemets("rose.xsd")})}));
  EXPECT_TRUE(ReadWholeFile(folder.File("rose.xsd")) == "the user's own rose.xsd");
  EXPECT_EQ(fs::hard_link_count(folder.File("rose.xsd")), 2u);
  EXPECT_EQ(NamesIn(out.Path()), (std::vector<std::string>{"rose.xsd", "tulip.xsd"}));
}

// The user's own notes rose.txt (no worksheet) beside a DST export, alone
// or with an old stitch file of the name: the writer keeps them, so they are
// neither asked about nor a reason to refuse, and the report names them;
// the numbered policy still finds the whole set a free number, so that the
// worksheet is written.
TEST_F(ExportUserFilesTest, AUsersNotesBesideAStitchFileAreInNobodysWay) {
  const std::string notes = "my notes on this rose";
  for (const PolicyCase* policy : {&kRefuse, &kAskYes, &kOverwrite, &kNumbered}) {
    for (const bool old_stitch_file : {false, true}) {
      SCOPED_TRACE(std::string(policy->Name) + (old_stitch_file ? ", an old rose.dst" : ", the notes alone"));
      TempFolder out;
      Setting().ExportTo = out.Path().string();
      Setting().OverWrit = policy->OverWrit;
      state_.Port.Answers[qc::kOverwriteExport] = policy->Answer;
      state_.Port.Asked.clear();
      std::ofstream(out.File("rose.txt")) << notes;
      if (old_stitch_file) std::ofstream(out.File("rose.dst")) << "old stitches";
      Run(2049);

      ASSERT_EQ(state_.Port.Shown.back(), mc::kExportReport);
      EXPECT_TRUE(ReadWholeFile(out.File("rose.txt")) == notes);
      const bool asked = policy == &kAskYes && old_stitch_file;
      ASSERT_EQ(state_.Port.Asked.size(), asked ? 1u : 0u);
      if (asked)
        EXPECT_EQ(state_.Port.QuestionTexts.back(), Echo(tk::kOverwriteQuestion, {Guillemets(out.File("rose.dst"))}));
      const std::vector<std::string> kinds{"edr", "rgb", "txt"};
      if (policy == &kRefuse && old_stitch_file) {
        EXPECT_EQ(state_.Port.LastLines(),
                  ReportFor(2049, kinds, 0, {}, "rose.uxs - " + Echo(tk::kOutputExists, {Guillemets("rose.dst")})));
      } else if (policy == &kNumbered) {
        EXPECT_TRUE(IsDesignWorksheet(ReadWholeFile(out.File("rose (2).txt"))));
        std::vector<std::string> expected = ReportFor(2049, kinds, 1, {{"edr", 1}, {"rgb", 1}, {"txt", 1}});
        expected.push_back(Echo(tk::kOutputWrittenAs, {Guillemets(old_stitch_file ? "rose.dst" : "rose.txt"),
                                                       Guillemets("rose (2).dst")}));
        EXPECT_EQ(state_.Port.LastLines(), expected);
      } else {
        EXPECT_FALSE(ReadWholeFile(out.File("rose.dst")) == "old stitches");
        EXPECT_EQ(NamesIn(out.Path()), (std::vector<std::string>{"rose.dst", "rose.edr", "rose.rgb", "rose.txt"}));
        EXPECT_EQ(state_.Port.LastLines(),
                  ReportFor(2049, kinds, 1, {{"edr", 1}, {"rgb", 1}}, "",
                            old_stitch_file ? std::vector<std::string>{"rose.dst"} : std::vector<std::string>{},
                            {"rose.txt"}));
      }
    }
  }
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
  std::vector<std::string> expected = ReportFor(1537, {"bmp"}, 3, {{"bmp", 3}});
  for (const char* written : {"rose (2).motif", "rose (4).motif", "rose (5).motif"})
    expected.push_back(Echo(tk::kOutputWrittenAs, {Guillemets("rose.bmp"), Guillemets(written)}));
  EXPECT_EQ(state_.Port.LastLines(), expected);
}

// A DST export over an old set under "Overwrite", held once every
// temporary is written, before the set's plan is taken, or as its first
// writer is made, after the check that let it replace the set, while
// another program saves at one of its names (or a user's notes or another
// design's worksheet appear as rose.txt, or the old stitch file goes): the
// set is not the one the export agreed to replace, so nothing is replaced,
// every file stays byte for byte, no temporary is left, and the message
// names the file another program saved under that name.
TEST_F(ExportUserFilesTest, AFileSavedAtATargetBeforeTheCommitIsNeverReplaced) {
  constexpr int kDst = 2049;  // a DST file with its .edr, .rgb and worksheet .txt
  TempFolder data;
  SetReplacementJournalFolder(data.Path().string());
  Setting().KeepName = true;
  Setting().OverWrit = kOverwrite.OverWrit;
  const std::string worksheet = "Product Name: an old rose\r\n";
  const std::string notes = "my notes on this rose";
  const std::string other_worksheet = "Product Name: another rose\r\n";
  struct Case {
    const char* what;
    bool before_writers;                           // held as the first writer is made
    bool old_worksheet;                            // whether the old set has its rose.txt
    std::map<std::string, std::string> meanwhile;  // saved at a name; "" removes the file
    std::string named;
  };
  const Case cases[] = {
      {"another program's colours over rose.edr", false, true, {{"rose.edr", "the other program's colours"}}, "rose.edr"},
      {"the user's notes over the worksheet", false, true, {{"rose.txt", notes}}, "rose.txt"},
      {"the user's notes where there was no worksheet", false, false, {{"rose.txt", notes}}, "rose.txt"},
      {"the old stitch file removed", false, true, {{"rose.dst", ""}}, "rose.dst"},
      {"colours over rose.edr before the writers", true, true, {{"rose.edr", "the other program's colours"}}, "rose.edr"},
      {"a worksheet where there was none, before the writers", true, false, {{"rose.txt", other_worksheet}}, "rose.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::map<std::string, std::string> old_set = {
        {"rose.dst", "old stitches"}, {"rose.edr", "old colours"}, {"rose.rgb", "old colours"}};
    if (c.old_worksheet) old_set["rose.txt"] = worksheet;
    const auto write_old_set = [&] {
      for (const auto& entry : fs::directory_iterator(exports_.Path())) fs::remove(entry.path());
      for (const auto& [name, text] : old_set) std::ofstream(exports_.File(name), std::ios::binary) << text;
    };
    // The points of the whole export, counted in a rehearsal over the same
    // old set; the hold comes at the last temporary's sync, before the
    // plan: from the end, the set's end, the folder's sync, a point for each
    // of the four names after the renames, each old file's link, exchange
    // and proof or each new file's rename, and the journal's entry.
    write_old_set();
    KillAtCrashPoint(-1);
    Run(kDst);
    ASSERT_EQ(ExportRun().ExportedCount, 1);
    const std::int64_t old_files = static_cast<std::int64_t>(old_set.size());
    const std::int64_t hold =
        c.before_writers ? 0 : CrashPointsPassed() - (2 + 4 + 3 * old_files + (4 - old_files) + 1) - 1;
    write_old_set();

    TempFolder notes_folder;
    const fs::path told_file = notes_folder.Path() / "told";
    const pid_t exporting = StartOtherInstance([&] {
      StopAtCrashPoint(hold);
      Run(kDst);
      std::ofstream told(told_file, std::ios::binary);
      told << (!state_.Port.Shown.empty() && state_.Port.Shown.back() == mc::kExportFailed) << '\n';
      for (const std::string& line : state_.Port.LastLines()) told << line << '\n';
    });
    ASSERT_TRUE(WaitUntilStopped(exporting));
    // Held with every temporary written (or the first one being made) and
    // nothing replaced yet.
    if (c.before_writers) EXPECT_LE(HiddenFilesIn(exports_.Path()).size(), 1u);
    else EXPECT_EQ(HiddenFilesIn(exports_.Path()).size(), 4u);
    for (const auto& [name, text] : old_set) EXPECT_EQ(ReadWholeFile(exports_.File(name)), text) << name;
    for (const auto& [name, text] : c.meanwhile) {
      // Saved as an editor saves: a new file renamed over the name.
      if (!text.empty()) std::ofstream(exports_.File(name + "~"), std::ios::binary) << text;
      if (text.empty()) fs::remove(exports_.File(name));
      else fs::rename(exports_.File(name + "~"), exports_.File(name));
      old_set[name] = text;
    }
    const int status = ContinueOtherInstance(exporting);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    for (const auto& [name, text] : old_set) {
      if (text.empty()) EXPECT_FALSE(fs::exists(exports_.File(name))) << name;
      else EXPECT_EQ(ReadWholeFile(exports_.File(name)), text) << name;
    }
    EXPECT_TRUE(HiddenFilesIn(exports_.Path()).empty()) << testing::PrintToString(HiddenFilesIn(exports_.Path()));
    EXPECT_EQ(ReadWholeFile(told_file),
              "1\n" + Echo(tk::kNameTakenMeanwhile, {Guillemets(exports_.File(c.named))}) + "\n");
  }
  SetReplacementJournalFolder("");
}

// Question 5 names the old set; while it is open another program saves its
// own colours as rose.edr, and the user says Yes: the Yes replaces the
// files the question named, not that one, so nothing is replaced and the
// message names it.
TEST_F(ExportUserFilesTest, AFileSavedWhileTheQuestionIsOpenIsNeverReplaced) {
  Setting().KeepName = true;
  Setting().OverWrit = kAskYes.OverWrit;
  state_.Port.Answers[qc::kOverwriteExport] = kAskYes.Answer;
  const std::map<std::string, std::string> old_set = {
      {"rose.dst", "old stitches"}, {"rose.edr", "old colours"}, {"rose.rgb", "old colours"}};
  for (const auto& [name, text] : old_set) std::ofstream(exports_.File(name), std::ios::binary) << text;
  state_.Port.WhileAsking[qc::kOverwriteExport] = [&] {
    std::ofstream(exports_.File("rose.edr~"), std::ios::binary) << "the other program's colours";
    fs::rename(exports_.File("rose.edr~"), exports_.File("rose.edr"));
  };
  Run(2049);
  EXPECT_EQ(state_.Port.Asked, std::vector<int>{qc::kOverwriteExport});
  EXPECT_EQ(state_.Port.Shown.back(), mc::kExportFailed);
  EXPECT_EQ(state_.Port.LastLines(),
            std::vector<std::string>{Echo(tk::kNameTakenMeanwhile, {Guillemets(exports_.File("rose.edr"))})});
  EXPECT_EQ(ReadWholeFile(exports_.File("rose.edr")), "the other program's colours");
  EXPECT_EQ(ReadWholeFile(exports_.File("rose.dst")), "old stitches");
  EXPECT_EQ(ReadWholeFile(exports_.File("rose.rgb")), "old colours");
  EXPECT_EQ(NamesIn(exports_.Path()), (std::vector<std::string>{"rose.dst", "rose.edr", "rose.rgb"}));
}

// An old set of another user's in a shared folder with the sticky bit (as
// /tmp), every file of it writable by all: only its owner may replace it
// there, and the message says so rather than only that it could not be.
TEST_F(ExportUserFilesTest, AnotherUsersSetInASharedFolderIsRefusedSayingWhy) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the set to another user than the one exporting";
  Setting().OverWrit = 2;
  ::chmod(exports_.Path().c_str(), 01777);
  for (const char* name : {"rose.dst", "rose.edr", "rose.rgb"}) {
    std::ofstream(exports_.File(name)) << "theirs";
    ::chmod(exports_.File(name).c_str(), 0666);
  }
  const std::string told = RunUnprivileged([this] {
    SetReplacementJournalFolder("");
    Run(2049);
    std::string text;
    for (const std::string& line : state_.Port.LastLines()) text += line + "\n";
    return std::to_string(state_.Port.Shown.size() == 1 && state_.Port.Shown[0] == mc::kExportFailed) + text;
  });
  EXPECT_EQ(told, "1" + Echo(tk::kOutputNotReplacedWhy, {Guillemets(exports_.File("rose.dst")),
                                                         Echo(tk::kReasonOthersFileInSharedFolder)}) + "\n");
  for (const char* name : {"rose.dst", "rose.edr", "rose.rgb"})
    EXPECT_TRUE(ReadWholeFile(exports_.File(name)) == "theirs") << name;
}

// Root started with another account's home exports into a folder under it
// as that account: the set is the account's, and a folder of the account's
// that the account may not write into (read-only) gets nothing, though
// root could write there.
TEST_F(ExportUserFilesTest, RootWithAnotherAccountsHomeExportsThereAsThatAccount) {
  if (::geteuid() != 0) GTEST_SKIP() << "a start as root with another account's home takes root";
  constexpr uid_t kAccount = 65534;
  const fs::path locked = exports_.Path() / "locked";
  fs::create_directory(locked);
  ASSERT_TRUE(GiveToUnprivilegedUser(exports_.Path()));
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  const StartedWithHome home(exports_.Path());
  Setting().OverWrit = 2;
  Run(2049);
  EXPECT_EQ(ExportRun().ExportedCount, 1);
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(exports_.Path())) {
    struct stat info {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kAccount) << entry.path();
    EXPECT_EQ(info.st_gid, kAccount) << entry.path();
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"locked", "rose.dst", "rose.edr", "rose.rgb", "rose.txt"}));

  Setting().ExportTo = locked.string();
  Run(2049);
  EXPECT_EQ(ExportRun().ExportedCount, 0);
  EXPECT_EQ(NamesIn(locked), std::vector<std::string>{});
}

// Root with its own HOME exports into a folder of another account's (an
// export folder the user chose there) as that account: the owner of the
// folders on the way decides, wherever HOME points.
TEST_F(ExportUserFilesTest, RootWithItsOwnHomeExportsIntoAnAccountsFolderAsThatAccount) {
  if (::geteuid() != 0) GTEST_SKIP() << "a start as root with another account's folders takes root";
  constexpr uid_t kAccount = 65534;
  ASSERT_TRUE(GiveToUnprivilegedUser(exports_.Path()));
  TempFolder roots_home;
  const StartedWithHome home(roots_home.Path());
  Run(2049);
  EXPECT_EQ(ExportRun().ExportedCount, 1);
  for (const fs::directory_entry& entry : fs::directory_iterator(exports_.Path())) {
    struct stat info {};
    ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kAccount) << entry.path();
  }
  EXPECT_FALSE(fs::is_empty(exports_.Path()));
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
