// The "PDF file" printer keeps its document in the export folder by the
// export panel's rule: a chosen folder that has gone is named, and the
// default one, made silently when missing, takes the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/recording_message_port.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "printing/printed_pdf_file.h"
#include "services/message_catalog.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

class PrintedPdfFolderTest : public testing::Test {
 protected:
  // The export folder is only named here, never created, so each test starts with the default
  // folder missing. The spool file stands for the finished print and has to exist before
  // KeepPrintedPdf is called.
  void SetUp() override {
    SetMessagePort(&messages_);
    MainState().ExportsFolder = (temp_.Path() / "Tolvarenne Exports").string();
    MainState().CurrentPatternPath = temp_.File("rose.uxs");
    spool_ = temp_.File("spool.pdf");
    std::ofstream(spool_) << "%PDF-1.4";
  }
  // The port points at a member of this fixture, so it is taken out before that member is
  // destroyed.
  void TearDown() override {
    SetMessagePort(nullptr);
    MainState() = MainWindowState{};
    Setting() = Settings{};
  }
  // The name comes from the current pattern: rose.uxs gives rose-print.pdf.
  std::string Kept() const { return MainState().ExportsFolder + "/rose-print.pdf"; }

  TempFolder temp_;
  std::string spool_;
  RecordingMessagePort messages_;
};

TEST_F(PrintedPdfFolderTest, AChosenFolderThatHasGoneIsNamedAndTheDefaultTakesTheFile) {
  const std::string gone = (temp_.Path() / "USB stick" / "charts").string();
  // Each pass rebuilds its start, because the one before leaves the default folder made and chosen
  // in ExportTo.
  for (const std::string& chosen : std::vector<std::string>{gone, "NaN"}) {
    messages_ = RecordingMessagePort{};
    Setting().ExportTo = chosen;
    fs::remove_all(MainState().ExportsFolder);
    std::ofstream(spool_) << "%PDF-1.4";
    EXPECT_EQ(KeepPrintedPdf(spool_), Kept()) << chosen;
    // The order counts: the missing folder is reported before the printed file.
    EXPECT_EQ(messages_.codes, (std::vector<int>{message_code::kExportFolderMissing, message_code::kPrintedToFile}));
    EXPECT_EQ(messages_.export_folders.front(), chosen);
    EXPECT_EQ(Setting().ExportTo, MainState().ExportsFolder);
    EXPECT_TRUE(fs::is_regular_file(Kept()));
  }
  // Falling back must not create the missing folder.
  EXPECT_FALSE(fs::exists(gone));
}

TEST_F(PrintedPdfFolderTest, TheDefaultFolderIsMadeWithoutAWord) {
  Setting().ExportTo = MainState().ExportsFolder;
  EXPECT_EQ(KeepPrintedPdf(spool_), Kept());
  EXPECT_EQ(messages_.codes, std::vector<int>{message_code::kPrintedToFile});
  // The spool file is gone afterwards, so the document is moved rather than duplicated.
  EXPECT_FALSE(fs::exists(spool_));
}

}  // namespace
