// The print panel driven in the real main window on the Qt printers writing
// a PDF file, which poppler's pdfinfo reads: chart, palette and notes on A4
// landscape give as many pages as a preview run with the same settings, on
// landscape A4 pages.
#include <QTest>
#include <string>

#include "commands/forms/print_panel_form.h"
#include "kit/run_program.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "platform/print/qt_printer_backend.h"
#include "print_panel_form_support.h"
#include "printing/printer_backend.h"
#include "services/settings.h"

namespace {

// The user's choice of an entry in a combo.
void Choose(QComboBox& combo, int index) {
  ASSERT_GE(index, 0);
  combo.setCurrentIndex(index);
  emit combo.activated(index);
}

class PrintPanelPeer : public PrintPanelWindowTest {
 protected:
  void SetUp() override {
    PrintPanelWindowTest::SetUp();
    pdf_ = (temp_.Path() / "printed.pdf").string();
    qt_printers_.SetOutputFile(pdf_);
    SetPrinterBackend(&qt_printers_);
  }

  QtPrinterBackend qt_printers_;
  std::string pdf_;
};

TEST_F(PrintPanelPeer, StartPrintingWritesThePagesOfThePreview) {
  MainForm main;
  Start(main);  // reads the settings
  Setting().PrintFlags = 1 | 2 | 4;
  std::string notes;
  for (int i = 1; i <= 70; ++i) notes += "Line " + std::to_string(i) + " of the notes\r\n";
  Pattern().PatternInfoText = notes;
  Open(main, false);
  PrintPanelForm& panel = *main.PrintForm;
  ASSERT_EQ(panel.cD5Dev->count(), 1);
  Choose(*panel.cD5Siz, panel.cD5Siz->findData(9));  // A4
  Choose(*panel.cD5Ori, 1);                           // landscape
  ASSERT_EQ(qt_printers_.PaperSize(), 9);
  ASSERT_EQ(qt_printers_.Orientation(), kLandscape);

  int preview_pages = 0;
  main.PrintPreviewOpener = [&] {
    preview_pages = PrintPage().PageCounter;
    return 0;  // Close
  };
  QTest::mouseClick(panel.PreviewButton, Qt::LeftButton);
  ASSERT_GE(preview_pages, 2);
  EXPECT_EQ(panel.cD5Ori->currentIndex(), 1);

  QTest::mouseClick(panel.StartButton, Qt::LeftButton);
  EXPECT_EQ(PrintPage().PageCounter, preview_pages);
  const ProgramResult info = RunProgram({"pdfinfo", pdf_});
  ASSERT_EQ(info.Status, 0) << info.Errors;
  EXPECT_EQ(ReportValue(info.Output, "Pages"), std::to_string(preview_pages)) << info.Output;
  // Landscape A4 (841.89 x 595.276 points): Qt's PDF writer gives its pages
  // whole points.
  EXPECT_EQ(ReportValue(info.Output, "Page size"), "842 x 595 pts (A4)") << info.Output;
  main.close();
}

}  // namespace
