// Real WinStitch files of ../shared/data/crossstitch: each chart, border and
// motif is recognised when scanned, and its size-only read agrees with the
// full read. What the files hold beyond the layout we know is listed: bytes
// after the grid of charts before 3.00 and the symbol numbers of 3.00
// charts. No stitch should use a colour above the file's colour count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "base/ascii_case.h"
#include "formats/winstitch/winstitch_cells.h"
#include "kit/test_files.h"
#include "winstitch_test_files.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> WinStitchFiles() {
  std::vector<fs::path> files;
  const fs::path folder = SharedDataFolder();
  if (folder.empty() || !fs::is_directory(folder / "crossstitch")) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder / "crossstitch")) {
    const std::string extension = ToUpperAscii(entry.path().extension().string());
    if (extension == ".CHART" || extension == ".BORDER" || extension == ".MOTIF") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::int32_t ConformanceLong(const std::string& bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes.at(at + std::size_t(i)));
  return static_cast<std::int32_t>(v);
}
std::int16_t ConformanceShort(const std::string& bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes.at(at)) |
                                   (static_cast<std::uint8_t>(bytes.at(at + 1)) << 8));
}

// The highest entry stitches use: above the file's count it had to be
// raised.
int HighestUsed(const PatternModel& m) {
  for (int i = PatternModel::kMaxColors; i > 0; --i)
    if (m.Palette[static_cast<std::size_t>(i)].UsageFlags != 0) return i;
  return 0;
}

// What a chart holds past the layout: the ConformanceLong at 0 points at the palette
// block, whose colour count follows the reserved ConformanceLong.
void ListChartExtras(const fs::path& path, const std::string& bytes, const PatternModel& m) {
  if (m.FileVersionReal < 1 || m.FileVersionReal > 3) {
    std::cout << path.filename() << ": version " << m.FileVersionText << " is recognised, not read\n";
    return;
  }
  const std::size_t palette = static_cast<std::size_t>(ConformanceLong(bytes, 0));
  if (palette + 6 > bytes.size()) return;
  const int count = ConformanceShort(bytes, palette + 4);
  EXPECT_LE(HighestUsed(m), count) << "a colour above the file's count";
  if (m.FileVersionReal == 3.0f) {
    std::cout << path.filename() << ": symbol numbers";
    for (int i = 1; i <= count; ++i) {
      const std::size_t at = palette + 6 + 341 * std::size_t(i) + 4;
      if (at + 2 <= bytes.size()) std::cout << ' ' << ConformanceShort(bytes, at);
    }
    std::cout << '\n';
  } else {
    const std::size_t grid_end = palette + 6 + 100 * 341 + 4 + std::size_t(m.PatternWidth) * kFixedColumnBytes;
    if (bytes.size() > grid_end)
      std::cout << path.filename() << ": " << bytes.size() - grid_end << " bytes after the grid\n";
  }
}

// A motif's colour count: the line after the cells, points and back
// stitches.
int MotifColorCount(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  auto number = [&lines](std::size_t i) { return i < lines.size() ? std::atof(lines[i].c_str()) : 0.0; };
  std::size_t at = 3;
  at += 1 + 5 * static_cast<std::size_t>(number(at));
  at += 1 + 4 * static_cast<std::size_t>(number(at));
  at += 1 + 5 * static_cast<std::size_t>(number(at));
  return static_cast<int>(number(at));
}

TEST(WinStitchConformance, RealFilesReadAsScannedAndSized) {
  const std::vector<fs::path> files = WinStitchFiles();
  if (files.empty()) GTEST_SKIP() << "no WinStitch files under ../shared/data/crossstitch";
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.string());
    const std::string bytes = ReadWholeFile(path);
    const bool motif = ToUpperAscii(path.extension().string()) == ".MOTIF";
    auto read = motif ? ReadMotifBytes : ReadChartBytes;
    PatternModel scanned, sized, full;
    EXPECT_TRUE(read(bytes, scanned, "scan"));
    EXPECT_TRUE(read(bytes, sized, "size"));
    EXPECT_TRUE(read(bytes, full, "full"));
    EXPECT_EQ(sized.PatternWidth, full.PatternWidth);
    EXPECT_EQ(sized.PatternHeight, full.PatternHeight);
    if (motif) {
      EXPECT_LE(HighestUsed(full), MotifColorCount(bytes)) << "a colour above the file's count";
    } else {
      ListChartExtras(path, bytes, full);
    }
  }
}

}  // namespace
