// A file the system refused is told by the message that names the user's
// file, with the reason the system gave: one table words the reasons the
// program knows, and any other is told in the system's own words. So it
// goes for an export's output, the PDF file printer's file (and the work
// folder its pages are put together in) and the start of an archive's
// extraction.
#include "services/system_reasons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "kit/test_files.h"
#include "mainwindow/archives.h"
#include "model/main_state.h"
#include "model/message_inputs.h"
#include "printing/printed_pdf_file.h"
#include "services/language_texts.h"
#include "services/message_catalog.h"
#include "services/message_port.h"
#include "services/message_test_texts.h"
#include "services/settings.h"

namespace tk = text_key;
namespace mc = message_code;

namespace system_reasons_test {

std::string Q(const std::string& text) { return "\xC2\xAB" + text + "\xC2\xBB"; }

// Keeps the text of each message as the echo language composes it.
class ComposingPort final : public MessagePort {
 public:
  std::vector<std::string> Texts;
  int ShowMessage(int code, ControlHandle) override {
    Texts.push_back(ComposeMessage(code, GatherMessageInputs(code, false)).Text);
    return kAnswerYes;
  }
  int AskQuestion(int, ControlHandle) override { return kAnswerNo; }
};

class SystemReasonsTest : public testing::Test {
 protected:
  void SetUp() override {
    UseEchoTexts();
    SetMessagePort(&port_);
  }
  void TearDown() override {
    SetMessagePort(nullptr);
    MainState() = MainWindowState{};
    Languages() = LanguageTextState{};
  }

  // The text of the one message the call showed.
  template <typename Call>
  std::string Told(Call call) {
    port_.Texts.clear();
    call();
    return port_.Texts.size() == 1 ? port_.Texts.front() : "messages: " + std::to_string(port_.Texts.size());
  }

  ComposingPort port_;
};

TEST_F(SystemReasonsTest, EveryFailureNamesTheUsersFileAndSaysWhy) {
  const struct {
    int error;
    std::string reason;
    std::string folder_reason = "";  // of the work folder the extraction names, when another
  } cases[] = {
      {ENOSPC, Echo(tk::kNoSpaceLeft)},
      {EDQUOT, Echo(tk::kReasonQuotaUsedUp)},
      {EACCES, Echo(tk::kReasonPermissionDenied)},
      {EROFS, Echo(tk::kReadOnlyDrive)},
      {EFBIG, Echo(tk::kReasonFileTooLarge)},
      {EIO, Echo(tk::kReasonDiskError)},
      // Nothing the program makes in a folder has a long name: the folder's
      // path is what is too long.
      {ENAMETOOLONG, Echo(tk::kReasonNameTooLong), Echo(tk::kReasonFolderPathTooLong)},
      {EXDEV, Echo(tk::kReasonOtherDisk)},
      {ENOENT, Echo(tk::kReasonGone)},
      // Not in the table: the system's words, read on after a colon.
      {EMLINK, "too many links"},
  };
  const std::string output = "/home/ann/Exports/rose.pat";
  const std::string pdf = "/home/ann/Documents/rose-print.pdf";
  MainState().ArchiveTempFolder = "/run/user/1000/Tolvarenne/1a2b/Archive";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(SystemErrorReason(c.error), c.reason);

    MessageInputs export_failed;
    export_failed.ExportOutputPath = output;
    export_failed.ExportSystemError = c.error;
    export_failed.ExportStage = 2;
    EXPECT_EQ(ComposeMessage(mc::kExportFailed, export_failed).Text,
              Echo(tk::kOutputNotOpenedWhy, {Q(output), c.reason}));
    export_failed.ExportStage = 3;
    EXPECT_EQ(ComposeMessage(mc::kExportFailed, export_failed).Text,
              Echo(tk::kOutputNotWrittenWhy, {Q(output), c.reason}));

    EXPECT_EQ(Told([&] {
                NotePrintedPdfNotWritten(pdf, c.error);
                ShowPrintedPdfReport(TakePrintedPdfReport());
              }),
              Echo(tk::kPrintedFileNotWrittenWhy, {Q(pdf), c.reason}));
    EXPECT_EQ(Told([&] {
                NotePrintQueueSpoolFailed("Office Laser", "/run/user/1000/Tolvarenne/1a2b", c.error);
                ShowPrintedPdfReport(TakePrintedPdfReport());
              }),
              Echo(tk::kPrintQueueSpoolFailed, {Q("Office Laser"), Q("/run/user/1000/Tolvarenne/1a2b"), c.reason}));

    ExtractionOutcome refused;
    refused.Result = ExtractionResult::kWorkFolderRefused;
    refused.SystemError = c.error;
    const std::string& folder_reason = c.folder_reason.empty() ? c.reason : c.folder_reason;
    EXPECT_EQ(FolderErrorReason(c.error), folder_reason);
    EXPECT_EQ(Told([&] { ReportExtraction(refused, "/home/ann/Patterns/roses.zip"); }),
              Echo(tk::kArchiveNotStarted, {Q("roses.zip"), Q("/run/user/1000/Tolvarenne/1a2b"), folder_reason}));
  }
  // No reason given: the file alone.
  EXPECT_EQ(SystemErrorReason(0), "");
  EXPECT_EQ(Told([&] {
              NotePrintedPdfNotWritten(pdf, 0);
              ShowPrintedPdfReport(TakePrintedPdfReport());
            }),
            Echo(tk::kPrintedFileNotWritten, {Q(pdf)}));
}

// The reasons read on after a colon in the English texts, each its own.
TEST(SystemReasons, TheEnglishReasonsAreDistinctAndReadOnAfterAColon) {
  const MainWindowState saved = MainState();
  MainState().LanguagesFolder = (SourceFolder() / "resources/Languages").string();
  Setting().Language = "English";
  LoadLanguage();
  std::vector<std::string> seen;
  std::vector<std::string> reasons;
  for (int error : {ENOSPC, EDQUOT, EACCES, EROFS, EFBIG, EIO, ENAMETOOLONG, EXDEV, ENOENT, EMLINK})
    reasons.push_back(SystemErrorReason(error));
  reasons.push_back(FolderErrorReason(ENAMETOOLONG));
  for (const std::string& reason : reasons) {
    SCOPED_TRACE(reason);
    ASSERT_FALSE(reason.empty());
    EXPECT_TRUE(reason[0] >= 'a' && reason[0] <= 'z');
    EXPECT_NE(reason.back(), '.');
    EXPECT_EQ(std::count(seen.begin(), seen.end(), reason), 0);
    seen.push_back(reason);
  }
  Languages() = LanguageTextState{};
  MainState() = saved;
  Setting() = Settings{};
}

}  // namespace system_reasons_test
