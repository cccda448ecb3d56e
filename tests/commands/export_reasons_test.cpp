// What the export says of a name it cannot write as it is, in the words the
// user reads: a pattern name as long as a file name may be is cut where a
// character ends to fit a longer extension, under every existing-file
// policy; a numbered copy of a long name keeps its number; a folder whose
// path the system refuses (too long, or in a folder this user may not
// search) gives the system's reason; a chart that sews
// nothing is told so, not that it is outside the format's limits; a
// file written under a numbered name is named in the report; and a journal
// the data folder cannot take is named, not the output's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/replacement/file_identity.h"
#include "base/replacement/replacement_journal.h"
#include "base/replacement/replacing_file_writer.h"
#include "commands/export_run.h"
#include "commands/export_writers.h"
#include "commands/format_choice.h"
#include "export_fakes.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "model/export_state.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"

namespace fs = std::filesystem;
namespace mc = message_code;
namespace qc = question_code;

// A namespace of its own: the test programs are built in unity batches.
namespace export_reasons_test {
namespace {

constexpr int kXsd = 514;
constexpr int kMotif = 1537;
constexpr int kDst = 2049;

constexpr char kStitchCharacter[] = "\xE7\xB9\x8D";  // 繍, three bytes

std::string A(std::size_t n) { return std::string(n, 'a'); }

std::string Quoted(const std::string& name) { return "\xC2\xAB" + name + "\xC2\xBB"; }

// Pattern names of 246 to 255 bytes with their .xsd extension, a three-byte
// character over each cut the .motif extension asks for: 249 bytes for the
// name itself, 241 for its numbered names (" (10000).motif").
const std::string kName255 = A(240) + kStitchCharacter + "bbbb" + kStitchCharacter + "c";  // 251 + ".xsd"
const std::string kName250 = A(240) + kStitchCharacter + "bbb";                             // 246 + ".xsd"
const std::string kName246 = A(239) + kStitchCharacter;                                     // 242 + ".xsd"

FakeItem File(const std::string& path, PatternModel model) {
  return FakeItem{path, std::make_shared<const PatternModel>(std::move(model)), true, false, {}};
}

// The built-in writers, but a motif's preview picture, which needs the
// window's drawing, is a scripted file.
std::vector<ExportWriterRow> WritersWithoutPictures() {
  std::vector<ExportWriterRow> rows(BuiltInExportWriters().begin(), BuiltInExportWriters().end());
  for (ExportWriterRow& row : rows)
    if (row.ExportCode == kMotif) row.Write = FakeWriters::Write;
  return rows;
}

class ExportReasonsTest : public testing::Test {
 protected:
  ExportReasonsTest() {
    UseExportFolders(source_, exports_);
    // The texts the user reads.
    MainState().LanguagesFolder = (SourceFolder() / "resources/Languages").string();
    Setting().Language = "English";
    LoadLanguage();
  }

  // Exports the first item (all of them with AllFiles); the report's lines.
  std::vector<std::string> Run(int code, std::vector<FakeItem> items) {
    FakeSource source(pattern_, std::move(items));
    FakeView view(code);
    RunFormatChoice(pattern_, source, view);
    StartExportClicked(pattern_, source, view);
    EXPECT_EQ(state_.Port.Shown.back(), mc::kExportReport);
    return state_.Port.LastLines();
  }

  void Touch(const std::string& name) { std::ofstream(exports_.File(name)) << "the user's file"; }

