// A full search (size-only probes and a size class) over a tree of 10,000
// pattern files in 100 folders on three levels, beside opening each of the
// same files and reading its first 4 KB: the search should cost at most
// twice that, with the files in the page cache and evicted from it.
//
// The same over a tree of files of every searched extension: the test
// fixtures of the readers (every one a real file of its format or a damaged
// one) and, as real drawings and quilting texts run far beyond 4 KB, a DXF
// with a long CAD header and PC Quilter and G-code texts of many points.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cold_file.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/byte_builder.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "mainwindow/search_criteria.h"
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

std::string UpperExtensionOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return extension;
}

bool IsSearchedExtension(const std::string& extension) {
  return std::any_of(kSearchTypes.begin(), kSearchTypes.end(),
                     [&](const SearchType& type) { return type.Extension == extension; });
}

// A design drawn as CAD programs save it: a header of a few hundred
// variables around the extents, then LINEs of 4,000 stitches.
std::string CadDxfBytes() {
  std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n";
  for (int i = 0; i < 200; ++i) text += "9\n$VARIABLE" + std::to_string(i) + "\n70\n" + std::to_string(i) + "\n";
  text += "9\n$EXTMIN\n10\n0.000000\n20\n0.000000\n30\n0.000000\n";
  text += "9\n$EXTMAX\n10\n120.000000\n20\n80.000000\n30\n0.000000\n";
  for (int i = 200; i < 400; ++i) text += "9\n$VARIABLE" + std::to_string(i) + "\n40\n" + std::to_string(i) + ".5\n";
  text += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 1; i < 4000; ++i) {
    text += "0\nLINE\n100\nAcDbEntity\n8\nDMC-310\n100\nAcDbLine\n";
    text += "10\n" + std::to_string(i % 120) + ".000000\n20\n" + std::to_string(i % 80) + ".000000\n30\n0.0\n";
    text += "11\n" + std::to_string((i + 1) % 120) + ".000000\n21\n" + std::to_string((i + 1) % 80) + ".000000\n31\n0.0\n";
  }
  return text + "0\nENDSEC\n0\nEOF\n";
}

// A PC Quilter text of 5,000 points after its comments.
std::string QuiltTextBytes() {
  std::string text = "\"Feathers\r\n\"A border of feathers\r\nAW 100\r\nAL 12\r\n";
  for (int i = 0; i < 5000; ++i)
    text += std::to_string(i % 100) + "." + std::to_string(1000 + i % 997) + " " + std::to_string(i % 12) + ".25\r\n";
  return text;
}

// A G-code path of 5,000 moves.
std::string GcodeBytes() {
  std::string text = "N10G00X0.0000Y0.0000\r\n";
  for (int i = 0; i < 5000; ++i)
    text += "N" + std::to_string(20 + 10 * i) + "G01X" + std::to_string(i % 50) + ".5000Y" + std::to_string(i % 30) + ".2500\r\n";
  return text + "M02\r\n";
}

// 50 folders, each with every fixture of a searched extension and the three
// large texts.
const Tree& EveryFormatTree() {
  static const Tree* tree = [] {
    auto* t = new Tree;
    std::vector<std::pair<std::string, std::string>> samples;  // extension, bytes
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceFolder() / "tests" / "formats")) {
      if (!entry.is_regular_file() || entry.file_size() > (1 << 20)) continue;
      const std::string extension = UpperExtensionOf(entry.path());
      if (IsSearchedExtension(extension)) samples.emplace_back(extension, ReadWholeFile(entry.path()));
    }
    samples.emplace_back("DXF", CadDxfBytes());
    samples.emplace_back("TXT", QuiltTextBytes());
    samples.emplace_back("PAT", GcodeBytes());
    for (int f = 0; f < 50; ++f) {
      const auto folder = t->folder.Path() / ("f" + std::to_string(f));
      std::filesystem::create_directories(folder);
      for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::string path = (folder / ("s" + std::to_string(i) + "." + samples[i].first)).string();
        ByteBuilder().Bytes(samples[i].second).WriteTo(path);
        t->files.push_back(path);
        t->bytes += static_cast<std::int64_t>(samples[i].second.size());
      }
    }
    return t;
  }();
  return *tree;
}

const Tree& TreeOf(const benchmark::State& state) { return state.range(1) != 0 ? EveryFormatTree() : SearchTree(); }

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

// The reference: open each file by its path and read its first 4 KB.
void ReadFirst4KOf(const Tree& tree) {
  char buffer[4096];
  for (const std::string& file : tree.files) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) continue;
    benchmark::DoNotOptimize(::read(fd, buffer, sizeof buffer));
    ::close(fd);
  }
}

void SetUpFullSearch(const Tree& tree) {
  SetSettingsDefaults();
  Setting().SrcQuick = false;
  Setting().SearchSizeCriterion[0] = 2;  // 2,501 .. 10,000 cells
  MainState().SearchFolders = {tree.folder.Path().string(), ""};
}

void BM_ReadFirst4K(benchmark::State& state) {
  const Tree& tree = TreeOf(state);
  const bool cold = state.range(0) != 0;
  for (auto _ : state) {
    if (cold) EvictTree(state, tree);
    ReadFirst4KOf(tree);
  }
  state.SetLabel(std::to_string(tree.files.size()) + " files, " + std::to_string(tree.bytes / 1024) + " KB");
}
// Arguments: cold, every format.
BENCHMARK(BM_ReadFirst4K)->ArgNames({"cold", "formats"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_FullSearch(benchmark::State& state) {
  const Tree& tree = TreeOf(state);
  const bool cold = state.range(0) != 0;
  SetUpFullSearch(tree);
  SilentWindow window;
  for (auto _ : state) {
    if (cold) EvictTree(state, tree);
    RunPatternSearch(window, SignatureOnlyArchives());
  }
  state.SetLabel(std::to_string(window.rows) + " hits of " + std::to_string(tree.files.size()) + " files");
}
BENCHMARK(BM_FullSearch)->ArgNames({"cold", "formats"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The two side by side: every iteration reads the first 4 KB of each file,
// then searches the same tree, each from the same state of the page cache,
// so that a load on the machine weighs on both alike. The time is the
// search's; reads_ms is the reference's and times the search's multiple.
void BM_SearchBeside4KReads(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Tree& tree = TreeOf(state);
  const bool cold = state.range(0) != 0;
  SetUpFullSearch(tree);
  SilentWindow window;
  Clock::duration reads{};
  Clock::duration searches{};
  for (auto _ : state) {
    if (cold) EvictTree(state, tree);
    const Clock::time_point read_start = Clock::now();
    ReadFirst4KOf(tree);
    reads += Clock::now() - read_start;
    if (cold) EvictTree(state, tree);
    const Clock::time_point search_start = Clock::now();
    RunPatternSearch(window, SignatureOnlyArchives());
    const Clock::duration search = Clock::now() - search_start;
    searches += search;
    state.SetIterationTime(std::chrono::duration<double>(search).count());
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["reads_ms"] = std::chrono::duration<double, std::milli>(reads).count() / iterations;
  state.counters["times"] = std::chrono::duration<double>(searches) / std::chrono::duration<double>(reads);
  state.SetLabel(std::to_string(window.rows) + " hits of " + std::to_string(tree.files.size()) + " files");
}
BENCHMARK(BM_SearchBeside4KReads)
    ->ArgNames({"cold", "formats"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

