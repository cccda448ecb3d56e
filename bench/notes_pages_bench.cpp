// The notes pages of a 100,000-character information text that holds a word
// of 40,000 characters, printed on a fake A4 printer with Qt's text measures,
// beside the same lines already cut (each paragraph one line that fits). The
// cut finds each line's length in a few measures, so the first should take
// at most twice the second.
//
// Then a page of plain notes beside a chart page of the same run, both given
// as pages a second: every measure of a notes page selects its font, so the
// notes page should cost at most five chart pages.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_chart.h"
#include "drawing/colour_key.h"
#include "kit/fake_printer_backend.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "platform/render/qimage_picture_port.h"
#include "platform/render/qimage_surface.h"
#include "printing/notes_pages.h"
#include "printing/chart_pages.h"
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
        WrapNotesText(surface, long_word, {m.UsableWidth, m.TabAllowance, 0}, "");
    for (const NotesLine& line : lines) already_cut += line.Text + "\r\n";
    CancelPrintTarget();
  }
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

// Prints the notes pages of the text once a round; the pages of the last.
int PrintNotesRounds(benchmark::State& state, const std::string& text) {
  Pattern().PatternInfoText = text;
  int pages = 0;
  for (auto _ : state) {
    PrintPage().PageCounter = 1;
    BeginPrintTarget(0, 0);
    PrintNotesPages();
    pages = PrintPage().PageCounter;
    EndPrintTarget();
  }
  return pages;
}

void PrintNotes(benchmark::State& state, const std::string& text) {
  const int pages = PrintNotesRounds(state, text);
  state.counters["pages"] = pages;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_NotesWithLongWord(benchmark::State& state) { PrintNotes(state, Shared().long_word); }
void BM_NotesAlreadyCut(benchmark::State& state) { PrintNotes(state, Shared().already_cut); }

BENCHMARK(BM_NotesWithLongWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesAlreadyCut)->Unit(benchmark::kMillisecond);

// Fifteen pages or so of ordinary paragraphs, four sentences each.
std::string PlainNotes() {
  std::string text;
  for (int i = 1; text.size() < 60000; ++i) {
    text += "Start in the middle of the fabric and work each colour in rows; finish the back stitches last.";
    text += (i % 4 == 0) ? "\r\n" : " ";
  }
  return text;
}

// Pages a second of a run, so that runs of different lengths compare.
void CountPages(benchmark::State& state, int pages) {
  state.counters["pages"] = pages;
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_NotesPageRate(benchmark::State& state) {
  Shared();
  CountPages(state, PrintNotesRounds(state, PlainNotes()));
}

// A 200 x 200 chart at 10 stitches per inch: a few pages, each full.
void BM_ChartPageRate(benchmark::State& state) {
  Shared();
  PatternModel saved = Pattern();
  Pattern() = BenchChart(200, 1250, 250);
  Pattern().FabricCountX = 14;
  Pattern().FabricCountY = 14;
  int pages = 0;
  for (auto _ : state) {
    PrintPage().PrintStitchesPerInch = 10;
    PrintPage().PageCounter = 1;
    PrintPage().PrintErrorState = 0;
    BeginPrintTarget(0, 0);
    PrintChartPages(nullptr);
    pages = PrintPage().PageCounter;
    EndPrintTarget();
    if (PrintPage().PrintErrorState != 0) state.SkipWithError("chart pages failed");
  }
  Pattern() = std::move(saved);
  CountPages(state, pages);
}

BENCHMARK(BM_NotesPageRate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPageRate)->Unit(benchmark::kMillisecond);

}  // namespace
