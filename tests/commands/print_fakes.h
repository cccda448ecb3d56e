#pragma once
// The print panel over plain values: a view and a window that write what
// the panel logic does to one log, questions answered by code, and the
// printing fixture with two fake printers, the English texts and a chart.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/print_panel.h"
#include "commands/print_panel_view.h"
#include "mainwindow/fake_window_controls.h"
#include "printing/page_routine_support.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qimage_picture_port.h"
#include "printing/print_test_support.h"

using Log = std::vector<std::string>;

std::string PrintListName(PrintList list);

struct FakePrintList {
  std::vector<PlainListEntry> entries;
  int selected = -1;
  bool enabled = true;
  std::string SelectedText() const {
    return selected < 0 ? std::string() : entries.at(static_cast<std::size_t>(selected)).Text;
  }
};

class FakePrintView final : public PrintPanelView {
 public:
  explicit FakePrintView(Log& log) : log_(log) {}

  std::array<FakePrintList, kPrintListCount> lists;
  std::array<bool, kPrintBoxCount> ticked{};
  std::array<bool, kPrintBoxCount> box_enabled{true, true, true, true, true, true, true, true};
  std::map<int, bool> heading_enabled;
  std::map<int, bool> button_enabled;
  std::string status = "unset";
  int status_beside = 0;
  bool panel_enabled = true;

  FakePrintList& List(PrintList list) { return lists.at(static_cast<std::size_t>(list)); }

  void SetListEntries(PrintList list, const std::vector<PlainListEntry>& entries) override;
  void SelectListEntry(PrintList list, int index) override;
  void SetListEnabled(PrintList list, bool enabled) override { List(list).enabled = enabled; }
  void PointAtList(PrintList list) override { log_.push_back("point " + PrintListName(list)); }
  void SetHeadingEnabled(int heading, bool enabled) override { heading_enabled[heading] = enabled; }
  void SetBoxChecked(int index, bool checked) override;
  void SetBoxEnabled(int index, bool enabled) override { box_enabled.at(static_cast<std::size_t>(index)) = enabled; }
  void FocusBox(int index) override { log_.push_back("focus box " + std::to_string(index)); }
  void ShowBoxFocusCue(int index) override { log_.push_back("cue " + std::to_string(index)); }
  void ClearBoxFocusCue() override { log_.push_back("cue off"); }
  void SetButtonEnabled(int index, bool enabled) override { button_enabled[index] = enabled; }
  void PlaceStatusBeside(int button) override;
  void SetStatusText(const std::string& text) override;
  void SetPanelEnabled(bool enabled) override;

 private:
  Log& log_;
};

// Answers questions by code (No unless set) and logs every message and
// question.
class LoggingMessages final : public MessagePort {
 public:
  explicit LoggingMessages(Log& log) : log_(log) {}
  std::map<int, int> answers;
  int ShowMessage(int code, ControlHandle) override;
  int AskQuestion(int code, ControlHandle) override;

 private:
  Log& log_;
};

class PrintPanelWindow final : public FakeWindowControls {
 public:
  explicit PrintPanelWindow(Log& log) : view(log), log_(log) {}
  FakePrintView view;
  int preview_answer = 0;  // DialogResult of the preview
  std::function<void()> on_preview;

  PrintPanelView* PrintView() override { return &view; }
  int ShowPrintPreview() override;
  void RefreshMainWindow() override { log_.push_back("refresh"); }
  void MovePointerToButton(int index) override { log_.push_back("pointer " + std::to_string(index)); }
  void PointAtButtonKeysToFileList(int index) override {
    log_.push_back("pointer " + std::to_string(index) + ", keys to the file list");
  }
  void FocusButton(int index) override { log_.push_back("focus button " + std::to_string(index)); }

 private:
  Log& log_;
};

// Runs a hook at every progress turn of a run.
class HookedPrintWindow final : public PrintWindowPort {
 public:
  std::function<void()> at_turn;
  void ShowPrintStatus(const std::string&) override { PumpEvents(); }
  std::string CopyrightCaption() override { return {}; }
  std::string ShortDate() override { return "15/12/2026"; }
  void PumpEvents() override {
    if (at_turn) at_turn();
  }
};

class PrintPanelTest : public PrintingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The Print button (or any command) clicked.
  void Click(std::int16_t index) { ::RunCommand(win_, index); }
  void OpenPanel() { Click(9); }
  // The user's choice in a list.
  void Choose(PrintList list, int index) {
    view().SelectListEntry(list, index);
    PrintListClick(win_, view(), list, index);
  }
  void ClickBox(int index) {
    const bool ticked = !view().ticked.at(static_cast<std::size_t>(index));
    view().SetBoxChecked(index, ticked);
    PrintBoxClick(view(), index, ticked);
  }
  // The printer margin table: the lines of Margins.txt.
  void WriteMargins(const std::string& lines);
  // Whether the log holds these entries in this order (others between).
  bool InOrder(const Log& expected) const;
  FakePrintView& view() { return win_.view; }
  FakePrinter& Printer(int index) { return printers_.Printers.at(static_cast<std::size_t>(index)); }

  Log log_;
  PrintPanelWindow win_{log_};
  LoggingMessages messages_{log_};
  HookedPrintWindow turns_;
  QImagePageImagePort page_images_;
  QImagePicturePort pictures_;
  PatternModel saved_pattern_;
};