  ExportStateScope state_;
  const std::vector<ExportWriterRow> rows_ = WritersWithoutPictures();
  const ScopedExportWriters writers_{rows_};
  TempFolder source_;
  TempFolder exports_;
  PatternModel& pattern_ = Pattern();
};

// A long name exported to a longer extension, the file of its cut name
// present or not, under each policy.
TEST_F(ExportReasonsTest, ALongNameIsCutWhereACharacterEndsAndEachPolicyJudgesTheCutName) {
  struct Case {
    const char* Label;
    std::string Name;  // without ".xsd"
    int Code;
    std::int16_t Policy;
    std::string Taken;    // the user's file in the destination, "" for none
    int Answer;           // to question 5
    std::string Written;  // "" when nothing is
    // The report's first line, and its last lines after the files written
    // beside the outputs.
    std::string Exported;
    std::vector<std::string> Tail;
  };
  const std::string cut = A(240) + kStitchCharacter + "bbbb";  // 247 bytes
  const std::string numbered = A(240) + " (2).motif";
  const std::string refused = kName255 + ".xsd - ";
  const std::vector<Case> cases = {
      {"free, refuse", kName255, kMotif, 0, "", 0, cut + ".motif", "File exported: 1", {}},
      {"taken, refuse", kName255, kMotif, 0, cut + ".motif", 0, "", "File exported: 0",
       {"File skipped: 1", refused + "the file " + Quoted(cut + ".motif") + " exists"}},
      {"taken, ask, yes", kName255, kMotif, 1, cut + ".motif", kAnswerYes, cut + ".motif", "File exported: 1", {}},
      {"taken, ask, no", kName255, kMotif, 1, cut + ".motif", 0, "", "File exported: 0",
       {"File skipped: 1", refused + "the existing file was not overwritten"}},
      {"taken, overwrite", kName255, kMotif, 2, cut + ".motif", 0, cut + ".motif", "File exported: 1", {}},
      {"taken, numbered", kName255, kMotif, 3, cut + ".motif", 0, numbered, "File exported: 1",
       {Quoted(cut + ".motif") + " exists: written as " + Quoted(numbered) + "."}},
      // The same extension: the name fits whole, its numbered copy is cut
      // and keeps its number.
      {"same extension, numbered", kName255, kXsd, 3, kName255 + ".xsd", 0, A(240) + kStitchCharacter + " (2).xsd",
       "File exported: 1",
       {Quoted(kName255 + ".xsd") + " exists: written as " + Quoted(A(240) + kStitchCharacter + " (2).xsd") + "."}},
      {"250 bytes, numbered", kName250, kMotif, 3, kName250 + ".motif", 0, numbered, "File exported: 1",
       {Quoted(kName250 + ".motif") + " exists: written as " + Quoted(numbered) + "."}},
      {"246 bytes, numbered", kName246, kMotif, 3, kName246 + ".motif", 0, A(239) + " (2).motif", "File exported: 1",
       {Quoted(kName246 + ".motif") + " exists: written as " + Quoted(A(239) + " (2).motif") + "."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    for (const std::string& name : NamesIn(exports_.Path())) fs::remove(exports_.Path() / name);
    state_.Port.Asked.clear();
    Setting().OverWrit = c.Policy;
    state_.Port.Answers[qc::kOverwriteExport] = c.Answer;
    if (!c.Taken.empty()) Touch(c.Taken);
    const std::vector<std::string> report = Run(c.Code, {File(source_.File(c.Name + ".xsd"), SmallChart())});
    ASSERT_GE(report.size(), c.Tail.size() + 1);
    EXPECT_EQ(report.front(), c.Exported);
    EXPECT_EQ(std::vector<std::string>(report.end() - static_cast<std::ptrdiff_t>(c.Tail.size()), report.end()),
              c.Tail);
    EXPECT_EQ(state_.Port.Asked.size(), c.Policy == 1 ? 1u : 0u);
    if (!c.Written.empty()) {
      EXPECT_TRUE(fs::is_regular_file(exports_.File(c.Written))) << c.Written;
    }
    // The user's file is replaced only where the policy allows it.
    if (!c.Taken.empty() && c.Written != c.Taken) {
      EXPECT_EQ(ReadWholeFile(exports_.File(c.Taken)), "the user's file");
    }
  }
}

// A destination whose path leaves no room for an item's name: that item is
// listed with the system's reason, the others are written.
TEST_F(ExportReasonsTest, APathLongerThanTheSystemTakesGivesItsReason) {
  std::string folder = exports_.Path().string();
  while (folder.size() + 251 < 4096 - 40) folder += "/" + std::string(250, 'd');
  folder += "/" + std::string(4096 - 40 - folder.size() - 1, 'e');
  ASSERT_TRUE(fs::create_directories(folder));
  Setting().ExportTo = folder;
  Setting().AllFiles = true;
  const std::string long_name = std::string(60, 'r') + ".xsd";
  const std::vector<std::string> report =
      Run(kXsd, {File(source_.File("rose.xsd"), SmallChart()), File(source_.File(long_name), SmallChart())});
  EXPECT_EQ(report, (std::vector<std::string>{"File exported: 1", "File skipped: 1",
                                              long_name + " - its path in the destination folder cannot be used: "
                                                          "the name is too long for the system"}));
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"rose.xsd"});
}

// A destination this user may not enter (no search right on it, or
// another user's private folder): whether the name comes from the source
// or from the name box, under every existing-file policy, the item is
// refused saying that the folder may not be written, and naming it, with
// the system's reason; the numbered search stops at its first name instead
// of trying every number.
TEST_F(ExportReasonsTest, ADestinationThisUserMayNotEnterIsNamedAsNotWritable) {
  ASSERT_TRUE(GiveToUnprivilegedUser(exports_.Path()));
  const fs::path unsearchable = exports_.Path() / "unsearchable";
  const fs::path others = exports_.Path() / "others";
  ASSERT_TRUE(fs::create_directory(unsearchable));
  ASSERT_TRUE(GiveToUnprivilegedUser(unsearchable));
  fs::permissions(unsearchable, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(fs::create_directory(others));  // root's, kept from others
  fs::permissions(others, fs::perms::owner_all);
  Setting().FileName = "piggies";
  for (const fs::path& folder : {unsearchable, others}) {
    const std::string denied = " - the destination folder " + Quoted(folder.string()) +
                               " may not be written: permission denied";
    for (const std::int16_t policy : {0, 1, 2, 3}) {
      for (const bool keep_name : {true, false}) {
        SCOPED_TRACE(folder.filename().string() + (keep_name ? " source's name" : " name box") + ", policy " +
                     std::to_string(policy));
        Setting().OverWrit = policy;
        Setting().ExportTo = folder.string();
        Setting().KeepName = keep_name;
        std::vector<std::string> report;
        {
          const FileRightsOfUnprivilegedUser user;
          report = Run(kXsd, {File(source_.File("piggies.pat"), SmallChart())});
        }
        EXPECT_EQ(report, (std::vector<std::string>{"File exported: 0", "File skipped: 1", "piggies.pat" + denied}));
        EXPECT_TRUE(state_.Port.Asked.empty());
      }
    }
  }
  fs::permissions(unsearchable, fs::perms::owner_all);
}

// A set of files (a DST and the colour files beside it) whose journal the
// data folder cannot take, another user's folder or a journal over the file
// size limit: nothing is replaced, and the message names the journal and
// its reason, not the output's folder, which has room.
TEST_F(ExportReasonsTest, AJournalTheDataFolderCannotTakeIsNamedWithItsReason) {
  const TempFolder data;
  SetReplacementJournalFolder(data.Path().string());
  Setting().OverWrit = 2;
  Touch("rose.dst");
  Touch("rose.edr");
  const std::string file = Quoted(exports_.File("rose.dst"));
  const auto message = [&](const std::string& reason) {
    return std::vector<std::string>{
        "The output file " + file + " could not be written: no file was replaced.",
        "The program's journal " + Quoted(ReplacementJournalPath()) +
            ", which keeps the files written together whole across a crash, could not be written: " + reason + "."};
  };
  const auto run = [&] {
    FakeSource source(pattern_, {File(source_.File("rose.uxs"), SmallChart())});
    FakeView view(kDst);
    RunFormatChoice(pattern_, source, view);
    StartExportClicked(pattern_, source, view);
  };
  // Another set's entry, as a crash leaves it, waiting for its stick, makes
  // the journal longer than the limit; the files of this one are far
  // shorter.
  {
    const TempFolder stick;
    std::vector<std::unique_ptr<ReplacingFileWriter>> writers;
    std::vector<ReplacingFileWriter*> all;
    for (int i = 0; i < 30; ++i) {
      writers.push_back(std::make_unique<ReplacingFileWriter>(stick.File(std::string(100, 'a') + std::to_string(i))));
      all.push_back(writers.back().get());
    }
    StopCommitsAfterRenames(0);
    CommitAll(all);
    StopCommitsAfterRenames(-1);
  }
  ASSERT_GT(fs::file_size(ReplacementJournalPath()), 4096u);
  ASSERT_TRUE(RunWithFileSizeLimit(4096, run));
  EXPECT_EQ(state_.Port.Shown.back(), mc::kExportFailed);
  EXPECT_EQ(state_.Port.LastLines(), message("the file would be larger than the system allows"));
  EXPECT_EQ(NamesIn(exports_.Path()), (std::vector<std::string>{"rose.dst", "rose.edr"}));
  // A journal yet to be made in a data folder that is root's, for a
  // destination that is the user's.
  const TempFolder roots;
  SetReplacementJournalFolder(roots.Path().string());
  ASSERT_TRUE(GiveToUnprivilegedUser(exports_.Path()));
  {
    const FileRightsOfUnprivilegedUser user;
    run();
  }
  EXPECT_EQ(state_.Port.Shown.back(), mc::kExportFailed);
  EXPECT_EQ(state_.Port.LastLines(), message("permission denied"));
  EXPECT_EQ(ReplacementJournalPath().rfind(roots.Path().string() + "/Tolvarenne-", 0), 0u);
  EXPECT_EQ(NamesIn(exports_.Path()), (std::vector<std::string>{"rose.dst", "rose.edr"}));
  for (const char* name : {"rose.dst", "rose.edr"}) {
    std::ifstream in(exports_.File(name));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's file") << name;
  }
  SetReplacementJournalFolder("");
}

// An export to a disk whose files all show the mount's owner and mode (a
// stick mounted for another user with umask 0, FAT through a user-space
// file system): a change of mode refused there is no failure, and the
// design and its colour file replace the old ones. On a disk that keeps
// modes the refusal fails the export, and the message says so, and why.
TEST_F(ExportReasonsTest, ARefusedModeFailsOnlyOnADiskThatKeepsModes) {
  Setting().OverWrit = 2;
  const std::optional<FolderFileSystem> real = FileSystemOfFolder(exports_.Path().string());
  ASSERT_TRUE(real);
  const auto disk_keeping = [&](std::optional<bool> keeps) {
    FolderFileSystem disk = *real;
    disk.KeepsPermissions = keeps;
    AnswerFileSystemOfFolderForTests([disk](const std::string& folder) -> std::optional<FolderFileSystem> {
      if (!fs::is_directory(folder)) return std::nullopt;
      return disk;
    });
  };
  for (const std::optional<bool> keeps : {std::optional<bool>(false), std::optional<bool>()}) {
    SCOPED_TRACE(keeps ? "FAT or exFAT" : "a user-space file system");
    Touch("rose.dst");
    Touch("rose.edr");
    disk_keeping(keeps);
    AnswerModeChangesForTests(EPERM);
    const std::vector<std::string> report = Run(kDst, {File(source_.File("rose.uxs"), SmallChart())});
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.front(), "File exported: 1");
    for (const char* name : {"rose.dst", "rose.edr"}) EXPECT_NE(ReadWholeFile(exports_.File(name)), "the user's file");
  }
  Touch("rose.dst");
  Touch("rose.edr");
  std::vector<std::string> before;
  for (const std::string& name : NamesIn(exports_.Path())) before.push_back(name + ": " + ReadWholeFile(exports_.File(name)));
  disk_keeping(true);
  FakeSource source(pattern_, {File(source_.File("rose.uxs"), SmallChart())});
  FakeView view(kDst);
  RunFormatChoice(pattern_, source, view);
  StartExportClicked(pattern_, source, view);
  AnswerModeChangesForTests(0);
  AnswerFileSystemOfFolderForTests({});
  EXPECT_EQ(state_.Port.Shown.back(), mc::kExportFailed);
  EXPECT_EQ(state_.Port.LastLines(),
            std::vector<std::string>{"The output file " + Quoted(exports_.File("rose.dst")) +
                                     " could not be written: the mode of its new file could not be set: "
                                     "permission denied."});
  std::vector<std::string> after;
  for (const std::string& name : NamesIn(exports_.Path())) after.push_back(name + ": " + ReadWholeFile(exports_.File(name)));
  EXPECT_EQ(after, before);
}

// A 10 x 10 chart with one colour and no stitch, in a batch to DST.
TEST_F(ExportReasonsTest, AChartWithAColourAndNoStitchHasNothingToSew) {
  Setting().AllFiles = true;
  const PatternModel blank = ModelBuilder().Chart(10, 10).AddColor(1, "DMC", "310", 0x000000).Build();
  ASSERT_EQ(blank.Palette[1].UsageFlags, 0);
  const std::vector<std::string> report =
      Run(kDst, {File(source_.File("amber.uxs"), SmallChart()), File(source_.File("blank.uxs"), blank)});
  ASSERT_GE(report.size(), 2u);
  EXPECT_EQ(report.front(), "File exported: 1");
  EXPECT_EQ(std::vector<std::string>(report.end() - 2, report.end()),
            (std::vector<std::string>{"File skipped: 1", "blank.uxs - nothing to sew"}));
}

// A numbered export names the file it wrote in place of the one shown.
TEST_F(ExportReasonsTest, ANumberedExportNamesTheFileWritten) {
  Setting().OverWrit = 3;
  Touch("piggies.xsd");
  const std::vector<std::string> report = Run(kXsd, {File(source_.File("piggies.pat"), SmallChart())});
  EXPECT_EQ(report, (std::vector<std::string>{
                        "File exported: 1",
                        Quoted("piggies.xsd") + " exists: written as " + Quoted("piggies (2).xsd") + "."}));
  // Written under its own name, nothing more is said.
  fs::remove(exports_.File("piggies.xsd"));
  fs::remove(exports_.File("piggies (2).xsd"));
  EXPECT_EQ(Run(kXsd, {File(source_.File("piggies.pat"), SmallChart())}),
            std::vector<std::string>{"File exported: 1"});
}

}  // namespace
}  // namespace export_reasons_test
