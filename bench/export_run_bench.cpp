// An export run of 1,000 small own-format files (machine designs of about
// 1,000 stitches) to DST with every file of the folder and default names,
// beside the same reads and writes in a plain loop with the names given:
// the run's own work (checks, naming, format choice, report) should add
// less than a fifth to the reads and writes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/export_run.h"
#include "formats/embroidery/embroidery_export.h"
#include "formats/uxs/uxs_format.h"
#include "formats/uxs/uxs_reader.h"
#include "formats/uxs/uxs_writer.h"
#include "kit/model_builder.h"
#include "kit/test_files.h"
#include "model/export_state.h"
#include "model/main_state.h"
#include "services/settings.h"

namespace fs = std::filesystem;

namespace {

// Both benchmarks take their designs and names from TheFolders, which writes the files on its
// first call. One passes them to StartExportClicked through FolderSource and QuietView, the other
// calls Load and ExportEmbroidery itself, and each empties the output folder off the clock before
// a round. Both work on the one shared Pattern() and the same settings, so they must run one after
// the other.
constexpr int kFiles = 1000;
constexpr int kStitches = 1000;
constexpr int kDst = 2049;

// A zigzag of 2 mm stitches in three colours, with a jump now and then.
PatternModel Design(int seed) {
  ModelBuilder b;
  b.Embroidery(600, 600).AddColor(1, "CUS", "1", 0x102030).AddColor(2, "CUS", "2", 0x405060);
  b.AddColor(3, "CUS", "3", 0x708090).Identity(18, 3, 0, 0, "");
  for (int i = 0; i < kStitches; ++i) {
    // Integer division cuts the stitches into three blocks: i = 0 to 333 gives 1, 334 to 666 gives
    // 2 and 667 to 999 gives 3.
    const int colour = 1 + i * 3 / kStitches;
    // x takes 40 steps of 20 units and starts again, while y climbs by one. The seed shifts x by 0
    // to 6, so designs seven apart are alike. The jump flag falls on i = 0, 250, 500 and 750.
    b.Stitch(100 + (i % 40) * 20 + seed % 7, 100 + i, colour, i % 250 == 0 ? 1 : 0);
  }
  return b.Build();
}

struct Folders {
  TempFolder source;
  TempFolder out;
  std::vector<std::string> paths;
  std::vector<std::string> names;  // the names the run hands out, in order
};

Folders& TheFolders() {
  static Folders folders;
  // The initialiser of a local static runs once, so later calls skip the 1,000 writes.
  static const bool made = [] {
    for (int i = 0; i < kFiles; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "design%04d.uxs", i);
      folders.paths.push_back(folders.source.File(name));
      // WriteUxsFile is given no path, so the target has to be set before each call.
      ExportRun().ExportOutputPath = folders.paths.back();
      WriteUxsFile(Design(i), uxs::kModeKeepSource);
      // The first name has no number and the next starts at 2: i = 1 gives "Machine (2).dst" and i
      // = 999 gives "Machine (1000).dst".
      folders.names.push_back(i == 0 ? "Machine.dst" : "Machine (" + std::to_string(i + 1) + ").dst");
    }
    return true;
  }();
  (void)made;
  return folders;
}

void EmptyOut(const Folders& folders) {
  for (const auto& entry : fs::directory_iterator(folders.out.Path())) fs::remove(entry.path());
}

// ReadUxsFile takes only the model, so the path goes through MainState first. Both benchmarks read
// through here and so pay the same for a read.
void Load(const std::string& path) {
  ResetPattern(Pattern());
  MainState().CurrentPatternPath = path;
  ReadUxsFile(Pattern());
}

// Offers the folder as a list of plain files with one member each. Selecting a file reads it into
// Pattern(), so the reads the run asks for count in its time.
class FolderSource : public ExportItemSource {
 public:
  explicit FolderSource(const Folders& folders) : folders_(folders) {}
  int SelectedFileIndex() override { return index_; }
  int FileCount() override { return kFiles; }
  void SelectFile(int index) override {
    index_ = index;
    Load(folders_.paths[static_cast<std::size_t>(index)]);
  }
  std::string FilePath(int index) override { return folders_.paths[static_cast<std::size_t>(index)]; }
  bool SelectedFileIsLibrary() override { return false; }
  int SelectedMemberIndex() override { return 0; }
  int MemberCount() override { return 1; }
  void SelectMember(int) override {}
  bool PatternDisplayed() override { return true; }
  bool ArchiveSkipped() override { return false; }
  void RefreshFileList() override {}

 private:
  const Folders& folders_;
  int index_ = 0;
};

// Answers DST when asked for the format and ignores the display calls, so no drawing counts in the
// run's time.
class QuietView : public ExportRunView {
 public:
  ExportListItem SelectedFormatItem() override { return ExportListItemOf(kDst, 0); }
  void ShowFormatChoice(const FormatChoice&) override {}
  ControlHandle StartButton() override { return nullptr; }
  void EnableStartButton(bool) override {}
  void ShowBatchCaption(bool) override {}
  void NarrowPanel() override {}
  void EnableCommandButton(int, bool) override {}
  void ShowProgressArea(bool) override {}
  void ClearProgress() override {}
  void ShowProgress(double) override {}
  void HideProgressArea() override {}
  void ShowPatternCaption() override {}
  void ProcessEvents() override {}
  void EnablePreview(bool) override {}
  void PointAtExportButton() override {}
};

void SetUpSettings(const Folders& folders) {
  Settings& s = Setting();
  s.ReadPath = folders.source.Path().string();
  s.ExportTo = folders.out.Path().string();
  s.ExportAs = kDst;
  s.AllFiles = true;
  s.KeepName = false;
  s.FileName.clear();
  s.OverWrit = 0;
  MainState().ExportVersionMask.fill(~0u);
}

void BM_ExportRunOfAFolder(benchmark::State& state) {
  Folders& folders = TheFolders();
  SetUpSettings(folders);
  FolderSource source(folders);
  QuietView view;
  for (auto _ : state) {
    state.PauseTiming();
    EmptyOut(folders);
    // The last round may have left another file selected; this gives each round the same start.
    source.SelectFile(0);
    state.ResumeTiming();
    StartExportClicked(Pattern(), source, view);
    // A run that left files out would look fast, so the count is checked.
    if (ExportRun().ExportedCount != kFiles) state.SkipWithError("not every file was written");
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_ExportRunOfAFolder)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SameReadsAndWritesInALoop(benchmark::State& state) {
  Folders& folders = TheFolders();
  SetUpSettings(folders);
  for (auto _ : state) {
    state.PauseTiming();
    EmptyOut(folders);
    state.ResumeTiming();
    for (int i = 0; i < kFiles; ++i) {
      Load(folders.paths[static_cast<std::size_t>(i)]);
      EmbroideryExportRequest request;
      request.OutputPath = folders.out.File(folders.names[static_cast<std::size_t>(i)]);
      if (ExportEmbroidery(Pattern(), kDst, request) != kStageIdle) state.SkipWithError("a write failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_SameReadsAndWritesInALoop)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
