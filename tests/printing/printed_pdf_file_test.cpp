// The "PDF file" printer keeps its document in the user's documents folder,
// which no export empties, under a name no file there has, with the mode of
// any exported file; when it cannot, the user reads that no file was written
// and, where the system says, why. What it has to tell waits in its report
// until the print command has given the panel back.
#include "printing/printed_pdf_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/started_with_home.h"
#include "kit/test_files.h"
#include "kit/unprivileged_run.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/message_test_texts.h"
#include "services/settings.h"

namespace fs = std::filesystem;
namespace tk = text_key;
namespace mc = message_code;

namespace {

std::string Q(const std::string& text) { return "\xC2\xAB" + text + "\xC2\xBB"; }

// Keeps each message's code and its text as the echo language composes it.
class ComposingPort final : public MessagePort {
 public:
  std::vector<int> Codes;
  std::vector<std::string> Texts;
  int ShowMessage(int code, ControlHandle) override {
    Codes.push_back(code);
    Texts.push_back(ComposeMessage(code, GatherMessageInputs(code, false)).Text);
    return kAnswerYes;
  }
  int AskQuestion(int, ControlHandle) override { return kAnswerNo; }
};

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A spool as the printer leaves it: private to its owner.
void WriteSpool(const std::string& path) {
  std::ofstream(path) << "%PDF-1.4 the printed pages";
  ::chmod(path.c_str(), 0600);
}

class PrintedPdfFileTest : public testing::Test {
 protected:
  // Shows the report the printer noted, as the print command does at the
  // run's end; the texts the user read.
  std::vector<std::string> Told() {
    ShowPrintedPdfReport(TakePrintedPdfReport());
    return messages_.Texts;
  }

  void SetUp() override {
    UseEchoTexts();
    SetMessagePort(&messages_);
    documents_ = temp_.Path() / "Documents";
    work_ = temp_.Path() / "work";
    fs::create_directories(documents_);
    fs::create_directories(work_);
    MainState().DocumentsFolder = documents_.string();
    MainState().ExportsFolder = (documents_ / "Tolvarenne Exports").string();
    MainState().CurrentPatternPath = temp_.File("rose.uxs");
    spool_ = (work_ / "spool-x1.pdf").string();
    WriteSpool(spool_);
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    MainState() = MainWindowState{};
    Setting() = Settings{};
    Languages() = LanguageTextState{};
  }

