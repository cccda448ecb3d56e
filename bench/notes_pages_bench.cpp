// The notes pages of a 100,000-character information text that holds a word
// of 40,000 characters, printed on a fake A4 printer with Qt's text measures,
// beside the same lines already cut (each paragraph one line that fits). The
// cut finds each line's length in a few measures, so the first should take
// at most twice the second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "drawing/colour_key.h"
#include "kit/fake_printer_backend.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "platform/render/qimage_picture_port.h"
#include "platform/render/qimage_surface.h"
#include "printing/notes_pages.h"
#include "printing/notes_pages_wrap.h"
#include "printing/print_margins.h"
#include "printing/print_target.h"
#include "services/settings.h"

namespace {

std::string TextWithLongWord() {
  const char* const words[] = {"cross", "stitch", "needle", "thread", "linen", "aida", "backstitch", "floss"};
  std::string text;
  auto add_words = [&](std::size_t until) {
    for (std::size_t i = 0; text.size() < until; ++i) {
      text += words[i % 8];
      text += (i % 40 == 39) ? "\r\n" : " ";
    }
  };
  add_words(30000);
  text += " " + std::string(40000, 'w') + " ";
  add_words(100000);
  return text;
}

struct Setup {
  FakePrinterBackend printers;
  QImagePicturePort pictures;
  std::string long_word = TextWithLongWord();
  std::string already_cut;

  Setup() {
    FakePrinter printer;
    printer.Name = "Office";
    printers.Printers.push_back(printer);
    SetPrinterBackend(&printers);
    SetPictureSurfacePort(&pictures);
    Setting().PrMargin = 4;
    Setting().PrExtMrg = 0;
    Setting().PrintFlags = 0x04;
    SetupPrintMargins();
    PrintPage().PrintToPageImages = false;
    ColorKey().ColorKeyBottom = 0;
    // The lines the wrap makes of the text, each a paragraph of its own.
    BeginPrintTarget(0, 0);
    QImageSurface surface(800, 1100, 0xFFFFFF);
    surface.SetFontName("Arial");
    surface.SetFontSize(8);
    const NotesPageMeasures m = MeasureNotesPage(surface);
    const std::vector<NotesLine> lines =
        WrapNotesText(surface, long_word, {m.UsableWidth, m.TabAllowance}, "");
    for (const NotesLine& line : lines) already_cut += line.Text + "\r\n";
    CancelPrintTarget();
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void PrintNotes(benchmark::State& state, const std::string& text) {
  Pattern().PatternInfoText = text;
  int pages = 0;
  for (auto _ : state) {
    PrintPage().PageCounter = 1;
    BeginPrintTarget(0, 0);
    PrintNotesPages();
    pages = PrintPage().PageCounter;
    EndPrintTarget();
  }
  state.counters["pages"] = pages;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_NotesWithLongWord(benchmark::State& state) { PrintNotes(state, Shared().long_word); }
void BM_NotesAlreadyCut(benchmark::State& state) { PrintNotes(state, Shared().already_cut); }

BENCHMARK(BM_NotesWithLongWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesAlreadyCut)->Unit(benchmark::kMillisecond);

}  // namespace
