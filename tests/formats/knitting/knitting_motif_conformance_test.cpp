// Reads every knitting motif of the shared samples: each is recognised, its
// picture is the file's bytes after the header and loads as an image, and
// the picture's size is printed beside the header's.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/knitting/knitting_motif_reader.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

namespace fs = std::filesystem;

// Gives an empty list when the sample folder is absent, which the test below turns into a skip
// instead of a failure.
std::vector<fs::path> SampleMotifs() {
  std::vector<fs::path> files;
  const fs::path folder = SharedDataFolder() / "crossstitch";
  std::error_code ec;
  // An empty root would make `folder` the relative path "crossstitch", looked up in the current
  // directory, so it is ruled out separately.
  if (SharedDataFolder().empty() || !fs::is_directory(folder, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    std::string ext = entry.path().extension().string();
    // Lower-casing lets a name ending in ".SMM" match too; the unsigned char parameter keeps bytes
    // above 127 from reaching tolower as negative values, which is undefined.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (entry.is_regular_file() && ext == ".smm") files.push_back(entry.path());
  }
  // Directory iteration has no specified order, so sorting keeps the printed lines comparable
  // between runs.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(KnittingMotifConformance, EverySampleShowsItsPicture) {
  const std::vector<fs::path> files = SampleMotifs();
  if (files.empty()) GTEST_SKIP() << "no .smm files under the shared data's crossstitch folder";
  TempFolder work;
  MainState() = MainWindowState{};
  MainState().InstanceTempFolder = work.Path().string();
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    MainState().CurrentPatternPath = file.string();
    PatternModel pattern;
    ResetPattern(pattern);
    // An ASSERT, since the checks below need the picture path that a successful read sets.
    ASSERT_TRUE(ReadKnittingMotif(pattern));
    EXPECT_EQ(pattern.FileVersionReal, 3);
    EXPECT_EQ(pattern.PictureViewMode, 2);
    const std::string bytes = ReadWholeFile(file);
    // The header takes 764 bytes, so a 1000-byte motif must give a picture file of exactly its
    // last 236 bytes.
    EXPECT_EQ(ReadWholeFile(pattern.TempPictureFilePath), bytes.substr(764));
    const QImage image(QString::fromStdString(pattern.TempPictureFilePath));
    EXPECT_FALSE(image.isNull());
    std::printf("%s: header %d x %d cells at %d x %d a inch, picture %d x %d pixels\n", file.filename().c_str(),
                pattern.PatternWidth, pattern.PatternHeight, pattern.FabricCountX, pattern.FabricCountY,
                image.width(), image.height());
  }
  MainState() = MainWindowState{};
}

}  // namespace
