// Reads the shared quilting files of one design and compares each path with
// the stitch dump another program made of the same design.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "formats/quilting/cqp_reader.h"
#include "formats/quilting/hqf_reader.h"
#include "formats/quilting/iqp_reader.h"
#include "formats/quilting/qli_reader.h"
#include "formats/quilting/quilt_pat_reader.h"
#include "formats/quilting/quilt_txt_reader.h"
#include "formats/quilting/ssd_reader.h"
#include "kit/test_files.h"
#include "model/main_state.h"

namespace {

struct Point {
  double x;
  double y;
  bool operator==(const Point&) const = default;
};

// The dump's *STITCH rows in micrometres, Y up, repeats removed.
std::vector<Point> DumpStitches(const std::string& text) {
  std::vector<Point> points;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("*STITCH,", 0) != 0) continue;
    const char* fields = line.c_str() + line.find(',') + 1;
    char* next = nullptr;
    const double x = std::strtod(fields, &next) * 1000;
    const double y = std::strtod(next + 1, nullptr) * 1000;
    if (points.empty() || points.back() != Point{x, y}) points.push_back({x, y});
  }
  return points;
}

// The path in micrometres, Y down, repeats removed.
std::vector<Point> PathWithoutRepeats(const PatternModel& pattern) {
  std::vector<Point> points;
  for (const QuiltPoint& p : pattern.QuiltPoints) {
    const Point point{static_cast<double>(p.X), static_cast<double>(p.Y)};
    if (points.empty() || points.back() != point) points.push_back(point);
  }
  return points;
}

struct Sample {
  const char* extension;
  bool (*read)(PatternModel&);
  double scale;  // of the file's numbers against the dump
};

bool ReadCqp(PatternModel& pattern) { return ReadCQPFile(pattern, CqpVariant::kCqp); }
bool ReadCmd(PatternModel& pattern) { return ReadCQPFile(pattern, CqpVariant::kCmd); }

// The IntelliQuilter sample holds centimetres where its format has inches:
// read as inches, the design comes out 2.54 times too large, below the
// size at which the reader takes the numbers as tenths of a millimetre.
constexpr double kIqpSampleScale = 2.54;

const Sample kSamples[] = {
    {"hqf", ReadHQFFile, 1},       {"cqp", ReadCqp, 1},      {"cmd", ReadCmd, 1},
    {"iqp", ReadIQPFile, kIqpSampleScale}, {"qli", ReadQLIFile, 1}, {"ssd", ReadSSDFile, 1},
    {"txt", ReadQuiltTXTFile, 1},  {"pat", ReadQuiltPATFile, 1},
};

class QuiltingConformance : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = SharedDataFolder() / "embroidery";
    if (SharedDataFolder().empty() || !std::filesystem::exists(folder_ / "shamrockin.csv"))
      GTEST_SKIP() << "shared data folder absent: no real quilting files to read";
    MainState().ScanOnlyMode = false;
    MainState().SizeOnlyMode = false;
  }
  void TearDown() override { MainState().CurrentPatternPath.clear(); }

  bool ReadSample(const std::string& name, bool (*read)(PatternModel&)) {
    MainState().CurrentPatternPath = (folder_ / name).string();
    ResetPattern(pattern_);
    return read(pattern_);
  }

  std::filesystem::path folder_;
  PatternModel pattern_;
};

TEST_F(QuiltingConformance, EveryPathMatchesTheStitchDump) {
  const std::vector<Point> dump = DumpStitches(ReadWholeFile(folder_ / "shamrockin.csv"));
  ASSERT_GT(dump.size(), 1000u);
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.extension);
    ASSERT_TRUE(ReadSample(std::string("shamrockin.") + sample.extension, sample.read));
    const std::vector<Point> path = PathWithoutRepeats(pattern_);
    ASSERT_EQ(path.size(), dump.size());
    // The translation is the mean difference; every point lies within
    // 0.05 mm of the dump moved by it.
    double tx = 0;
    double ty = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
      tx += path[i].x - sample.scale * dump[i].x;
      ty += path[i].y + sample.scale * dump[i].y;
    }
    tx /= static_cast<double>(path.size());
    ty /= static_cast<double>(path.size());
    const double tolerance = 50 * sample.scale;
    int off = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
      const double dx = path[i].x - (sample.scale * dump[i].x + tx);
      const double dy = path[i].y - (ty - sample.scale * dump[i].y);
      if (std::abs(dx) > tolerance || std::abs(dy) > tolerance) {
        if (++off <= 5) ADD_FAILURE() << "point " << i + 1 << " is off by " << dx << ", " << dy << " micrometres";
      }
    }
    EXPECT_EQ(off, 0);
    EXPECT_NEAR(pattern_.PatternWidth, std::floor(499 * sample.scale), 1);
    EXPECT_NEAR(pattern_.PatternHeight, std::floor(493 * sample.scale), 1);
    EXPECT_EQ(pattern_.ColorCount, 1);
  }
}

TEST_F(QuiltingConformance, JumpsAndNotesOfTheSamples) {
  ASSERT_TRUE(ReadSample("shamrockin.hqf", ReadHQFFile));
  EXPECT_EQ(pattern_.QuiltJumpCount, 0);
  EXPECT_NE(pattern_.PatternNotes.find("\xC2\xA9 1997-2022"), std::string::npos);  // © from Windows-1252

  // The Compuquilter files start with one jump to the first point.
  ASSERT_TRUE(ReadSample("shamrockin.cqp", ReadCqp));
  EXPECT_EQ(pattern_.QuiltJumpCount, 1);
  EXPECT_EQ(pattern_.QuiltPoints[1].Jump, 1);
  EXPECT_EQ(pattern_.QuiltPoints[2].Jump, 0);
  EXPECT_EQ(pattern_.PatternNotes.front(), ' ');

  ASSERT_TRUE(ReadSample("shamrockin.iqp", ReadIQPFile));
  EXPECT_EQ(pattern_.FileVersionReal, 2);
  EXPECT_EQ(pattern_.QuiltPointCount(), 1473);
  EXPECT_EQ(pattern_.PatternNotes, "Note1:...Note2:...");

  for (const char* name : {"shamrockin.ssd", "shamrockin.txt", "shamrockin.qli", "shamrockin.pat"}) {
    const bool read = ReadSample(name, name[11] == 's'   ? ReadSSDFile
                                       : name[11] == 't' ? ReadQuiltTXTFile
                                       : name[11] == 'q' ? ReadQLIFile
                                                         : ReadQuiltPATFile);
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(pattern_.QuiltJumpCount, 0) << name;
    EXPECT_EQ(pattern_.PatternNotes.substr(0, 2), "\r\n") << name;
  }
}

TEST_F(QuiltingConformance, ABinaryPatFileIsDeclined) {
  ASSERT_TRUE(std::filesystem::exists(folder_ / "Star-binary.PAT"));
  EXPECT_FALSE(ReadSample("Star-binary.PAT", ReadQuiltPATFile));
  MainState().ScanOnlyMode = true;
  EXPECT_FALSE(ReadSample("Star-binary.PAT", ReadQuiltPATFile));
  MainState().ScanOnlyMode = false;
}

}  // namespace
