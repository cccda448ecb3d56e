// Chart pages of a 1,000 x 1,000 chart (the chart drawing benchmark's mix of
// stitches, back stitches and knots, scaled up) on the fake A4 printer at
// 600 dpi with the default print settings, beside the same chart drawn once
// as one picture at the same cell size. Each pair runs at the planner's top
// entry (one page) and at 10 stitches per inch (176 pages), without grid
// (the default) and with a grid every 10 stitches. A page draws only its own
// block, so the pages together should cost about one picture.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_chart.h"
#include "drawing/chart_drawing.h"
#include "drawing/grid_lines.h"
#include "drawing/output_page_scope.h"
#include "drawing/picture_surface_port.h"
#include "kit/fake_printer_backend.h"
#include "kit/test_files.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "platform/render/qimage_picture_port.h"
#include "printing/chart_pages.h"
#include "printing/page_count_list.h"
#include "printing/page_count_planner.h"
#include "printing/print_margins.h"
#include "printing/print_target.h"
#include "services/settings.h"

namespace {

constexpr int kCells = 1000;
// The chart drawing benchmark's 5,000 back stitches and 1,000 knots on
// 400 x 400 cells, for 1,000 x 1,000.
constexpr int kBackStitches = 31250;
constexpr int kKnots = 6250;

void BuildChart(PatternModel& p) {
  p = BenchChart(kCells, kBackStitches, kKnots);
  p.FabricCountX = 14;
  p.FabricCountY = 14;
}

// The program-wide state of a print run on the fake printer, set up once.
struct PrintBench {
  TempFolder folder;
  FakePrinterBackend printers;
  QImagePicturePort pictures;

  PrintBench() {
    MainState().InstanceTempFolder = folder.Path().string();
    MainState().SettingsFolder = folder.Path().string();
    SetSettingsDefaults();  // grid off, render mode 0, range 0, minimum 0, flags 1
    FakePrinter a4;  // A4 portrait at 600 dpi
    a4.Name = "Office";
    printers.Printers.push_back(a4);
    printers.Current = 0;
    SetPrinterBackend(&printers);
    SetPictureSurfacePort(&pictures);
    MainState().OutputTarget = 1;
    Setting().PrMargin = 4;
    Setting().PrExtMrg = 0;
    PrintPage() = PrintPageState{};
    PrintPage().PrintToPageImages = false;
    SetupPrintMargins();
    BuildChart(Pattern());
  }
};

PrintBench& Bench() {
  static PrintBench bench;
  return bench;
}

// The density of argument 0: the planner's top entry for 0, else itself.
int Density(int arg) {
  if (arg != 0) return arg;
  const PagePlan plan = PlanPageCounts(CurrentPlannerInputs());
  return plan.Entries.empty() ? 0 : plan.Entries.front().Density;
}

void SetGrid(int mode) { Setting().GridLines[1] = static_cast<std::int16_t>(mode); }

// Plans and prints every chart page of the run.
void BM_ChartPages(benchmark::State& state) {
  Bench();
  SetGrid(static_cast<int>(state.range(1)));
  const int density = Density(static_cast<int>(state.range(0)));
  int pages = 0;
  for (auto _ : state) {
    PrintPage().PrintStitchesPerInch = static_cast<std::int16_t>(density);
    PrintPage().PageCounter = 1;
    PrintPage().PrintErrorState = 0;
    const PagePlan plan = PlanPageCounts(CurrentPlannerInputs());
    benchmark::DoNotOptimize(plan.Entries.size());
    if (!BeginPrintTarget(0, 0)) state.SkipWithError("no print target");
    PrintChartPages(nullptr);
    EndPrintTarget();
    if (PrintPage().PrintErrorState != 0) state.SkipWithError("chart pages failed");
    pages = PrintPage().PageCounter;
  }
  state.counters["density"] = density;
  state.counters["pages"] = pages;
}

// The whole chart drawn once as one block picture at the pages' cell size.
void BM_ChartPicture(benchmark::State& state) {
  Bench();
  SetGrid(static_cast<int>(state.range(1)));
  const int density = Density(static_cast<int>(state.range(0)));
  PrintPage().PrintStitchesPerInch = static_cast<std::int16_t>(density);
  if (!BeginPrintTarget(0, 0)) state.SkipWithError("no print target");
  ChartPageInputs in = CurrentChartPageInputs(nullptr);
  const ChartPageLayout layout = PlanChartPages(in);
  EndPrintTarget();
  // One block holding every cell.
  ChartPageLayout whole = layout;
  whole.Across = kCells;
  whole.Down = kCells;
  const ChartBlock block = ChartBlockAt(in, whole, 1, 1);
  const PatternModel& pattern = Pattern();
  for (auto _ : state) {
    std::unique_ptr<DrawingSurface> picture =
        PictureSurfaces().CreatePicture(block.From.Width, block.From.Height, 0xFFFFFF);
    if (picture == nullptr) {
      state.SkipWithError("no picture");
      break;
    }
    OutputPageScope scope;
    PrintPage().PageStitchesAcross = kCells;
    PrintPage().PageStitchesDown = kCells;
    if (!DrawPattern(pattern, *picture, layout.CellTwips, 144, 144)) state.SkipWithError("drawing failed");
    DrawGridLines(*picture, pattern, layout.CellTwips, 144, 144);
    benchmark::DoNotOptimize(picture->PixelAt(10, 10));
  }
  state.counters["density"] = density;
  state.counters["pixels"] = static_cast<double>(block.From.Width) * block.From.Height;
}

}  // namespace

// Arguments: density (0 for the planner's top entry), grid mode of the print.
BENCHMARK(BM_ChartPages)->Args({0, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPicture)->Args({0, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPages)->Args({10, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPicture)->Args({10, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPages)->Args({10, 10})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartPicture)->Args({10, 10})->Unit(benchmark::kMillisecond);
