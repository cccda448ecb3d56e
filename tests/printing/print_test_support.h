#pragma once
// What the printing tests share: the print state, settings, folders and
// texts saved and put back around each test, fake printers installed, and a
// window that records the progress texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/one_based_list.h"
#include "kit/fake_printer_backend.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "printing/print_window_port.h"
#include "services/language_texts.h"
#include "services/settings.h"

class RecordingPrintWindow : public PrintWindowPort {
 public:
  std::vector<std::string> Statuses;
  std::string Caption;
  std::string Date = "14/12/2026";
  int Pumps = 0;

  void ShowPrintStatus(const std::string& text) override { Statuses.push_back(text); }
  std::string CopyrightCaption() override { return Caption; }
  std::string ShortDate() override { return Date; }
  void PumpEvents() override { ++Pumps; }
};

class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An A4 printer at 600 dpi named "Office", current.
  FakePrinter& AddA4Printer(const std::string& name = "Office");

  FakePrinterBackend printers_;
  RecordingPrintWindow window_;
  TempFolder folder_;

 private:
  PrintPageState saved_page_;
  Settings saved_settings_;
  MainWindowState saved_main_;
  OneBasedList<LanguageText> saved_texts_;
  std::string saved_title_;
  std::int16_t saved_width_ = 0;
  std::int16_t saved_height_ = 0;
  std::int16_t saved_count_ = 0;
};
