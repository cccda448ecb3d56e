// A full search (size-only probes and a size class) over a tree of 10,000
// pattern files in 100 folders on three levels, beside opening each of the
// same files and reading its first 4 KB: the search should cost at most
// twice that, with the files in the page cache and evicted from it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cold_file.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "mainwindow/search_walk.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace {

constexpr int kFilesPerFolder = 100;

// A chart of w x h cells in 40 colours, so that the file passes 4 KB.
std::string ChartBytes(int w, int h) {
  ModelBuilder builder;
  builder.Chart(w, h);
  for (int c = 1; c <= 40; ++c) builder.AddColor(c, "DMC", std::to_string(300 + c), static_cast<Color>(c * 0x030507));
  for (int y = 1; y <= h; ++y) {
    for (int x = 1; x <= w; ++x) builder.Full(x, y, (x * 7 + y * 3) % 40 + 1);
  }
  return EncodeUxs(builder.Model(), uxs::kModeKeepSource);
}

// A design of n stitches back and forth.
std::string DesignBytes(int stitches) {
  std::string bytes = "LA:Bench\rST: 2000\rCO: 0\r+X: 10\r-X: 0\r+Y: 10\r-Y: 0\rAX:+0\r";
  bytes.resize(512, ' ');
  for (int i = 0; i < stitches; ++i) bytes += i % 2 == 0 ? std::string("\x85\x05\x03", 3) : std::string("\x4A\x0A\x03", 3);
  return bytes + std::string("\0\0\xF3", 3);
}

struct Tree {
  TempFolder folder;
  std::vector<std::string> files;
  std::int64_t bytes = 0;
};

// 4 folders, 4 in each, 5 in each of those: 100 folders of 100 files, half
// charts, half designs.
const Tree& SearchTree() {
  static const Tree* tree = [] {
    auto* t = new Tree;
    const std::string charts[] = {ChartBytes(40, 40), ChartBytes(60, 45), ChartBytes(90, 80), ChartBytes(30, 120)};
    const std::string designs[] = {DesignBytes(1500), DesignBytes(2500), DesignBytes(4000)};
    std::vector<std::filesystem::path> folders;
    for (int a = 0; a < 4; ++a) {
      const auto level1 = t->folder.Path() / ("a" + std::to_string(a));
      folders.push_back(level1);
      for (int b = 0; b < 4; ++b) {
        const auto level2 = level1 / ("b" + std::to_string(b));
        folders.push_back(level2);
        for (int c = 0; c < 5; ++c) folders.push_back(level2 / ("c" + std::to_string(c)));
      }
    }
    int n = 0;
    for (const auto& folder : folders) {
      std::filesystem::create_directories(folder);
      for (int i = 0; i < kFilesPerFolder; ++i, ++n) {
        const bool chart = i % 2 == 0;
        const std::string path = (folder / ("f" + std::to_string(i) + (chart ? ".uxs" : ".dst"))).string();
        const std::string& bytes = chart ? charts[n % 4] : designs[n % 3];
        ByteBuilder().Bytes(bytes).WriteTo(path);
        t->files.push_back(path);
        t->bytes += static_cast<std::int64_t>(bytes.size());
      }
    }
    return t;
  }();
  return *tree;
}

class SilentWindow final : public SearchWindowPort {
 public:
  std::size_t rows = 0;
  void ShowProgressBox(bool) override {}
  void ShowProgress(double) override {}
  void ShowResults(const std::vector<SearchRow>& shown) override { rows = shown.size(); }
  void SelectFirstResult() override {}
};

void EvictTree(benchmark::State& state, const Tree& tree) {
  state.PauseTiming();
  for (const std::string& file : tree.files) EvictFromPageCache(file);
  state.ResumeTiming();
}

void BM_ReadFirst4K(benchmark::State& state) {
  const Tree& tree = SearchTree();
  const bool cold = state.range(0) != 0;
  char buffer[4096];
  for (auto _ : state) {
    if (cold) EvictTree(state, tree);
    for (const std::string& file : tree.files) {
      const int fd = ::open(file.c_str(), O_RDONLY);
      if (fd < 0) continue;
      benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
      ::close(fd);
    }
  }
  state.SetLabel(std::to_string(tree.files.size()) + " files, " + std::to_string(tree.bytes / 1024) + " KB");
}
BENCHMARK(BM_ReadFirst4K)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FullSearch(benchmark::State& state) {
  const Tree& tree = SearchTree();
  const bool cold = state.range(0) != 0;
  SetSettingsDefaults();
  Setting().SrcQuick = false;
  Setting().SearchSizeCriterion[0] = 2;  // 2,501 .. 10,000 cells
  MainState().SearchFolders = {tree.folder.Path().string(), ""};
  SilentWindow window;
  for (auto _ : state) {
    if (cold) EvictTree(state, tree);
    RunPatternSearch(window, SignatureOnlyArchives());
  }
  state.SetLabel(std::to_string(window.rows) + " hits of " + std::to_string(tree.files.size()) + " files");
}
BENCHMARK(BM_FullSearch)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

