// The search over the shared real files of one design: its quilting files
// are found by the size class of the design's size in tenths of a
// millimetre, and by no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "formats/reader_table.h"
#include "kit/test_files.h"
#include "mainwindow/search_walk.h"
#include "model/main_state.h"
#include "services/settings.h"
#include "search_fakes.h"

namespace fs = std::filesystem;
using namespace search_test;

namespace {

// The quilting files of the design among the hits, in name order.
const std::vector<std::string> kQuiltingFiles = {"shamrockin.cmd", "shamrockin.cqp", "shamrockin.hqf",
                                                 "shamrockin.iqp", "shamrockin.pat", "shamrockin.qli",
                                                 "shamrockin.ssd", "shamrockin.txt"};

std::vector<std::string> FoundQuiltingFiles() {
  std::vector<std::string> found;
  for (int i = 1; i <= SearchRun().ResultCount(); ++i) {
    const std::string name = fs::path(SearchRun().Results[i].Path).filename().string();
    if (std::ranges::find(kQuiltingFiles, name) != kQuiltingFiles.end()) found.push_back(name);
  }
  std::ranges::sort(found);
  return found;
}

TEST(SearchSizeConformanceTest, TheQuiltingFilesOfADesignAreFoundByItsSizeClass) {
  const fs::path folder = SharedDataFolder() / "embroidery";
  if (SharedDataFolder().empty() || !fs::exists(folder / "shamrockin.hqf"))
    GTEST_SKIP() << "shared data folder absent: no real quilting files to search";
  TempFolder work;
  SetSettingsDefaults();
  MainWindowState& main = MainState();
  main.InstanceTempFolder = (work.Path() / "work").string();
  main.ArchiveTempFolder = main.InstanceTempFolder + "/Archive";
  fs::create_directories(main.ArchiveTempFolder);
  main.SearchFolders = {folder.string(), ""};
  Setting().SrcQuick = false;
  FakeSearchWindow window;
  FakeSearchArchives archives;
  RecordingMessages messages;
  SetMessagePort(&messages);
  // 49.9 x 49.3 mm, 499 x 493 tenths: class 4 (the IntelliQuilter file, in
  // centimetres where its format has inches, comes out larger but in the same
  // class); each embroidery design passes whatever its size.
  for (int size_class = 1; size_class <= 4; ++size_class) {
    SCOPED_TRACE(size_class);
    Setting().SearchSizeCriterion[0] = static_cast<std::int16_t>(size_class);
    RunPatternSearch(window, archives, ReaderTable());
    EXPECT_EQ(FoundQuiltingFiles(), size_class == 4 ? kQuiltingFiles : std::vector<std::string>{});
  }
  SetMessagePort(nullptr);
}

}  // namespace
