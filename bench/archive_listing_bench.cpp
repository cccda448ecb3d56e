// Listing a folder of 1,000 ZIPs through the archive tool, beside running
// the bare "7z l -slt" on each with the same process helper: the listing,
// its parse and its member list should cost at most 1.5 times the tool's
// own run. Both report their time per archive.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/program_run.h"
#include "kit/run_program.h"
#include "kit/test_files.h"
#include "mainwindow/archives.h"
#include "model/main_state.h"
#include "model/pattern_model.h"
#include "services/settings.h"

namespace {

namespace fs = std::filesystem;
// Also the numerator of the per-archive counter, so each benchmark iteration has to go through
// exactly this many archives for the reported time to be right.
constexpr int kArchives = 1000;

// One ZIP of 20 members in two folders, made by 7z, copied 1,000 times.
struct ArchiveFolder {
  TempFolder root;
  std::vector<std::string> archives;

  // Packs one ZIP and copies it, so 7z packs only once; copy_file throws if one.zip was not
  // created.
  ArchiveFolder() {
    const fs::path source = root.Path() / "source";
    std::vector<std::string> arguments = {"7z", "a", "-bd", "-tzip", "--", (root.Path() / "one.zip").string()};
    for (int i = 0; i < 20; ++i) {
      // Even numbers go to A and odd ones to B, and multiples of 4 become .edr: 4 gives
      // A/rose4.edr, 5 gives B/rose5.pat. B therefore holds only .pat files.
      const fs::path file = source / (i % 2 == 0 ? "A" : "B") / ("rose" + std::to_string(i) + (i % 4 ? ".pat" : ".edr"));
      fs::create_directories(file.parent_path());
      // The temporary stream closes at the end of this statement, so the text is on file before 7z
      // reads it.
      std::ofstream(file) << "stitches " << i;
    }
    arguments.push_back((source / "A").string());
    arguments.push_back((source / "B").string());
    RunProgram(arguments);
    fs::create_directories(root.Path() / "zips");
    for (int i = 0; i < kArchives; ++i) {
      archives.push_back((root.Path() / "zips" / ("set" + std::to_string(i) + ".zip")).string());
      fs::copy_file(root.Path() / "one.zip", archives.back());
    }
    fs::create_directories(root.Path() / "work" / "Archive");
    MainState().InstanceTempFolder = (root.Path() / "work").string();
    MainState().ArchiveTempFolder = (root.Path() / "work" / "Archive").string();
    MainState().SevenZipPath = "7z";
    Setting().Archives = 1;
  }
};

ArchiveFolder& Folder() {
  // Built on the first call, which both benchmarks make before their timed loop, so the setup is
  // not measured.
  static ArchiveFolder folder;
  return folder;
}

void PerArchive(benchmark::State& state) {
  // The rate is archives times iterations over elapsed time, and kInvert turns it over: 1,000
  // archives in 20 s are 50 per second, shown as 20 ms each.
  state.counters["per_archive"] =
      benchmark::Counter(kArchives, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ListThroughArchiveTool(benchmark::State& state) {
  const ArchiveFolder& folder = Folder();
  std::size_t members = 0;
  for (auto _ : state) {
    for (const std::string& archive : folder.archives) {
      // The archive is handed over through this global, not as an argument, so it must be set
      // before each call.
      MainState().CurrentPatternPath = archive;
      RunArchiveTool(kArchiveList, kArchiveZip, true, true, 2);
      members += MainState().ArchiveMembers.size();
    }
  }
  benchmark::DoNotOptimize(members);
  PerArchive(state);
}

void BM_BareToolListing(benchmark::State& state) {
  const ArchiveFolder& folder = Folder();
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& archive : folder.archives) {
      ProgramRun run;
      run.Arguments = {"7z", "l", "-slt", "-sccUTF-8", "-scsUTF-8", "--", archive};
      run.Environment = {"LC_ALL=C.UTF-8"};
      run.Input = "*\n";
      // Only the output's size is used; nothing is parsed here.
      bytes += RunCapturedProgram(run).Output.size();
    }
  }
  benchmark::DoNotOptimize(bytes);
  PerArchive(state);
}

// One iteration already covers all the archives. Wall-clock time is needed because 7z runs as a
// child process, whose work the benchmark's own CPU time would miss.
BENCHMARK(BM_BareToolListing)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ListThroughArchiveTool)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
