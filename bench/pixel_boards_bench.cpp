// Board pages and the board summary of a 500 x 400 and a 2,000 x 1,600
// pixel board pattern with 100 colours, on A4 page images drawn by Qt.
// The cells of each board are sorted by colour in one pass and the summary
// counts every colour in one pass over the grid, so the time per cell should
// not grow with the pattern: compare the two "per_cell" figures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/main_state.h"
#include "model/pattern_model.h"
#include "model/print_state.h"
#include "platform/render/page_image_target.h"
#include "platform/render/qimage_picture_port.h"
#include "printing/pixel_boards.h"
#include "printing/pixel_boards_summary.h"
#include "printing/print_target.h"

namespace {

constexpr int kColours = 100;

// Qt page images whose saving is skipped: the pages are drawn as in a
// preview run, but hundreds of page files on disk would time the disk.
class UnsavedPage : public PrintTargetPort {
 public:
  explicit UnsavedPage(std::unique_ptr<PrintTargetPort> page) : page_(std::move(page)) {}
  float PageWidthTwips() const override { return page_->PageWidthTwips(); }
  float PageHeightTwips() const override { return page_->PageHeightTwips(); }
  float TwipsPerPixelX() const override { return page_->TwipsPerPixelX(); }
  float TwipsPerPixelY() const override { return page_->TwipsPerPixelY(); }
  DrawingSurface& Surface() override { return page_->Surface(); }
  void StretchCopy(const DrawingSurface& source, const PixelRect& from, const PixelRect& to) override {
    page_->StretchCopy(source, from, to);
  }
  bool NewPage() override { return page_->NewPage(); }
  bool Save(const std::string&) override { return true; }
  bool End() override { return page_->End(); }
  void Cancel() override { page_->Cancel(); }

 private:
  std::unique_ptr<PrintTargetPort> page_;
};

class UnsavedPageImages : public PageImagePort {
 public:
  std::unique_ptr<PrintTargetPort> CreatePageImage(float width, float height) override {
    std::unique_ptr<PrintTargetPort> page = pages_.CreatePageImage(width, height);
    if (page == nullptr) return nullptr;
    return std::make_unique<UnsavedPage>(std::move(page));
  }

 private:
  QImagePageImagePort pages_;
};

// Blocks of 10 x 10 cells in 100 colours: 20 colours on each board, five
// pictures a board.
void LoadBoards(int width, int height) {
  PatternModel& p = Pattern();
  ResetPattern(p);
  p.LoadedFormatFamily = 26;
  p.PatternWidth = static_cast<std::int16_t>(width);
  p.PatternHeight = static_cast<std::int16_t>(height);
  p.Grid.Allocate(width, height);
  p.ColorCount = kColours;
  for (int i = 1; i <= kColours; ++i) {
    PaletteEntry& e = p.Palette[static_cast<std::size_t>(i)];
    e.FlossNumber[0] = std::to_string(100 + i);
    e.Rgb[0] = MakeColor(i * 2, 255 - i * 2, (i * 37) & 0xFF);
    e.UsageFlags = kUsedByCells;
  }
  for (int y = 1; y <= height; ++y)
    for (int x = 1; x <= width; ++x) {
      const auto c = static_cast<std::uint8_t>(1 + ((x - 1) / 10 + (y - 1) / 10 * 7) % kColours);
      p.Grid.At(x, y) = StitchCell{c, c, c, c, 0};
    }
}

void BM_BoardPagesAndSummary(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  LoadBoards(width, height);
  UnsavedPageImages pages;
  QImagePicturePort pictures;
  SetPageImagePort(&pages);
  SetPictureSurfacePort(&pictures);
  MainState().FlossFolder.clear();  // no logo
  PrintPage().PrintToPageImages = true;
  int page_count = 0;
  for (auto _ : state) {
    PrintPage().PageCounter = 1;
    PrintPage().PrintErrorState = 0;
    if (!BeginPrintTarget(11906, 16838)) {
      state.SkipWithError("no page image");
      break;
    }
    PrintPixelBoardPages();
    NewPrintPage();
    PrintPixelBoardSummary();
    EndPrintTarget();
    if (PrintPage().PrintErrorState != 0) {
      state.SkipWithError("the run failed");
      break;
    }
    page_count = PrintPage().PageCounter;
  }
  const double cells = static_cast<double>(width) * height;
  state.counters["pages"] = page_count;
  state.counters["per_cell"] = benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
  SetPictureSurfacePort(nullptr);
  SetPageImagePort(nullptr);
  ResetPattern(Pattern());
}

BENCHMARK(BM_BoardPagesAndSummary)->Args({500, 400})->Args({2000, 1600})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
