// An export of 300 designs, each a set of three files (a design and two
// colour files beside it, as DST with its companions is written), through
// the export's write frame into a folder on disk (the current folder: run it
// from the build folder, not from a tmpfs), with this instance's journal in
// a data folder beside it. Reports the syncs a set costs (at most its three
// files + 2) and the time a set takes, into an empty folder and over the
// same set written before.
#include <benchmark/benchmark.h>

#include <sys/statfs.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/replacement/file_sync.h"
#include "base/replacement/replacement_journal.h"
#include "formats/export_file_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSets = 300;

// A folder of its own in the current folder, removed at the end.
class DiskFolder {
 public:
  explicit DiskFolder(const std::string& name)
      : path_(fs::current_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~DiskFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }
  void Empty() const {
    for (const auto& entry : fs::directory_iterator(path_)) fs::remove(entry.path());
  }

 private:
  fs::path path_;
};

bool OnTmpfs(const fs::path& folder) {
  struct statfs system {};
  constexpr long kTmpfsMagic = 0x01021994;
  return ::statfs(folder.c_str(), &system) == 0 && static_cast<long>(system.f_type) == kTmpfsMagic;
}

std::string DesignBytes(int seed) {
  std::string bytes(512, ' ');
  for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>((i * 7 + seed) & 0x7F));
  return bytes;
}

void ExportAll(const fs::path& folder) {
  for (int i = 0; i < kSets; ++i) {
    const std::string path = (folder / ("design" + std::to_string(i) + ".dst")).string();
    const std::int16_t stage = WriteWithCompanions(
        path, [i] { return DesignBytes(i); },
        [&path] {
          return std::vector<CompanionFile>{{CompanionPathOf(path, "edr"), std::string(64, 'c')},
                                            {CompanionPathOf(path, "txt"), "colours\r\n"}};
        });
    if (stage != 0) std::abort();
  }
}

void ExportSets(benchmark::State& state, bool over_old_sets) {
  const DiskFolder data("journal-bench-data");
  const DiskFolder out("journal-bench-out");
  SetReplacementJournalFolder(data.Path().string());
  // The journal is made at its first need, outside what a set costs.
  ExportAll(out.Path());
  std::int64_t syncs = 0;
  std::int64_t sets = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!over_old_sets) out.Empty();
    state.ResumeTiming();
    const std::int64_t before = SyncsSoFar();
    const auto start = std::chrono::steady_clock::now();
    ExportAll(out.Path());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    syncs += SyncsSoFar() - before;
    sets += kSets;
  }
  state.counters["syncs_per_set"] = static_cast<double>(syncs) / static_cast<double>(sets);
  state.counters["ms_per_set"] = 1000.0 * seconds / static_cast<double>(sets);
  state.counters["on_tmpfs"] = OnTmpfs(out.Path()) ? 1 : 0;
  SetReplacementJournalFolder("");
}

void BM_ExportSetsIntoAnEmptyFolder(benchmark::State& state) { ExportSets(state, false); }
void BM_ExportSetsOverTheirOldFiles(benchmark::State& state) { ExportSets(state, true); }

}  // namespace

BENCHMARK(BM_ExportSetsIntoAnEmptyFolder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportSetsOverTheirOldFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