  TempFolder temp_;
  fs::path documents_;
  fs::path work_;
  std::string spool_;
  ComposingPort messages_;
};

TEST_F(PrintedPdfFileTest, KeptBesideTheUsersFilesUnderAFreeNameWithTheModeOfAnExport) {
  std::ofstream(documents_ / "rose-print.pdf") << "the user's own";
  std::ofstream(documents_ / "rose-print (2).pdf") << "the user's second";
  // The export folder plays no part: one that has gone is neither named
  // nor replaced.
  const std::string gone = temp_.File("USB stick");
  Setting().ExportTo = gone;
  const mode_t umask_before = ::umask(027);
  const std::string kept = KeepPrintedPdf(spool_);
  ::umask(umask_before);

  EXPECT_EQ(kept, (documents_ / "rose-print (3).pdf").string());
  EXPECT_EQ(ReadWholeFile(kept), "%PDF-1.4 the printed pages");
  EXPECT_EQ(FileModeOf(kept), 0640u);
  EXPECT_EQ(ReadWholeFile(documents_ / "rose-print.pdf"), "the user's own");
  EXPECT_EQ(ReadWholeFile(documents_ / "rose-print (2).pdf"), "the user's second");
  EXPECT_FALSE(fs::exists(spool_));
  EXPECT_TRUE(messages_.Codes.empty());  // nothing told while the run holds the panel
  EXPECT_EQ(Told(), std::vector<std::string>{Echo(tk::kPrintedToFile, {Q(kept)})});
  EXPECT_EQ(messages_.Codes, std::vector<int>{mc::kPrintedToFile});
  EXPECT_EQ(TakePrintedPdfReport().MessageCode, 0);  // told once
  EXPECT_EQ(Setting().ExportTo, gone);
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_FALSE(fs::exists(MainState().ExportsFolder));
}

// A documents folder removed since the start: the file goes to the home
// folder, as the start-up would have put it, and the report names it there.
// With the home folder gone too, the user reads which file could not be
// written and why.
TEST_F(PrintedPdfFileTest, ADocumentsFolderGoneSinceTheStartSendsTheFileHome) {
  const fs::path home = temp_.Path() / "home";
  fs::create_directories(home);
  MainState().HomeFolder = home.string();
  fs::remove_all(documents_);
  const std::string kept = KeepPrintedPdf(spool_);
  EXPECT_EQ(kept, (home / "rose-print.pdf").string());
  EXPECT_EQ(ReadWholeFile(kept), "%PDF-1.4 the printed pages");
  EXPECT_EQ(Told(), std::vector<std::string>{Echo(tk::kPrintedToFile, {Q(kept)})});
  EXPECT_FALSE(fs::exists(documents_));  // nothing made in the user's place

  fs::remove_all(home);
  messages_ = ComposingPort{};
  WriteSpool(spool_);
  EXPECT_EQ(KeepPrintedPdf(spool_), "");
  EXPECT_EQ(Told(), std::vector<std::string>{Echo(tk::kPrintedFileNotWrittenWhy,
                                                  {Q((home / "rose-print.pdf").string()), Echo(tk::kReasonGone)})});
  EXPECT_EQ(messages_.Codes, std::vector<int>{mc::kPrintedFileNotWritten});
  EXPECT_TRUE(fs::exists(spool_));  // the printer removes its own spool
}

// The work folder could not hold the pages: the user reads which PDF file
// he would have had, not the spool's name, and that the work folder could
// not hold them, and why.
TEST_F(PrintedPdfFileTest, ASpoolTheWorkFolderCouldNotHoldNamesThePdfFile) {
  NotePrintedPdfSpoolFailed(work_.string(), ENOSPC);
  EXPECT_TRUE(messages_.Codes.empty());  // nothing told while the run holds the panel
  EXPECT_EQ(Told(), std::vector<std::string>{Echo(tk::kPrintedFileSpoolFailed,
                                                  {Q((documents_ / "rose-print.pdf").string()), Q(work_.string()),
                                                   Echo(tk::kNoSpaceLeft)})});
  EXPECT_EQ(messages_.Codes, std::vector<int>{mc::kPrintedFileSpoolFailed});
  EXPECT_TRUE(Names(documents_).empty());
}

// What the user reads when no file could be written: which file, that none
// was written, and the system's reason.
TEST_F(PrintedPdfFileTest, NoFileWrittenIsSaidWithTheSystemsReason) {

  // A folder the user may not write in, as an ordinary user (whoever runs
  // the test): the work folder is open to him, the documents folder is
  // read-only to all.
  MainState().DocumentsFolder = documents_.string();
  fs::permissions(work_, fs::perms::all);
  fs::permissions(documents_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string spool = (work_ / "spool-x2.pdf").string();
  const std::string seen = RunUnprivileged([this, &spool] {
    WriteSpool(spool);
    messages_ = ComposingPort{};
    const std::string kept = KeepPrintedPdf(spool);
    const std::vector<std::string> told = Told();
    return kept + "|" + (told.empty() ? std::string("no message") : told.back()) + "|" +
           std::to_string(messages_.Codes.size() == 1 ? messages_.Codes[0] : 0);
  });
  const std::string text = Echo(tk::kPrintedFileNotWrittenWhy,
                                {Q((documents_ / "rose-print.pdf").string()), Echo(tk::kReasonPermissionDenied)});
  EXPECT_EQ(seen, "|" + text + "|" + std::to_string(mc::kPrintedFileNotWritten));
  EXPECT_TRUE(Names(documents_).empty());
  EXPECT_TRUE(fs::exists(spool));
  fs::permissions(documents_, fs::perms::owner_all, fs::perm_options::add);
}

// Root printing with the folders of another account (sudo -E): the file is
// the account's, made as the account; a documents folder that is the
// account's link to a folder of root's gets nothing there.
TEST_F(PrintedPdfFileTest, RootPrintsIntoTheAccountsDocumentsAsTheAccount) {
  if (::geteuid() != 0) GTEST_SKIP() << "printing for another account takes root";
  constexpr uid_t kAccount = 65534;
  ASSERT_EQ(::chmod(temp_.Path().c_str(), 0755), 0);
  const fs::path home = temp_.Path() / "home";
  fs::create_directories(home);
  fs::rename(documents_, home / "Documents");
  documents_ = home / "Documents";
  MainState().DocumentsFolder = documents_.string();
  // The work folder is the account's too, and so is the spool made there.
  fs::rename(work_, home / "work");
  work_ = home / "work";
  spool_ = (work_ / "spool-x1.pdf").string();
  ASSERT_TRUE(GiveToUnprivilegedUser(home));
  const StartedWithHome started(home);

  const std::string kept = KeepPrintedPdf(spool_);
  ASSERT_EQ(kept, (documents_ / "rose-print.pdf").string());
  struct stat info {};
  ASSERT_EQ(::lstat(kept.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kAccount);
  EXPECT_EQ(info.st_gid, kAccount);
  EXPECT_EQ(ReadWholeFile(kept), "%PDF-1.4 the printed pages");

  const fs::path roots = temp_.Path() / "roots-folder";
  fs::create_directories(roots);
  fs::remove_all(documents_);
  fs::create_directory_symlink(roots, documents_);
  ASSERT_EQ(::lchown(documents_.c_str(), kAccount, kAccount), 0);
  WriteSpool(spool_);
  ASSERT_EQ(::lchown(spool_.c_str(), kAccount, kAccount), 0);
  messages_ = ComposingPort{};
  EXPECT_EQ(KeepPrintedPdf(spool_), "");
  EXPECT_TRUE(Names(roots).empty());
  EXPECT_EQ(Told(), std::vector<std::string>{Echo(tk::kPrintedFileNotWrittenWhy,
                                                  {Q((documents_ / "rose-print.pdf").string()),
                                                   Echo(tk::kReasonPermissionDenied)})});
}

}  // namespace
