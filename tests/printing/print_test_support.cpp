/*
 * Isolates each printing test from the program's shared state by copying that state, pointing the
 * folders at a temporary one and installing fakes, then undoing it all afterwards. A derived
 * fixture calls SetUp before its own changes and TearDown after its own clean-up.
 */
#include "print_test_support.h"

#include "printing/print_target.h"
#include "printing/printer_backend.h"
#include "printing/printer_lists.h"

// Every copy is taken before the first change. The folders are redirected before the default
// settings are loaded.
void PrintingTest::SetUp() {
  saved_page_ = PrintPage();
  saved_settings_ = Setting();
  saved_main_ = MainState();
  saved_texts_ = Languages().LanguageTexts;
  saved_title_ = Pattern().PatternTitle;
  saved_width_ = Pattern().PatternWidth;
  saved_height_ = Pattern().PatternHeight;
  saved_count_ = Pattern().FabricCountX;
  Languages().LanguageTexts = ParseLanguageFile("5018\nPrinting page %1\n501A\nPreparing page %1\n7336\nPage %1\n");
  MainState().InstanceTempFolder = folder_.Path().string();
  MainState().SettingsFolder = folder_.Path().string();
  SetSettingsDefaults();
  PrintPage() = PrintPageState{};
  PrinterList() = PlainList{};
  SetPrinterBackend(&printers_);
  SetPrintWindowPort(&window_);
}

// An open print target is cancelled first, while the backend and window it may use are still
// installed.
void PrintingTest::TearDown() {
  CancelPrintTarget();
  SetPrintWindowPort(nullptr);
  SetPrinterBackend(nullptr);
  PrinterList() = PlainList{};
  PrintPage() = saved_page_;
  Setting() = saved_settings_;
  MainState() = saved_main_;
  Languages().LanguageTexts = saved_texts_;
  Pattern().PatternTitle = saved_title_;
  Pattern().PatternWidth = saved_width_;
  Pattern().PatternHeight = saved_height_;
  Pattern().FabricCountX = saved_count_;
}

// The newest printer becomes the current one, by zero-based index: the first gets 0. Only the name
// is set; the rest are FakePrinter's defaults. Don't keep the reference across another add, as the
// list may move its elements.
FakePrinter& PrintingTest::AddA4Printer(const std::string& name) {
  FakePrinter printer;
  printer.Name = name;
  printers_.Printers.push_back(printer);
  printers_.Current = static_cast<int>(printers_.Printers.size()) - 1;
  return printers_.Printers.back();
}
